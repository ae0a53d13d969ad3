#include "core/rewrite_table.h"

#include "core/database_loading.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "platform/database.h"

namespace {

// Enough of a refused value to recognise it in a message.
QString shortened(const QString& value) {
    constexpr qsizetype longest = 20;
    return value.size() <= longest ? value : value.first(longest - 1) + u'…';
}

QString failure_message(const QString& table, const TableReplacement& result,
                        const QList<QStringList>& rows) {
    if (result.refused_row < 0) {
        return QStringLiteral("对不起，《%1》没有保存成功，数据库中原有的内容未改动！").arg(table);
    }
    const QString value = rows[result.refused_row].value(result.refused_field);
    return QStringLiteral(
               "对不起，第%1行的%2“%3”无法识别，《%4》没有保存成功，数据库中原有的内容未改动！"
               "请改正这一行后再关闭窗口。")
        .arg(QString::number(result.refused_row + 1), result.refused_field_name,
             shortened(value), table);
}

}  // namespace

TableReplacement rewrite_table(MainWindow& window, QWidget* owner, const QString& table,
                               const QString& create_statement, const QList<QStringList>& rows,
                               const std::function<void(int row, int field)>& mark_refused) {
    Database connection;
    open_system_database(window, connection);
    const TableReplacement result = replace_table(connection, table, create_statement, rows);
    connection.close();
    if (!result) {
        if (result.refused_row >= 0 && mark_refused)
            mark_refused(result.refused_row + 1, result.refused_field);
        window.services().message_boxes.warning(owner ? owner : &window,
                                                failure_message(table, result, rows));
    }
    return result;
}
