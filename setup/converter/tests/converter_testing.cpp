/*
 * Gives the converter tests their files, their view of the results and their ODBC setup. A test
 * makes a TempDir first, fills a database in it with RunSql, runs the code under test with the
 * callbacks of a CapturedOutput, and reads the result back through Query and the helpers built on
 * it. Problems in the helpers are recorded as gtest failures rather than thrown, so a test goes on
 * after them. The ODBC helpers change environment variables, which hold for the whole process.
 */
#include "converter_testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "odbc_driver.h"
#include "postprocess.h"

namespace setup::converter::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "converter-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so after the call pattern itself holds
    // the name of the new folder.
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The overload with an error code does not throw when a file cannot be removed, as a
    // destructor must not let an exception out.
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(CONVERTER_FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// ASSERT_EQ leaves only this function, so the caller carries on after a failed open. sqlite3_exec
// stops at the first failing statement, and what ran before it stays unless the script opened a
// transaction.
void RunSql(const std::string& path, const std::string& script) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::vector<std::vector<std::string>> Query(const std::string& path, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    // Read-only, so that a missing file is an error instead of being created empty.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // On an SQL error stmt stays null; the loop is then skipped and the result is empty. Only the
    // first statement of the string is compiled.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // The text has to be fetched before its byte count, because the fetch may convert the
            // value. Using the count keeps zero bytes inside a value.
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row.push_back(text ? std::string(reinterpret_cast<const char*>(text),
                                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)))
                               : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// "<no row>" sets an empty result apart from a NULL value, which comes back as "NULL".
std::string QueryOne(const std::string& path, const std::string& sql) {
    auto rows = Query(path, sql);
    return rows.empty() || rows[0].empty() ? "<no row>" : rows[0][0];
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> TableNames(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& row : Query(path, "SELECT name FROM sqlite_schema WHERE type='table' ORDER BY name")) {
        names.push_back(row[0]);
    }
    return names;
}

// The callbacks hold a pointer to this object, so it must stay in place and outlive its use
// through out. Each line is copied into a string, as the view passed in may not last.
CapturedOutput::CapturedOutput() {
    out.progress = [this](std::string_view line) { lines.emplace_back(line); };
    out.debug = [this](std::string_view line) { debug.emplace_back(line); };
}

bool CapturedOutput::Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> CapturedOutput::Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

std::string Restructured(const TempDir& dir, const std::string& script, CapturedOutput& captured) {
    const std::string db = dir.Path("db.sqlite");
    RunSql(db, script);
    PostProcessDatabase(db, captured.out);
    EXPECT_EQ(QueryOne(db, "PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(Query(db, "PRAGMA foreign_key_check").empty());
    return db;
}

// ODBCSYSINI names the folder and ODBCINSTINI the file in it. The stream creates the file or
// empties an old one, so the driver list starts with no entries.
void UseEmptyOdbcInstIni(const TempDir& dir) {
    setenv("ODBCSYSINI", dir.path().c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    std::ofstream(dir.Path("odbcinst.ini")).flush();
}

// The order matters: registering first would write to whichever odbcinst.ini was in force before.
void UsePrivateOdbcInstIni(const TempDir& dir) {
    UseEmptyOdbcInstIni(dir);
    RegisterOdbcDriver(kSqliteDriver, SQLITE_ODBC_DRIVER_PATH);
}

}  // namespace setup::converter::testing
