#include "platform/chunk_server.h"

#include "platform/connection_limits.h"

#include <QTcpSocket>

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
    : QObject(parent),
      limits_(limits),
      listener_([this](int descriptor, const QHostAddress& host) {
          take_connection(descriptor, host);
      }) {
    setObjectName(name);
    if (!listener_.listen(port)) {
        std::fprintf(stderr, "quelv: server %s cannot listen on port %u (%s); it is left out\n",
                     name.toLocal8Bit().constData(), static_cast<unsigned>(port),
                     listener_.error().toLocal8Bit().constData());
    }
}

ChunkServer::~ChunkServer() {
    for (QTcpSocket* client : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        client->disconnect(this);
    for (auto client = clients_.cbegin(); client != clients_.cend(); ++client) {
        if (client->watch >= 0) ::close(client->watch);
        limits_.release(client.key());
    }
}

void ChunkServer::take_connection(int descriptor, const QHostAddress& host) {
    if (!limits_.admits(host)) {
        ::close(descriptor);
        return;
    }
    auto* client = new QTcpSocket(this);
    if (!client->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete client;
        return;
    }
    const ConnectionLimits::Admission admission = limits_.admit(client, host);
    if (admission.displaced) drop(*admission.displaced);
    Client record{host};
    if (tell_orderly_closes_)
        record.watch = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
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
            QByteArray chunk =
                client->read(std::min(client->bytesAvailable(), record->chunk_bytes));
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

void ChunkServer::limit_chunks(QTcpSocket* client, qint64 bytes) {
    const auto record = clients_.find(client);
    if (record == clients_.end()) return;
    record->chunk_bytes = std::clamp(bytes, qint64{1}, max_chunk_bytes);
    client->setReadBufferSize(record->chunk_bytes);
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
