/*
 * Wraps opening, executing and single-value queries on SQLite; the first two turn a failure into
 * an exception, while the query hides it behind the fallback.
 */
#include "sqlite_db.h"

#include <stdexcept>

namespace setup::converter {

SqliteDatabase OpenDatabase(const std::string& path, int flags) {
    SqliteDatabase database;
    std::string message;
    if (database.Open(path, flags, message) != SQLITE_OK)
        throw std::runtime_error("Failed to open SQLite database: " + message);
    return database;
}

void ExecuteStep(sqlite3* db, const std::string& text, const std::string& prefix) {
    char* message = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before sqlite3_free releases the buffer; the connection's own message serves when
        // none was allocated.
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
    // NULL reads as 0 here, not as the fallback.
    return sqlite3_column_int64(query.get(), 0);
}

}  // namespace setup::converter
