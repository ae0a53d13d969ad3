#pragma once

#include <QString>

// Converts an Access (Jet) database file at `path`, in place, into this system's
// database file with the same tables, columns (in their order) and values,
// opening with `password`. The original is kept beside it as "<path>.access"
// (".access.2", ".access.3" … when that name is taken). Any failure leaves
// `path` as it was.
bool import_access_database(const QString& path, const QString& password);
