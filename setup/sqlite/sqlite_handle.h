// Small owners of SQLite handles, so every path out closes what it opened.
#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace setup {

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens with the given sqlite3_open_v2 flags and answers SQLite's result
    // code.  On a failure the handle stays closed and `error` holds SQLite's
    // message.
    int Open(const std::string& path, int flags, std::string& error);
    sqlite3* get() const { return db_; }
    bool IsOpen() const { return db_ != nullptr; }
    // Closes now; an open transaction is rolled back.  A statement still
    // alive keeps the file open until it is finalized.
    void Close();

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares the (first statement of the) text; ok() tells whether it
    // prepared.
    SqliteStatement(sqlite3* db, const std::string& text);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Prepares the first statement of `bytes` bytes of text in place of the
    // one held and answers SQLite's result code; `tail` is set to the text
    // after it.  SQLITE_OK without a statement (ok() false) for blanks or a
    // comment.
    int Prepare(sqlite3* db, const char* text, int bytes, const char** tail);

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    void Finalize();

    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace setup
