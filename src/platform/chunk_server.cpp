#include "platform/chunk_server.h"

#include <QTcpSocket>

#include <cstdio>

ChunkServer::ChunkServer(const QString& name, quint16 port, QObject* parent) : QObject(parent) {
    setObjectName(name);
    connect(&server_, &QTcpServer::newConnection, this, &ChunkServer::take_connections);
    if (!server_.listen(QHostAddress::Any, port)) {
        std::fprintf(stderr, "quelv: server %s cannot listen on port %u (%s); it is left out\n",
                     name.toLocal8Bit().constData(), static_cast<unsigned>(port),
                     server_.errorString().toLocal8Bit().constData());
    }
}

ChunkServer::~ChunkServer() {
    for (QTcpSocket* client : server_.findChildren<QTcpSocket*>()) client->disconnect(this);
}

void ChunkServer::take_connections() {
    while (QTcpSocket* client = server_.nextPendingConnection()) {
        // Bytes wait in the system rather than here once a chunk's worth has come.
        client->setReadBufferSize(max_chunk_bytes);
        connect(client, &QTcpSocket::readyRead, this, [this, client] {
            const QByteArray chunk = client->read(max_chunk_bytes);
            if (!chunk.isEmpty()) Q_EMIT chunk_received(client, chunk);
        });
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            Q_EMIT client_closed(client);
            client->deleteLater();
        });
    }
}
