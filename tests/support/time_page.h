#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTcpServer>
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
    int delay_ms = 0;
    QByteArray request;  // what came, in order

private:
    SimulatedScheduler& scheduler_;
    QTcpServer server_;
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
