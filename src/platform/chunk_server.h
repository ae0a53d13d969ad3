#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A TCP server control: it listens on one port of every address for as long
// as it lives, and each chunk of bytes that a client connection delivers is
// one data event, as the network happens to divide the stream. A chunk holds
// at most max_chunk_bytes; bytes beyond that come as later chunks.
class ChunkServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 max_chunk_bytes = 1 << 20;

    // `name` becomes the objectName. Port 0 takes a free port. A port that
    // cannot be had is reported on standard error, and the server then takes
    // no connection.
    ChunkServer(const QString& name, quint16 port, QObject* parent = nullptr);
    // The connections still open go without a client_closed.
    ~ChunkServer() override;

    // The port listened on; 0 when there is none.
    quint16 port() const { return server_.isListening() ? server_.serverPort() : 0; }

Q_SIGNALS:
    // `client` is valid until control returns to the event loop after
    // client_closed; a reply is written to it.
    void chunk_received(QTcpSocket* client, const QByteArray& chunk);
    void client_closed(QTcpSocket* client);

private:
    void take_connections();

    QTcpServer server_;
};
