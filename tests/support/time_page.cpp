#include "support/time_page.h"

#include <QTcpSocket>

#include "support/simulated_time.h"

TimePage::TimePage(SimulatedScheduler& scheduler) : scheduler_(scheduler) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                if (!request.contains("\r\n\r\n") || !head) return;
                scheduler_.advance(delay_ms);
                socket->write(*head + "Content-Length: 1000\r\n\r\n");
            });
        }
    });
}

QString TimePage::host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

QCoro::Task<> RecordingClockSetter::set_local_time(QDateTime local) {
    set_to.append(local);
    if (clock_) clock_->set(local);
    co_return;
}
