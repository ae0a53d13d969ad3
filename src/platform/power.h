#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The operating system's forced shut-down and restart: programs that would
// hold it back (inhibitors) are not waited for.
class Power {
public:
    virtual ~Power() = default;
    virtual void power_off() = 0;
    virtual void reboot() = 0;
};

// Asks logind on the system bus, without a password prompt; where the bus
// cannot be reached, or logind answers with an error, systemctl is asked the
// same. A request that is not allowed leaves the machine running.
class SystemPower final : public Power {
public:
    // Runs systemctl with the arguments, without waiting for it.
    using Fallback = std::function<void(const QStringList& systemctl_arguments)>;

    // `bus_address` names the bus to ask (a D-Bus address); empty, the system bus.
    explicit SystemPower(QString bus_address = QString(), Fallback fallback = run_systemctl);

    void power_off() override;
    void reboot() override;

    static void run_systemctl(const QStringList& arguments);

private:
    void request(const QString& logind_method, const QString& systemctl_verb);

    QString bus_address_;
    Fallback fallback_;
};
