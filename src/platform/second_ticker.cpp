#include "platform/second_ticker.h"

#include "platform/clock.h"

namespace {

QDateTime whole_second(const QDateTime& moment) {
    QDateTime result = moment;
    result.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
    return result;
}

}  // namespace

SecondTicker::SecondTicker(Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), clock_(clock), scheduler_(scheduler) {}

void SecondTicker::set_handler(Handler handler) { handler_ = std::move(handler); }

void SecondTicker::start() {
    if (active_) return;
    active_ = true;
    // Stopped since the last wake: the stop has not taken effect, and the coming
    // wake hands over every second owed.
    if (wake_pending_) return;
    ++generation_;  // a catch-up under way (a stop and start inside the handler) ends
    last_second_ = whole_second(clock_.now());
    schedule_next();
}

void SecondTicker::stop() { active_ = false; }

void SecondTicker::schedule_next() {
    const int into_second = clock_.now().time().msec();
    // Wake just after the boundary so that the clock already reads the new second.
    const int delay = 1000 - into_second + 1;
    const quint64 generation = generation_;
    wake_pending_ = true;
    scheduler_.after(delay, this, [this, generation] { wake(generation); });
}

void SecondTicker::wake(quint64 generation) {
    if (generation != generation_) return;
    wake_pending_ = false;
    if (!active_) return;  // the stop takes effect here
    const QDateTime now = whole_second(clock_.now());
    const qint64 gap = last_second_.secsTo(now);
    if (gap >= 1 && gap <= catch_up_limit) {
        for (qint64 step = 1; step <= gap && active_ && generation == generation_; ++step) {
            hand_over(last_second_.addSecs(1));
        }
    } else if (gap != 0) {
        hand_over(now);
    }
    if (active_ && generation == generation_) schedule_next();
}

void SecondTicker::hand_over(const QDateTime& second) {
    last_second_ = second;
    if (handler_) handler_(second);
}
