/*
 * Converts an Access file in place: a converter child process writes the new database into a
 * temporary beside the original, the original is copied to a free ".access" backup name, and one
 * rename puts the temporary in its place. The steps run in that order so that any failure before
 * the rename leaves `path` untouched. remove_import_leftovers finds hidden temporaries named after
 * the file, and their "-journal" files, by the same naming rule the temporaries are made with.
 */
#include "platform/access_import.h"

#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// The password goes on standard input, so it never shows in the process list.
bool run_converter(const QString& converter, const QString& access_path, const QString& new_path,
                   const QString& password, int time_limit_ms) {
    // One deadline covers both starting and finishing, so time spent starting is taken from the
    // wait for the finish.
    const QDeadlineTimer deadline(time_limit_ms);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(converter, {access_path, new_path});
    bool finished = false;
    if (process.waitForStarted(int(deadline.remainingTime()))) {
        process.write(password.toUtf8() + '\n');
        // Closing the channel gives the converter end of input after the password line.
        process.closeWriteChannel();
        finished = process.waitForFinished(int(deadline.remainingTime()));
    }
    if (!finished) {
        process.kill();
        // The killed child is waited for without limit, so it has ended before the caller goes on.
        process.waitForFinished(-1);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString free_backup_name(const QString& path) {
    const QString first = path + QStringLiteral(".access");
    if (!QFileInfo::exists(first)) return first;
    // Tries ".access", then ".access.2" up to ".access.999"; an empty result makes the import fail
    // before `path` is touched.
    for (int n = 2; n < 1000; ++n) {
        const QString next = first + u'.' + QString::number(n);
        if (!QFileInfo::exists(next)) return next;
    }
    return QString();
}

}  // namespace

QString default_access_converter() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/convert_sys_mdb");
}

bool import_access_database(const QString& converter, const QString& path, const QString& password,
                            int time_limit_ms) {
    if (password.isEmpty()) return false;

    // Built beside the original, then put in its place in one rename.
    QTemporaryFile converted(temporary_file_template(path));
    // Opened only to reserve a unique name, then closed so that the converter can write to it.
    if (!converted.open()) return false;
    converted.close();
    if (!run_converter(converter, path, converted.fileName(), password, time_limit_ms)) {
        // The temporary itself is removed when `converted` is destroyed; its journal is not, so it
        // is removed here.
        QFile::remove(converted.fileName() + QStringLiteral("-journal"));
        return false;
    }

    const QString backup = free_backup_name(path);
    // A copy rather than a rename, so `path` stays whole until the rename replaces it.
    if (backup.isEmpty() || !QFile::copy(path, backup)) return false;
    if (std::rename(QFile::encodeName(converted.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        QFile::remove(backup);
        return false;
    }
    // As in AtomicFileWriter::commit, auto-removal is turned off only once the file has been
    // renamed to `path`.
    converted.setAutoRemove(false);
    return true;
}

void remove_import_leftovers(const QString& path) {
    const QFileInfo info(path);
    const QString journal = QStringLiteral("-journal");
    QDir dir = info.absoluteDir();
    const QStringList names = dir.entryList(
        {u'.' + info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // ".db.quelv-a1B2c3-journal" loses "-journal", names "db", and is removed beside "db".
        const QString temporary = name.endsWith(journal) ? name.chopped(journal.size()) : name;
        if (atomic_write_target(temporary) == info.fileName()) dir.remove(name);
    }
}
