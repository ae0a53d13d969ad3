#include "platform/http_header.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "platform/clock.h"

QCoro::Task<QByteArray> http_response_header(QString address, QByteArray name, HttpLimits limits,
                                             Scheduler& scheduler) {
    bool sent = false;
    QByteArray value;
    QNetworkAccessManager manager;  // the reply goes with it
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager.get(request);

    // Name resolution, connection and sending share one limit, since the reply
    // does not tell them apart; the answer has its own from the end of sending.
    // A late action finds the reply gone with this request.
    scheduler.after(limits.resolve_ms + limits.connect_ms + limits.send_ms, reply, [reply, &sent] {
        if (!sent) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [reply, &sent, &scheduler, limits] {
        if (sent) return;
        sent = true;
        scheduler.after(limits.receive_ms, reply, [reply] { reply->abort(); });
    });
    // The header is all that is wanted: the body is not waited for.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, &value, &name] {
        value = reply->rawHeader(name);
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });

    if (!reply->isFinished()) co_await qCoro(reply, &QNetworkReply::finished);
    co_return value;
}
