// The conversion over the fake driver: the type codes the SQLite ODBC
// driver cannot report, long values in pieces, NULL indicators, and
// failures part-way, after which every handle is freed.
#include <gtest/gtest.h>

#include <stdexcept>

#include "convert.h"
#include "converter_testing.h"
#include "fake_odbc.h"

namespace setup::converter {
namespace {

using testing::CapturedOutput;
using testing::FakeOdbc;
using testing::FakeTable;
using testing::Query;
using testing::QueryOne;
using testing::TempDir;

// One table with a column for each type code under test. Row 1 fills each column and row 2 is NULL
// in all but ID, so the test can pick the two cases apart by ID.
FakeTable TypesTable() {
    FakeTable t;
    t.name = "Types";
    t.columns = {{"ID", 4},     {"Char", 1},    {"Real", 7},  {"WChar", -8}, {"WVarchar", -9}, {"WLong", -10},
                 {"Guid", -11}, {"Numeric", 2}, {"Decimal", 3}, {"Date", 91}, {"Time", 92}};
    t.rows = {
        {"1", "Größe ½", "2.5", "Ölwanne", "Ω", "long", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "12.50",
         "0.001", "2019-03-04", "13:45:00"},
        {"2", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt},
    };
    return t;
}

// Runs one conversion and then checks three things in the copy: the declared column types, the
// values read as text, and the NULL row. The handle count and the progress lines are checked last.
TEST(ConvertFake, TypeCodesTheSqliteDriverCannotGiveArriveWholeAndNullStaysNull) {
    TempDir dir;
    FakeOdbc fake;
    fake.tables = {TypesTable()};
    CapturedOutput captured;
    ConversionSummary summary =
        ConvertAccessDatabase("/old/Straight.mdb", dir.Path("out.db"), {}, captured.out, fake);
    EXPECT_EQ(summary.Inserted(), 2);
    const std::string db = dir.Path("out.db");
    // Numeric and Decimal are expected as TEXT. A numeric affinity in SQLite would turn 12.50 into
    // 12.5, and the row check below wants the trailing zero kept.
    EXPECT_EQ(Query(db, "SELECT name, type FROM pragma_table_info('Types')"),
              (std::vector<std::vector<std::string>>{{"ID", "INTEGER"}, {"Char", "TEXT"}, {"Real", "REAL"},
                                                     {"WChar", "TEXT"}, {"WVarchar", "TEXT"}, {"WLong", "TEXT"},
                                                     {"Guid", "TEXT"}, {"Numeric", "TEXT"}, {"Decimal", "TEXT"},
                                                     {"Date", "TEXT"}, {"Time", "TEXT"}}));
    EXPECT_EQ(Query(db, "SELECT * FROM Types WHERE ID = 1")[0],
              (std::vector<std::string>{"1", "Größe ½", "2.5", "Ölwanne", "Ω", "long",
                                        "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "12.50", "0.001", "2019-03-04",
                                        "13:45:00"}));
    // Query returns text for any storage class, so the comparison above cannot tell the number 2.5
    // from the string; typeof can.
    EXPECT_EQ(QueryOne(db, "SELECT typeof(Real) FROM Types WHERE ID = 1"), "real");
    // coalesce yields its first non-NULL argument, so the count is 1 only if all ten columns of
    // row 2 are NULL. A single empty string in place of a NULL would make it 0.
    EXPECT_EQ(QueryOne(db, "SELECT COUNT(*) FROM Types WHERE ID = 2 AND coalesce(Char, Real, WChar, WVarchar, WLong, "
                           "Guid, Numeric, Decimal, Date, Time) IS NULL"),
              "1");
    EXPECT_EQ(fake.Live(), 0);
    // Options left empty give the driver name MDBTools and the keyword DBQ, as the connection
    // string in this line shows.
    EXPECT_TRUE(captured.Has("Connect to Driver=MDBTools;DBQ=/old/Straight.mdb;"));
    EXPECT_TRUE(captured.Has("2 ***Rows inserted table Types, 0 rows rejected"));
}

// Sends values too long for one short buffer through text and binary columns, and compares them
// after the copy. The same text also goes through a column of code 1, so length must not depend on
// the column being declared long.
TEST(ConvertFake, LongValuesArriveWholeInPieces) {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    // In UTF-8 this adds three bytes but one character: 10003 bytes, 10001 characters. Code that
    // mixes up the two counts would cut or pad the end.
    text += "€";  // a unit beyond Latin-1 at the end of the last piece
    std::string blob;
    // The pattern repeats every 251 bytes, which divides no power of two, so a piece of such a
    // size that was lost or repeated would shift the bytes after it. It also holds zero bytes, at
    // 0, 251 and so on.
    for (int i = 0; i < 20000; ++i) {
        blob += static_cast<char>(i % 251);
    }
    // Both settings of the flag must lead to the same stored values. Folder, fake and capture are
    // made anew on each pass, so nothing carries over from the first.
    for (bool noTotal : {false, true}) {
        TempDir dir;
        FakeOdbc fake;
        fake.noTotal = noTotal;
        fake.tables = {{"Long", {{"ID", 4}, {"Text", -1}, {"Char", 1}, {"Data", -4}, {"Empty", -3}},
                        {{"1", text, text, blob, ""}}}};
        CapturedOutput captured;
        ConvertAccessDatabase("x.mdb", dir.Path("out.db"), {}, captured.out, fake);
        const std::string db = dir.Path("out.db");
        EXPECT_EQ(QueryOne(db, "SELECT Text FROM Long"), text) << noTotal;
        EXPECT_EQ(QueryOne(db, "SELECT Char FROM Long"), text);
        // substr counts from 1, so position 19999 is byte 19998. 79 * 251 = 19829 leaves 169, or
        // A9 in hex, and the next byte is AA.
        EXPECT_EQ(QueryOne(db, "SELECT length(Data) || ' ' || hex(substr(Data, 19999, 2)) FROM Long"),
                  "20000 A9AA");  // bytes 19998 and 19999: 169, 170
        // An empty binary value must stay a blob of length 0. Had it become NULL, length and the
        // whole concatenation would be NULL and QueryOne would return "NULL".
        EXPECT_EQ(QueryOne(db, "SELECT typeof(Empty) || length(Empty) FROM Long"), "blob0");
    }
}

// Each case makes one numbered driver call fail, then checks the error text, the freed handles and
// what the output file holds. Tables finished before the failure stay, while the rows of the table
// being copied are dropped together.
TEST(ConvertFake, FailuresPartWayFreeEveryHandleAndKeepWhatWasCommitted) {
    // The count in `at` starts at 1 and runs over the whole conversion. For Fetch, the end of each
    // result counts too: 1-3 list the tables, 4-6 and 7-8 the columns of A and B, 9-10 the row of
    // B, so 12 is the second row of A.
    struct Case {
        const char* call;
        int at;
        const char* message;
        const char* committed;  // rows of A in the file afterwards, or "" for no file content
    } cases[] = {
        {"AllocEnv", 1, "Failed to allocate ODBC environment", ""},
        {"AllocDbc", 1, "Failed to allocate ODBC connection", ""},
        {"DriverConnect", 1, "Failed to connect to .mdb file", ""},
        {"AllocStmt", 1, "Failed to allocate ODBC statement", ""},
        // Calls in order: the table list, the columns of A and of B, then
        // the rows of B (created first) and of A.
        {"Fetch", 2, "Failed to read the table list", ""},
        {"Fetch", 5, "Failed to read the columns of A", ""},
        {"ExecDirect", 2, "Failed to select from A", "0"},
        {"Fetch", 12, "Failed to fetch a row of A: ", "0"},
        {"GetData", 14, "Failed to read column 2: ", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        TempDir dir;
        FakeOdbc fake;
        fake.tables = {{"A", {{"ID", 4}, {"Name", 12}}, {{"1", "x"}, {"2", "y"}}},
                       {"B", {{"ID", 4}}, {{"7"}}}};
        fake.failCall = c.call;
        fake.failAt = c.at;
        CapturedOutput captured;
        try {
            ConvertAccessDatabase("x.mdb", dir.Path("out.db"), {}, captured.out, fake);
            // Reached only when the conversion returns normally, which is itself a failure in each
            // of these cases.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // Compares the beginning only, since some messages go on with further text after the
            // colon.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        EXPECT_EQ(fake.Live(), 0);
        EXPECT_FALSE(fake.connected);
        // "0" means that A was created but holds no rows, even when its first row had been read
        // before the failure. B was copied earlier and keeps its one row.
        if (*c.committed != '\0') {
            EXPECT_EQ(QueryOne(dir.Path("out.db"), "SELECT COUNT(*) FROM B"), "1");
            EXPECT_EQ(QueryOne(dir.Path("out.db"), "SELECT COUNT(*) FROM A"), c.committed);
        }
    }
}

// A refused row must not stop the copy: it is logged, counted as rejected, and the rows after it
// still go in. One table breaks its primary key, the other its foreign key.
TEST(ConvertFake, RowsSqliteRefusesAreCountedApartFromInsertedOnes) {
    TempDir dir;
    FakeOdbc fake;
    fake.tables = {{"MaterialGroups", {{"ID", 4}, {"Name", 12}}, {{"1", "Steel"}, {"1", "again"}, {"x", "bad key"}}},
                   {"Process Data", {{"ID", 4}, {"MaterialGroupID", 4}}, {{"1", "1"}, {"2", "9"}, {"3", "1"}}}};
    // "x" is no integer for the fake: make it a text key column instead.
    fake.tables[0].columns[0].second = 12;
    CapturedOutput captured;
    ConversionSummary summary = ConvertAccessDatabase("x.mdb", dir.Path("out.db"), {}, captured.out, fake);
    // ASSERT rather than EXPECT, because the lines below index into the vector and must not run if
    // it is shorter.
    ASSERT_EQ(summary.tables.size(), 2u);
    EXPECT_EQ(summary.tables[0].table, "MaterialGroups");
    EXPECT_EQ(summary.tables[0].inserted, 2);  // "1" and "x"; the second "1" clashes
    EXPECT_EQ(summary.tables[0].rejected, 1);
    // Rows 1 and 3 name group 1 and go in. The integer 1 matches the text key "1" because SQLite
    // applies the parent column's affinity before it compares.
    EXPECT_EQ(summary.tables[1].inserted, 2);  // group 9 does not exist
    EXPECT_EQ(summary.tables[1].rejected, 1);
    EXPECT_EQ(captured.Starting("Failed to insert row into ").size(), 2u);
    EXPECT_TRUE(captured.Has("2 ***Rows inserted table Process Data, 1 rows rejected"));
    EXPECT_TRUE(Query(dir.Path("out.db"), "PRAGMA foreign_key_check").empty());
}

}  // namespace
}  // namespace setup::converter
