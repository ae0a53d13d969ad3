#pragma once

#include "platform/tcp_listener.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>

class ConnectionLimits;
class QTcpSocket;

// A TCP server control: it listens on one port of every address for as long
// as it lives, and each chunk of bytes that a client connection delivers is
// one data event, as the network happens to divide the stream. A chunk holds
// at most max_chunk_bytes; bytes beyond that come as later chunks.
//
// Connections count against the limits the server shares with others; one
// beyond them is closed as soon as it is accepted, and one whose place a
// newcomer takes is dropped.
class ChunkServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 max_chunk_bytes = 1 << 20;
    // Replies a client leaves unread beyond this drop the client.
    static constexpr qint64 max_unsent_bytes = 1 << 20;

    // `name` becomes the objectName. Port 0 takes a free port. A port that
    // cannot be had is reported on standard error, and the server then takes
    // no connection. `limits` must outlive the server.
    ChunkServer(const QString& name, quint16 port, ConnectionLimits& limits,
                QObject* parent = nullptr);
    // The connections still open go without a client_closed.
    ~ChunkServer() override;

    // The port listened on; 0 when there is none.
    quint16 port() const { return listener_.port(); }

    // From now on client_closed tells an orderly close from a broken one. It
    // costs a second descriptor for each connection.
    void tell_orderly_closes() { tell_orderly_closes_ = true; }

    // Chunks of `client` hold at most `bytes` (at most max_chunk_bytes); the
    // rest waits in the system until read as later chunks.
    void limit_chunks(QTcpSocket* client, qint64 bytes);

    // While a client is paused its bytes wait unread (in the system once a
    // chunk's worth has come) and its closing waits too; once it is resumed
    // they are handed over as usual, the closing last.
    void pause(QTcpSocket* client);
    void resume(QTcpSocket* client);
    bool paused(QTcpSocket* client) const;

    // The host a client connected from (an IPv4 client as its IPv4 address);
    // it stays known after the connection has gone, until client_closed.
    QHostAddress host(QTcpSocket* client) const;

    // Sends `bytes` to a client that is still connected. A client that has left
    // more than max_unsent_bytes unread is dropped instead.
    static void send(QTcpSocket& client, const QByteArray& bytes);
    // Closes a client's connection at once, discarding what it had not yet taken.
    static void drop(QTcpSocket& client);

Q_SIGNALS:
    void client_connected(QTcpSocket* client);
    // `client` is valid until control returns to the event loop after
    // client_closed; a reply is written to it.
    void chunk_received(QTcpSocket* client, const QByteArray& chunk);
    // `orderly`: the client closed its side itself, as a sender does when it
    // has sent everything, rather than resetting the connection or being
    // dropped. Told only after tell_orderly_closes(); false otherwise.
    void client_closed(QTcpSocket* client, bool orderly);

private:
    struct Client {
        QHostAddress host;
        int watch = -1;  // a second descriptor of the connection, to see how it ended
        bool paused = false;
        bool closed = false;
        bool orderly = false;
        qint64 chunk_bytes = max_chunk_bytes;
    };

    // Takes the connection on `descriptor` unless the limits refuse it, which
    // costs no more than closing the descriptor.
    void take_connection(int descriptor, const QHostAddress& host);
    void client_disconnected(QTcpSocket* client);
    // Hands over what the client has sent, then its closing, unless it is paused.
    void settle(QTcpSocket* client);

    ConnectionLimits& limits_;
    TcpListener listener_;
    bool tell_orderly_closes_ = false;
    QHash<QTcpSocket*, Client> clients_;
};
