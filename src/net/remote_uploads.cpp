#include "net/remote_uploads.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "net/remote_control.h"
#include "net/remote_data.h"
#include "platform/chunk_server.h"

#include <QTcpSocket>

RemoteUploads::RemoteUploads(RemoteControl& remote, ChunkServer& server) : remote_(remote) {
    server.tell_orderly_closes();
    QObject::connect(&server, &ChunkServer::client_closed, &remote,
                     [this](QTcpSocket* client, bool orderly) { closed(client, orderly); });
}

void RemoteUploads::take(QTcpSocket* client, const QByteArray& chunk, bool host_confirmed) {
    if (!host_confirmed) {
        refuse(client);
        return;
    }
    Upload& upload = uploads_[client];
    if (upload.bytes.size() + chunk.size() > max_upload_bytes) {
        refuse(client);
        return;
    }
    upload.bytes += chunk;
    const quint64 this_chunk = ++upload.last_chunk;
    remote_.window().services().scheduler.after(
        idle_ms, client, [this, client, this_chunk] { after_idle_wait(client, this_chunk); });
}

void RemoteUploads::after_idle_wait(QTcpSocket* client, quint64 chunk) {
    const auto upload = uploads_.constFind(client);
    if (upload != uploads_.constEnd() && upload->last_chunk == chunk) store(client);
}

void RemoteUploads::closed(QTcpSocket* client, bool orderly) {
    if (orderly && uploads_.contains(client)) store(client);
    uploads_.remove(client);
}

void RemoteUploads::refuse(QTcpSocket* client) {
    uploads_.remove(client);
    ChunkServer::drop(*client);
}

void RemoteUploads::store(QTcpSocket* client) {
    const QByteArray file = uploads_.take(client).bytes;
    remote_file_received(remote_, file);
}
