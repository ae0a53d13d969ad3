/*
 * Wires the five chunk servers to the shared connection limits, the password checks and the
 * uploads, and decides for each chunk whether it reaches Requests. Chunks of 处理 go through
 * message_received. It reads any offered password, pauses the client while the check is awaited,
 * and authorises the client on a match. Chunks of the data servers go through take_data, pass_data
 * and hand_over. These wait out a running check of the sender's host before asking whether that
 * host is confirmed. Every new connection gets two scheduled closing checks, and a closing 处理
 * client is removed from both sets and both id maps.
 */
#include "net/remote_servers.h"

#include "core/text_array.h"
#include "net/remote_message.h"
#include "platform/clock.h"
#include "platform/descriptor_limit.h"
#include "platform/next_signal.h"

#include <QPointer>
#include <QTcpSocket>

RemoteServers::RemoteServers(Clock& clock, Scheduler& scheduler, const RemotePorts& ports,
                             const QString& stored_password, Requests requests)
    : scheduler_(scheduler),
      requests_(std::move(requests)),
      connections_(ConnectionLimits::default_per_host,
                   ConnectionLimits::total_for(descriptor_limit())),
      password_checks(clock, scheduler),
      服务器1(QStringLiteral("服务器1"), ports.sound, connections_),
      替换文件(QStringLiteral("替换文件"), ports.file, connections_),
      处理(QStringLiteral("处理"), ports.command, connections_),
      服务器2(QStringLiteral("服务器2"), ports.speech_text, connections_),
      服务器3(QStringLiteral("服务器3"), ports.speech_repeat, connections_),
      uploads_(scheduler, 替换文件, this, requests_.file) {
    password_checks.set_stored(stored_password);
    // Each chunk starts a coroutine that runs until its first await; the returned task is not
    // kept.
    connect(&处理, &ChunkServer::chunk_received, this,
            [this](QTcpSocket* client, const QByteArray& chunk) { message_received(client, chunk); });
    connect(&处理, &ChunkServer::client_closed, this, [this](QTcpSocket* client) {
        authorised_clients_.remove(client);
        checking_clients_.remove(client);
        // ids_.take gives 0 for a client that never got an id, and no id is 0 because last_id_ is
        // incremented before use, so that remove then finds nothing.
        connections_by_id_.remove(ids_.take(client));
    });
    for (ChunkServer* server : {&服务器1, &替换文件, &处理, &服务器2, &服务器3}) {
        connect(server, &ChunkServer::client_connected, this, [this, server](QTcpSocket* client) {
            if (server == &处理) {
                // Until it has the password, a client can only send a short
                // message: more is never read, however much it sends.
                处理.limit_chunks(client, RemoteMessage::max_password_message_bytes + 1);
                // Requests carry this id rather than the socket pointer, so a reply that comes
                // after the client closed finds no entry in connections_by_id_.
                ids_.insert(client, ++last_id_);
                connections_by_id_.insert(last_id_, client);
            } else if (host_confirmed(server->host(client))) {
                connections_.confirm(client);
            }
            // The silent check runs at 10 s and the unconfirmed one at 60 s. A 处理 client in the
            // middle of a check survives the first, but not the second unless it has been answered
            // yes.
            scheduler_.after(silent_limit_ms, client,
                             [this, server, client] { close_if_unconfirmed(*server, client, true); });
            scheduler_.after(unconfirmed_limit_ms, client, [this, server, client] {
                close_if_unconfirmed(*server, client, false);
            });
        });
    }
    // Upload chunks are passed on whatever the host's state; RemoteUploads itself refuses an
    // unconfirmed first chunk.
    take_data(替换文件, [this](QTcpSocket* client, const QByteArray& chunk, bool confirmed) {
        uploads_.take(client, chunk, confirmed);
    });
    using Request = std::function<void(const QByteArray&)>;
    for (const std::pair<ChunkServer*, Request>& data_port :
         {std::pair<ChunkServer*, Request>{&服务器1, requests_.sound},
          {&服务器2, requests_.speech_text},
          {&服务器3, requests_.speech_repeat}}) {
        const Request request = data_port.second;
        // On the other data servers a chunk from an unconfirmed host is ignored here, and the
        // connection is left to the timers.
        take_data(*data_port.first, [request](QTcpSocket*, const QByteArray& chunk, bool confirmed) {
            if (confirmed) request(chunk);
        });
    }
}

RemotePorts RemoteServers::ports() const {
    return {服务器1.port(), 替换文件.port(), 处理.port(), 服务器2.port(), 服务器3.port()};
}

void RemoteServers::reply(quint64 connection, const QByteArray& bytes) {
    // value() gives nullptr for an id that is no longer open, so a late reply is ignored.
    if (QTcpSocket* client = connections_by_id_.value(connection)) ChunkServer::send(*client, bytes);
}

QCoro::Task<> RemoteServers::message_received(QTcpSocket* client, QByteArray chunk) {
    // All an unconfirmed connection may send is a password message: anything
    // longer goes unread, with its connection.
    if (!authorised(client) && chunk.size() > RemoteMessage::max_password_message_bytes) {
        ChunkServer::drop(*client);
        co_return;
    }
    // Only a short chunk can be a password message; bell names do not matter to that.
    const std::optional<QString> offered =
        chunk.size() <= RemoteMessage::max_password_message_bytes
            ? read_remote_message(chunk, TextArray()).offered_password
            : std::nullopt;
    // A chunk from an unauthorised client that is not a password message gets no reply, and the
    // client stays open until its timers run.
    if (!offered) {
        if (authorised(client)) requests_.message(ids_.value(client), chunk);
        co_return;
    }
    // Having sent a password message spares the client from the silent-limit close.
    checking_clients_.insert(client);
    // The client's later messages wait unread until this one is done, so they
    // are handled in the order sent.
    处理.pause(client);
    // The client stays paused for as long as this check takes.
    const bool matches = co_await password_checks.check(处理.host(client), *offered, client);
    // authorise widens the chunk limit to max_chunk_bytes and confirms the connection for the
    // connection limits.
    if (matches) authorise(client);
    ChunkServer::send(*client, matches ? QByteArrayLiteral("yes") : QByteArrayLiteral("no"));
    // A password message is also looked up as a command and a name.
    if (authorised(client)) requests_.message(ids_.value(client), chunk);
    处理.resume(client);
}

void RemoteServers::authorise(QTcpSocket* client) {
    authorised_clients_.insert(client);
    connections_.confirm(client);
    处理.limit_chunks(client, ChunkServer::max_chunk_bytes);
}

bool RemoteServers::host_confirmed(const QHostAddress& host) const {
    // Every authorised 处理 client is looked at, so the cost grows with their number.
    for (const QTcpSocket* client : authorised_clients_) {
        // An IPv4 client of a dual-stack server may show as ::ffff:a.b.c.d.
        if (client->state() == QAbstractSocket::ConnectedState &&
            client->peerAddress().isEqual(host, QHostAddress::TolerantConversion))
            return true;
    }
    return false;
}

void RemoteServers::take_data(ChunkServer& server, DataHandler handler) {
    connect(&server, &ChunkServer::chunk_received, this,
            [this, &server, handler](QTcpSocket* client, const QByteArray& chunk) {
                pass_data(server, client, chunk, handler);
            });
}

QCoro::Task<> RemoteServers::pass_data(ChunkServer& server, QTcpSocket* client, QByteArray chunk,
                                       DataHandler handler) {
    const QHostAddress host = server.host(client);
    // When no check is running for the host, waiting gains nothing, so the chunk goes on at once,
    // confirmed or not.
    if (host_confirmed(host) || !password_checks.running(host)) {
        hand_over(server, client, chunk, handler);
        co_return;
    }
    // Pausing keeps this client's later chunks behind this one, in the order sent.
    server.pause(client);
    const QPointer<QTcpSocket> waiting(client);
    // A loop is needed because host_answered may be for another host, or a new check of this host
    // may start meanwhile.
    while (password_checks.running(host)) {
        co_await NextSignal(&password_checks, &PasswordChecks::host_answered);
        // The socket was deleted while waiting, and its chunk is dropped.
        if (!waiting) co_return;
    }
    // hand_over asks again, so a host whose check has just ended in yes now counts as confirmed.
    hand_over(server, client, chunk, handler);
    server.resume(client);
}

void RemoteServers::hand_over(ChunkServer& server, QTcpSocket* client, const QByteArray& chunk,
                              const DataHandler& handler) {
    // Confirmation is asked for each chunk, not once per connection.
    const bool confirmed = host_confirmed(server.host(client));
    if (confirmed) connections_.confirm(client);
    handler(client, chunk, confirmed);
}

void RemoteServers::close_if_unconfirmed(ChunkServer& server, QTcpSocket* client, bool silent) {
    const bool confirmed =
        &server == &处理 ? authorised(client) || (silent && checking_clients_.contains(client))
                         : host_confirmed(server.host(client));
    if (!confirmed) ChunkServer::drop(*client);
}
