#pragma once

#include <QString>
#include <functional>

class QObject;
class Scheduler;

// Time allowed to each step of a reachability test.
struct ProbeLimits {
    int resolve_ms;  // name resolution
    int answer_ms;   // echo reply or TCP connect
};

// Asks, without blocking, whether a host answers. `host` is a name or address,
// optionally with ":port". Without a port the test is an ICMP echo where the
// system lets an unprivileged process send one (a datagram ICMP socket), else a
// TCP connect to port 80; with a port it is a TCP connect to that port.
// `done` runs once on the GUI thread, unless `context` is destroyed first.
void probe_host(const QString& host, ProbeLimits limits, Scheduler& scheduler, QObject* context,
                std::function<void(bool reachable)> done);
