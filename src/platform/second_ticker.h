#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

class Clock;
class Scheduler;

// Hands every second of the clock to its handler exactly once and in order.
// A late wake catches up the seconds it skipped; a jump larger than
// catch_up_limit (suspend, clock set forward) or a clock set back hands over
// only the current second. The per-second timers of the windows are these.
//
// A stop takes effect at the next wake: started again before it (a reload stops
// and restarts the timetable's ticker in one handler), the ticker goes on as if
// it had never stopped, and that wake hands over every second since the last
// one it handed over. Started after it, the ticker starts afresh from the
// current second: the seconds of a stop that took effect are not handed over.
class SecondTicker : public QObject {
    Q_OBJECT
public:
    static constexpr int catch_up_limit = 10;

    using Handler = std::function<void(const QDateTime& second)>;

    SecondTicker(Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);

    void set_handler(Handler handler);
    // Starting a running ticker leaves it running; the next second is handed over as usual.
    void start();
    void stop();
    bool is_active() const { return active_; }

private:
    void schedule_next();
    void wake(quint64 generation);
    void hand_over(const QDateTime& second);

    Clock& clock_;
    Scheduler& scheduler_;
    Handler handler_;
    QDateTime last_second_;
    bool active_ = false;
    bool wake_pending_ = false;
    quint64 generation_ = 0;
};
