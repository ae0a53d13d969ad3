#pragma once

#include <QHash>
#include <QHostAddress>

// How many client connections the servers that share it hold at once, per
// host and in all. A connection beyond either limit is refused.
class ConnectionLimits {
public:
    static constexpr int default_per_host = 32;
    static constexpr int default_total = 512;

    // Descriptors kept for the program's own files, players and threads.
    static constexpr long reserved_descriptors = 128;

    explicit ConnectionLimits(int per_host = default_per_host, int total = default_total)
        : per_host_(per_host), total_(total) {}

    // The total that `descriptors` open at once leave room for: each connection
    // may take two (the socket and the watch of how it ends), beside the
    // reserve; never more than default_total, never less than one. An unknown
    // limit (-1) gives default_total.
    static int total_for(long descriptors);

    // Counts a connection from `host` and returns true, or returns false when
    // a limit is reached.
    bool admit(const QHostAddress& host);
    // Gives back the place of a connection that admit() counted.
    void release(const QHostAddress& host);

private:
    const int per_host_;
    const int total_;
    int open_ = 0;
    QHash<QHostAddress, int> open_per_host_;
};

// The host a client connects from, an IPv4 client of a dual-stack server
// (::ffff:a.b.c.d) as its IPv4 address, so one machine counts as one host.
QHostAddress host_of_peer(const QHostAddress& peer);
