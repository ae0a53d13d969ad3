#pragma once

#include "platform/replace_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class MainWindow;
class QWidget;

// Stores a whole table of sys.mdb from the rows of an editor's grid, each row
// the field values in column order: DROP, CREATE and every record are one
// transaction. When any of it fails (a time cell that is no time included), the
// stored table stays as it was and `owner` shows that it was not saved, naming
// the row and the value that could not be stored when one was refused (rows
// count from 1, as the grid's data rows do). `mark_refused` gets that row and
// field first, so that the grid shows them before the message does.
TableReplacement rewrite_table(MainWindow& window, QWidget* owner, const QString& table,
                               const QString& create_statement, const QList<QStringList>& rows,
                               const std::function<void(int row, int field)>& mark_refused = {});
