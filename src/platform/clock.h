#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

// Every reading of the time goes through a Clock, and every delay through a
// Scheduler, so that tests can run a whole day in milliseconds.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs `action` on the GUI thread after `milliseconds`, unless `context` is gone by then.
    virtual void after(int milliseconds, QObject* context, std::function<void()> action) = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

class QtScheduler final : public Scheduler {
public:
    void after(int milliseconds, QObject* context, std::function<void()> action) override;
};
