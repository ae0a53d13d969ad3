#pragma once

#include <QString>

// Writes every table of the Access (Jet) file `access_path`, with its columns (in
// their order) and values, into `new_path`, a missing or empty file that becomes
// a database of this system opening with `password`. Refuses a file that does not
// read whole or has no table 铃声. libmdb can fault on a damaged file, so the
// program runs this in a child process of its own (import_access_database).
bool convert_access_database(const QString& access_path, const QString& new_path,
                             const QString& password);
