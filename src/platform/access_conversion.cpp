/*
 * Copies every table read from an Access file into a new database that opens with a password. The
 * tables come from read_access_tables, and one of them must be 铃声. The new database is created and
 * opened, and all tables are written inside one transaction, so one failing table rolls back the
 * others. write_table creates each table with quoted column names typed datetime or varchar, and
 * inserts the rows through one statement that is reset after each row.
 */
#include "platform/access_conversion.h"

#include "platform/access_reader.h"
#include "platform/database.h"
#include "platform/sqlite_statement.h"

#include <algorithm>

namespace {

// Names come from the file: quoted, never spliced in as they are.
QString quoted(const QString& name) {
    QString inner = name;
    // A name a"b becomes "a""b", so a quote in the name cannot end the identifier.
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

bool write_table(Database& database, const AccessTable& table) {
    // A table without columns cannot be created, and it fails the whole conversion.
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
        // The statement is reset after each row so it can be bound again; any failure stops the
        // table.
        if (!insert.bind(row) || !insert.run() || !insert.reset()) return false;
    }
    return true;
}

}  // namespace

bool convert_access_database(const QString& access_path, const QString& new_path,
                             const QString& password) {
    // An empty password ends the conversion before the Access file is read.
    if (password.isEmpty()) return false;
    const std::optional<QList<AccessTable>> tables = read_access_tables(access_path);
    if (!tables) return false;
    // Without its timetable the file is no installation's database.
    const bool has_timetable = std::any_of(tables->begin(), tables->end(), [](const AccessTable& t) {
        return t.name == QStringLiteral("铃声");
    });
    if (!has_timetable) return false;

    if (!Database::create(new_path, password)) return false;
    Database database;
    if (!database.open(new_path, password) || !database.begin()) return false;
    for (const AccessTable& table : *tables) {
        if (!write_table(database, table)) {
            database.rollback();
            return false;
        }
    }
    // Nothing written is kept in the new file unless the commit succeeds.
    return database.commit();
}
