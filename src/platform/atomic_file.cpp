/*
 * Replaces a file whole: AtomicFileWriter fills a QTemporaryFile beside the target, and commit()
 * gives it the target's permission bits (or the new-file mode), syncs it and renames it over the
 * target. atomic_write_target reverses temporary_file_template to find whose temporary a leftover
 * is.
 */
#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString temporary_mark = QStringLiteral(".quelv-");

}  // namespace

QString temporary_file_template(const QString& path) {
    const QFileInfo file(path);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + temporary_mark +
           QStringLiteral("XXXXXX");
}

AtomicFileWriter::AtomicFileWriter(const QString& path, unsigned new_file_mode)
    : path_(path), new_file_mode_(new_file_mode), temporary_(temporary_file_template(path)) {}

bool AtomicFileWriter::commit() {
    const QByteArray native_path = QFile::encodeName(path_);
    struct stat existing {};
    const bool exists = ::stat(native_path.constData(), &existing) == 0;
    // Permission bits of an existing file are kept: a 0640 file stays 0640.
    const mode_t mode = exists ? (existing.st_mode & 07777) : static_cast<mode_t>(new_file_mode_);

    if (!temporary_.isOpen() || !temporary_.flush()) return false;
    // Set before the rename, so the file never appears under `path` with the temporary's own mode.
    if (::fchmod(temporary_.handle(), mode) != 0) return false;
    // Synced before the rename, so the new name never refers to data still unwritten.
    if (::fsync(temporary_.handle()) != 0) return false;
    const QByteArray native_temporary = QFile::encodeName(temporary_.fileName());
    if (::rename(native_temporary.constData(), native_path.constData()) != 0) return false;
    temporary_.setAutoRemove(false);
    return true;
}

bool write_file_atomically(const QString& path, const QByteArray& contents,
                           unsigned new_file_mode) {
    AtomicFileWriter file(path, new_file_mode);
    return file.open() && file.device().write(contents) == contents.size() && file.commit();
}

QString atomic_write_target(const QString& name) {
    // Example: ".notes.txt.quelv-Ab12Cd" gives "notes.txt"; ".notes.txt.quelv-Ab12" gives an empty
    // string.
    static const QRegularExpression temporary(QStringLiteral("^\\.(.+)%1[A-Za-z0-9]{6}$")
                                                  .arg(QRegularExpression::escape(temporary_mark)));
    const QRegularExpressionMatch match = temporary.match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}
