#include "net/clock_sync.h"

#include "core/platform_services.h"
#include "net/http_date.h"
#include "platform/http_header.h"

namespace {

constexpr HttpLimits time_page_limits{5000, 5000, 10000, 5000};
constexpr qint64 beijing_offset_seconds = 8 * 3600;

}  // namespace

QCoro::Task<int> sync_clock(PlatformServices& services) {
    const QString address = QStringLiteral("http://") + services.install.time_page_host +
                            QStringLiteral("/special/time/");
    const QDateTime sent = services.clock.now();
    const QByteArray header = co_await http_response_header(address, QByteArrayLiteral("Date"),
                                                            time_page_limits, services.scheduler);
    if (header.isEmpty()) co_return 0;
    const std::optional<QDateTime> gmt = parse_http_date(QString::fromLatin1(header));
    if (!gmt) co_return 0;
    // Whole seconds only, 1999 ms counting as 1; a clock set back meanwhile counts as none.
    const qint64 elapsed_ms = qMax<qint64>(0, sent.msecsTo(services.clock.now()));
    const QDateTime shifted = gmt->addSecs(beijing_offset_seconds + elapsed_ms / 1000);
    // The shifted wall time is the local time, whatever the machine's own zone.
    const QDateTime local(shifted.date(), shifted.time(), Qt::LocalTime);
    if (services.clock_setter) co_await services.clock_setter->set_local_time(local);
    co_return 1;
}
