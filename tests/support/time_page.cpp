/*
 * Provides local endpoints for tests of fetching the time: a TCP server that answers once a full
 * request head has arrived, a host whose accept queue is already full, and a clock setter that
 * records each setting. Before replying, TimePage advances the shared simulated scheduler by
 * delay_ms and runs meanwhile, so time can pass during a request.
 */
#include "support/time_page.h"

#include <QTcpSocket>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/simulated_time.h"

TimePage::TimePage(SimulatedScheduler& scheduler) : scheduler_(scheduler) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                // Bytes are gathered until the blank line that ends a request head; with no head
                // set, nothing is ever answered.
                if (!request.contains("\r\n\r\n") || !head) return;
                scheduler_.advance(delay_ms);
                if (meanwhile) meanwhile();
                socket->write(head_ends ? *head + "Content-Length: 1000\r\n\r\n" : *head);
                if (head_ends || endless_line.isEmpty()) return;
                // Each time the send buffer empties, the line is queued again, so the stream goes
                // on as long as the connection lasts.
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
                    if (socket->bytesToWrite() == 0) socket->write(endless_line);
                });
            });
        }
    });
}

QString TimePage::host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

NeverAcceptingHost::NeverAcceptingHost() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // On any failure port_ stays 0 and filler_ stays -1, so ready() reports false.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    port_ = ntohs(address.sin_port);
    // The one connection the queue holds; it is never accepted.
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // On loopback the connect completes into the listener's queue even though nothing ever accepts
    // it.
    if (filler >= 0 && ::connect(filler, reinterpret_cast<sockaddr*>(&address), size) == 0)
        filler_ = filler;
    else if (filler >= 0)
        ::close(filler);
}

NeverAcceptingHost::~NeverAcceptingHost() {
    if (filler_ >= 0) ::close(filler_);
    if (listener_ >= 0) ::close(listener_);
}

QString NeverAcceptingHost::host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

QCoro::Task<> RecordingClockSetter::set_local_time(QDateTime local) {
    set_to.append(local);
    if (clock_) clock_->set(local);
    co_return;
}
