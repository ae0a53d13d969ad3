#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <optional>

#include "platform/system_clock.h"

class SimulatedClock;
class SimulatedScheduler;

// A web server on 127.0.0.1 that answers each request with the given status
// line and header lines only: the body it announces never comes. Before
// answering, `delay_ms` pass in simulated time; without a head the request is
// left unanswered and the connection held open.
class TimePage {
public:
    explicit TimePage(SimulatedScheduler& scheduler);
    QString host() const;  // "127.0.0.1:<port>"

    std::optional<QByteArray> head;
    bool head_ends = true;    // false: the head's last lines and its blank line never come
    QByteArray endless_line;  // with the head unended: sent again and again after it
    int delay_ms = 0;
    std::function<void()> meanwhile;  // runs after the delay, before the answer
    QByteArray request;  // what came, in order

private:
    SimulatedScheduler& scheduler_;
    QTcpServer server_;
};

// A host on 127.0.0.1 that never accepts a connection: its one-place queue of
// connections waiting to be accepted is full, so a new connection's first packet
// goes unanswered and the connection stays pending.
class NeverAcceptingHost {
public:
    NeverAcceptingHost();
    ~NeverAcceptingHost();
    NeverAcceptingHost(const NeverAcceptingHost&) = delete;
    NeverAcceptingHost& operator=(const NeverAcceptingHost&) = delete;
    QString host() const;  // "127.0.0.1:<port>"
    bool ready() const { return filler_ >= 0; }

private:
    int listener_ = -1;
    int filler_ = -1;
    quint16 port_ = 0;
};

// The machine's clock as the program sets it: every setting is noted, and the
// simulated clock, when given, moves to it.
class RecordingClockSetter final : public ClockSetter {
public:
    explicit RecordingClockSetter(SimulatedClock* clock = nullptr) : clock_(clock) {}
    QCoro::Task<> set_local_time(QDateTime local) override;

    QList<QDateTime> set_to;

private:
    SimulatedClock* clock_;
};
