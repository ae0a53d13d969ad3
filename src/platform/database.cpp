/*
 * Opens, checks and creates the system's SQLite file. Every opening goes through open_existing,
 * which never creates a file, and then is_ours, which accepts the file only when its user_version
 * equals Database::layout_version and its one database_password row matches the password. Any
 * failure closes the new handle and leaves the object closed. open() lets SQLite wait up to
 * busy_wait_ms on a lock, while open_to_read and open_to_write set no wait and report a lock as
 * busy. create() lays out version 1 in one transaction and deletes the file if that fails.
 */
#include "platform/database.h"

#include "platform/password_hash.h"
#include "platform/sqlite_statement.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Only open() sets this as SQLite's busy timeout; the openings without waiting leave it unset, so
// a lock fails their statements at once.
constexpr int busy_wait_ms = 2000;

int read_layout_version(sqlite3* handle) {
    SqliteStatement version(handle, QStringLiteral("PRAGMA user_version"));
    if (!version.ok() || sqlite3_step(version.get()) != SQLITE_ROW) return -1;
    return sqlite3_column_int(version.get(), 0);
}

// sqlite3_column_blob gives null for a NULL or zero-length value, which becomes an empty array;
// otherwise the bytes are copied before the next step can free them.
QByteArray blob(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    return data ? QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, column))
                : QByteArray();
}

// No row, no table or a failed prepare all count as a mismatch, so such a file is refused rather
// than opened.
bool stored_password_matches(sqlite3* handle, const QString& password) {
    SqliteStatement query(handle,
                          QStringLiteral("SELECT salt, iterations, hash FROM database_password"));
    if (!query.ok() || sqlite3_step(query.get()) != SQLITE_ROW) return false;
    const PasswordHash stored{blob(query.get(), 0), sqlite3_column_int(query.get(), 1),
                              blob(query.get(), 2)};
    // Exactly one hash: a second row would leave it open which one counts.
    if (sqlite3_step(query.get()) != SQLITE_DONE) return false;
    return stored.matches(password);
}

// Layout 1: the password hash. Later layouts add numbered steps after it.
bool lay_out(sqlite3* handle, const QString& password) {
    // IMMEDIATE takes the write lock before anything is written, so the table, its row and the
    // version are stored together or not at all.
    if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    const PasswordHash hash = PasswordHash::of(password);
    SqliteStatement table(handle, QStringLiteral("CREATE TABLE database_password("
                                                 "salt BLOB NOT NULL, iterations INTEGER NOT NULL, "
                                                 "hash BLOB NOT NULL)"));
    bool ok = table.run();
    SqliteStatement insert(handle, QStringLiteral("INSERT INTO database_password VALUES(?, ?, ?)"));
    if (ok && insert.ok()) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so `hash` need not outlive the
        // bind.
        sqlite3_bind_blob(insert.get(), 1, hash.salt.constData(), static_cast<int>(hash.salt.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.get(), 2, hash.iterations);
        sqlite3_bind_blob(insert.get(), 3, hash.hash.constData(), static_cast<int>(hash.hash.size()),
                          SQLITE_TRANSIENT);
        ok = insert.run();
    } else {
        ok = false;
    }
    // The version is set last, inside the transaction, so a file reads as layout 1 only once its
    // hash row is there.
    ok = ok && sqlite3_exec(handle, "PRAGMA user_version = 1", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

// An existing file, opened without reading it yet; nullptr when there is none.
sqlite3* open_existing(const QString& path, const QString& password) {
    // An empty password or a path that is missing or not a regular file is refused before SQLite
    // touches it.
    if (password.isEmpty() || !QFileInfo(path).isFile()) return nullptr;
    sqlite3* handle = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file stays missing.
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                       SQLITE_OPEN_READWRITE, nullptr);
    if (result != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and it must still be closed.
        sqlite3_close(handle);
        return nullptr;
    }
    return handle;
}

// Masking to the low byte reduces an extended result code to its primary one, so every busy
// variant counts as busy.
bool is_busy(sqlite3* handle) { return (sqlite3_errcode(handle) & 0xff) == SQLITE_BUSY; }

// The version is read first, so the password table is looked up only in a file of the current
// layout.
bool is_ours(sqlite3* handle, const QString& password) {
    return read_layout_version(handle) == Database::layout_version &&
           stored_password_matches(handle, password);
}

}  // namespace

Database::~Database() { close(); }

bool Database::open(const QString& path, const QString& password) {
    // Closing first means a failed open leaves nothing open, not the previously opened file.
    close();
    sqlite3* handle = open_existing(path, password);
    if (!handle) return false;
    sqlite3_busy_timeout(handle, busy_wait_ms);
    if (!is_ours(handle, password)) {
        sqlite3_close(handle);
        return false;
    }
    handle_ = handle;
    return true;
}

DatabaseOpening Database::open_to_read(const QString& path, const QString& password) {
    // The transaction takes the read lock at the first read and keeps it until close.
    return open_without_waiting(path, password, true);
}

DatabaseOpening Database::open_to_write(const QString& path, const QString& password) {
    return open_without_waiting(path, password, false);
}

DatabaseOpening Database::open_without_waiting(const QString& path, const QString& password,
                                               bool in_read_transaction) {
    close();
    sqlite3* handle = open_existing(path, password);
    if (!handle) return DatabaseOpening::refused;
    // No busy wait: the caller tries again later rather than hold its thread.
    if (in_read_transaction) sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    // A failed version read that carries a busy code means a lock blocked it; any other failure,
    // such as a file that is not a database, goes on to is_ours, which refuses it.
    if (read_layout_version(handle) < 0 && is_busy(handle)) {
        sqlite3_close(handle);
        return DatabaseOpening::busy;
    }
    if (!is_ours(handle, password)) {
        sqlite3_close(handle);
        return DatabaseOpening::refused;
    }
    handle_ = handle;
    return DatabaseOpening::opened;
}

// False while nothing is open; otherwise it reads the error code of the handle's last call.
bool Database::busy() const { return handle_ && is_busy(handle_); }

void Database::close() {
    if (!handle_) return;
    sqlite3_close(handle_);
    handle_ = nullptr;
}

bool Database::execute(const QString& sql, const QStringList& parameters) {
    SqliteStatement statement(handle_, sql);
    return statement.bind(parameters) && statement.run();
}

// True only for a row of type 'table' with that exact name; a failed bind or step also gives
// false.
bool Database::table_exists(const QString& table) {
    SqliteStatement query(handle_,
                          QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    return query.bind({table}) && sqlite3_step(query.get()) == SQLITE_ROW;
}

// IMMEDIATE takes the write lock here, so a lock held elsewhere makes begin() fail rather than a
// later write half way through.
bool Database::begin() { return execute(QStringLiteral("BEGIN IMMEDIATE")); }

bool Database::commit() { return execute(QStringLiteral("COMMIT")); }

void Database::rollback() {
    // After some errors SQLite has already rolled back; then there is nothing left to undo.
    if (handle_ && !sqlite3_get_autocommit(handle_)) execute(QStringLiteral("ROLLBACK"));
}

bool Database::create(const QString& path, const QString& password) {
    const QFileInfo file(path);
    // An existing empty file is accepted and SQLite lays it out as a new database; anything else
    // at `path` is left alone.
    if (password.isEmpty() || (file.exists() && (!file.isFile() || file.size() > 0))) return false;
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const bool ok = result == SQLITE_OK && lay_out(handle, password);
    sqlite3_close(handle);
    // On failure the file at `path` is removed, even when it was an empty one that existed before.
    if (!ok) QFile::remove(path);
    return ok;
}
