#pragma once

#include "platform/serial_port.h"

#include <QSerialPort>
#include <QString>

// SerialPort on a serial device of this machine. Port number n is the device
// `device_pattern` with %1 replaced by n - 1 (/dev/ttyS%1: port 1 is /dev/ttyS0).
class SystemSerialPort final : public SerialPort {
    Q_OBJECT
public:
    explicit SystemSerialPort(QString device_pattern, QObject* parent = nullptr);

    void set_port_number(int number) override { port_number_ = number; }
    int port_number() const override { return port_number_; }
    void set_baud_rate(int baud) override;
    int baud_rate() const override { return baud_rate_; }

    void start() override;
    void stop() override;
    void send(const QByteArray& bytes) override;

    bool is_open() const { return port_.isOpen(); }

private:
    QString device() const;
    void read_available();
    void handle_error(QSerialPort::SerialPortError error);

    QString device_pattern_;
    int port_number_ = 1;
    int baud_rate_ = 9600;
    QString open_device_;
    QSerialPort port_;
};
