/*
 * Replaces one sys.mdb table with grid rows and tells the user when that fails. store opens the
 * database for writing and runs replace_table, or returns a result marked busy. rewrite_table
 * repeats store on the scheduler until the file is free or the wait runs out. It then marks any
 * refused cell through mark_refused and shows the message that failure_message builds.
 */
#include "core/rewrite_table.h"

#include "core/database_loading.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "platform/clock.h"
#include "platform/database.h"

namespace {

// Enough of a refused value to recognise it in a message.
QString shortened(const QString& value) {
    constexpr qsizetype longest = 20;
    // Values of up to 20 characters stay whole; a longer one keeps 19 and gains '…', 20 characters
    // in all.
    return value.size() <= longest ? value : value.first(longest - 1) + u'…';
}

QString failure_message(const QString& table, const TableReplacement& result,
                        const QList<QStringList>& rows) {
    if (result.busy) {
        return QStringLiteral(
                   "对不起，数据库《sys.mdb》正被其他程序占用，《%1》没有保存成功，"
                   "数据库中原有的内容未改动！")
            .arg(table);
    }
    // A negative refused_row means no single value was to blame, so the message names only the
    // table.
    if (result.refused_row < 0) {
        return QStringLiteral("对不起，《%1》没有保存成功，数据库中原有的内容未改动！").arg(table);
    }
    // value() gives "" if the refused field lies beyond that row's list, and the row number is
    // shown counted from 1.
    const QString value = rows[result.refused_row].value(result.refused_field);
    return QStringLiteral(
               "对不起，第%1行的%2“%3”无法识别，《%4》没有保存成功，数据库中原有的内容未改动！"
               "请改正这一行后再关闭窗口。")
        .arg(QString::number(result.refused_row + 1), result.refused_field_name,
             shortened(value), table);
}

TableReplacement store(MainWindow& window, const QString& table, const QString& create_statement,
                       const QList<QStringList>& rows) {
    Database connection;
    if (open_system_database_to_write(window, connection) == DatabaseOpening::busy) {
        TableReplacement busy;
        busy.busy = true;
        return busy;
    }
    return replace_table(connection, table, create_statement, rows);
}

}  // namespace

QCoro::Task<TableReplacement> rewrite_table(MainWindow& window, QWidget* owner, QString table,
                                            QString create_statement, QList<QStringList> rows,
                                            std::function<void(int row, int field)> mark_refused) {
    // Delays are bound to the owner window when there is one, otherwise to the main window.
    QObject* context = owner ? static_cast<QObject*>(owner) : &window;
    TableReplacement result = store(window, table, create_statement, rows);
    // waited adds one retry step per delay, so after the first try there are about save_wait_ms /
    // database_retry_ms more before it gives up while still busy.
    for (int waited = 0; result.busy && waited < save_wait_ms; waited += database_retry_ms) {
        co_await window.services().scheduler.delay(database_retry_ms, context);
        result = store(window, table, create_statement, rows);
    }
    if (!result) {
        // Grid data rows count from 1 after the header row, while result rows count from 0.
        if (result.refused_row >= 0 && mark_refused)
            mark_refused(result.refused_row + 1, result.refused_field);
        window.services().message_boxes.warning(owner ? owner : &window,
                                                failure_message(table, result, rows));
    }
    co_return result;
}
