/*
 * Gives Google Test PrintTo overloads so that failing assertions print QString and QStringList
 * values as quoted UTF-8 text.
 */
#pragma once

// Lets test failures print Qt texts readably.
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& value, std::ostream* out) { *out << '"' << value.toStdString() << '"'; }

inline void PrintTo(const QStringList& values, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < values.size(); ++i) *out << (i ? ", \"" : "\"") << values[i].toStdString() << '"';
    *out << '}';
}
