#pragma once

#include <QByteArray>
#include <QHash>

#include <functional>

class ChunkServer;
class QObject;
class QTcpSocket;
class Scheduler;

// The uploads of 替换文件. A connection's bytes are gathered and become the
// file 铃声.xls in one piece, followed by one reload, when the sender closes
// its side in order or has sent nothing for idle_ms. Bytes that follow such a
// pause continue the same upload: the file is written again with everything
// the connection has sent. Whether the sender's host is confirmed is asked at
// an upload's first chunk only. A connection that is reset or dropped, that
// sends more than max_upload_bytes, or whose first chunk comes while its host
// holds no confirmed connection, changes nothing more. The uploads gathered
// hold at most max_gathered_bytes together: beyond it the newest are dropped.
// Runs on the servers' thread; a file to write goes to `finished`.
class RemoteUploads {
public:
    static constexpr qint64 max_upload_bytes = qint64{16} << 20;
    static constexpr qint64 max_gathered_bytes = qint64{64} << 20;
    static constexpr int idle_ms = 1000;

    using Finished = std::function<void(const QByteArray& file)>;
    // `context` is an object of the servers' thread that outlives the uploads.
    RemoteUploads(Scheduler& scheduler, ChunkServer& server, QObject* context, Finished finished);

    // A chunk of `client`, whose host holds a confirmed connection or not.
    void take(QTcpSocket* client, const QByteArray& chunk, bool host_confirmed);

private:
    struct Upload {
        QByteArray bytes;
        quint64 started = 0;  // orders the uploads, the newest last
        quint64 last_chunk = 0;  // counts the chunks, so a wait sees a later one came
        bool written = false;  // the file holds all of `bytes`
    };

    void after_idle_wait(QTcpSocket* client, quint64 chunk);
    void closed(QTcpSocket* client, bool orderly);
    // Drops the client with what it has sent.
    void refuse(QTcpSocket* client);
    // Drops the newest uploads until `more` bytes fit beside the others; false
    // when `client`'s own upload had to go.
    bool make_room(QTcpSocket* client, qint64 more);
    void store(QTcpSocket* client);

    Scheduler& scheduler_;
    Finished finished_;
    QHash<QTcpSocket*, Upload> uploads_;
    qint64 gathered_bytes_ = 0;
    quint64 uploads_started_ = 0;
};
