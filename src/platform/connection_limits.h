#pragma once

#include <QHash>
#include <QHostAddress>

#include <map>

class QTcpSocket;

// How many client connections the servers that share it hold at once, per
// host and in all. A connection counts as unconfirmed until confirm(): a host
// holds at most unconfirmed_per_host of those. When the total is reached, a
// newcomer takes the place of the oldest unconfirmed connection of the host
// that holds the most unconfirmed ones (of two such hosts, the one whose oldest
// came first); with none unconfirmed it is refused.
class ConnectionLimits {
public:
    static constexpr int default_per_host = 32;
    static constexpr int default_unconfirmed_per_host = 8;
    static constexpr int default_total = 512;
    // Descriptors kept for the program's own files, players and threads.
    static constexpr long reserved_descriptors = 128;

    explicit ConnectionLimits(int per_host = default_per_host, int total = default_total,
                              int unconfirmed_per_host = default_unconfirmed_per_host)
        : per_host_(per_host), total_(total), unconfirmed_per_host_(unconfirmed_per_host) {}

    // The total that `descriptors` open at once leave room for: each connection
    // may take two (the socket and the watch of how it ends), beside the
    // reserve; never more than default_total, never less than one. An unknown
    // limit (-1) gives default_total.
    static int total_for(long descriptors);

    struct Admission {
        bool admitted = false;
        // The connection whose place it took, to be closed; its place is free already.
        QTcpSocket* displaced = nullptr;
    };
    // Whether admit() would take a connection from `host` now.
    bool admits(const QHostAddress& host) const;
    // Counts `connection` from `host` as unconfirmed, or refuses it.
    Admission admit(QTcpSocket* connection, const QHostAddress& host);
    // From now on `connection` is never displaced and counts against the
    // per-host total only.
    void confirm(QTcpSocket* connection);
    // Gives back the place of a connection that admit() counted; nothing for
    // one displaced already.
    void release(QTcpSocket* connection);

private:
    struct Host {
        int open = 0;
        std::map<quint64, QTcpSocket*> unconfirmed;  // by arrival, the oldest first
    };
    struct Connection {
        QHostAddress host;
        quint64 arrival = 0;
        bool confirmed = false;
    };

    // The oldest unconfirmed connection of the host holding the most; null when none is.
    QTcpSocket* displaceable() const;

    const int per_host_;
    const int total_;
    const int unconfirmed_per_host_;
    quint64 arrivals_ = 0;
    QHash<QHostAddress, Host> hosts_;
    QHash<QTcpSocket*, Connection> connections_;
};

// The host a client connects from, an IPv4 client of a dual-stack server
// (::ffff:a.b.c.d) as its IPv4 address, so one machine counts as one host.
QHostAddress host_of_peer(const QHostAddress& peer);
