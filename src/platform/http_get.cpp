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

    void start(const QString& address, int limit_ms, Scheduler& scheduler) {
        auto* manager = new QNetworkAccessManager(this);
        QNetworkReply* reply = manager->get(QNetworkRequest(QUrl(address)));
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            finish(reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray());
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

void http_get(const QString& address, int limit_ms, Scheduler& scheduler, QObject* context,
              std::function<void(const QByteArray& body)> done) {
    auto* request = new HttpGet(context, std::move(done));
    request->start(address, limit_ms, scheduler);
}
