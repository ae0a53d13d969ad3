/*
 * Reads a query's whole result into memory as lists of texts when it opens, then serves one record
 * at a time by position. A table opened by name can also take new records through one prepared
 * INSERT that is reused. Each open calls close first, so the names, types, records and insert
 * statement of an earlier query never mix with the new ones. read fills the column names and
 * declared types and steps through every row. add_record uses those declared types to pass
 * date-time values through stored_date_time::normalise before binding.
 */
#include "platform/record_set.h"

#include "platform/database.h"
#include "platform/sqlite_statement.h"
#include "platform/stored_date_time.h"

#include <algorithm>

// Holds the prepared INSERT for the table opened with open_table; close destroys it along with the
// rest of the set's state.
struct RecordSet::Insert {
    explicit Insert(sqlite3* handle, const QString& sql) : statement(handle, sql) {}
    SqliteStatement statement;
};

RecordSet::RecordSet() = default;
RecordSet::~RecordSet() = default;

bool RecordSet::open(Database& database, const QString& sql, const QStringList& parameters) {
    close();
    return read(database, sql, parameters);
}

bool RecordSet::open_cut(Database& database, const QString& sql, qsizetype longest_text) {
    close();
    return read(database, sql, {}, longest_text);
}

bool RecordSet::open_table(Database& database, const QString& table) {
    close();
    if (!read(database, QStringLiteral("select * from ") + table, {})) return false;
    table_ = table;
    return true;
}

namespace {

// The text of `bytes` UTF-8 bytes, cut to whole characters within `longest` bytes
// when that is not negative.
QString text_of(const char* text, qsizetype bytes, qsizetype longest) {
    if (longest >= 0 && bytes > longest) {
        bytes = longest;
        // Steps back over at most three UTF-8 continuation bytes so the cut never splits a
        // character. With longest 4 and the text "abcé", where é is bytes 3 and 4, text[4] is a
        // continuation byte, so bytes drops to 3 and only "abc" is kept.
        for (int back = 0; back < 3 && bytes > 0 && (text[bytes] & 0xC0) == 0x80; ++back) --bytes;
    }
    return QString::fromUtf8(text, bytes);
}

}  // namespace

bool RecordSet::read(Database& database, const QString& sql, const QStringList& parameters,
                     qsizetype longest_text) {
    SqliteStatement query(database.handle(), sql);
    // Fails when the statement did not prepare or its parameter count differs from the values
    // given; the set stays closed and empty.
    if (!query.bind(parameters)) return false;
    sqlite3_stmt* statement = query.get();
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        names_ << QString::fromUtf8(sqlite3_column_name(statement, c));
        types_ << QString::fromUtf8(sqlite3_column_decltype(statement, c));
    }
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList record;
        record.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            // A NULL column has no text pointer and becomes a null QString, which field hands out
            // as "".
            record << (text ? text_of(text, sqlite3_column_bytes(statement, c), longest_text)
                            : QString());
        }
        records_ << record;
    }
    // An error partway through the rows discards those already read, so a failed open leaves the
    // set closed and empty.
    if (result != SQLITE_DONE) {
        close();
        return false;
    }
    // add_record takes the database handle from here later, so the Database must outlive the open
    // set.
    database_ = &database;
    open_ = true;
    return true;
}

void RecordSet::close() {
    // The INSERT is finalised here, before database_ is cleared, since it was prepared on that
    // database's handle.
    insert_.reset();
    open_ = false;
    database_ = nullptr;
    table_.clear();
    names_.clear();
    types_.clear();
    records_.clear();
    position_ = 0;
    refused_field_ = -1;
}

// Computes each record's order key once, sorts the key-record pairs stably, then moves the records
// back. An unknown field name leaves the order and the position unchanged.
void RecordSet::sort_by_moment(const QString& name) {
    const qsizetype column = names_.indexOf(name);
    if (column < 0) return;
    QList<std::pair<QString, QStringList>> keyed;
    keyed.reserve(records_.size());
    for (QStringList& record : records_)
        keyed.emplace_back(stored_date_time::order_key(record[column]), std::move(record));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i) records_[i] = std::move(keyed[i].second);
    position_ = 0;
}

QString RecordSet::field(const QString& name) const {
    const qsizetype column = names_.indexOf(name);
    if (column < 0 || eof()) return QString();
    return records_[position_][column];
}

bool RecordSet::add_record(const QStringList& values) {
    // Cleared on every call, so a refusal index from an earlier call never survives a later
    // failure that has another cause.
    refused_field_ = -1;
    if (!open_ || table_.isEmpty() || values.size() != names_.size()) return false;
    // Prepared on the first add and reused afterwards; with three fields it reads "INSERT INTO t
    // VALUES(?,?,?)".
    if (!insert_) {
        QStringList placeholders;
        for (int i = 0; i < names_.size(); ++i) placeholders << QStringLiteral("?");
        insert_ = std::make_unique<Insert>(
            database_->handle(),
            QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(table_, placeholders.join(u',')));
    }
    QStringList stored = values;
    for (int i = 0; i < stored.size(); ++i) {
        // Only fields whose declared type the helper takes as date-time are normalised; every
        // other value is bound as given.
        if (!stored_date_time::is_date_time_type(types_[i])) continue;
        const std::optional<QString> value = stored_date_time::normalise(stored[i]);
        if (!value) {
            refused_field_ = i;
            return false;
        }
        // A null QString binds as SQL NULL in SqliteStatement::bind, while an empty but non-null
        // one would bind as an empty text.
        stored[i] = value->isEmpty() ? QString() : *value;  // an empty date-time is NULL
    }
    SqliteStatement& insert = insert_->statement;
    const bool ok = insert.bind(stored) && insert.run();
    // Reset after every attempt, whether it succeeded or failed, so the statement can run again
    // and carries no old bindings.
    insert.reset();
    return ok;
}
