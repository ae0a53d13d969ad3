#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "platform/serial_port.h"

// A relay port that notes each code sent, by name for on 42, off 41 and query 43
// (the codes of the sample installation), else as hex bytes.
class RecordingPort final : public SerialPort {
public:
    using Note = std::function<void(const QString&)>;

    explicit RecordingPort(Note note) : note_(std::move(note)) {}
    void set_port_number(int number) override { number_ = number; }
    int port_number() const override { return number_; }
    void set_baud_rate(int baud) override { baud_ = baud; }
    int baud_rate() const override { return baud_; }
    void start() override {}
    void stop() override {}
    void send(const QByteArray& bytes) override {
        static const QHash<QByteArray, QString> names{
            {"\x42", QStringLiteral("on")},
            {"\x41", QStringLiteral("off")},
            {"\x43", QStringLiteral("query")}};
        note_(names.value(bytes, QString::fromLatin1(bytes.toHex(' '))));
    }

private:
    Note note_;
    int number_ = 1;
    int baud_ = 9600;
};
