#include "platform/access_reader.h"

#include "platform/stored_date_time.h"

#include <QFile>
#include <QFileInfo>

// mdbtools.h wraps its own include of glib in extern "C", which glib's C++ parts refuse.
#include <glib.h>
#include <mdbtools.h>

#include <memory>

namespace {

struct HandleCloser {
    void operator()(MdbHandle* handle) const { mdb_close(handle); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

QString take_text(char* text) {
    const QString value = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return value;
}

// The field of the row just fetched. NULL (and, as libmdb cannot tell them apart,
// an empty text) reads as a null QString.
QString field_text(MdbHandle* mdb, const MdbColumn* column) {
    switch (column->col_type) {
    case MDB_BOOL:
        // libmdb keeps a yes/no value in the null bit: a set "null" flag means No.
        return column->cur_value_len ? QStringLiteral("False") : QStringLiteral("True");
    case MDB_OLE:
        return QString();
    default:
        break;
    }
    if (column->cur_value_len <= 0) return QString();
    switch (column->col_type) {
    case MDB_DATETIME:
        if (column->cur_value_len != 8) return QString();
        return stored_date_time::from_access_days(mdb_pg_get_double(mdb, column->cur_value_start));
    case MDB_NUMERIC:
        return take_text(
            mdb_numeric_to_string(mdb, column->cur_value_start, column->col_scale, column->col_prec));
    default:
        return take_text(mdb_col_to_string(mdb, mdb->pg_buf, column->cur_value_start,
                                           column->col_type, column->cur_value_len));
    }
}

std::optional<AccessTable> read_table(MdbCatalogEntry* entry) {
    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get())) return std::nullopt;
    AccessTable result;
    result.name = QString::fromUtf8(entry->object_name);
    QList<const MdbColumn*> columns;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
        columns << column;
        result.columns << QString::fromUtf8(column->name);
        result.date_time << (column->col_type == MDB_DATETIME);
    }
    MdbHandle* mdb = entry->mdb;
    mdb_rewind_table(table.get());
    // No column is bound, so libmdb converts nothing while fetching and the page
    // buffer still holds the fetched row when its fields are read here.
    while (mdb_fetch_row(table.get())) {
        QStringList row;
        row.reserve(columns.size());
        for (const MdbColumn* column : columns) row << field_text(mdb, column);
        result.rows << row;
    }
    // A damaged or truncated file gives out fewer rows than the table says it holds.
    if (result.rows.size() < qsizetype{table->num_rows}) return std::nullopt;
    return result;
}

}  // namespace

bool is_access_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(20);
    return head.size() == 20 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
           (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

std::optional<QList<AccessTable>> read_access_tables(const QString& path) {
    if (!is_access_file(path)) return std::nullopt;
    std::unique_ptr<MdbHandle, HandleCloser> mdb(
        mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb) return std::nullopt;
    // A file cut short ends inside a page.
    const qint64 page_size = mdb->fmt->pg_size;
    if (page_size <= 0 || QFileInfo(path).size() % page_size != 0) return std::nullopt;
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) return std::nullopt;
    QList<AccessTable> tables;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) continue;
        std::optional<AccessTable> table = read_table(entry);
        if (!table) return std::nullopt;
        tables << *table;
    }
    return tables;
}
