#include "platform/replace_table.h"

#include "platform/database.h"
#include "platform/record_set.h"

bool replace_table(Database& database, const QString& table, const QString& create_statement,
                   const QList<QStringList>& rows) {
    if (!database.is_open() || !database.begin()) return false;
    const auto give_up = [&database] {
        database.rollback();
        return false;
    };
    if (database.table_exists(table) && !database.execute(QStringLiteral("DROP TABLE ") + table)) {
        return give_up();
    }
    if (!database.execute(create_statement)) return give_up();
    RecordSet records;
    if (!records.open_table(database, table)) return give_up();
    for (const QStringList& row : rows) {
        if (!records.add_record(row)) return give_up();
    }
    records.close();
    if (!database.commit()) return give_up();
    return true;
}
