#pragma once

#include <QDateTime>
#include <QObject>

#include <coroutine>
#include <functional>

// Every reading of the time goes through a Clock, and every delay through a
// Scheduler, so that tests can run a whole day in milliseconds.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that only runs forward: setting the date and time
    // does not move it, so a duration measured on it stays true across a clock sync.
    virtual qint64 steady_milliseconds() const = 0;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs `action` on the GUI thread after `milliseconds`, unless `context` is gone by then.
    virtual void after(int milliseconds, QObject* context, std::function<void()> action) = 0;

    // `co_await scheduler.delay(ms, context)` goes on after `ms` through after(),
    // so simulated time drives a coroutine's waits too. With `context` gone by
    // then the coroutine is never resumed.
    struct Delay {
        Scheduler& scheduler;
        int milliseconds;
        QObject* context;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) const {
            scheduler.after(milliseconds, context, [waiting] { waiting.resume(); });
        }
        void await_resume() const noexcept {}
    };
    Delay delay(int milliseconds, QObject* context) { return {*this, milliseconds, context}; }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 steady_milliseconds() const override;
};

class QtScheduler final : public Scheduler {
public:
    void after(int milliseconds, QObject* context, std::function<void()> action) override;
};
