#include "platform/chunk_server.h"

#include "platform/connection_limits.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

namespace {

// Whether the peer of a connection that has just ended sent its FIN: the
// connection waits for our side to close. A reset leaves it closed, and a
// connection we dropped is still established for the kernel.
bool closed_by_peer(int watch) {
    tcp_info info{};
    socklen_t size = sizeof info;
    return ::getsockopt(watch, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
           info.tcpi_state == TCP_CLOSE_WAIT;
}

}  // namespace

ChunkServer::ChunkServer(const QString& name, quint16 port, ConnectionLimits& limits,
                         QObject* parent)
    : QObject(parent), limits_(limits) {
    setObjectName(name);
    connect(&server_, &QTcpServer::newConnection, this, &ChunkServer::take_connections);
    // Out of descriptors, the server stops accepting; it must not stay stopped.
    connect(&server_, &QTcpServer::acceptError, this, [this] {
        QTimer::singleShot(accept_retry_ms, this, [this] { server_.resumeAccepting(); });
    });
    if (!server_.listen(QHostAddress::Any, port)) {
        std::fprintf(stderr, "quelv: server %s cannot listen on port %u (%s); it is left out\n",
                     name.toLocal8Bit().constData(), static_cast<unsigned>(port),
                     server_.errorString().toLocal8Bit().constData());
    }
}

ChunkServer::~ChunkServer() {
    for (QTcpSocket* client : server_.findChildren<QTcpSocket*>()) client->disconnect(this);
    for (auto client = clients_.cbegin(); client != clients_.cend(); ++client) {
        if (client->watch >= 0) ::close(client->watch);
        limits_.release(client.key());
    }
}

void ChunkServer::take_connections() {
    while (QTcpSocket* client = server_.nextPendingConnection()) take_client(client);
}

void ChunkServer::take_client(QTcpSocket* client) {
    const QHostAddress host = host_of_peer(client->peerAddress());
    const ConnectionLimits::Admission admission = limits_.admit(client, host);
    if (!admission.admitted) {
        client->abort();
        client->deleteLater();
        return;
    }
    if (admission.displaced) drop(*admission.displaced);
    Client record{host};
    if (tell_orderly_closes_)
        record.watch = ::fcntl(static_cast<int>(client->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    clients_.insert(client, record);
    // Bytes wait in the system rather than here once a chunk's worth has come.
    client->setReadBufferSize(max_chunk_bytes);
    connect(client, &QTcpSocket::readyRead, this, [this, client] { settle(client); });
    connect(client, &QTcpSocket::disconnected, this,
            [this, client] { client_disconnected(client); });
    Q_EMIT client_connected(client);
}

void ChunkServer::client_disconnected(QTcpSocket* client) {
    const auto record = clients_.find(client);
    if (record == clients_.end()) return;
    record->closed = true;
    if (record->watch >= 0) {
        record->orderly = closed_by_peer(record->watch);
        ::close(record->watch);
        record->watch = -1;
    }
    // From the event loop, so that a handler that dropped the client has returned.
    QMetaObject::invokeMethod(client, [this, client] { settle(client); }, Qt::QueuedConnection);
}

void ChunkServer::settle(QTcpSocket* client) {
    for (;;) {
        // Looked up afresh after each chunk: its handler may pause or drop the client.
        const auto record = clients_.find(client);
        if (record == clients_.end() || record->paused) return;
        if (client->bytesAvailable() > 0) {
            // As much as has come, not a buffer of the largest chunk, and
            // without the spare room of the socket's own buffer: a short message
            // waiting for its answer holds only its own bytes.
            QByteArray chunk = client->read(std::min(client->bytesAvailable(), max_chunk_bytes));
            chunk.squeeze();
            Q_EMIT chunk_received(client, chunk);
            continue;
        }
        if (!record->closed) return;
        const bool orderly = record->orderly;
        limits_.release(client);
        clients_.erase(record);
        Q_EMIT client_closed(client, orderly);
        client->deleteLater();
        return;
    }
}

void ChunkServer::pause(QTcpSocket* client) {
    const auto record = clients_.find(client);
    if (record != clients_.end()) record->paused = true;
}

void ChunkServer::resume(QTcpSocket* client) {
    const auto record = clients_.find(client);
    if (record == clients_.end() || !record->paused) return;
    record->paused = false;
    QMetaObject::invokeMethod(client, [this, client] { settle(client); }, Qt::QueuedConnection);
}

bool ChunkServer::paused(QTcpSocket* client) const {
    const auto record = clients_.constFind(client);
    return record != clients_.constEnd() && record->paused;
}

QHostAddress ChunkServer::host(QTcpSocket* client) const {
    const auto record = clients_.constFind(client);
    return record != clients_.constEnd() ? record->host : QHostAddress();
}

void ChunkServer::send(QTcpSocket& client, const QByteArray& bytes) {
    if (client.state() != QAbstractSocket::ConnectedState) return;
    if (client.bytesToWrite() > max_unsent_bytes) {
        drop(client);
        return;
    }
    client.write(bytes);
}

void ChunkServer::drop(QTcpSocket& client) { client.abort(); }
