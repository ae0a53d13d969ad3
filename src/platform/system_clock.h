#pragma once

#include <QCoroTask>
#include <QDateTime>

// Sets the machine's clock.
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // `local` is a date and time in the machine's own time zone. Whether the
    // system takes it is not reported: without the right, the clock stays as it was.
    virtual QCoro::Task<> set_local_time(QDateTime local) = 0;
};

// Sets the clock directly where the process holds the right (CAP_SYS_TIME),
// else asks timedated on the system bus without a password prompt.
class SystemClockSetter final : public ClockSetter {
public:
    QCoro::Task<> set_local_time(QDateTime local) override;
};
