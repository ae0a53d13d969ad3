/*
 * Keeps delayed actions keyed by due time and then by scheduling sequence, and runs them in that
 * order as advance moves simulated time forward.
 */
#include "support/simulated_time.h"

void SimulatedScheduler::after(int milliseconds, QObject* context, std::function<void()> action) {
    const qint64 due = elapsed_ms_ + qMax(0, milliseconds);
    tasks_.emplace(std::pair{due, sequence_++},
                   Task{QPointer<QObject>(context), context != nullptr, std::move(action)});
}

void SimulatedScheduler::advance(qint64 milliseconds) {
    const qint64 end = elapsed_ms_ + milliseconds;
    // The map is read again after each action, so an action scheduled while running that falls due
    // by end also runs.
    while (!tasks_.empty() && tasks_.begin()->first.first <= end) {
        auto first = tasks_.begin();
        const qint64 due = first->first.first;
        Task task = std::move(first->second);
        tasks_.erase(first);
        if (moves_clock_) clock_.add_milliseconds(due - elapsed_ms_);
        elapsed_ms_ = due;
        // Actions whose context has been deleted are dropped; those scheduled without a context
        // always run.
        if (task.has_context && !task.context) continue;
        task.action();
    }
    if (moves_clock_) clock_.add_milliseconds(end - elapsed_ms_);
    elapsed_ms_ = end;
}

void SimulatedScheduler::advance_to(const QDateTime& moment) {
    advance(qMax<qint64>(0, clock_.now().msecsTo(moment)));
}
