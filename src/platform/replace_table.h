#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// What replace_table did: stored, or not, and then which value it refused, if any.
struct TableReplacement {
    bool stored = false;
    // A row refused for a value its field cannot hold (a date or time that is
    // none): the row's index in the rows given, the field's index and name.
    // -1 and "" when the failure lies elsewhere (the file, the statements).
    int refused_row = -1;
    int refused_field = -1;
    QString refused_field_name;
    // Another connection held the file locked: trying again later may store it.
    bool busy = false;

    explicit operator bool() const { return stored; }
};

// Stores a whole table anew: "DROP TABLE <table>" (when it exists), the CREATE
// statement and one record per row, in one transaction. Either all of it is stored
// or, on any failure, nothing: the table stays as it was. Opened with
// open_to_write, a lock held by another connection fails it at once, as busy.
TableReplacement replace_table(Database& database, const QString& table,
                               const QString& create_statement, const QList<QStringList>& rows);
