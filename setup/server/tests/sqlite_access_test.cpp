// The query operations and the connection layer on the embedded backend.
#include <gtest/gtest.h>

#include "server_fixture.h"
#include "sql_access.h"
#include "setup/server/sql_text.h"
#include "volumes.h"

namespace setup::server {
namespace {
namespace sys = platform::sys;

// Runs the query operations on real SQLite files below the test root. Open gives a connection to
// such a file, which SQLite creates when it is missing, and each operation works through the
// connection it is handed. Failures arrive as SqlException with SQLite's own result code and
// message; a missing row is an ordinary false.
class SqliteAccessTest : public testing::ServerTest {
protected:
    std::unique_ptr<ISqlConnection> Open(const std::string& file = "db.sqlite") {
        return OpenSqlConnection(SqliteUri(Root() + file));
    }
};

TEST_F(SqliteAccessTest, ProcessDataLocationRows) {
    const auto db = Open();
    // A value no query would return, so a call that writes to its output without finding a row is
    // noticed.
    std::string location = "unchanged";
    EXPECT_THROW(GetProcessDataLocation(*db, location), SqlException);  // no Config table
    db->Execute("CREATE TABLE \"Config\" (\"Section\" TEXT, \"Name\" TEXT, \"Value\" TEXT)");
    EXPECT_FALSE(GetProcessDataLocation(*db, location));
    EXPECT_EQ(location, "unchanged");
    // A row whose value is NULL still counts as found: the result is true and the location becomes
    // empty, unlike the missing row above.
    db->Execute("INSERT INTO \"Config\" VALUES ('Client', 'ProcessDataLocation', NULL)");
    EXPECT_TRUE(GetProcessDataLocation(*db, location));
    EXPECT_EQ(location, "");
    db->Execute("UPDATE \"Config\" SET \"Value\" = $1", {std::string("//SRV/TaldrinProcessData2026/")});
    EXPECT_TRUE(GetProcessDataLocation(*db, location));
    EXPECT_EQ(location, "//SRV/TaldrinProcessData2026/");
}

TEST_F(SqliteAccessTest, NamesAndValuesCannotChangeAStatement) {
    const auto db = Open();
    const std::string table = "we\"ird]; DROP TABLE x; --";
    db->Execute("CREATE TABLE x (a)");
    db->Execute("CREATE TABLE " + QuoteIdentifier(table) + " (v)");
    // The value travels as a bound parameter and is never part of the statement's text; a table
    // name cannot be bound, so it has to be quoted.
    db->Execute("INSERT INTO " + QuoteIdentifier(table) + " VALUES ($1)", {std::string("'); DROP TABLE x; --")});
    EXPECT_EQ(FieldText(db->Query("SELECT v FROM " + QuoteIdentifier(table)).at(0).at(0)), "'); DROP TABLE x; --");
    // One row left for x shows that neither text ran as a DROP.
    EXPECT_EQ(db->Query("SELECT name FROM sqlite_schema WHERE name = 'x'").size(), 1u);
}

TEST_F(SqliteAccessTest, DatabasesSizesAndVolume) {
    const auto db = Open();
    // SQLite calls the opened file's database "main". The name matches in any case, and so does
    // the file's full path.
    EXPECT_TRUE(DatabaseExists(*db, "MAIN"));
    EXPECT_TRUE(DatabaseExists(*db, Root() + "db.sqlite"));
    EXPECT_FALSE(DatabaseExists(*db, kProductDatabase));

    db->Execute("CREATE TABLE t (v BLOB)");
    db->Execute("INSERT INTO t VALUES (zeroblob(300000))");
    db->Execute("DELETE FROM t");  // pages freed but kept in the file
    const std::int64_t files = GetDatabaseFilesSize(*db), reserved = GetDatabaseReservedSize(*db);
    // 300000 bytes are about 293 units of 1024, so 290 holds only if the size is in kilobytes and
    // still counts the freed pages.
    EXPECT_GE(files, 290);
    // The freed pages are not in the reserved size, but the pages still in use keep it above zero.
    EXPECT_LT(reserved, files);
    EXPECT_GT(reserved, 0);

    sys::FixedVolumeInfo volumes;
    // The mount point is the root without its closing slash, so the database file lies on this
    // volume. The pair holds the available and the total bytes.
    volumes.volumes.push_back({{1, 8, 1, Root().substr(0, Root().size() - 1), "ext4", "/dev/sda1"}, {5ull << 40, 8ull << 40}});
    const sys::ScopedBackend<sys::VolumeInfo> backend(volumes);
    std::uint64_t available = 0, total = 0;
    ASSERT_TRUE(GetVolumeSpace(*db, kProductDatabase, available, total));
    EXPECT_EQ(available, 5ull << 40);  // beyond 32 bits
    EXPECT_EQ(total, 8ull << 40);
}

TEST_F(SqliteAccessTest, FailuresCarryTheResultCodeAndMessage) {
    try {
        // SQLite creates a missing file but not its folders, so this open has to fail.
        OpenSqlConnection(SqliteUri(Root() + "missing/folder/x.db"));
        FAIL();
    } catch (const SqlException& e) {
        EXPECT_EQ(e.error.code, 14);  // SQLITE_CANTOPEN
        EXPECT_EQ(e.error.message, "unable to open database file");
    }
    const auto db = Open();
    try {
        db->Query("SELECT * FROM missing_table");
        FAIL();
    } catch (const SqlException& e) {
        // 1 is SQLITE_ERROR, the general code, so the message has to say what went wrong.
        EXPECT_EQ(e.error.code, 1);
        EXPECT_EQ(SqlErrorText(e.error), "no such table: missing_table");
    }
}

TEST(UpdaterErrorTextTest, CodesOneToFifteen) {
    // Both ends of the range are tried with their neighbours: 0 and 16 give an empty text.
    EXPECT_EQ(GetStoreUpdaterErrorText(1), "StoreUpdater error: 1.");
    EXPECT_EQ(GetStoreUpdaterErrorText(15), "StoreUpdater error: 15.");
    EXPECT_EQ(GetStoreUpdaterErrorText(0), "");
    EXPECT_EQ(GetStoreUpdaterErrorText(16), "");
}

}  // namespace
}  // namespace setup::server
