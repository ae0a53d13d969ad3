#include "platform/http_header.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

#include "platform/callback_result.h"
#include "platform/clock.h"
#include "platform/host_lookup.h"

namespace {

constexpr int default_http_port = 80;

// The request line and the header of a GET that asks the server to close the
// connection after its answer.
QByteArray request_text(const QUrl& url) {
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    if (url.port() != -1) host += ':' + QByteArray::number(url.port());
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
}

// The value of the first header line called `name` (in any letter case), without
// the blanks around it; nothing when there is none. `head` is the status line
// and the header lines.
QByteArray header_value(const QByteArray& head, const QByteArray& name) {
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        if (line.left(colon).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// The end of the header (the blank line), or -1 while it has not come.
qsizetype header_end(const QByteArray& bytes) {
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    if (crlf < 0) return lf;
    return lf < 0 ? crlf : qMin(crlf, lf);
}

class HeaderRequest final : public QObject {
public:
    HeaderRequest(QByteArray name, HttpLimits limits, Scheduler& scheduler, QObject* context,
                  std::function<void(QByteArray)> done)
        : QObject(context),
          name_(std::move(name)),
          limits_(limits),
          scheduler_(scheduler),
          done_(std::move(done)) {}

    void start(const QString& address) {
        const QUrl url(address);
        if (!url.isValid() || url.scheme() != QStringLiteral("http") || url.host().isEmpty())
            return finish({});
        request_ = request_text(url);
        port_ = static_cast<quint16>(url.port(default_http_port));

        // A literal address is used as it is: looking it up would ask for its name.
        const QHostAddress literal(url.host());
        if (!literal.isNull()) return connect_to(literal);

        enter(Stage::resolving, limits_.resolve_ms);
        look_up_host(url.host(), this, [this](const QHostAddress& address) {
            if (stage_ != Stage::resolving) return;
            if (address.isNull()) return finish({});
            connect_to(address);
        });
    }

private:
    enum class Stage { idle, resolving, connecting, sending, receiving, finished };

    // Each stage ends the request when it is still the current one at its limit.
    void enter(Stage stage, int limit_ms) {
        stage_ = stage;
        scheduler_.after(limit_ms, this, [this, stage] {
            if (stage_ == stage) finish({});
        });
    }

    void connect_to(const QHostAddress& address) {
        enter(Stage::connecting, limits_.connect_ms);
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::connected, this, [this] { send(); });
        connect(socket_, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) { sent(bytes); });
        connect(socket_, &QTcpSocket::readyRead, this, [this] { receive(); });
        // A connection refused, reset or closed before the header's end.
        connect(socket_, &QTcpSocket::errorOccurred, this, [this] { finish({}); });
        socket_->connectToHost(address, port_);
    }

    void send() {
        enter(Stage::sending, limits_.send_ms);
        unsent_ = request_.size();
        socket_->write(request_);
    }

    void sent(qint64 bytes) {
        if (stage_ != Stage::sending) return;
        unsent_ -= bytes;
        if (unsent_ <= 0) enter(Stage::receiving, limits_.receive_ms);
    }

    void receive() {
        // An answer that comes before the last byte of the request was reported
        // sent still counts: the server has read what it needed.
        if (stage_ != Stage::sending && stage_ != Stage::receiving) return;
        received_ += socket_->read(http_header_limit + 1 - received_.size());
        const qsizetype end = header_end(received_);
        if (end >= 0) return finish(header_value(received_.left(end), name_));
        if (received_.size() > http_header_limit) finish({});
    }

    void finish(const QByteArray& value) {
        if (stage_ == Stage::finished) return;
        stage_ = Stage::finished;
        if (socket_) socket_->abort();
        // The socket may still be inside its own signal: leave it to the event loop.
        deleteLater();
        auto done = std::move(done_);
        done(value);
    }

    QByteArray name_;
    HttpLimits limits_;
    Scheduler& scheduler_;
    std::function<void(QByteArray)> done_;
    Stage stage_ = Stage::idle;
    QByteArray request_;
    quint16 port_ = default_http_port;
    QTcpSocket* socket_ = nullptr;
    qint64 unsent_ = 0;
    QByteArray received_;
};

}  // namespace

QCoro::Task<QByteArray> http_response_header(QString address, QByteArray name, HttpLimits limits,
                                             Scheduler& scheduler, QObject* context) {
    CallbackResult<QByteArray> header([&](auto done) {
        auto* request = new HeaderRequest(name, limits, scheduler, context, std::move(done));
        request->start(address);
    });
    co_return co_await header;
}
