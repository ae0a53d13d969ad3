#include "platform/system_serial_port.h"

SystemSerialPort::SystemSerialPort(QString device_pattern, QObject* parent)
    : SerialPort(parent), device_pattern_(std::move(device_pattern)) {
    connect(&port_, &QSerialPort::readyRead, this, &SystemSerialPort::read_available);
    connect(&port_, &QSerialPort::errorOccurred, this, &SystemSerialPort::handle_error);
}

void SystemSerialPort::set_baud_rate(int baud) {
    baud_rate_ = baud;
    if (port_.isOpen()) port_.setBaudRate(baud);
}

QString SystemSerialPort::device() const {
    if (port_number_ < 1) return {};
    return device_pattern_.arg(port_number_ - 1);
}

void SystemSerialPort::start() {
    const QString wanted = device();
    if (port_.isOpen()) {
        if (wanted == open_device_) return;
        stop();
    }
    if (wanted.isEmpty()) return;
    port_.setPortName(wanted);
    port_.setBaudRate(baud_rate_);
    port_.setDataBits(QSerialPort::Data8);
    if (port_.open(QIODevice::ReadWrite)) open_device_ = wanted;
}

void SystemSerialPort::stop() {
    port_.close();
    open_device_.clear();
}

void SystemSerialPort::send(const QByteArray& bytes) {
    // A board plugged in (or in again) since the last start gets its code.
    if (!port_.isOpen()) start();
    if (port_.isOpen()) port_.write(bytes);
}

void SystemSerialPort::read_available() {
    const QByteArray bytes = port_.readAll();
    for (const char byte : bytes) Q_EMIT byte_received(static_cast<unsigned char>(byte));
}

void SystemSerialPort::handle_error(QSerialPort::SerialPortError error) {
    // A device that went away (board unplugged, line hung up) keeps reporting
    // read errors without end: close it, so the next start opens it afresh.
    if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) && port_.isOpen())
        stop();
}
