/*
 * Runs PostProcessDatabase on a converted Straight database and compares the resulting tables row
 * by row. The fixture script builds the old layout; two tests alter it to provoke a failure.
 * Results are read back through Query and QueryOne as texts, with "NULL" for a null value, so the
 * expected rows also fix how numbers are stored: "2.0" is a REAL and "2" is not. The order of the
 * columns matters as well, since the rows are read with SELECT *.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "converter_testing.h"
#include "postprocess.h"

namespace setup::converter {
namespace {

using testing::CapturedOutput;
using testing::Query;
using testing::QueryOne;
using testing::TempDir;
using Rows = std::vector<std::vector<std::string>>;

TEST(StraightRestructuring, FixtureGetsTheNewLayout) {
    TempDir dir;
    const std::string db = dir.Path("straight.db");
    testing::RunSql(db, testing::ReadFixture("converted_straight.sql"));
    CapturedOutput captured;
    PostProcessDatabase(db, captured.out);
    // The empty line before the message is part of the output.
    EXPECT_EQ(captured.lines, (std::vector<std::string>{"", "Straight database detected."}));
    // The full list is compared, so an old table left behind fails the test just as a missing new
    // one does.
    EXPECT_EQ(testing::TableNames(db), (std::vector<std::string>{"MaterialGroups", "ProcessData", "Processes",
                                                                 "RSpeedFactor", "SpeedRules", "VersionHistory"}));
    // The machine names have become rows with an ID of their own, and ProcessData below refers to
    // them by ProcessID.
    EXPECT_EQ(Query(db, "SELECT * FROM Processes ORDER BY ID"), (Rows{{"1", "Plasma 1", "1"}, {"2", "Laser 2", "2"}}));
    EXPECT_EQ(Query(db, "SELECT * FROM MaterialGroups ORDER BY ID"),
              (Rows{{"1", "Mild steel", "1"}, {"2", "Stainless", "2"}}));
    // The technology columns in the mapping order: fixed names, prefix rules,
    // the renamed GC-ID, then the rest in table order, under their own names.
    EXPECT_EQ(QueryOne(db, "SELECT group_concat(name, '|') FROM pragma_table_info('ProcessData')"),
              "ID|MaterialGroupID|Thickness|ProcessID|Kerf_Width|Cutting_Speed|InnerContourOffset|"
              "InnerContour_0_90_LeadInLength|OuterContour_0_90_LeadOut|TT_Speed|ECOMode|GC_ID|Remark|Cut Width|a;b");
    // Rows of a machine without a process are not copied; texts are trimmed.
    EXPECT_EQ(Query(db, "SELECT * FROM ProcessData ORDER BY ID"),
              (Rows{{"1", "1", "1.5", "1", "1.2", "3000.0", "0.5", "4.0", "6.0", "7.0", "1", "77", "first", "2.5",
                     "semi;colon"},
                    {"2", "2", "2.0", "2", "0.3", "5000.0", "NULL", "NULL", "NULL", "NULL", "0", "NULL", "NULL", "NULL",
                     "NULL"}}));
    // Per process-data row and area the larger factor; thickness texts with
    // comma or point both match.
    EXPECT_EQ(Query(db, "SELECT ProcessDataID, MaxArea, Factor FROM RSpeedFactor ORDER BY ProcessDataID, MaxArea"),
              (Rows{{"1", "100.0", "0.9"}, {"1", "200.0", "0.7"}, {"2", "50.0", "0.5"}}));
    // Both rules belong to process-data row 1 and are read in ID order, which also fixes the order
    // in which they were written.
    EXPECT_EQ(Query(db, "SELECT ProcessDataID, TechType, SpeedFactor FROM SpeedRules ORDER BY ID"),
              (Rows{{"1", "1", "5"}, {"2", "6", "10"}}));
    EXPECT_EQ(Query(db, "SELECT * FROM VersionHistory"), (Rows{{"1.0", "first ", "2011-05-06 07:08:09"}}));
    EXPECT_EQ(QueryOne(db, "PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(Query(db, "PRAGMA foreign_key_check").empty());
}

TEST(StraightRestructuring, UniqueClashFailsTheRunAndLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string db = dir.Path("straight.db");
    // The added row has the material group, thickness and machine of the first copied row. With
    // its text trimmed and its machine replaced by the process, it gives the same triple (1, 1.5,
    // 1), which the new UNIQUE constraint forbids.
    testing::RunSql(db, testing::ReadFixture("converted_straight.sql") +
                            "INSERT INTO \"Process Data\" (ID, MaterialGroupID, THICKNESS, MACHINE) VALUES "
                            "(20, 1, '1.5', 'Plasma 1');");
    std::string before = testing::FileBytes(db);
    CapturedOutput captured;
    try {
        PostProcessDatabase(db, captured.out);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Failed to copy ProcessData table: UNIQUE constraint failed: ProcessData.MaterialGroupID, "
                  "ProcessData.Thickness, ProcessData.ProcessID");
    }
    // The failure comes in the middle of the copying, so equal bytes show that the earlier steps
    // were undone too.
    EXPECT_EQ(testing::FileBytes(db), before);
}

TEST(StraightRestructuring, DeclaredTypesThatAreNotPlainAreRefused) {
    TempDir dir;
    const std::string db = dir.Path("straight.db");
    std::string script = testing::ReadFixture("converted_straight.sql");
    // 13 is the length of the searched text: 8 for the quoted name, 1 for the blank and 4 for
    // TEXT. If the fixture no longer held that text, find would give npos and replace would throw,
    // so the test cannot pass unaltered.
    script.replace(script.find("\"Remark\" TEXT"), 13, "\"Remark\" \"TEXT, evil\"");
    testing::RunSql(db, script);
    CapturedOutput captured;
    try {
        PostProcessDatabase(db, captured.out);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // Copied as it stands, the comma in the type would begin another column in the new CREATE
        // TABLE statement.
        EXPECT_STREQ(e.what(), "Failed to create ProcessData table: unsupported type of column Remark");
    }
}

}  // namespace
}  // namespace setup::converter
