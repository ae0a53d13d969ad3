#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Reads the value of an HTTP Date header in the form
// "Tue, 03 Mar 2015 01:02:03 GMT": six parts between single blanks, the last
// "GMT", a year from 2009 to 5000, an English month abbreviation and a day from
// 1 to 31; the weekday is not looked at. The moment is in UTC. A header that
// passes these checks but names no real moment (31 Apr, 25:00:00) is refused too.
std::optional<QDateTime> parse_http_date(const QString& header);
