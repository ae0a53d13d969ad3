#include "platform/tcp_listener.h"

#include "platform/connection_limits.h"

#include <QTimer>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on `port` of every address, IPv6 and IPv4 together where
// the system has IPv6; -1 with errno set otherwise.
int listening_socket(quint16 port, int backlog) {
    int socket = ::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_storage address{};
    socklen_t size = 0;
    const int yes = 1;
    const int no = 0;
    if (socket >= 0) {
        ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
        auto& ipv6 = reinterpret_cast<sockaddr_in6&>(address);
        ipv6.sin6_family = AF_INET6;
        ipv6.sin6_addr = in6addr_any;
        ipv6.sin6_port = htons(port);
        size = sizeof ipv6;
    } else {
        socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0) return -1;
        auto& ipv4 = reinterpret_cast<sockaddr_in&>(address);
        ipv4.sin_family = AF_INET;
        ipv4.sin_addr.s_addr = htonl(INADDR_ANY);
        ipv4.sin_port = htons(port);
        size = sizeof ipv4;
    }
    // A restarted program gets its port back while old connections linger.
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The system holds a connection back until its client has sent something,
    // or for about a second: connections made and dropped at once by the
    // thousand never reach the queue that the clients behind them wait in.
    const int defer_seconds = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_DEFER_ACCEPT, &defer_seconds, sizeof defer_seconds);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        ::listen(socket, backlog) != 0) {
        const int reason = errno;
        ::close(socket);
        errno = reason;
        return -1;
    }
    return socket;
}

quint16 bound_port(int socket) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.ss_family == AF_INET6
                     ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                     : reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

}  // namespace

TcpListener::TcpListener(Take take, QObject* parent) : QObject(parent), take_(std::move(take)) {}

TcpListener::~TcpListener() {
    notifier_.reset();
    if (socket_ >= 0) ::close(socket_);
}

bool TcpListener::listen(quint16 port) {
    socket_ = listening_socket(port, backlog);
    if (socket_ < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    port_ = bound_port(socket_);
    notifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TcpListener::accept_some);
    return true;
}

void TcpListener::accept_some() {
    for (int taken = 0; taken < accepts_per_turn;) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        const int client = ::accept4(socket_, reinterpret_cast<sockaddr*>(&peer), &size,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client >= 0) {
            ++taken;
            take_(client, host_of_peer(QHostAddress(reinterpret_cast<const sockaddr*>(&peer))));
            continue;
        }
        if (errno == ECONNABORTED || errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // Out of descriptors, say: the connections wait in the system's queue,
        // and the listener neither stops for good nor spins meanwhile.
        notifier_->setEnabled(false);
        QTimer::singleShot(accept_retry_ms, this, [this] { notifier_->setEnabled(true); });
        return;
    }
}
