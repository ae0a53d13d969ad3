#include "platform/date_time_text.h"

#include <QRegularExpression>

namespace date_time_text {

int weekday_of(const QDate& date) {
    // Qt counts 1 = Monday ... 7 = Sunday.
    return date.dayOfWeek() % 7 + 1;
}

QString format_date_time(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString format_date(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString format_time(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

QTime parse_time(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return {};
    return QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                 match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
}

QDateTime parse_date_time(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:\\s+(\\d{1,2}:\\d{1,2}(?::\\d{1,2})?))?\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (!date.isValid()) return {};
    const QTime time = match.captured(4).isEmpty() ? QTime(0, 0) : parse_time(match.captured(4));
    if (!time.isValid()) return {};
    return QDateTime(date, time);
}

}  // namespace date_time_text
