/*
 * Gathers each 替换文件 connection's bytes in an Upload kept by socket, and hands the whole upload to
 * finished_ when the connection closes in order or falls idle. take appends a chunk and schedules
 * an idle wait tagged with the chunk's number; after_idle_wait stores only when no later chunk has
 * come. gathered_bytes_ holds the sum over all uploads, and refuse and closed keep it in step.
 */
#include "net/remote_uploads.h"

#include "platform/chunk_server.h"
#include "platform/clock.h"

#include <QTcpSocket>

RemoteUploads::RemoteUploads(Scheduler& scheduler, ChunkServer& server, QObject* context,
                             Finished finished)
    : scheduler_(scheduler), finished_(std::move(finished)) {
    server.tell_orderly_closes();
    QObject::connect(&server, &ChunkServer::client_closed, context,
                     [this](QTcpSocket* client, bool orderly) { closed(client, orderly); });
}

void RemoteUploads::take(QTcpSocket* client, const QByteArray& chunk, bool host_confirmed) {
    // Only a connection's first chunk checks the host; later chunks join the upload without
    // asking.
    if (!uploads_.contains(client)) {
        if (!host_confirmed) {
            refuse(client);
            return;
        }
        uploads_.insert(client, Upload{{}, ++uploads_started_});
    }
    // The per-upload cap is checked first: with 15 MiB gathered, a 2 MiB chunk passes 16 MiB and
    // the client is refused.
    if (uploads_[client].bytes.size() + chunk.size() > max_upload_bytes ||
        !make_room(client, chunk.size())) {
        refuse(client);
        return;
    }
    Upload& upload = uploads_[client];
    upload.bytes += chunk;
    // New bytes make the last write stale, so a later orderly close or idle wait writes again.
    upload.written = false;
    gathered_bytes_ += chunk.size();
    // Each scheduled wait remembers its chunk number; only the wait of the latest chunk finds the
    // two equal.
    const quint64 this_chunk = ++upload.last_chunk;
    scheduler_.after(
        idle_ms, client, [this, client, this_chunk] { after_idle_wait(client, this_chunk); });
}

bool RemoteUploads::make_room(QTcpSocket* client, qint64 more) {
    while (gathered_bytes_ + more > max_gathered_bytes) {
        // uploads_ is not empty here, because take inserted the client's upload first; the newest
        // found may be the client's own.
        auto newest = uploads_.begin();
        for (auto upload = uploads_.begin(); upload != uploads_.end(); ++upload)
            if (upload->started > newest->started) newest = upload;
        QTcpSocket* dropped = newest.key();
        refuse(dropped);
        // Each pass removes one upload, so the loop ends once enough room is made or the client's
        // own upload is gone.
        if (dropped == client) return false;
    }
    return true;
}

void RemoteUploads::after_idle_wait(QTcpSocket* client, quint64 chunk) {
    const auto upload = uploads_.constFind(client);
    if (upload != uploads_.constEnd() && upload->last_chunk == chunk) store(client);
}

void RemoteUploads::closed(QTcpSocket* client, bool orderly) {
    const auto upload = uploads_.constFind(client);
    if (upload == uploads_.constEnd()) return;
    // An upload already written and unchanged since is not written twice.
    if (orderly && !upload->written) store(client);
    // take removes the entry, and its size is given back to the total.
    gathered_bytes_ -= uploads_.take(client).bytes.size();
}

void RemoteUploads::refuse(QTcpSocket* client) {
    const auto upload = uploads_.constFind(client);
    if (upload != uploads_.constEnd()) {
        gathered_bytes_ -= upload->bytes.size();
        uploads_.erase(upload);
    }
    ChunkServer::drop(*client);
}

void RemoteUploads::store(QTcpSocket* client) {
    Upload& upload = uploads_[client];
    upload.written = true;
    finished_(upload.bytes);
}
