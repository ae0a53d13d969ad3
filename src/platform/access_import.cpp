#include "platform/access_import.h"

#include "platform/access_reader.h"
#include "platform/database.h"
#include "platform/sqlite_statement.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Names come from the file: quoted, never spliced in as they are.
QString quoted(const QString& name) {
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

bool write_table(Database& database, const AccessTable& table) {
    if (table.columns.isEmpty()) return false;
    QStringList columns;
    QStringList placeholders;
    for (int c = 0; c < table.columns.size(); ++c) {
        // Values are kept as texts; only date-time columns keep their kind.
        columns << quoted(table.columns[c]) +
                       (table.date_time[c] ? QStringLiteral(" datetime") : QStringLiteral(" varchar"));
        placeholders << QStringLiteral("?");
    }
    if (!database.execute(QStringLiteral("CREATE TABLE %1(%2)")
                              .arg(quoted(table.name), columns.join(u',')))) {
        return false;
    }
    SqliteStatement insert(database.handle(), QStringLiteral("INSERT INTO %1 VALUES(%2)")
                                                  .arg(quoted(table.name), placeholders.join(u',')));
    for (const QStringList& row : table.rows) {
        if (!insert.bind(row) || !insert.run() || !insert.reset()) return false;
    }
    return true;
}

bool write_database(const QString& path, const QString& password,
                    const QList<AccessTable>& tables) {
    if (!Database::create(path, password)) return false;
    Database database;
    if (!database.open(path, password) || !database.begin()) return false;
    for (const AccessTable& table : tables) {
        if (!write_table(database, table)) {
            database.rollback();
            return false;
        }
    }
    return database.commit();
}

QString free_backup_name(const QString& path) {
    const QString first = path + QStringLiteral(".access");
    if (!QFileInfo::exists(first)) return first;
    for (int n = 2; n < 1000; ++n) {
        const QString next = first + u'.' + QString::number(n);
        if (!QFileInfo::exists(next)) return next;
    }
    return QString();
}

}  // namespace

bool import_access_database(const QString& path, const QString& password) {
    if (password.isEmpty()) return false;
    const std::optional<QList<AccessTable>> tables = read_access_tables(path);
    if (!tables) return false;

    // Built beside the original, then put in its place in one rename.
    QTemporaryFile converted(QFileInfo(path).absolutePath() + QStringLiteral("/.") +
                             QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
    if (!converted.open()) return false;
    converted.close();
    if (!write_database(converted.fileName(), password, *tables)) return false;

    const QString backup = free_backup_name(path);
    if (backup.isEmpty() || !QFile::copy(path, backup)) return false;
    if (std::rename(QFile::encodeName(converted.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        QFile::remove(backup);
        return false;
    }
    converted.setAutoRemove(false);
    return true;
}
