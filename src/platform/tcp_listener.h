#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <memory>

// Listens on one TCP port of every address and hands over each connection the
// system completes as a descriptor with the host it came from. It takes at
// most accepts_per_turn connections before the event loop serves everything
// else once, so a flood of connections to one port cannot hold up the clients
// of the others, nor those already connected.
class TcpListener final : public QObject {
public:
    static constexpr int accepts_per_turn = 16;
    // Connections the system completes while the listener is busy wait in its
    // queue up to this many; beyond it the system drops the newcomers' first
    // packets, and their clients try again only a second or more later.
    static constexpr int backlog = 1024;
    // After the system refused to accept a connection (no descriptor left), the
    // listener tries again this much later.
    static constexpr int accept_retry_ms = 1000;

    // `take` owns each descriptor it is given. `host` is an IPv4 peer's IPv4
    // address even on a dual-stack port.
    using Take = std::function<void(int descriptor, const QHostAddress& host)>;
    explicit TcpListener(Take take, QObject* parent = nullptr);
    ~TcpListener() override;

    // Port 0 takes a free port. False, with error() saying why, when the port
    // cannot be had.
    bool listen(quint16 port);
    QString error() const { return error_; }
    // The port listened on; 0 when there is none.
    quint16 port() const { return port_; }

private:
    void accept_some();

    Take take_;
    int socket_ = -1;
    quint16 port_ = 0;
    QString error_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
