/*
 * Each object holds at most one SQLite handle, with null meaning none, and every route that opens,
 * prepares, assigns or destroys releases the old handle first. A move hands the handle over and
 * leaves null behind, so it is released once.
 */
#include "sqlite_handle.h"

#include <utility>

#include <sqlite3.h>

namespace setup {

SqliteDatabase::~SqliteDatabase() { Close(); }

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    // Without this test a self-assignment would close the very connection it is meant to keep.
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

int SqliteDatabase::Open(const std::string& path, int flags, std::string& error) {
    Close();
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // Without a handle SQLite could not allocate one.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // SQLite can return a handle even when opening fails, and it owns the message text, so the
        // text is copied into `error` before this close.
        Close();
    }
    return rc;
}

void SqliteDatabase::Close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& text) {
    if (sqlite3_prepare_v2(db, text.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) Finalize();
}

SqliteStatement::~SqliteStatement() { Finalize(); }

int SqliteStatement::Prepare(sqlite3* db, const char* text, int bytes, const char** tail) {
    Finalize();
    const int rc = sqlite3_prepare_v2(db, text, bytes, &stmt_, tail);
    if (rc != SQLITE_OK) Finalize();
    return rc;
}

void SqliteStatement::Finalize() {
    // Finalizing null is a harmless no-op in SQLite, so no check is needed.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

}  // namespace setup
