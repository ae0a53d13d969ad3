/*
 * Wraps one prepared SQLite statement. The constructor compiles exactly one statement, bind sets
 * all its parameters from texts, run steps it to the end, and reset readies it for another bind
 * and run. A statement that failed to prepare is null, and then every method returns false.
 */
#include "platform/sqlite_statement.h"

SqliteStatement::SqliteStatement(sqlite3* database, const QString& sql) {
    if (!database) return;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(database, text.constData(), static_cast<int>(text.size()), &statement_,
                           &tail) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        return;
    }
    // Text left after the first statement rejects the whole: "select 1; select 2" leaves
    // statement_ null, while a lone trailing ";" is accepted.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

bool SqliteStatement::bind(const QStringList& values) {
    // The count must match exactly; parameters are numbered from 1 in SQLite.
    if (!statement_ || sqlite3_bind_parameter_count(statement_) != values.size()) return false;
    for (int i = 0; i < values.size(); ++i) {
        int result = SQLITE_OK;
        // A null QString binds SQL NULL, while an empty non-null one binds an empty text.
        if (values[i].isNull()) {
            result = sqlite3_bind_null(statement_, i + 1);
        } else {
            const QByteArray bytes = values[i].toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since the buffer is destroyed at the
            // end of this iteration.
            result = sqlite3_bind_text(statement_, i + 1, bytes.constData(),
                                       static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        }
        if (result != SQLITE_OK) return false;
    }
    return true;
}

bool SqliteStatement::run() {
    if (!statement_) return false;
    // Any rows the statement yields are stepped over and discarded.
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) result = sqlite3_step(statement_);
    return result == SQLITE_DONE;
}

bool SqliteStatement::reset() {
    // The bindings are cleared as well, so no earlier value lingers into the next run.
    return statement_ && sqlite3_reset(statement_) == SQLITE_OK &&
           sqlite3_clear_bindings(statement_) == SQLITE_OK;
}
