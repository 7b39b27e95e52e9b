/*
 * Runs the two handle owners against real SQLite: one open that must fail, then in-memory
 * databases. The cases check what state is left behind after a failure, a move or a repeated
 * prepare, since callers rely on IsOpen() and ok() to tell whether a handle is held.
 */
#include "sqlite_handle.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace setup {
namespace {

TEST(SqliteHandleTest, AFailedOpenLeavesTheHandleClosedWithSqlitesMessage) {
    // The parent folder does not exist and the flags do not allow creating a file, so SQLite
    // answers SQLITE_CANTOPEN.
    const std::string missing = (std::filesystem::temp_directory_path() / "no-such-folder-4f1c/db.sqlite").string();
    SqliteDatabase db;
    std::string error;
    EXPECT_EQ(db.Open(missing, SQLITE_OPEN_READONLY, error), SQLITE_CANTOPEN);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(error, "unable to open database file");
}

TEST(SqliteHandleTest, AMovedDatabaseKeepsItsConnectionAndTheOneItReplacesCloses) {
    std::string error;
    SqliteDatabase first, second;
    ASSERT_EQ(first.Open(":memory:", SQLITE_OPEN_READWRITE, error), SQLITE_OK);
    ASSERT_EQ(second.Open(":memory:", SQLITE_OPEN_READWRITE, error), SQLITE_OK);
    // Each ":memory:" open is a separate database, so the table exists on the first connection
    // only. The SELECT at the end prepares only if `second` really took that connection over.
    ASSERT_EQ(sqlite3_exec(first.get(), "CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3* const connection = first.get();

    SqliteDatabase moved(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(moved.get(), connection);
    second = std::move(moved);
    EXPECT_FALSE(moved.IsOpen());
    EXPECT_EQ(second.get(), connection);
    EXPECT_TRUE(SqliteStatement(second.get(), "SELECT x FROM t").ok());
}

// The connection layer steps through a text of several statements.
TEST(SqliteHandleTest, PrepareWalksATextStatementByStatement) {
    std::string error;
    SqliteDatabase db;
    ASSERT_EQ(db.Open(":memory:", SQLITE_OPEN_READWRITE, error), SQLITE_OK);
    const std::string text = "SELECT 1; -- a comment\n  SELECT 2;  ";
    const char* tail = text.c_str();
    const char* const end = text.c_str() + text.size();
    std::vector<int> values;
    int blanks = 0;
    SqliteStatement statement;
    // The first pass takes "SELECT 1;", the second skips the comment and takes "SELECT 2;", and
    // the third finds only the two trailing blanks, which yields SQLITE_OK with no statement and
    // moves `tail` to the end.
    while (tail < end) {
        ASSERT_EQ(statement.Prepare(db.get(), tail, int(end - tail), &tail), SQLITE_OK);
        if (!statement.ok()) {
            ++blanks;
            continue;
        }
        ASSERT_EQ(sqlite3_step(statement.get()), SQLITE_ROW);
        values.push_back(sqlite3_column_int(statement.get(), 0));
    }
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    EXPECT_EQ(blanks, 1);

    const std::string bad = "SELEKT 1";
    EXPECT_EQ(statement.Prepare(db.get(), bad.c_str(), int(bad.size()), &tail), SQLITE_ERROR);
    EXPECT_FALSE(statement.ok());
    EXPECT_FALSE(SqliteStatement(db.get(), bad).ok());
}

}  // namespace
}  // namespace setup
