#pragma once

#include "platform/clock.h"

#include <QDateTime>
#include <QPointer>

#include <map>
#include <mutex>

// A wall clock that only moves when told to. It may be read from any thread.
class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(QDateTime start) : now_(std::move(start)) {}
    QDateTime now() const override {
        const std::lock_guard lock(mutex_);
        return now_;
    }
    qint64 steady_milliseconds() const override {
        const std::lock_guard lock(mutex_);
        return steady_ms_;
    }
    // Sets the wall clock (forward or back) without running anything; the
    // steady clock stays where it is, as setting the machine's clock leaves it.
    void set(const QDateTime& moment) {
        const std::lock_guard lock(mutex_);
        now_ = moment;
    }
    // Time passing moves both clocks on; a step back is the wall clock set back.
    void add_milliseconds(qint64 ms) {
        const std::lock_guard lock(mutex_);
        now_ = now_.addMSecs(ms);
        steady_ms_ += qMax<qint64>(0, ms);
    }

private:
    mutable std::mutex mutex_;
    QDateTime now_;
    qint64 steady_ms_ = 0;
};

// Runs delayed actions in simulated time: advance() moves the clock forward and
// runs every action that falls due, in order of due time and then of scheduling.
// A scheduler that follows the clock leaves moving it to another one and only
// runs its own actions; it serves a second thread, called only from there.
class SimulatedScheduler final : public Scheduler {
public:
    enum class Time { moves_clock, follows_clock };
    explicit SimulatedScheduler(SimulatedClock& clock, Time time = Time::moves_clock)
        : clock_(clock), moves_clock_(time == Time::moves_clock) {}
    void after(int milliseconds, QObject* context, std::function<void()> action) override;

    void advance(qint64 milliseconds);
    // Moves the clock to `moment` (must not be earlier), running what falls due.
    void advance_to(const QDateTime& moment);
    std::size_t pending() const { return tasks_.size(); }

private:
    struct Task {
        QPointer<QObject> context;
        bool has_context;
        std::function<void()> action;
    };
    SimulatedClock& clock_;
    const bool moves_clock_;
    qint64 elapsed_ms_ = 0;
    quint64 sequence_ = 0;
    std::multimap<std::pair<qint64, quint64>, Task> tasks_;
};
