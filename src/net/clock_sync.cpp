#include "net/clock_sync.h"

#include <QPointer>

#include "core/platform_services.h"
#include "net/http_date.h"
#include "platform/http_header.h"

namespace {

constexpr HttpLimits time_page_limits{5000, 5000, 10000, 5000};
constexpr qint64 beijing_offset_seconds = 8 * 3600;

QCoro::Task<int> sync_from_page(PlatformServices& services, QObject* context) {
    const QString address = QStringLiteral("http://") + services.install.time_page_host +
                            QStringLiteral("/special/time/");
    // Measured on the steady clock: setting the date and time meanwhile does not count.
    const qint64 sent_ms = services.clock.steady_milliseconds();
    const QByteArray header = co_await http_response_header(
        address, QByteArrayLiteral("Date"), time_page_limits, services.scheduler, context);
    if (header.isEmpty()) co_return 0;
    const std::optional<QDateTime> gmt = parse_http_date(QString::fromLatin1(header));
    if (!gmt) co_return 0;
    // Whole seconds only, 1999 ms counting as 1.
    const qint64 elapsed_ms = services.clock.steady_milliseconds() - sent_ms;
    const QDateTime shifted = gmt->addSecs(beijing_offset_seconds + elapsed_ms / 1000);
    // The shifted wall time is the local time, whatever the machine's own zone.
    const QDateTime local(shifted.date(), shifted.time(), Qt::LocalTime);
    if (services.clock_setter) co_await services.clock_setter->set_local_time(local);
    co_return 1;
}

}  // namespace

QCoro::Task<int> WebClockSync::sync() {
    if (running_) co_return 0;
    running_ = true;
    const QPointer<WebClockSync> self(this);
    const int result = co_await sync_from_page(services_, this);
    if (self) running_ = false;
    co_return result;
}
