/*
 * Converts user text, Access day counts and stored values into the zero-padded stored date-time
 * text, and into sort keys. normalise and from_access_days both end in stored_form, which picks
 * the time-only, date-only or full form. order_key places a time-only value on the zero date, so
 * it sorts before any later date. Parsing and formatting are left to date_time_text.
 */
#include "platform/stored_date_time.h"

#include "platform/date_time_text.h"

#include <cmath>

namespace stored_date_time {

namespace {

const QDate zero_date(1899, 12, 30);

// A date on zero_date keeps only its time; a midnight time keeps only its date, so 2026-09-01
// 00:00 becomes "2026-09-01". Zero date at midnight gives "00:00:00", because the zero date is
// checked first.
QString stored_form(const QDate& date, const QTime& time) {
    if (date == zero_date) return date_time_text::format_time(time);
    if (time == QTime(0, 0)) return date_time_text::format_date(date);
    return date_time_text::format_date_time(QDateTime(date, time));
}

}  // namespace

bool is_date_time_type(const QString& declared_type) {
    const QString type = declared_type.trimmed().toLower();
    return type == u"datetime" || type == u"date" || type == u"time" || type == u"timestamp";
}

std::optional<QString> normalise(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QString();
    // A bare time is tried first and stays a time of day.
    const QTime time = date_time_text::parse_time(trimmed);
    if (time.isValid()) return date_time_text::format_time(time);
    const QDateTime moment = date_time_text::parse_date_time(trimmed);
    // A full moment goes through stored_form, so midnight yields a date alone and a moment on the
    // zero date yields a time alone.
    if (moment.isValid()) return stored_form(moment.date(), moment.time());
    return std::nullopt;
}

QString order_key(const QString& stored) {
    const QTime time = date_time_text::parse_time(stored);
    // "08:00:00" is keyed as "1899-12-30 08:00:00", which sorts before any later date.
    if (time.isValid()) return date_time_text::format_date_time(QDateTime(zero_date, time));
    const QDateTime moment = date_time_text::parse_date_time(stored);
    return moment.isValid() ? date_time_text::format_date_time(moment) : stored;
}

QString from_access_days(double days) {
    // Non-finite values, or more than three million days (about 8,200 years) either way, give the
    // empty text.
    if (!std::isfinite(days) || std::fabs(days) > 3e6) return QString();
    // Before the zero date the whole part counts days back while the fraction still
    // counts forward from midnight: -1.25 is 1899-12-29 06:00.
    double whole = std::trunc(days);
    // The fraction is rounded to whole seconds: 0.5 gives 43200 s, which is 12:00:00.
    qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
    // Rounding can reach a full day of 86400 s, which carries into the next day at midnight.
    if (seconds >= 86400) {
        seconds = 0;
        whole += 1;
    }
    return stored_form(zero_date.addDays(static_cast<qint64>(whole)),
                       QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

}  // namespace stored_date_time
