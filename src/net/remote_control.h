#pragma once

#include "net/remote_ports.h"
#include "platform/chunk_server.h"
#include "sound/remote_sound.h"

#include <QHostAddress>
#include <QObject>
#include <QSet>

class MainWindow;
class PlaybackSession;
class QTcpSocket;
class WeatherSession;

// The main window's five remote-control servers, listening from the wiring on,
// and the connections that the command server 处理 has confirmed. Made once
// when the window is wired.
class RemoteControl final : public QObject {
    Q_OBJECT
public:
    RemoteControl(PlaybackSession& playback, WeatherSession& weather, const RemotePorts& ports);

    MainWindow& window() const;
    PlaybackSession& playback() const { return playback_; }
    WeatherSession& weather() const { return weather_; }

    // authorised_clients: the connections of 处理 answered "yes" to the password
    // check since they connected; a connection leaves when it closes.
    bool authorised(QTcpSocket* client) const { return authorised_clients_.contains(client); }
    void authorise(QTcpSocket* client) { authorised_clients_.insert(client); }
    // Whether `host` holds a confirmed connection to 处理. The data ports take
    // chunks from such a host only.
    bool host_confirmed(const QHostAddress& host) const;

    // The sound that 服务器1 plays from memory.
    RemoteSound sound;

private:
    // Runs `handler` for each chunk of `server` that comes from a confirmed host.
    void take_data(ChunkServer& server, void (*handler)(RemoteControl&, const QByteArray&));

    PlaybackSession& playback_;
    WeatherSession& weather_;
    QSet<QTcpSocket*> authorised_clients_;

public:
    ChunkServer 服务器1;   // a sound to play from memory while the amplifier is held on
    ChunkServer 替换文件;  // the file 铃声.xls, then a reload
    ChunkServer 处理;      // commands and bell names, with replies
    ChunkServer 服务器2;   // the text of remote speech
    ChunkServer 服务器3;   // how many times to speak it
};
