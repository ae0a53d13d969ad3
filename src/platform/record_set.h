#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Database;
struct sqlite3_stmt;

// The records of one query, read as texts when it opens; the first record is current.
class RecordSet {
public:
    RecordSet();
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    bool open(Database& database, const QString& sql, const QStringList& parameters = {});
    // The same, keeping of each text at most its first `longest_text` bytes (whole
    // characters), for a reader that shows texts and needs no more: an outsized
    // text costs no more than its start.
    bool open_cut(Database& database, const QString& sql, qsizetype longest_text);
    // "select * from <table>"; records can then be added to the table.
    bool open_table(Database& database, const QString& table);
    bool is_open() const { return open_; }
    void close();

    int record_count() const { return static_cast<int>(records_.size()); }
    QStringList field_names() const { return names_; }
    bool eof() const { return position_ >= records_.size(); }
    void move_first() { position_ = 0; }
    void move_next() {
        if (!eof()) ++position_;
    }
    // The current record's field; "" for a NULL, an unknown name or past the last record.
    QString field(const QString& name) const;

    // Orders the records by the moment that the date-time field `name` holds (see
    // stored_date_time::order_key); records with equal moments keep their order.
    // The first record becomes current.
    void sort_by_moment(const QString& name);

    // Stores one record of the table opened with open_table, its values in field order.
    // Date-time fields take their stored form; a value that is no date or time is
    // refused, and so is a record with the wrong number of values.
    bool add_record(const QStringList& values);
    // The index of the field whose value the last add_record refused as no date
    // or time; -1 when it refused none.
    int refused_field() const { return refused_field_; }

private:
    struct Insert;
    bool read(Database& database, const QString& sql, const QStringList& parameters,
              qsizetype longest_text = -1);

    bool open_ = false;
    Database* database_ = nullptr;
    QString table_;
    QStringList names_;
    QStringList types_;
    QList<QStringList> records_;
    qsizetype position_ = 0;
    int refused_field_ = -1;
    std::unique_ptr<Insert> insert_;
};
