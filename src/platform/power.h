#pragma once

// The operating system's forced shut-down and restart: programs that would
// hold it back (inhibitors) are not waited for.
class Power {
public:
    virtual ~Power() = default;
    virtual void power_off() = 0;
    virtual void reboot() = 0;
};

// Asks logind on the system bus, without a password prompt; where logind cannot
// be reached or refuses, systemctl is asked the same. A request that is not
// allowed leaves the machine running.
class SystemPower final : public Power {
public:
    void power_off() override;
    void reboot() override;
};
