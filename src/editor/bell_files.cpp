/*
 * Derives a bell name from a chosen path, and copies a file through QSaveFile so the target is
 * replaced only on success.
 */
#include "editor/bell_files.h"

#include <QFile>
#include <QSaveFile>

namespace bell_files {

QString bell_name_of(const QString& chosen_path) {
    const qsizetype separator =
        qMax(chosen_path.lastIndexOf(u'/'), chosen_path.lastIndexOf(u'\\'));
    // For example "D:\\music\\a.b.mp3" gives "a".
    return chosen_path.mid(separator + 1).section(u'.', 0, 0);
}

bool copy_replacing(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    // The copy reads in 1 MiB chunks.
    constexpr qint64 chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(chunk);
        // An empty read before the end means a read error. cancelWriting discards the temporary
        // file.
        if (bytes.isEmpty() || out.write(bytes) != bytes.size()) {
            out.cancelWriting();
            return false;
        }
    }
    // commit renames the temporary file over the target and reports whether that worked.
    return out.commit();
}

}  // namespace bell_files
