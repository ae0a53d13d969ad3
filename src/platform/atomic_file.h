#pragma once

#include <QByteArray>
#include <QString>

// Writes the whole file to a temporary file beside it and renames it into place,
// so a crash or a full disk never leaves half a file. An existing file keeps its
// permissions; a new one gets `new_file_mode` (for example 0600).
bool write_file_atomically(const QString& path, const QByteArray& contents,
                           unsigned new_file_mode = 0644);
