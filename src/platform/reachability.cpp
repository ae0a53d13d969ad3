/*
 * Probes whether a host answers in time. A HostProbe, owned by the given context, parses
 * host[:port] and resolves a name unless it is a literal address. It then sends an ICMP echo when
 * no port was given and the address is IPv4, and otherwise opens TCP to the port (80 by default).
 * Every path ends in finish, which reports once and schedules deletion; the stage makes late
 * lookups, timers and socket signals do nothing.
 */
#include "platform/reachability.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUrl>
#include <array>

#include "platform/clock.h"
#include "platform/host_lookup.h"

namespace {

constexpr quint16 default_tcp_port = 80;

class HostProbe final : public QObject {
public:
    HostProbe(ProbeLimits limits, Scheduler& scheduler, QObject* context,
              std::function<void(bool)> done)
        : QObject(context), limits_(limits), scheduler_(scheduler), done_(std::move(done)) {}

    ~HostProbe() override { close_icmp(); }

    void start(const QString& host) {
        QUrl authority;
        authority.setAuthority(host);
        const QString name = authority.host();
        const int port = authority.port(-1);
        // A host that does not parse as an authority reports false synchronously, before start
        // returns.
        if (name.isEmpty() || !authority.isValid()) return finish(false);
        tcp_port_ = port < 0 ? default_tcp_port : static_cast<quint16>(port);
        // Only a host without a port may be pinged: "example:443" is tried by TCP on 443, while
        // "example" gets an echo, or TCP on 80.
        use_echo_ = port < 0;

        // A literal address is used as it is: looking it up would ask for its name.
        const QHostAddress literal(name);
        if (!literal.isNull()) return answer(literal);

        stage_ = Stage::resolving;
        look_up_host(name, this, [this](const QHostAddress& address) {
            // A lookup that arrives after the resolve timer has already finished the probe is
            // ignored.
            if (stage_ != Stage::resolving) return;
            if (address.isNull()) return finish(false);
            answer(address);
        });
        scheduler_.after(limits_.resolve_ms, this, [this] {
            if (stage_ == Stage::resolving) finish(false);
        });
    }

private:
    enum class Stage { idle, resolving, answering, finished };

    void answer(const QHostAddress& address) {
        stage_ = Stage::answering;
        // A second timer, started once an address is known, bounds the echo or the connection
        // attempt.
        scheduler_.after(limits_.answer_ms, this, [this] {
            if (stage_ == Stage::answering) finish(false);
        });
        // Where the echo socket cannot be opened, or the address is IPv6, TCP is used instead.
        if (use_echo_ && address.protocol() == QAbstractSocket::IPv4Protocol && open_icmp()) {
            send_echo(address);
            return;
        }
        connect_tcp(address);
    }

    bool open_icmp() {
        // Fails with EACCES where net.ipv4.ping_group_range leaves our group out.
        icmp_fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        return icmp_fd_ >= 0;
    }

    void send_echo(const QHostAddress& address) {
        // Type 8 (echo request); the kernel fills in the identifier and checksum.
        std::array<unsigned char, 16> packet{8, 0, 0, 0, 0, 0, 0, 1, 'q', 'u', 'e', 'l', 'v'};
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(address.toIPv4Address());
        if (::sendto(icmp_fd_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof to) < 0)
            return finish(false);
        notifier_ = new QSocketNotifier(icmp_fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { read_echo(); });
    }

    void read_echo() {
        std::array<unsigned char, 256> reply{};
        ssize_t size;
        // Drains the non-blocking socket; anything other than an echo reply of at least 8 bytes is
        // skipped, and the probe keeps waiting until the answer timer ends it.
        while ((size = ::recv(icmp_fd_, reply.data(), reply.size(), 0)) > 0) {
            if (size >= 8 && reply[0] == 0) return finish(true);  // type 0: echo reply
        }
    }

    void connect_tcp(const QHostAddress& address) {
        auto* socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::connected, this, [this] { finish(true); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this] { finish(false); });
        socket->connectToHost(address, tcp_port_);
    }

    void close_icmp() {
        // The notifier may be the one signalling: disable it, its parent deletes it.
        if (notifier_) notifier_->setEnabled(false);
        if (icmp_fd_ >= 0) ::close(icmp_fd_);
        icmp_fd_ = -1;
    }

    void finish(bool reachable) {
        // Only the first outcome counts: timers, the lookup and the sockets may all reach finish.
        if (stage_ == Stage::finished) return;
        stage_ = Stage::finished;
        close_icmp();
        // Sockets may still be inside their own signal: leave them to the event loop.
        deleteLater();
        // Moved to a local first, so done_ is empty afterwards and the callback cannot run a
        // second time.
        auto done = std::move(done_);
        done(reachable);
    }

    ProbeLimits limits_;
    Scheduler& scheduler_;
    std::function<void(bool)> done_;
    Stage stage_ = Stage::idle;
    quint16 tcp_port_ = default_tcp_port;
    bool use_echo_ = true;
    int icmp_fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace

void probe_host(const QString& host, ProbeLimits limits, Scheduler& scheduler, QObject* context,
                std::function<void(bool reachable)> done) {
    // Parented to context and deleted by itself once finished, so the caller keeps no pointer.
    auto* probe = new HostProbe(limits, scheduler, context, std::move(done));
    probe->start(host);
}
