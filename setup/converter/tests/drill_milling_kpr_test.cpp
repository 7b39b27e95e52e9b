/*
 * Builds databases as they look after conversion from SQL fixtures, restructures them and compares
 * the resulting tables with expected rows. Most cases go through Restructured, which also checks
 * integrity and foreign keys. The drill case is about lookup keys and rows left out, the milling
 * case about defaults, and the last one about renamed columns and a step that fails.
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


TEST(DrillRestructuring, LookupTablesGetKeysAndUnmatchedRowsAreCountedOut) {
    TempDir dir;
    CapturedOutput captured;
    std::string db = testing::Restructured(dir, testing::ReadFixture("converted_drill.sql"), captured);
    EXPECT_TRUE(captured.Has("Drill database detected."));
    EXPECT_EQ(testing::TableNames(db), (std::vector<std::string>{"DrillData", "DrillUnitTypes", "Materials", "ThreadTypes"}));
    // The stored text keeps its trailing blanks, as in "Head  "; trimming applies only when texts
    // are compared.
    EXPECT_EQ(Query(db, "SELECT * FROM DrillUnitTypes ORDER BY ID"), (Rows{{"1", "Spindle"}, {"2", "Head  "}}));
    EXPECT_EQ(Query(db, "SELECT * FROM Materials ORDER BY ID"), (Rows{{"1", "Steel"}, {"2", "Alu   "}}));
    EXPECT_EQ(Query(db, "SELECT * FROM ThreadTypes ORDER BY ID"), (Rows{{"1", "M"}, {"2", "UNC"}}));
    // Join texts compare right-trimmed; an unknown or empty thread type is NULL;
    // a missing optional column and a NULL in one are 0.
    EXPECT_EQ(Query(db, "SELECT ID, MaterialID, DrillUnitTypeID, ThreadTypeID, BoreCutDiameterReduction, "
                        "DeepPilotDrillDepth, TipDiameter, OvershootDist FROM DrillData ORDER BY ID"),
              (Rows{{"1", "1", "1", "1", "0.2", "1.0", "0.5", "0.0"},
                    {"2", "2", "2", "NULL", "0.0", "2.0", "0.7", "0.0"},
                    {"5", "1", "1", "NULL", "0.0", "0.0", "0.0", "0.0"}}));
    // Rows 1, 2 and 5 remain under their own IDs, so the gap left by the dropped rows is not
    // closed.
    EXPECT_TRUE(captured.Has("DrillData: 3 of 5 rows copied, 2 left out"));
    EXPECT_TRUE(captured.Has("ThreadTypes: 2 of 4 rows copied, 2 left out"));
    // Has compares whole lines, so this also shows that the "left out" part is absent when all
    // rows were copied.
    EXPECT_TRUE(captured.Has("Materials: 2 of 2 rows copied"));
}

// Runs the same fixture without and with the ToolLocationStrategy column. Only row 1 may differ
// between the two runs.
TEST(MillingRestructuring, UnitsBecomeNumbersAndNullsTakeTheDefaults) {
    for (bool strategy : {false, true}) {
        TempDir dir;
        CapturedOutput captured;
        std::string script = testing::ReadFixture("converted_milling.sql");
        if (strategy) {
            // The new column is NULL in existing rows and the UPDATE fills row 1 only. Rows 2 and
            // 3 thus test a NULL value, where the first pass tests a missing column; both must
            // give "Fixed Position".
            script += "ALTER TABLE \"Process Data - Milling\" ADD COLUMN \"ToolLocationStrategy\" TEXT;"
                      "UPDATE \"Process Data - Milling\" SET ToolLocationStrategy = 'Nearest' WHERE ID = 1;";
        }
        std::string db = testing::Restructured(dir, script, captured);
        EXPECT_EQ(testing::TableNames(db), (std::vector<std::string>{"ProcessData"}));
        // Units comes out as 1 or 0, and speeds print with ".0" because they are floating-point
        // numbers, including the 0.0 of row 2.
        EXPECT_EQ(Query(db, "SELECT ID, Units, ToolLocationStrategy, ToolDefaultLocation, ToolSpeed, ToolDirection, "
                            "FinishSpeed FROM ProcessData ORDER BY ID"),
                  (Rows{{"1", "1", strategy ? "Nearest" : "Fixed Position", "1", "1000.0", "Climb", "900.0"},
                        {"2", "0", "Fixed Position", "0", "0.0", "Conventional", "0.0"},
                        {"3", "0", "Fixed Position", "0", "500.0", "Climb", "400.0"}}))
            << strategy;
    }
}

TEST(KprRestructuring, BothTablesGetEnglishNamesAndZeroForNull) {
    TempDir dir;
    CapturedOutput captured;
    std::string db = testing::Restructured(dir, testing::ReadFixture("converted_kpr.sql"), captured);
    EXPECT_EQ(testing::TableNames(db), (std::vector<std::string>{"ProcessDataImperial", "ProcessDataMetric"}));
    // The point values spell out their place: Point1C0 is 10, Point2C1 is 21 and Point7C3 is 73,
    // so swapped columns would show.
    EXPECT_EQ(Query(db, "SELECT Material, Thickness, Process, CircleKerf, PierceTime, Point1C0, Point2C1, Point7C3 "
                        "FROM ProcessDataMetric"),
              (Rows{{"Steel", "10.0", "Plasma", "1.5", "0.0", "10.0", "21.0", "73.0"}}));
    EXPECT_EQ(Query(db, "SELECT Thickness, LevelAKerf, PierceTime, Point1C0, Point1C1, Point7C3 FROM ProcessDataImperial"),
              (Rows{{"0.375", "0.0", "0.5", "1.0", "0.0", "7.0"}}));

    TempDir other;
    // Dropping the table beforehand makes the later step that drops it fail, which gives a
    // predictable error part-way.
    testing::RunSql(other.Path("db.sqlite"), testing::ReadFixture("converted_kpr.sql") + "DROP TABLE \"Mapping Process\";");
    try {
        PostProcessDatabase(other.Path("db.sqlite"), captured.out);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The whole message is compared: the step's own words, then SQLite's error text.
        EXPECT_STREQ(e.what(), "Failed to drop Process table: no such table: Mapping Process");
    }
}

}  // namespace
}  // namespace setup::converter
