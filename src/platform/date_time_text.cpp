/*
 * Formats moments in fixed zero-padded forms, so that text order and text equality follow time
 * order. It also reads looser text back into Qt values. parse_date_time checks the date with a
 * pattern and passes the time part to the hand-written parse_time.
 */
#include "platform/date_time_text.h"

#include <QRegularExpression>

namespace date_time_text {

// Sunday: 7 % 7 + 1 = 1; Monday: 1 % 7 + 1 = 2; Saturday: 6 % 7 + 1 = 7.
int weekday_of(const QDate& date) {
    // Qt counts 1 = Monday ... 7 = Sunday.
    return date.dayOfWeek() % 7 + 1;
}

QString format_date_time(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString format_date(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString format_time(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

namespace {

bool is_blank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

// Read by hand rather than by pattern: the ringing engine reads every row's time
// once a second.
QTime parse_time(const QString& text) {
    // Leading and trailing blanks are dropped: space and the control characters tab to carriage
    // return.
    QStringView rest(text);
    while (!rest.isEmpty() && is_blank(rest.front())) rest = rest.sliced(1);
    while (!rest.isEmpty() && is_blank(rest.back())) rest.chop(1);
    int fields[3] = {0, 0, 0};  // hours, minutes, seconds: one or two digits each
    int count = 0;
    qsizetype at = 0;
    for (;;) {
        int digits = 0;
        // At most two digits go to one field, so "123:00" stops after "12" and is refused when '3'
        // is not a colon.
        while (digits < 2 && at < rest.size() && rest[at] >= u'0' && rest[at] <= u'9') {
            fields[count] = fields[count] * 10 + (rest[at].unicode() - u'0');
            ++digits;
            ++at;
        }
        if (digits == 0) return {};
        ++count;
        if (at == rest.size()) break;
        if (count == 3 || rest[at] != u':') return {};
        ++at;
    }
    // Hours alone are refused. "7:5" gives 07:05:00, and QTime is invalid for out-of-range fields
    // such as "25:00".
    if (count < 2) return {};
    return QTime(fields[0], fields[1], fields[2]);
}

QDateTime parse_date_time(const QString& text) {
    // Either '-' or '/' may separate the date parts; the time part is captured without its
    // surrounding blanks.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:\\s+(\\d{1,2}:\\d{1,2}(?::\\d{1,2})?))?\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (!date.isValid()) return {};
    // A date with no time means midnight.
    const QTime time = match.captured(4).isEmpty() ? QTime(0, 0) : parse_time(match.captured(4));
    if (!time.isValid()) return {};
    return QDateTime(date, time);
}

}  // namespace date_time_text
