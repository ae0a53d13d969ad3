#pragma once

#include "net/password_checks.h"
#include "net/remote_ports.h"
#include "net/remote_uploads.h"
#include "platform/chunk_server.h"
#include "platform/connection_limits.h"
#include "sound/remote_sound.h"

#include <QHostAddress>
#include <QObject>
#include <QSet>

#include <qcorotask.h>

#include <functional>

class MainWindow;
class PlaybackSession;
class QTcpSocket;
class WeatherSession;

// The main window's five remote-control servers, listening from the wiring on,
// and the connections that the command server 处理 has confirmed. Made once
// when the window is wired.
//
// The servers share their connection limits, the total taken from the
// descriptor limit in force when they are made. A connection is confirmed on
// 处理 once answered "yes", on a data server once its host holds a confirmed
// connection to 处理 when it comes or when it sends. One of 处理 that has sent
// no password message silent_limit_ms after it came is closed, and so is a
// data connection still unconfirmed then; one still unconfirmed
// unconfirmed_limit_ms after it came is closed too.
class RemoteControl final : public QObject {
    Q_OBJECT
public:
    static constexpr int silent_limit_ms = 10 * 1000;
    static constexpr int unconfirmed_limit_ms = 60 * 1000;

    RemoteControl(PlaybackSession& playback, WeatherSession& weather, const RemotePorts& ports);

    MainWindow& window() const;
    PlaybackSession& playback() const { return playback_; }
    WeatherSession& weather() const { return weather_; }

    // authorised_clients: the connections of 处理 answered "yes" to the password
    // check since they connected; a connection leaves when it closes.
    bool authorised(QTcpSocket* client) const { return authorised_clients_.contains(client); }
    void authorise(QTcpSocket* client);
    // A connection of 处理 has sent a password message, right or wrong.
    void note_password_message(QTcpSocket* client) { checking_clients_.insert(client); }
    // Whether `host` holds a confirmed connection to 处理. The data ports take
    // chunks from such a host only.
    bool host_confirmed(const QHostAddress& host) const;

    // The sound that 服务器1 plays from memory.
    RemoteSound sound;

private:
    using DataHandler = std::function<void(QTcpSocket* client, const QByteArray& chunk,
                                           bool host_confirmed)>;

    // Runs `handler` for each chunk of `server`, telling it whether the sender's
    // host is confirmed.
    void take_data(ChunkServer& server, DataHandler handler);
    // A chunk from a host whose password check is still running waits for its
    // answer, with the client's later chunks behind it, so that a client may
    // send its data right after its password.
    QCoro::Task<> pass_data(ChunkServer& server, QTcpSocket* client, QByteArray chunk,
                            DataHandler handler);
    // With `silent`, a connection of 处理 that has sent a password message stays.
    // Runs `handler` for a chunk, and confirms the connection when its host is.
    void hand_over(ChunkServer& server, QTcpSocket* client, const QByteArray& chunk,
                   const DataHandler& handler);
    void close_if_unconfirmed(ChunkServer& server, QTcpSocket* client, bool silent);

    PlaybackSession& playback_;
    WeatherSession& weather_;
    QSet<QTcpSocket*> authorised_clients_;
    QSet<QTcpSocket*> checking_clients_;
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
