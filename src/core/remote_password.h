#pragma once

#include <QString>

// The remote password as week.ini holds it under "password" (and remote_password
// in memory): a salted hash, never the password itself. A plain value left by an
// older installation is still accepted until the next save hashes it.

// What a save of the settings stores: the hash of `typed`; when nothing was
// typed, the password stored so far (a plain one turned into its hash).
QString remote_password_to_store(const QString& typed, const QString& stored);

// Whether `given` is the password that `stored` holds. An empty stored password
// matches nothing.
bool remote_password_matches(const QString& stored, const QString& given);
