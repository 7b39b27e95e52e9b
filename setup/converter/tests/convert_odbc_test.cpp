// The conversion through a real ODBC driver: Debian's SQLite ODBC driver
// reading legacy databases built from SQL scripts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "convert.h"
#include "converter_testing.h"
#include "postprocess.h"

namespace setup::converter {
namespace {

using testing::CapturedOutput;
using testing::Query;
using testing::QueryOne;
using testing::TempDir;
using Rows = std::vector<std::vector<std::string>>;

// Each test gets a new fixture object and so its own folder, which holds the private driver list,
// the source legacy.db and the result out.db. Convert builds the source from a script and copies
// it; the tests then query both files by path.
class ConvertOdbc : public ::testing::Test {
protected:
    // Has to come before any conversion, since the driver name used in Convert is found through
    // the odbcinst.ini that this call sets up.
    void SetUp() override { testing::UsePrivateOdbcInstIni(dir_); }

    ConversionSummary Convert(const std::string& script) {
        testing::RunSql(dir_.Path("legacy.db"), script);
        // The SQLite driver takes its file under the keyword Database, where the default options
        // use DBQ. With no fake passed below, the call goes through real ODBC.
        OdbcSourceOptions options{testing::kSqliteDriver, "Database"};
        return ConvertAccessDatabase(dir_.Path("legacy.db"), Out(), options, captured_.out);
    }
    std::string Out() const { return dir_.Path("out.db"); }
    std::string Legacy() const { return dir_.Path("legacy.db"); }

    TempDir dir_;
    CapturedOutput captured_;
};

TEST_F(ConvertOdbc, StraightDatabaseGetsItsKeysParentsFirstAndRejectsOnlyOrphans) {
    ConversionSummary summary = Convert(testing::ReadFixture("legacy_straight.sql"));
    EXPECT_EQ(testing::TableNames(Out()),
              (std::vector<std::string>{"Machine", "Material", "MaterialGroups", "Process Data", "RSpeedFactor",
                                        "SpeedRules", "Thickness", "VersionHistory"}));
    // The pk column gives the position within the primary key, counted from 1, and 0 for columns
    // outside it. So ID alone is the key here.
    EXPECT_EQ(Query(Out(), "SELECT name, type, pk FROM pragma_table_info('MaterialGroups')"),
              (Rows{{"ID", "INTEGER", "1"}, {"Name", "TEXT", "0"}, {"Type", "INTEGER", "0"}}));
    for (const char* table : {"Material", "Process Data", "RSpeedFactor", "SpeedRules"}) {
        EXPECT_EQ(Query(Out(), std::string("SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list('") + table + "')"),
                  (Rows{{"MaterialGroupID", "MaterialGroups", "ID"}}))
            << table;
    }
    // MaterialGroups is created and filled before every table that refers to it.
    std::vector<std::string> created = captured_.Starting("Creating table ");
    // Gives the index of a table's "Creating table" line, and created.size() when there is none. A
    // missing MaterialGroups would therefore fail the comparison below.
    auto position = [&](const std::string& t) {
        return std::find(created.begin(), created.end(), "Creating table " + t) - created.begin();
    };
    for (const char* child : {"Material", "Process Data", "RSpeedFactor", "SpeedRules"}) {
        EXPECT_LT(position("MaterialGroups"), position(child)) << child;
    }
    // The material of group 7 is the one row refused; nothing else breaks a key.
    EXPECT_EQ(summary.Rejected(), 1);
    EXPECT_TRUE(captured_.Has("Failed to insert row into Material"));
    EXPECT_TRUE(captured_.Has("1 ***Rows inserted table Material, 1 rows rejected"));
    EXPECT_TRUE(Query(Out(), "PRAGMA foreign_key_check").empty());
    EXPECT_EQ(QueryOne(Out(), "PRAGMA integrity_check"), "ok");
    // Has to be read before post-processing, which appends its own lines to the same capture.
    EXPECT_EQ(captured_.lines.back(), "Succeeded!");

    // The copy then restructures as a Straight database.
    PostProcessDatabase(Out(), captured_.out);
    EXPECT_TRUE(captured_.Has("Straight database detected."));
    // The inner ORDER BY sets the order in which the names are joined; group_concat on its own
    // promises none.
    EXPECT_EQ(QueryOne(Out(), "SELECT group_concat(Name, '|') FROM (SELECT Name FROM MaterialGroups ORDER BY ID)"),
              "Mild steel|Stainless");
    EXPECT_EQ(QueryOne(Out(), "PRAGMA integrity_check"), "ok");
}

// Copies one filled row and one mostly NULL row through fourteen column types and compares
// declared types, values and storage classes.
TEST_F(ConvertOdbc, EveryClassOfColumnArrivesWhole) {
    std::string longText(2000, 'x');
    longText += "ü";
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating point
    // would end in 992. randomblob differs on each run, so Bin can only be checked against the
    // source file.
    std::string script =
        "CREATE TABLE T (ID INTEGER, S SMALLINT, TI TINYINT, B BIGINT, Flag BIT, D DOUBLE, V VARCHAR(3000), "
        "L TEXT, TS TIMESTAMP, DT DATE, TM TIME, Dec DECIMAL(10,2), Bin BLOB, VB VARBINARY(10));"
        "INSERT INTO T VALUES (1, -2, 3, 9007199254740993, 1, 0.125, '" + longText + "', '" +
        std::string(10000, 'y') + "', '2011-05-06 07:08:09', '2019-03-04', '13:45:00', '12.50', "
        "randomblob(20000), x'00ff'), (2, NULL, NULL, NULL, 0, NULL, '', NULL, NULL, NULL, NULL, NULL, NULL, NULL);";
    Convert(script);
    // In column order: five whole-number types, including BIT, become INTEGER, DOUBLE becomes
    // REAL, the next six from V to Dec become TEXT, and the two binary ones BLOB.
    EXPECT_EQ(Query(Out(), "SELECT group_concat(type, ' ') FROM pragma_table_info('T')"),
              (Rows{{"INTEGER INTEGER INTEGER INTEGER INTEGER REAL TEXT TEXT TEXT TEXT TEXT TEXT BLOB BLOB"}}));
    // V is compared inside SQL, so a match shows as 1 instead of 2001 characters; VB goes through
    // hex because its first byte is zero.
    EXPECT_EQ(Query(Out(), "SELECT S, TI, B, Flag, D, V = '" + longText + "', length(L), TS, DT, TM, Dec, "
                           "length(Bin), hex(VB) FROM T WHERE ID = 1"),
              (Rows{{"-2", "3", "9007199254740993", "1", "0.125", "1", "10000", "2011-05-06 07:08:09", "2019-03-04",
                     "13:45:00", "12.5", "20000", "00FF"}}));
    // A DECIMAL arrives as the source holds it (SQLite made 12.50 the number 12.5).
    EXPECT_EQ(QueryOne(Legacy(), "SELECT hex(Bin) FROM T WHERE ID = 1"), QueryOne(Out(), "SELECT hex(Bin) FROM T WHERE ID = 1"));
    // Row 2 tells NULL from empty: S stays NULL, while the empty string in V stays text of length
    // 0.
    EXPECT_EQ(Query(Out(), "SELECT typeof(S), Flag, typeof(V), length(V) FROM T WHERE ID = 2"),
              (Rows{{"null", "0", "text", "0"}}));
}

// In ODBC catalog calls an underscore in a name pattern matches any one character, so a plain
// request for A_B would also match AXB. The column names differ between the tables to make such a
// mix-up visible.
TEST_F(ConvertOdbc, UnrelatedTablesComeOutInReverseAndPatternCharactersMatchNothingElse) {
    Convert("CREATE TABLE A (ID INTEGER, a1 TEXT); CREATE TABLE A_B (ID INTEGER, own TEXT); "
            "CREATE TABLE AXB (ID INTEGER, other TEXT, more TEXT); INSERT INTO A_B VALUES (1, 'mine');");
    // With no references to follow, tables are created in the reverse of A, A_B, AXB.
    EXPECT_EQ(captured_.Starting("Creating table "),
              (std::vector<std::string>{"Creating table AXB", "Creating table A_B", "Creating table A"}));
    // Columns taken from AXB as well would show up here as "other" and "more".
    EXPECT_EQ(QueryOne(Out(), "SELECT group_concat(name) FROM pragma_table_info('A_B')"), "ID,own");
    EXPECT_EQ(QueryOne(Out(), "SELECT own FROM A_B"), "mine");
}

// The source holds only a view, which is not copied. The output file must still exist, because
// Query opens it read-only and would fail on a missing one.
TEST_F(ConvertOdbc, AnEmptyDatabaseGivesAnEmptyFile) {
    Convert("CREATE VIEW V AS SELECT 1;");
    EXPECT_TRUE(testing::TableNames(Out()).empty());
    EXPECT_EQ(captured_.lines.back(), "Succeeded!");
}

}  // namespace
}  // namespace setup::converter
