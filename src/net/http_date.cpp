/*
 * Turns an HTTP Date header into a UTC QDateTime. It checks the header's parts, then rebuilds them
 * as year-month-day text for date_time_text::parse_date_time.
 */
#include "net/http_date.h"

#include <QStringList>

#include "platform/date_time_text.h"
#include "platform/text.h"

std::optional<QDateTime> parse_http_date(const QString& header) {
    const QStringList parts = header.split(u' ');
    if (parts.size() != 6 || parts[5] != QStringLiteral("GMT")) return std::nullopt;
    const QString& day = parts[1];
    const QString& month = parts[2];
    const QString& year = parts[3];
    const QString& time = parts[4];

    const int year_number = text::to_integer(year);
    if (year_number < 2009 || year_number > 5000) return std::nullopt;
    static const QStringList months{
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    const qsizetype month_index = months.indexOf(month);
    if (month_index < 0) return std::nullopt;
    const int day_number = text::to_integer(day);
    if (day_number < 1 || day_number > 31) return std::nullopt;

    // Month index 0 becomes "01-", so "03 Mar 2015 01:02:03" is rebuilt as "2015-03-03 01:02:03";
    // the day text is kept as sent.
    const QString month_text = QStringLiteral("%1-").arg(month_index + 1, 2, 10, QLatin1Char('0'));
    const QDateTime moment =
        date_time_text::parse_date_time(year + u'-' + month_text + day + u' ' + time);
    if (!moment.isValid()) return std::nullopt;
    // The parsed wall time is relabelled as UTC, keeping its fields, because the header's time is
    // already GMT.
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}
