#pragma once

#include "net/password_checks.h"
#include "net/remote_ports.h"
#include "net/remote_uploads.h"
#include "platform/chunk_server.h"
#include "platform/connection_limits.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>

#include <qcorotask.h>

#include <functional>

class Clock;
class QTcpSocket;
class Scheduler;

// The five remote-control servers and everything they decide before a request
// reaches the bells' thread: accepting, reading, the connection limits, the
// password checks and their budget, and the gathering of uploads. Made, used
// and destroyed on the servers' own thread; what a confirmed client asks for
// leaves through `Requests`, as values.
//
// The servers share their connection limits, the total taken from the
// descriptor limit in force when they are made. A connection is confirmed on
// 处理 once answered "yes", on a data server once its host holds a confirmed
// connection to 处理 when it comes or when it sends. One of 处理 that has sent
// no password message silent_limit_ms after it came is closed, and so is a
// data connection still unconfirmed then; one still unconfirmed
// unconfirmed_limit_ms after it came is closed too. A chunk of an unconfirmed
// connection of 处理 longer than a password message drops the connection unread.
class RemoteServers final : public QObject {
    Q_OBJECT
public:
    static constexpr int silent_limit_ms = 10 * 1000;
    static constexpr int unconfirmed_limit_ms = 60 * 1000;

    // Called on the servers' thread, for confirmed clients only.
    struct Requests {
        // A chunk of 处理 to carry out; replies go to reply() with `connection`.
        std::function<void(quint64 connection, const QByteArray& chunk)> message;
        std::function<void(const QByteArray& chunk)> sound;  // 服务器1
        std::function<void(const QByteArray& file)> file;    // 替换文件, a whole upload
        std::function<void(const QByteArray& chunk)> speech_text;    // 服务器2
        std::function<void(const QByteArray& chunk)> speech_repeat;  // 服务器3
    };

    RemoteServers(Clock& clock, Scheduler& scheduler, const RemotePorts& ports,
                  const QString& stored_password, Requests requests);

    // The ports listened on, 0 for a server without one.
    RemotePorts ports() const;
    // The password as week.ini holds it, for the checks from now on.
    void set_stored_password(const QString& stored) { password_checks.set_stored(stored); }
    // Sends `bytes` to a connection of 处理 that is still open.
    void reply(quint64 connection, const QByteArray& bytes);

    // The connections of 处理 answered "yes" since they connected.
    bool authorised(QTcpSocket* client) const { return authorised_clients_.contains(client); }
    // Whether `host` holds a confirmed connection to 处理. The data ports take
    // chunks from such a host only.
    bool host_confirmed(const QHostAddress& host) const;

private:
    using DataHandler = std::function<void(QTcpSocket* client, const QByteArray& chunk,
                                           bool host_confirmed)>;

    QCoro::Task<> message_received(QTcpSocket* client, QByteArray chunk);
    void authorise(QTcpSocket* client);
    // Runs `handler` for each chunk of `server`, telling it whether the sender's
    // host is confirmed.
    void take_data(ChunkServer& server, DataHandler handler);
    // A chunk from a host whose password check is still running waits for its
    // answer, with the client's later chunks behind it, so that a client may
    // send its data right after its password.
    QCoro::Task<> pass_data(ChunkServer& server, QTcpSocket* client, QByteArray chunk,
                            DataHandler handler);
    // Runs `handler` for a chunk, and confirms the connection when its host is.
    void hand_over(ChunkServer& server, QTcpSocket* client, const QByteArray& chunk,
                   const DataHandler& handler);
    // With `silent`, a connection of 处理 that has sent a password message stays.
    void close_if_unconfirmed(ChunkServer& server, QTcpSocket* client, bool silent);

    Scheduler& scheduler_;
    Requests requests_;
    QSet<QTcpSocket*> authorised_clients_;
    QSet<QTcpSocket*> checking_clients_;
    // The open connections of 处理 by the number their requests carry.
    QHash<quint64, QTcpSocket*> connections_by_id_;
    QHash<QTcpSocket*, quint64> ids_;
    quint64 last_id_ = 0;
    ConnectionLimits connections_;

public:
    PasswordChecks password_checks;
    ChunkServer 服务器1;   // a sound to play from memory while the amplifier is held on
    ChunkServer 替换文件;  // the file 铃声.xls, then a reload
    ChunkServer 处理;      // commands and bell names, with replies
    ChunkServer 服务器2;   // the text of remote speech
    ChunkServer 服务器3;   // how many times to speak it

private:
    RemoteUploads uploads_;
};
