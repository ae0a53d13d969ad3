#include "core/rewrite_table.h"

#include "core/database_loading.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "platform/database.h"
#include "platform/replace_table.h"

bool rewrite_table(MainWindow& window, QWidget* owner, const QString& table,
                   const QString& create_statement, const QList<QStringList>& rows) {
    Database connection;
    open_system_database(window, connection);
    const bool stored = replace_table(connection, table, create_statement, rows);
    connection.close();
    if (!stored) {
        window.services().message_boxes.warning(
            owner ? owner : &window,
            QStringLiteral("对不起，《%1》没有保存成功，数据库中原有的内容未改动！").arg(table));
    }
    return stored;
}
