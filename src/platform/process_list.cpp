/*
 * Counts processes by walking the numeric directories of /proc and comparing each program's file
 * name, taken from the exe link, or else from the first NUL-separated word of cmdline.
 */
#include "platform/process_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString program_file_name(const QString& process_dir) {
    const QString executable = QFile::symLinkTarget(process_dir + QStringLiteral("/exe"));
    if (!executable.isEmpty()) {
        // A replaced executable reads as "<path> (deleted)".
        QString name = QFileInfo(executable).fileName();
        // 10 is the length of " (deleted)", so "/usr/bin/app (deleted)" gives "app".
        if (name.endsWith(QStringLiteral(" (deleted)"))) name.chop(10);
        return name;
    }
    QFile command_line(process_dir + QStringLiteral("/cmdline"));
    // An unreadable process gives an empty name, which matches only an empty name wanted.
    if (!command_line.open(QIODevice::ReadOnly)) return {};
    const QByteArray first_word = command_line.readAll().split('\0').value(0);
    return QFileInfo(QFile::decodeName(first_word)).fileName();
}

}  // namespace

int count_processes_named(const QString& program_file_name_wanted) {
    int count = 0;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toInt(&numeric);
        if (!numeric) continue;
        if (program_file_name(proc.filePath(entry)) == program_file_name_wanted) ++count;
    }
    return count;
}
