#pragma once

#include <QString>
#include <QStringList>

#include <sqlite3.h>

// One prepared SQLite statement, finalised with its owner. Holds exactly one
// statement: text after it makes the statement not ok().
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

    // Binds texts to the placeholders 1..n; a null QString binds NULL.
    bool bind(const QStringList& values);
    // Steps to the end; for statements that return no rows.
    bool run();
    bool reset();

private:
    sqlite3_stmt* statement_ = nullptr;
};
