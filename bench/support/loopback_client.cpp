#include "loopback_client.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

quint32 loopback_address(quint32 block, quint32 n) {
    return 0x7f000000u | (block << 16) | (n & 0xffffu);
}

namespace {

// A socket bound to `from`, connecting (or connected) to 127.0.0.1:`port`;
// -1 when it cannot be made.
int open_from(quint32 from, quint16 port, int flags, int timeout_ms) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    if (fd < 0) return -1;
    const int one = 1;
    // The port is picked at connect, so that each source address has all of them.
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    // connect_at_once_from passes 0, and a zero timeval means these calls never time out.
    const timeval timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(from);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // EINPROGRESS only arises on the non-blocking socket, which is then returned while its connect
    // is still pending.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0 &&
         errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int connect_from(quint32 from, quint16 port, int timeout_ms) {
    return open_from(from, port, 0, timeout_ms);
}

int connect_at_once_from(quint32 from, quint16 port) {
    return open_from(from, port, SOCK_NONBLOCK, 0);
}

void reset(int fd) {
    // Lingering on with zero time makes close abort the connection with a reset, dropping unsent
    // data.
    const linger now{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(fd);
}

bool send_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        // A timeout, error or zero send returns false with the data partly sent.
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

std::string receive(int fd, size_t size) {
    std::string reply;
    char buffer[64];
    while (reply.size() < size) {
        const ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, size - reply.size()), 0);
        // Stops short on timeout, close or error, so callers must check the length.
        if (got <= 0) break;
        reply.append(buffer, static_cast<size_t>(got));
    }
    return reply;
}

bool closed_by_peer(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0) return true;
        // No data pending means still open; any data read is discarded and the loop drains on.
        if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
    }
}

double rss_mb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return -1;
}


