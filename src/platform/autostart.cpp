#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/atomic_file.h"

namespace autostart {

namespace {

// A string value of a desktop entry: a backslash and the control characters
// are written as escapes.
QString escape_value(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
                escaped += QStringLiteral("\\\\");
                break;
            case u'\n':
                escaped += QStringLiteral("\\n");
                break;
            case u'\t':
                escaped += QStringLiteral("\\t");
                break;
            case u'\r':
                escaped += QStringLiteral("\\r");
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// One argument of the Exec key: quoted, so blanks and reserved characters in
// the path stay part of it, and "%" doubled, so it never reads as a field code.
QString exec_argument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

}  // namespace

QString entry_path() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/quelv.desktop");
}

bool exists() { return QFileInfo::exists(entry_path()); }

bool write(const QString& program_path, const QString& working_dir) {
    const QString path = entry_path();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=quelv\n"
                              "Exec=") +
                          escape_value(exec_argument(program_path)) + QStringLiteral("\nPath=") +
                          escape_value(working_dir) + u'\n';
    return write_file_atomically(path, entry.toUtf8());
}

void remove() { QFile::remove(entry_path()); }

}  // namespace autostart
