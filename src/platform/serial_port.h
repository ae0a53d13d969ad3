#pragma once

#include <QByteArray>
#include <QObject>

// The serial port 端口1 as the program drives it: port number, baud rate and
// 8 data bits; start, stop, send; one event per received byte. Opening or
// writing fails quietly: the port simply stays closed and codes go nowhere.
// The real one sits on Qt SerialPort; tests may drive scripted ones.
class SerialPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void set_port_number(int number) = 0;
    virtual int port_number() const = 0;
    virtual void set_baud_rate(int baud) = 0;
    virtual int baud_rate() const = 0;

    // Opens the port with its current number and baud rate. Starting an open
    // port leaves it open and usable.
    virtual void start() = 0;
    virtual void stop() = 0;
    // Writes the bytes as they are. A closed port is started first, so that a
    // device that appeared since the last start gets them; when it still cannot
    // be opened they go nowhere.
    virtual void send(const QByteArray& bytes) = 0;

Q_SIGNALS:
    // One per received byte, 0..255.
    void byte_received(int value);
};
