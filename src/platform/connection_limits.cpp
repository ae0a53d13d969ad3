/*
 * Counts open connections in total and per host, and keeps each host's unconfirmed connections in
 * arrival order. When the total is reached, admit makes room by displacing the oldest unconfirmed
 * connection of the host that holds the most. Each admitted connection must be released once,
 * whether or not it was confirmed.
 */
#include "platform/connection_limits.h"

#include <algorithm>

int ConnectionLimits::total_for(long descriptors) {
    // A negative count means the limit is unknown, and default_total applies.
    if (descriptors < 0) return default_total;
    // Half of the descriptors left after the reserve, kept between 1 and default_total: 100
    // descriptors beyond the reserve give 50.
    return static_cast<int>(
        std::clamp((descriptors - reserved_descriptors) / 2, 1L, long{default_total}));
}

bool ConnectionLimits::admits(const QHostAddress& host) const {
    const auto known = hosts_.constFind(host);
    if (known != hosts_.constEnd() &&
        (known->open >= per_host_ ||
         static_cast<int>(known->unconfirmed.size()) >= unconfirmed_per_host_))
        return false;
    // When the total is full, a connection is still admitted if there is one it can displace.
    return connections_.size() < total_ || displaceable();
}

ConnectionLimits::Admission ConnectionLimits::admit(QTcpSocket* connection,
                                                    const QHostAddress& host) {
    if (!admits(host)) return {};
    Admission admission{true};
    if (connections_.size() >= total_) {
        admission.displaced = displaceable();
        // Only the count of the displaced connection is released here; closing it is left to the
        // caller.
        release(admission.displaced);
    }
    Host& from_host = hosts_[host];
    // Arrival numbers only grow, so the first entry of `unconfirmed` is always the host's oldest.
    const quint64 arrival = ++arrivals_;
    ++from_host.open;
    from_host.unconfirmed.emplace(arrival, connection);
    connections_.insert(connection, Connection{host, arrival});
    return admission;
}

void ConnectionLimits::confirm(QTcpSocket* connection) {
    const auto entry = connections_.find(connection);
    // An unknown connection, or one already confirmed, changes nothing.
    if (entry == connections_.end() || entry->confirmed) return;
    entry->confirmed = true;
    hosts_[entry->host].unconfirmed.erase(entry->arrival);
}

void ConnectionLimits::release(QTcpSocket* connection) {
    const auto entry = connections_.find(connection);
    if (entry == connections_.end()) return;
    const auto host = hosts_.find(entry->host);
    if (!entry->confirmed) host->unconfirmed.erase(entry->arrival);
    // A host is forgotten with its last open connection, so `hosts_` holds only hosts with open
    // connections.
    if (--host->open == 0) hosts_.erase(host);
    connections_.erase(entry);
}

QTcpSocket* ConnectionLimits::displaceable() const {
    // Between hosts that hold as many, the one whose oldest came first.
    const Host* most = nullptr;
    for (const Host& host : hosts_) {
        if (host.unconfirmed.empty()) continue;
        // Of two hosts with three unconfirmed each, the host whose oldest arrival number is lower
        // wins.
        if (!most || host.unconfirmed.size() > most->unconfirmed.size() ||
            (host.unconfirmed.size() == most->unconfirmed.size() &&
             host.unconfirmed.begin()->first < most->unconfirmed.begin()->first))
            most = &host;
    }
    return most ? most->unconfirmed.begin()->second : nullptr;
}

QHostAddress host_of_peer(const QHostAddress& peer) {
    bool mapped = false;
    const quint32 ipv4 = peer.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4) : peer;
}
