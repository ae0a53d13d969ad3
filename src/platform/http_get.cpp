#include "platform/http_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

#include "platform/clock.h"

namespace {

constexpr qint64 read_chunk_bytes = 64 * 1024;

class HttpGet final : public QObject {
public:
    HttpGet(QObject* context, std::function<void(const QByteArray&)> done)
        : QObject(context), done_(std::move(done)) {}

    void start(const QString& address, int limit_ms, qint64 max_bytes, Scheduler& scheduler) {
        auto* manager = new QNetworkAccessManager(this);
        QNetworkReply* reply = manager->get(QNetworkRequest(QUrl(address)));
        // The page is taken in as it comes, so no more than a chunk beyond the
        // limit is ever held before the reply is broken off.
        reply->setReadBufferSize(read_chunk_bytes);
        connect(reply, &QNetworkReply::metaDataChanged, this, [reply, max_bytes] {
            const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
            if (announced.isValid() && announced.toLongLong() > max_bytes) reply->abort();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, reply, max_bytes] {
            body_ += reply->readAll();
            if (body_.size() > max_bytes) reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, max_bytes] {
            body_ += reply->readAll();
            const bool whole =
                reply->error() == QNetworkReply::NoError && body_.size() <= max_bytes;
            finish(whole ? body_ : QByteArray());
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
    QByteArray body_;
    bool finished_ = false;
};

}  // namespace

void http_get(const QString& address, int limit_ms, qint64 max_bytes, Scheduler& scheduler,
              QObject* context, std::function<void(const QByteArray& body)> done) {
    auto* request = new HttpGet(context, std::move(done));
    request->start(address, limit_ms, max_bytes, scheduler);
}
