#include "sqlite_db.h"

#include <stdexcept>

namespace setup::converter {

SqliteDatabase::SqliteDatabase(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        throw std::runtime_error("Failed to open SQLite database: " + message);
    }
}

SqliteDatabase::~SqliteDatabase() { Close(); }

void SqliteDatabase::Close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& text) {
    if (sqlite3_prepare_v2(db, text.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void ExecuteStep(sqlite3* db, const std::string& text, const std::string& prefix) {
    char* message = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw std::runtime_error(prefix + reason);
    }
}

long long QueryInteger(sqlite3* db, const std::string& text, long long fallback) {
    SqliteStatement query(db, text);
    if (!query.ok() || sqlite3_step(query.get()) != SQLITE_ROW) {
        return fallback;
    }
    return sqlite3_column_int64(query.get(), 0);
}

}  // namespace setup::converter
