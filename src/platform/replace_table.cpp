/*
 * Rebuilds one table inside a single transaction: it drops the table when present, runs the CREATE
 * statement, then adds each row through a RecordSet. The first failure rolls everything back and
 * reports it.
 */
#include "platform/replace_table.h"

#include "platform/database.h"
#include "platform/record_set.h"

TableReplacement replace_table(Database& database, const QString& table,
                               const QString& create_statement, const QList<QStringList>& rows) {
    TableReplacement result;
    // Reads the database's busy state before rolling back, then returns the result with stored
    // still false.
    const auto give_up = [&database, &result] {
        result.busy = database.busy();
        database.rollback();
        return result;
    };
    if (!database.is_open()) return result;
    if (!database.begin()) return give_up();
    if (database.table_exists(table) && !database.execute(QStringLiteral("DROP TABLE ") + table)) {
        return give_up();
    }
    if (!database.execute(create_statement)) return give_up();
    RecordSet records;
    if (!records.open_table(database, table)) return give_up();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (records.add_record(rows[row])) continue;
        // Only a value refused as no date or time fills in the row and field; a wrong value count
        // or a failed insert leaves them at -1.
        if (records.refused_field() >= 0) {
            result.refused_row = static_cast<int>(row);
            result.refused_field = records.refused_field();
            result.refused_field_name = records.field_names().value(records.refused_field());
        }
        return give_up();
    }
    // Finalises the RecordSet's prepared INSERT before the commit.
    records.close();
    if (!database.commit()) return give_up();
    result.stored = true;
    return result;
}
