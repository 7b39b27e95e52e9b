/*
 * Checks the restructuring of bevel databases by building a small old-form database from SQL text,
 * converting it and comparing the resulting tables with literal rows. BevelScript produces the
 * input in variants, testing::Restructured gives the converted database, and the queries deliver
 * values as text, with NULL as "NULL". The tests cover the newer and older tool declarations, the
 * flags for optional columns and, without a database, the classification of material group names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "converter_testing.h"
#include "postprocess.h"

namespace setup::converter {
namespace {

using testing::CapturedOutput;
using testing::Query;
using testing::QueryOne;
using testing::TempDir;
using Rows = std::vector<std::vector<std::string>>;

// The order matters twice: it gives the columns the values 1 to 10 in BevelScript, and it must
// equal the order of the columns selected in the Config test, which compares by index.
const std::vector<std::string> kAllValues = {"Speed of cutting",        "AdditionalSpeed",         "Voltage",
                                             "Amperage",                "H-Function",              "Left kerf size",
                                             "Middle kerf size",        "Right kerf size",         "Left angle compensation",
                                             "Right angle compensation"};

// The fixture with its tool declarations in the newer (with Type) or older
// form and [Values, Compensation] with the given optional columns, valued
// 1, 2, ... in the order given.
std::string BevelScript(bool newTools, const std::vector<std::string>& values) {
    std::string script = testing::ReadFixture("converted_bevel.sql");
    // The older form lacks the Type column and has a third tool, 25.
    script += newTools ? "CREATE TABLE \"Declaration of Tool Types\" (\"ID\" INTEGER PRIMARY KEY, \"Name\" TEXT, "
                         "\"Type\" INTEGER); INSERT INTO \"Declaration of Tool Types\" VALUES (21, 'Plasma', 1), "
                         "(23, 'Oxy', 2);"
                       : "CREATE TABLE \"Declaration of Tool Types\" (\"ID\" INTEGER PRIMARY KEY, \"Name\" TEXT); "
                         "INSERT INTO \"Declaration of Tool Types\" VALUES (21, 'Plasma'), (23, 'Oxy'), (25, 'Fine');";
    std::string columns;
    // Fills the five fixed columns: row ID 9, bunch 5, in use, angle 0.5 and no length. With
    // {"Voltage", "Right kerf size"} the loop then adds 1 and 2.
    std::string row = "9, 5, 1, 0.5, NULL";
    for (std::size_t i = 0; i < values.size(); ++i) {
        columns += ", \"" + values[i] + "\" REAL";
        row += ", " + std::to_string(i + 1);
    }
    script += "CREATE TABLE \"Values, Compensation\" (\"ID\" INTEGER PRIMARY KEY, \"BunchID\" INTEGER, "
              "\"Actually using - logical\" INTEGER, \"Compensation angle\" REAL, \"Compensation length\" TEXT" +
              columns + ", FOREIGN KEY (\"BunchID\") REFERENCES \"Bevel Bunches, Compensation\"(\"ID\"));" +
              "INSERT INTO \"Values, Compensation\" VALUES (" + row + ");";
    return script;
}


// A set makes the comparison independent of the order of the parameters in the text; repeated
// parts would count once.
std::set<std::string> Split(const std::string& text) {
    std::set<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        parts.insert(part);
    }
    return parts;
}

TEST(BevelRestructuring, NewerDatabaseGetsTheNewLayout) {
    TempDir dir;
    CapturedOutput captured;
    std::string db = testing::Restructured(dir, BevelScript(true, kAllValues), captured);
    // The full list is compared, so an old table left behind fails the test as surely as a missing
    // new one.
    EXPECT_EQ(testing::TableNames(db),
              (std::vector<std::string>{"CompensationBevels", "CompensationPlates", "Compensations", "Config",
                                        "MacroBevels", "MacroBunches", "MacroPlates", "Macros", "MaterialGroups",
                                        "Materials", "ReduceSpeedFactors", "ToolTypes"}));
    // IDs from 0 move up by one, and so do the references to them.
    EXPECT_EQ(Query(db, "SELECT * FROM MaterialGroups ORDER BY ID"),
              (Rows{{"1", "Mild Steel", "1"}, {"2", "AL6082", "3"}, {"3", "SS 304", "NULL"}, {"4", "aluminum", "3"}}));
    EXPECT_EQ(Query(db, "SELECT * FROM Materials ORDER BY ID"), (Rows{{"1", "S235", "1", "0.0"}, {"2", "AlMg3", "2", "0.0"}}));
    EXPECT_EQ(Query(db, "SELECT ID, ContourSize, ASAngle, ASAngleMin FROM MacroBevels"), (Rows{{"1", "5", "30.0", "0.0"}}));
    EXPECT_EQ(Query(db, "SELECT * FROM MacroPlates ORDER BY ID"),
              (Rows{{"1", "1", "1", "10.0", "8.0", "12.0"}, {"2", "1", "2", "0.0", "0.0", "5.0"}}));
    EXPECT_EQ(Query(db, "SELECT * FROM MacroBunches ORDER BY ID"), (Rows{{"1", "1", "21", "1", "1"}, {"2", "1", "23", "1", "2"}}));
    EXPECT_EQ(Query(db, "SELECT * FROM ToolTypes ORDER BY ID"), (Rows{{"21", "Plasma", "1", "NULL"}, {"23", "Oxy", "2", "NULL"}}));
    EXPECT_EQ(Query(db, "SELECT ContourSize FROM CompensationBevels"), (Rows{{"3"}}));
    EXPECT_EQ(Query(db, "SELECT * FROM CompensationPlates"),
              (Rows{{"1", "1", "1", "10.0", "8.0", "12.0", "18.0", "4.0", "1500.0"}}));
    // The ID is 5, the bunch's, not the 9 of the value row, and the row ends in the ten values of
    // `kAllValues` in order.
    EXPECT_EQ(Query(db, "SELECT * FROM Compensations"),
              (Rows{{"5", "1", "21", "1", "1", "1", "0.5", "0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0",
                     "9.0", "10.0"}}));
    EXPECT_EQ(Query(db, "SELECT CompensationID, Area, FactorLargeContours, FactorSmallContours FROM ReduceSpeedFactors"),
              (Rows{{"5", "100.0", "0.9", "0.8"}}));
    EXPECT_EQ(Query(db, "SELECT Name, PrevBunchID, NextBunchID, Angle, AngleMin, PrevOffset, NextOffset FROM Macros ORDER BY ID"),
              (Rows{{"StartA", "NULL", "1", "90.0", "80.0", "NULL", "2.5"},
                    {"JoinA", "1", "2", "45.0", "0.0", "1.0", "2.0"},
                    {"EndA", "2", "NULL", "90.0", "85.0", "3.0", "NULL"}}));
    // The value "1,5" of Mix is split at its comma, which is why "Mix:1" and "5" are separate
    // parts.
    EXPECT_EQ(Split(QueryOne(db, "SELECT Parameters FROM Macros WHERE Name = 'StartA'")),
              (std::set<std::string>{"Speed:100", "Gas:O2", "Mix:1", "5"}));
    // Pins NULL rather than an empty text for this macro.
    EXPECT_EQ(QueryOne(db, "SELECT Parameters FROM Macros WHERE Name = 'JoinA'"), "NULL");
    EXPECT_EQ(QueryOne(db, "SELECT Parameters FROM Macros WHERE Name = 'EndA'"), "Speed:50");
    // The parameters the text cannot keep whole are named.
    EXPECT_TRUE(captured.Has("Start macro 1: parameter \"Gap\" has no value and is left out"));
    EXPECT_TRUE(captured.Has("Start macro 1: parameter \"Mix\" = \"1,5\" holds ',' or ':'"));
}

TEST(BevelRestructuring, OlderToolDeclarationsGetNewIdsAndStandardTools) {
    TempDir dir;
    CapturedOutput captured;
    std::string db = testing::Restructured(dir, BevelScript(false, {"Voltage"}), captured);
    // Tools 21, 23 and 25 are numbered anew from 1, with the old number kept in the third column.
    // The bunches and compensations must follow: tool 21 becomes 1 and 23 becomes 2.
    EXPECT_EQ(Query(db, "SELECT * FROM ToolTypes ORDER BY ID"),
              (Rows{{"1", "Plasma", "21", "NULL"}, {"2", "Oxy", "23", "1"}, {"3", "Fine", "25", "1"}}));
    EXPECT_EQ(Query(db, "SELECT ID, ToolID FROM MacroBunches ORDER BY ID"), (Rows{{"1", "1"}, {"2", "2"}}));
    EXPECT_EQ(Query(db, "SELECT ID, ToolID, Voltage FROM Compensations"), (Rows{{"5", "1", "1.0"}}));
}

TEST(BevelRestructuring, ConfigRecordsWhichOptionalValuesTheOldDatabaseHad) {
    // The last flag covers several columns: a left angle compensation or a middle kerf size alone
    // sets it.
    struct Case {
        std::vector<std::string> columns;
        const char* flags;  // Speed1 Speed2 Voltage Amperage HFunction DAFL
    } cases[] = {
        {{}, "000000"},
        {{"Voltage", "Right kerf size"}, "001001"},
        {{"Speed of cutting"}, "100000"},
        {{"AdditionalSpeed", "Amperage", "H-Function"}, "010110"},
        {{"Left angle compensation"}, "000001"},
        {{"Middle kerf size"}, "000001"},
        {kAllValues, "111111"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        CapturedOutput captured;
        std::string db = testing::Restructured(dir, BevelScript(true, c.columns), captured);
        std::string expected = std::string("11") + c.flags;  // average speed and contour size are in the fixture
        // The CASE puts the keys in a fixed order, so the joined text can be read by position:
        // Voltage is fifth, and {"Voltage", "Right kerf size"} gives 11001001.
        EXPECT_EQ(QueryOne(db, "SELECT group_concat(Value, '') FROM (SELECT Value FROM Config ORDER BY CASE ConfigKey "
                               "WHEN 'UseAverageCuttingSpeed' THEN 1 WHEN 'UseCompContourSize' THEN 2 WHEN "
                               "'UseCompSpeed1' THEN 3 WHEN 'UseCompSpeed2' THEN 4 WHEN 'UseCompVoltage' THEN 5 WHEN "
                               "'UseCompAmperage' THEN 6 WHEN 'UseCompHFunction' THEN 7 WHEN 'UseCompDAFL' THEN 8 END)"),
                  expected)
            << c.flags;
        // Each optional value lands in its own column; the rest stay NULL.
        auto values = Query(db, "SELECT CuttingSpeed, CuttingSpeed2, Voltage, Amperage, HFunction, LeftKerfSize, "
                                "MiddleKerfSize, RightKerfSize, LeftAngleCompensation, RightAngleCompensation FROM "
                                "Compensations")[0];
        for (std::size_t i = 0; i < kAllValues.size(); ++i) {
            auto at = std::find(c.columns.begin(), c.columns.end(), kAllValues[i]);
            // BevelScript numbered the columns from 1 in the order of the case, so the position
            // plus one is the value. "Voltage" listed first gives 1.0; a column not in the case
            // must be NULL.
            std::string want = at == c.columns.end() ? "NULL" : std::to_string(at - c.columns.begin() + 1) + ".0";
            EXPECT_EQ(values[i], want) << kAllValues[i];
        }
    }
}

// The type -1 means that no group was recognised. A short form may be followed by a number, as in
// AL6082, but a letter directly after it, as in ALX, or a lone zero, as in AL0, does not count. SS
// 304 gives -1 here and shows NULL in the layout test above.
TEST(ClassifyMaterialGroup, NamesAndNamesWithNumbers) {
    struct Case {
        const char* name;
        int type;
    } cases[] = {
        {"Stainless Steel", 2}, {"aluminum", 3}, {"AL", 3},    {"AL6082", 3}, {"MS-235", 1}, {"ms235", 1},
        {"SS 304", -1},         {"1.4301", -1},  {"ALX", -1},  {"AL0", -1},   {"", -1},       {"SS304L", 2},
        {"Mild steel", 1},      {"Brass", -1},   {"-AL5", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyMaterialGroup(c.name), c.type) << c.name;
    }
}

}  // namespace
}  // namespace setup::converter
