#pragma once

#include <QString>

#include <optional>

// An initialisation file in the GBK code page, read and written by the rules of
// the Windows profile functions: section and ASCII key names match whatever
// their letter case, blanks around keys and values do not count, and a write
// changes one line and leaves every other byte of the file as it was.
namespace ini_file {

// The value, or nothing when the file, the section or the key is missing.
std::optional<QString> read(const QString& path, const QString& section, const QString& key);

// Creates the file (with mode 0600) and the section when missing. False when the
// file could not be written; it is then unchanged. A value holding a line break
// is refused, and so is a file that cannot be read or is read-only.
bool write(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace ini_file
