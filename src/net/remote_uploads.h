#pragma once

#include <QByteArray>
#include <QHash>

class ChunkServer;
class QTcpSocket;
class RemoteControl;

// The uploads of 替换文件. A connection's bytes are gathered and become the
// file 铃声.xls in one piece, followed by one reload, when the sender closes
// its side in order or has sent nothing for idle_ms; then a new upload may
// begin on the same connection. A connection that is reset or dropped, that
// sends more than max_upload_bytes, or that sends while its host holds no
// confirmed connection, changes nothing.
class RemoteUploads {
public:
    static constexpr qint64 max_upload_bytes = qint64{16} << 20;
    static constexpr int idle_ms = 1000;

    RemoteUploads(RemoteControl& remote, ChunkServer& server);

    // A chunk of `client`, whose host holds a confirmed connection or not.
    void take(QTcpSocket* client, const QByteArray& chunk, bool host_confirmed);

private:
    struct Upload {
        QByteArray bytes;
        quint64 last_chunk = 0;  // counts the chunks, so a wait sees a later one came
    };

    void after_idle_wait(QTcpSocket* client, quint64 chunk);
    void closed(QTcpSocket* client, bool orderly);
    // Drops the client with what it has sent.
    void refuse(QTcpSocket* client);
    void store(QTcpSocket* client);

    RemoteControl& remote_;
    QHash<QTcpSocket*, Upload> uploads_;
};
