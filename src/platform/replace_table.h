#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Stores a whole table anew: "DROP TABLE <table>" (when it exists), the CREATE
// statement and one record per row, in one transaction. Either all of it is stored
// or, on any failure, nothing: the table stays as it was.
bool replace_table(Database& database, const QString& table, const QString& create_statement,
                   const QList<QStringList>& rows);
