#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Moments are matched to the second as texts; these are the one place that formats them.
namespace date_time_text {

// 1 = Sunday, 2 = Monday ... 7 = Saturday.
int weekday_of(const QDate& date);

QString format_date_time(const QDateTime& moment);  // "yyyy-MM-dd HH:mm:ss"
QString format_date(const QDate& date);             // "yyyy-MM-dd"
QString format_time(const QTime& time);             // "HH:mm:ss"

// Reads "H:MM[:SS]" (hours and minutes may have one digit); invalid QTime otherwise.
QTime parse_time(const QString& text);
// Reads "yyyy-M-d" with an optional time after a blank; invalid QDateTime otherwise.
QDateTime parse_date_time(const QString& text);

}  // namespace date_time_text
