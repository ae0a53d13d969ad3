#include "platform/connection_limits.h"

#include <algorithm>

int ConnectionLimits::total_for(long descriptors) {
    if (descriptors < 0) return default_total;
    return static_cast<int>(
        std::clamp((descriptors - reserved_descriptors) / 2, 1L, long{default_total}));
}

bool ConnectionLimits::admit(const QHostAddress& host) {
    int& from_host = open_per_host_[host];
    if (open_ >= total_ || from_host >= per_host_) {
        if (from_host == 0) open_per_host_.remove(host);
        return false;
    }
    ++from_host;
    ++open_;
    return true;
}

void ConnectionLimits::release(const QHostAddress& host) {
    const auto from_host = open_per_host_.find(host);
    if (from_host == open_per_host_.end()) return;
    --open_;
    if (--*from_host == 0) open_per_host_.erase(from_host);
}

QHostAddress host_of_peer(const QHostAddress& peer) {
    bool mapped = false;
    const quint32 ipv4 = peer.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4) : peer;
}
