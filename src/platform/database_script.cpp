/*
 * Builds a database file from an SQL script under a temporary name and only then gives it its
 * final name, so `path` never shows a half-built file. fill() creates the temporary file with its
 * password layout, then runs the script and the date-time check inside one write transaction and
 * commits only when both succeed. create_database_from_script checks the password and the path
 * first, then reserves the temporary name, fills it and hard-links it to `path`. The temporary
 * name is removed once the QTemporaryFile goes out of scope, on success and failure alike.
 */
#include "platform/database_script.h"

#include "platform/atomic_file.h"
#include "platform/database.h"
#include "platform/record_set.h"
#include "platform/sqlite_statement.h"
#include "platform/stored_date_time.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

namespace {

// sqlite3_exec runs the script's statements one after another and stops at the first error; SQLite
// allocates the message and sqlite3_free releases it, and a missing message gets a fixed text.
bool run_script(Database& database, const QString& script, QString& error) {
    char* message = nullptr;
    if (sqlite3_exec(database.handle(), script.toUtf8().constData(), nullptr, nullptr, &message) ==
        SQLITE_OK) {
        return true;
    }
    error = QString::fromUtf8(message ? message : "the script failed");
    sqlite3_free(message);
    return false;
}

// A value like "8:00:00" would sort after "10:00:00": refuse it, naming it.
bool date_times_in_stored_form(Database& database, QString& error) {
    // Walks every table, then every column whose declared type stored_date_time counts as a
    // date-time, and requires each non-empty value to equal its normalised form.
    RecordSet tables;
    tables.open(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (; !tables.eof(); tables.move_next()) {
        const QString table = tables.field(QStringLiteral("name"));
        SqliteStatement columns(database.handle(), QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        if (!columns.bind({table})) return false;
        while (sqlite3_step(columns.get()) == SQLITE_ROW) {
            const QString column = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)));
            const QString type = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1)));
            if (!stored_date_time::is_date_time_type(type)) continue;
            RecordSet values;
            // Doubling each double quote lets a name such as a"b be quoted as "a""b" in the built
            // query.
            QString quoted_column = column;
            QString quoted_table = table;
            quoted_column.replace(u'"', QStringLiteral("\"\""));
            quoted_table.replace(u'"', QStringLiteral("\"\""));
            values.open(database, QStringLiteral("SELECT \"%1\" AS value FROM \"%2\"")
                                      .arg(quoted_column, quoted_table));
            for (; !values.eof(); values.move_next()) {
                const QString value = values.field(QStringLiteral("value"));
                if (value.isEmpty()) continue;
                if (stored_date_time::normalise(value) != value) {
                    error = QStringLiteral("%1.%2: \"%3\" is not written as HH:MM:SS, YYYY-MM-DD "
                                           "or YYYY-MM-DD HH:MM:SS")
                                .arg(table, column, value);
                    return false;
                }
            }
        }
    }
    return true;
}

// Database::create accepts the temporary file because it is still empty. The script runs inside
// the transaction begun here, so a rollback after a script or check failure drops every table it
// made. `database` is closed by its destructor when fill() returns, before the file is linked.
bool fill(const QString& path, const QString& password, const QString& script, QString& error) {
    if (!Database::create(path, password)) {
        error = QStringLiteral("cannot create the database");
        return false;
    }
    Database database;
    if (!database.open(path, password) || !database.begin()) {
        error = QStringLiteral("cannot open the new database");
        return false;
    }
    if (!run_script(database, script, error) || !date_times_in_stored_form(database, error)) {
        database.rollback();
        return false;
    }
    if (!database.commit()) {
        error = QStringLiteral("cannot store the script's tables");
        return false;
    }
    return true;
}

}  // namespace

bool create_database_from_script(const QString& path, const QString& password,
                                 const QString& script, QString& error) {
    if (password.isEmpty()) {
        error = QStringLiteral("the password is empty");
        return false;
    }
    // An existing `path` is refused before anything is built.
    if (QFileInfo::exists(path)) {
        error = QStringLiteral("%1 exists already").arg(path);
        return false;
    }
    // Opening the QTemporaryFile creates an empty file under a unique name. By default it deletes
    // that name when destroyed, so after link() only `path` remains.
    QTemporaryFile building(temporary_file_template(path));
    if (!building.open()) {
        error = QStringLiteral("cannot write into %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // Only the name is needed from here; SQLite opens the file by that name.
    building.close();
    if (!fill(building.fileName(), password, script, error)) return false;
    // link() never replaces a file that appeared meanwhile.
    if (::link(QFile::encodeName(building.fileName()).constData(),
               QFile::encodeName(path).constData()) != 0) {
        error = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    return true;
}
