/*
 * Runs post-processing against throwaway SQLite databases, some in memory and some in a temporary
 * directory. Detection is checked through a catalog loaded from table names, whole runs through
 * PostProcessDatabase, and the transaction frame through RunRestructuringFrame with a stand-alone
 * step. The file tests take the bytes after their setup has finished and compare them after the
 * failing call, so a change that is not rolled back shows up. Error texts are part of the contract
 * and are compared literally or by their prefix.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "converter_testing.h"
#include "postprocess.h"

namespace setup::converter {
namespace {

using testing::CapturedOutput;
using testing::FileBytes;
using testing::TempDir;

// Turns the expected exception into a value that a table of cases can compare. A run without an
// error gives "<no error>", which matches no expected message; an exception of another type passes
// through and fails the test.
std::string ErrorOf(const std::string& path, CapturedOutput& captured) {
    try {
        PostProcessDatabase(path, captured.out);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(PostProcess, KindIsTheFirstRowWhoseTablesAreAllPresentByExactName) {
    // The Bevel case also holds both tables of the Drill case, so it fixes that Bevel is tried
    // first. "MACHINE" and "drilldata" fix that a difference in case alone is a mismatch.
    struct Case {
        std::vector<const char*> tables;
        std::optional<DatabaseKind> kind;
    } cases[] = {
        {{"Process Data", "Machine", "MaterialGroups", "Process Data - Milling"}, DatabaseKind::Straight},
        {{"Process Data", "MACHINE", "MaterialGroups"}, std::nullopt},
        {{"Process Data", "Machine"}, std::nullopt},
        {{"Process Data - Vantro Hole KPR", "Process Data - Vantro Hole KPR for Imperial Metric",
          "Process Data - Milling"}, DatabaseKind::Kpr},
        {{"Process Data - Vantro Hole KPR"}, std::nullopt},
        {{"Process Data - Milling", "Declaration of Tool Types"}, DatabaseKind::Milling},
        {{"Declaration of Tool Types", "DRILLDATA", "DrillUnitTypes"}, DatabaseKind::Bevel},
        {{"DRILLDATA", "DrillUnitTypes"}, DatabaseKind::Drill},
        {{"DRILLDATA"}, std::nullopt},
        {{"drilldata", "DrillUnitTypes"}, std::nullopt},
    };
    for (const Case& c : cases) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        std::string script;
        for (std::size_t i = 0; i < c.tables.size(); ++i) {
            // The names hold blanks and hyphens, so they must be quoted; one untyped column is
            // enough, since only names are loaded.
            script += "CREATE TABLE \"" + std::string(c.tables[i]) + "\" (x);";
        }
        ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << script;
        DatabaseCatalog catalog;
        catalog.LoadTableNames(db);
        EXPECT_EQ(DetectDatabaseKind(catalog), c.kind) << script;
        sqlite3_close(db);
    }
}

TEST(PostProcess, UnrecognisedOrFailingFilesStayUnchangedByteForByte) {
    struct Case {
        const char* why;
        std::string script;
        std::string error;
    } cases[] = {
        {"no kind", "CREATE TABLE Other (x); INSERT INTO Other VALUES (1);",
         "Post-processing failed, unable to detect database type"},
        {"a Straight database without Thickness",
         testing::ReadFixture("converted_straight.sql") + "DROP TABLE Thickness;",
         "Failed to drop Thickness table: no such table: Thickness"},
        {"a Straight database without VersionHistory, which fails late",
         testing::ReadFixture("converted_straight.sql") + "DROP TABLE VersionHistory;",
         "Failed to rename VersionHistory table: no such table: VersionHistory"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.Path("db.sqlite");
        testing::RunSql(path, c.script);
        // Read after RunSql, so the comparison covers only what post-processing does to the file.
        std::string before = FileBytes(path);
        CapturedOutput captured;
        EXPECT_EQ(ErrorOf(path, captured), c.error) << c.why;
        EXPECT_EQ(FileBytes(path), before) << c.why;
        // In SQLite's default mode the rollback journal is deleted when a transaction ends, so one
        // left behind would mean that the transaction was not ended properly.
        EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << c.why;
    }
}

TEST(PostProcess, MissingOrDamagedFileIsAnOpenErrorAndNothingIsCreated) {
    TempDir dir;
    CapturedOutput captured;
    // rfind with position 0 is a test for the prefix; the rest of the message is not compared.
    EXPECT_EQ(ErrorOf(dir.Path("missing.db"), captured).rfind("Failed to open SQLite database: ", 0), 0u);
    // A plain sqlite3_open creates an absent file once it is written to, so the absence is checked
    // as well as the error.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("missing.db")));
    {
        // The temporary stream is closed at the end of the statement, so all bytes are on disk
        // before they are read back. They do not begin with the SQLite header text, hence the
        // error below.
        std::ofstream(dir.Path("damaged.db"), std::ios::binary) << std::string(2048, '\x7f');
    }
    std::string before = FileBytes(dir.Path("damaged.db"));
    EXPECT_EQ(ErrorOf(dir.Path("damaged.db"), captured), "Failed to open SQLite database: file is not a database");
    EXPECT_EQ(FileBytes(dir.Path("damaged.db")), before);
}

TEST(PostProcessFrame, BeginIsCheckedAndUnknownTablesAreDroppedSqliteOwnAside) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // AUTOINCREMENT makes SQLite add its own sqlite_sequence, which cannot be dropped.
    // "sqliteXdata" is an ordinary table that a LIKE pattern with an unescaped underscore would
    // take for one of SQLite's own, and the last name breaks a DROP that does not double its
    // quote.
    sqlite3_exec(db,
                 "CREATE TABLE Kept (ID INTEGER PRIMARY KEY AUTOINCREMENT); INSERT INTO Kept DEFAULT VALUES;"
                 "CREATE TABLE sqliteXdata (x); CREATE TABLE \"Odd \"\"name]\" (x);",
                 nullptr, nullptr, nullptr);
    CapturedOutput captured;
    DatabaseCatalog catalog;
    Restructuring run{db, catalog, captured.out};
    bool stepsRan = false;
    // The transaction opened here makes the frame's own BEGIN fail.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    try {
        RunRestructuringFrame(run, false, {"Kept"}, [&](Restructuring&) { stepsRan = true; });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to begin transaction: cannot start a transaction within a transaction");
    }
    EXPECT_FALSE(stepsRan);
    // Ends the outer transaction, without which the second run would fail in the same way.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);

    RunRestructuringFrame(run, false, {"Kept"}, [&](Restructuring&) { stepsRan = true; });
    EXPECT_TRUE(stepsRan);
    sqlite3_stmt* stmt = nullptr;
    // The inner query sorts, so that group_concat receives the names in a fixed order.
    sqlite3_prepare_v2(db, "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_schema WHERE type='table' ORDER BY name)",
                       -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "Kept,sqlite_sequence");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace
}  // namespace setup::converter
