#pragma once

#include "platform/replace_table.h"

#include <QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class MainWindow;
class QWidget;

// A save waits this long for a sys.mdb another program holds locked: the user
// waits at the window they closed, which takes no input meanwhile.
constexpr int save_wait_ms = 10000;

// Stores a whole table of sys.mdb from the rows of an editor's grid, each row
// the field values in column order: DROP, CREATE and every record are one
// transaction. When any of it fails (a time cell that is no time included), the
// stored table stays as it was and `owner` shows that it was not saved, naming
// the row and the value that could not be stored when one was refused (rows
// count from 1, as the grid's data rows do), or that another program held the
// file. `mark_refused` gets a refused row and field first, so that the grid
// shows them before the message does. A lock is waited for on the scheduler,
// trying again every database_retry_ms for up to save_wait_ms; with `owner`
// gone meanwhile, the task never ends.
QCoro::Task<TableReplacement> rewrite_table(MainWindow& window, QWidget* owner, QString table,
                                            QString create_statement, QList<QStringList> rows,
                                            std::function<void(int row, int field)> mark_refused = {});
