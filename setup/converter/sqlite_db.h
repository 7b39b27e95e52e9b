// Small owners of SQLite handles, so every path out of the converter closes
// what it opened.
#pragma once

#include <string>

#include <sqlite3.h>

namespace setup::converter {

class SqliteDatabase {
public:
    // Opens with the given sqlite3_open_v2 flags; throws "Failed to open
    // SQLite database: " + SQLite's message.
    SqliteDatabase(const std::string& path, int flags);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* get() const { return db_; }
    // Closes now; an open transaction is rolled back.
    void Close();

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares the text; ok() tells whether it prepared.
    SqliteStatement(sqlite3* db, const std::string& text);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs one or more statements; on an error throws prefix + SQLite's message
// (ExecuteStep).
void ExecuteStep(sqlite3* db, const std::string& text, const std::string& prefix);

// The first column of the first row as an integer; `fallback` when the
// query does not prepare or gives no row.
long long QueryInteger(sqlite3* db, const std::string& text, long long fallback);

}  // namespace setup::converter
