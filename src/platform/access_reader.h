#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One table of an Access (Jet) file, read whole through libmdb.
struct AccessTable {
    QString name;
    QStringList columns;          // in the table's own order
    QList<bool> date_time;        // per column: an Access DateTime column
    QList<QStringList> rows;      // texts; date-times in their stored form; null for NULL
};

// Recognises Access (Jet 3/4, ACE) files by their header.
bool is_access_file(const QString& path);

// Every user table of the file; nullopt when libmdb cannot read it whole: the
// file ends inside a page, or a table gives fewer rows than it counts.
std::optional<QList<AccessTable>> read_access_tables(const QString& path);
