#pragma once

#include "platform/replace_table.h"

#include <QList>
#include <QString>
#include <QStringList>

class MainWindow;
class QWidget;

// Stores a whole table of sys.mdb from the rows of an editor's grid, each row
// the field values in column order: DROP, CREATE and every record are one
// transaction. When any of it fails (a time cell that is no time included), the
// stored table stays as it was and `owner` shows that it was not saved, naming
// the row and the value that could not be stored when one was refused (rows
// count from 1, as the grid's data rows do).
TableReplacement rewrite_table(MainWindow& window, QWidget* owner, const QString& table,
                               const QString& create_statement, const QList<QStringList>& rows);
