#pragma once

#include <QString>

// Makes a new database file at `path` that opens with `password`, holding what
// the SQL `script` creates. Every date-time value the script stores must already
// be in its stored form, so that time order is text order. On failure `path` is
// not created and `error` says why.
bool create_database_from_script(const QString& path, const QString& password,
                                 const QString& script, QString& error);
