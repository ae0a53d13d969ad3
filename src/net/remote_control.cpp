#include "net/remote_control.h"

#include "net/remote_commands.h"
#include "net/remote_data.h"
#include "sound/playback_session.h"

#include <QTcpSocket>

RemoteControl::RemoteControl(PlaybackSession& playback, WeatherSession& weather,
                             const RemotePorts& ports)
    : playback_(playback),
      weather_(weather),
      服务器1(QStringLiteral("服务器1"), ports.sound),
      替换文件(QStringLiteral("替换文件"), ports.file),
      处理(QStringLiteral("处理"), ports.command),
      服务器2(QStringLiteral("服务器2"), ports.speech_text),
      服务器3(QStringLiteral("服务器3"), ports.speech_repeat) {
    connect(&处理, &ChunkServer::chunk_received, this,
            [this](QTcpSocket* client, const QByteArray& chunk) {
                remote_message_received(*this, *client, chunk);
            });
    connect(&处理, &ChunkServer::client_closed, this,
            [this](QTcpSocket* client) { authorised_clients_.remove(client); });
    playback.stop_remote_sound = [this] { sound.stop(); };
    take_data(服务器1, remote_sound_received);
    take_data(替换文件, remote_file_received);
    take_data(服务器2, remote_speech_text_received);
    take_data(服务器3, remote_speech_repeat_received);
}

MainWindow& RemoteControl::window() const { return playback_.window(); }

bool RemoteControl::host_confirmed(const QHostAddress& host) const {
    for (const QTcpSocket* client : authorised_clients_) {
        // An IPv4 client of a dual-stack server may show as ::ffff:a.b.c.d.
        if (client->state() == QAbstractSocket::ConnectedState &&
            client->peerAddress().isEqual(host, QHostAddress::TolerantConversion))
            return true;
    }
    return false;
}

void RemoteControl::take_data(ChunkServer& server,
                              void (*handler)(RemoteControl&, const QByteArray&)) {
    connect(&server, &ChunkServer::chunk_received, this,
            [this, handler](QTcpSocket* client, const QByteArray& chunk) {
                if (host_confirmed(client->peerAddress())) handler(*this, chunk);
            });
}
