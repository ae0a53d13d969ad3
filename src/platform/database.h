#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// How an opening for a load ended.
enum class DatabaseOpening {
    opened,
    busy,     // another connection holds the file locked: try again later
    refused,  // missing, not a database of this system, or another password
};

// A connection to the system's database file (SQLite). The file carries a salted
// hash of its password and its layout version (PRAGMA user_version).
class Database {
public:
    static constexpr int layout_version = 1;

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file of this system whose stored hash matches
    // `password`. Never creates a file; an empty password opens nothing.
    bool open(const QString& path, const QString& password);
    // Opens as open() does, for one load that only reads, without waiting for a
    // lock: busy while another connection holds the file locked. Once opened,
    // the connection keeps the file in one state, that no writer can change,
    // until close().
    DatabaseOpening open_to_read(const QString& path, const QString& password);
    // Opens as open() does, for a write, without waiting for a lock: busy while
    // another connection holds the file locked. Every later statement that
    // meets a lock fails at once too, and then busy() says so.
    DatabaseOpening open_to_write(const QString& path, const QString& password);
    bool is_open() const { return handle_ != nullptr; }
    // Whether the last statement failed because another connection held a lock.
    bool busy() const;
    void close();

    // Runs one statement; `parameters` bind as texts to its "?" placeholders, in order.
    bool execute(const QString& sql, const QStringList& parameters = {});
    bool table_exists(const QString& table);

    bool begin();
    bool commit();
    void rollback();

    sqlite3* handle() const { return handle_; }

    // Makes a new database file, with no tables of the system yet, that opens with
    // `password`. `path` must be missing or empty; an empty password is refused.
    static bool create(const QString& path, const QString& password);

private:
    DatabaseOpening open_without_waiting(const QString& path, const QString& password,
                                         bool in_read_transaction);

    sqlite3* handle_ = nullptr;
};
