#include "platform/http_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

#include "platform/clock.h"

namespace {

class HttpGet final : public QObject {
public:
    HttpGet(QObject* context, std::function<void(const QByteArray&)> done)
        : QObject(context), done_(std::move(done)) {}

    void start(const QString& address, int limit_ms, qint64 max_bytes, Scheduler& scheduler) {
        auto* manager = new QNetworkAccessManager(this);
        QNetworkReply* reply = manager->get(QNetworkRequest(QUrl(address)));
        connect(reply, &QNetworkReply::finished, this, [this, reply, max_bytes] {
            const bool whole = reply->error() == QNetworkReply::NoError &&
                               reply->bytesAvailable() <= max_bytes;
            finish(whole ? reply->readAll() : QByteArray());
        });
        // Stopped as soon as the announced or the received size is too large.
        connect(reply, &QNetworkReply::downloadProgress, this,
                [reply, max_bytes](qint64 received, qint64 total) {
                    if (received > max_bytes || total > max_bytes) reply->abort();
                });
        scheduler.after(limit_ms, this, [this, reply] {
            if (!finished_) reply->abort();  // emits finished with an error
        });
    }

private:
    void finish(const QByteArray& body) {
        if (finished_) return;
        finished_ = true;
        // The reply is still inside its own signal: leave it to the event loop.
        deleteLater();
        auto done = std::move(done_);
        done(body);
    }

    std::function<void(const QByteArray&)> done_;
    bool finished_ = false;
};

}  // namespace

void http_get(const QString& address, int limit_ms, qint64 max_bytes, Scheduler& scheduler,
              QObject* context, std::function<void(const QByteArray& body)> done) {
    auto* request = new HttpGet(context, std::move(done));
    request->start(address, limit_ms, max_bytes, scheduler);
}
