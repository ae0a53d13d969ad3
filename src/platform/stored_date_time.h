#pragma once

#include <QString>

#include <optional>

// The text form in which date-time fields are stored, zero-padded so that text
// order is time order: "HH:MM:SS" for a time of day, "YYYY-MM-DD" for a date,
// "YYYY-MM-DD HH:MM:SS" for both. A moment on 1899-12-30, the zero date of the
// files this system imports, is a time of day.
namespace stored_date_time {

// "datetime", "date", "time", "timestamp" (any case): the columns stored this way.
bool is_date_time_type(const QString& declared_type);

// The stored form of a text typed by the user: "" (blanks only) stays "",
// "8:00" becomes "08:00:00", "2026-9-1 9:15" becomes "2026-09-01 09:15:00".
// nullopt when the text is no date or time at all.
std::optional<QString> normalise(const QString& text);

// A key whose text order is the order of the moments stored, as Access orders a
// date-time column: a time of day alone lies on the zero date, before every later
// date. "" stays "", and so sorts first; a text that is no date or time stays as it is.
QString order_key(const QString& stored);

// An Access date value: whole days since 1899-12-30, the fraction the time of day.
QString from_access_days(double days);

}  // namespace stored_date_time
