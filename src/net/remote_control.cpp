#include "net/remote_control.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "net/remote_commands.h"
#include "net/remote_data.h"
#include "platform/descriptor_limit.h"
#include "platform/next_signal.h"
#include "sound/playback_session.h"

#include <QPointer>
#include <QTcpSocket>

RemoteControl::RemoteControl(PlaybackSession& playback, WeatherSession& weather,
                             const RemotePorts& ports)
    : playback_(playback),
      weather_(weather),
      connections_(ConnectionLimits::default_per_host,
                   ConnectionLimits::total_for(descriptor_limit())),
      password_checks(playback.window().services().clock, playback.window().services().scheduler),
      服务器1(QStringLiteral("服务器1"), ports.sound, connections_),
      替换文件(QStringLiteral("替换文件"), ports.file, connections_),
      处理(QStringLiteral("处理"), ports.command, connections_),
      服务器2(QStringLiteral("服务器2"), ports.speech_text, connections_),
      服务器3(QStringLiteral("服务器3"), ports.speech_repeat, connections_),
      uploads_(*this, 替换文件) {
    connect(&处理, &ChunkServer::chunk_received, this,
            [this](QTcpSocket* client, const QByteArray& chunk) {
                remote_message_received(*this, *client, chunk);
            });
    connect(&处理, &ChunkServer::client_closed, this, [this](QTcpSocket* client) {
        authorised_clients_.remove(client);
        checking_clients_.remove(client);
    });
    playback.stop_remote_sound = [this] { sound.stop(); };
    for (ChunkServer* server : {&服务器1, &替换文件, &处理, &服务器2, &服务器3}) {
        connect(server, &ChunkServer::client_connected, this, [this, server](QTcpSocket* client) {
            if (server != &处理 && host_confirmed(server->host(client))) connections_.confirm(client);
            Scheduler& scheduler = window().services().scheduler;
            scheduler.after(silent_limit_ms, client,
                            [this, server, client] { close_if_unconfirmed(*server, client, true); });
            scheduler.after(unconfirmed_limit_ms, client, [this, server, client] {
                close_if_unconfirmed(*server, client, false);
            });
        });
    }
    take_data(替换文件, [this](QTcpSocket* client, const QByteArray& chunk, bool confirmed) {
        uploads_.take(client, chunk, confirmed);
    });
    using Handler = void (*)(RemoteControl&, const QByteArray&);
    for (const std::pair<ChunkServer*, Handler>& data_port :
         {std::pair<ChunkServer*, Handler>{&服务器1, remote_sound_received},
          {&服务器2, remote_speech_text_received},
          {&服务器3, remote_speech_repeat_received}}) {
        const Handler handler = data_port.second;
        take_data(*data_port.first,
                  [this, handler](QTcpSocket*, const QByteArray& chunk, bool confirmed) {
                      if (confirmed) handler(*this, chunk);
                  });
    }
}

MainWindow& RemoteControl::window() const { return playback_.window(); }

void RemoteControl::authorise(QTcpSocket* client) {
    authorised_clients_.insert(client);
    connections_.confirm(client);
}

bool RemoteControl::host_confirmed(const QHostAddress& host) const {
    for (const QTcpSocket* client : authorised_clients_) {
        // An IPv4 client of a dual-stack server may show as ::ffff:a.b.c.d.
        if (client->state() == QAbstractSocket::ConnectedState &&
            client->peerAddress().isEqual(host, QHostAddress::TolerantConversion))
            return true;
    }
    return false;
}

void RemoteControl::take_data(ChunkServer& server, DataHandler handler) {
    connect(&server, &ChunkServer::chunk_received, this,
            [this, &server, handler](QTcpSocket* client, const QByteArray& chunk) {
                pass_data(server, client, chunk, handler);
            });
}

QCoro::Task<> RemoteControl::pass_data(ChunkServer& server, QTcpSocket* client, QByteArray chunk,
                                       DataHandler handler) {
    const QHostAddress host = server.host(client);
    if (host_confirmed(host) || !password_checks.running(host)) {
        hand_over(server, client, chunk, handler);
        co_return;
    }
    server.pause(client);
    const QPointer<QTcpSocket> waiting(client);
    while (password_checks.running(host)) {
        co_await NextSignal(&password_checks, &PasswordChecks::host_answered);
        if (!waiting) co_return;
    }
    hand_over(server, client, chunk, handler);
    server.resume(client);
}

void RemoteControl::hand_over(ChunkServer& server, QTcpSocket* client, const QByteArray& chunk,
                              const DataHandler& handler) {
    const bool confirmed = host_confirmed(server.host(client));
    if (confirmed) connections_.confirm(client);
    handler(client, chunk, confirmed);
}

void RemoteControl::close_if_unconfirmed(ChunkServer& server, QTcpSocket* client, bool silent) {
    const bool confirmed =
        &server == &处理 ? authorised(client) || (silent && checking_clients_.contains(client))
                         : host_confirmed(server.host(client));
    if (!confirmed) ChunkServer::drop(*client);
}
