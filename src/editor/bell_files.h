#pragma once

#include <QString>

// The bell files of the bell folder <base_dir>/铃声.
namespace bell_files {

// The bell name a chosen file gives: its file name (after the last "/" or "\")
// up to its first ".". It never holds a separator or a ".", so the bell's file
// stays inside the bell folder; "" when the file name begins with ".".
QString bell_name_of(const QString& chosen_path);

// Copies `source` onto `target`, replacing it. The copy goes to a temporary file
// beside `target` that is renamed into place, so a failed copy leaves the old
// bell whole and copying a file onto itself leaves it as it was.
bool copy_replacing(const QString& source, const QString& target);

}  // namespace bell_files
