// The condition checks of every figure as tables of cases: the defaults,
// each condition failing on its own where it can, and the staged checks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ypieces_fixture.h"

namespace fig::ypieces::test {
namespace {

// One run of a figure's check. The changes are applied on top of the figure's defaults, so an
// empty list means the defaults themselves. The positions follow the figure's own parameter order:
// 2 is h in 064000 but beta1 in 064100.
struct Case {
    const char* code;
    std::vector<std::pair<int, double>> changes;  // parameter position, value
    // One character per condition in the order of the figure's check table; 0 marks a condition
    // that failed or was never reached because a stage gate closed.
    const char* flags;
    const char* why;
};

// In 063000, H = 850 fails H>mitre alone: with s 1000, h 800 and D 500 the mitre needs tan(A/2) *
// 250 + 800, about 871.7. One change can clear several flags: in 064100, beta1 = 150 fails both
// beta1<=90 (14th) and knee1 (21st), as no gate stops that table. Where a figure is gated, the
// trailing zeros are conditions left untested. Values such as 99.999 and 100.001 sit on either
// side of a limit to pin down the comparison, so rounding them would lose the test.
const Case kCases[] = {
    {"060000", {}, "111111111", "defaults"},
    {"060000", {{2, 50}}, "111111110", "branch axis lower than the radius"},
    {"060000", {{4, 0}}, "111010111", "no diameter"},
    {"060000", {{1, 99.999}}, "111111101", "branch 2 shorter than the radius"},
    {"060000", {{1, 100.001}}, "111111111", "branch 2 just longer than the radius"},
    {"060100", {}, "11111111", "defaults"},
    {"060100", {{0, 299.999}}, "11111101", "branch ends closer than the diameter"},
    {"060100", {{0, 300.001}}, "11111111", "branch ends just farther apart"},
    {"060100", {{1, 300}}, "11111110", "branch ends no higher than the junction"},
    {"060100", {{2, 150}}, "11111011", "wall of half the diameter"},
    {"060110", {}, "111111111111", "defaults"},
    {"060110", {{0, 89.9999995}, {1, 90}}, "111111111000", "angle sum at 180: stops before the cuts"},
    {"060110", {{0, 0}, {1, 0}}, "111111110000", "no angle: stops before the cuts"},
    {"060110", {{0, 200}}, "111111011000", "branch 1 past 180: stops before the cuts"},
    {"060110", {{2, 300}}, "111111111011", "branch 1 shorter than its cut"},
    {"060110", {{5, 0}}, "111101111111", "no wall: the cuts are still tested"},
    {"060110", {{4, 40}}, "111111111110", "trunk shorter than its mitres"},
    {"061000", {}, "111111111", "defaults"},
    {"061000", {{1, 100}}, "111111101", "branch ends lower than their own half width"},
    {"061000", {{0, 200}}, "111111110", "branch ends overlapping"},
    {"061000", {{4, 4}}, "111111011", "common end of two walls"},
    {"062000", {}, "11111111", "defaults"},
    {"062000", {{2, 1000}}, "11111110", "branch ends as wide as their distance"},
    {"062000", {{2, 999.999}}, "11111111", "branch ends just narrower"},
    {"061100", {}, "111111111111111", "defaults"},
    {"061100", {{4, 0}}, "111111101110000", "no wall: the geometric conditions are not tested"},
    {"061100", {{6, 50}}, "111111111111101", "branch end 1 reaches over the axis"},
    {"061100", {{3, 50}}, "111111111111011", "branch end 2 lower than its half width"},
    {"062100", {}, "11111111111111", "defaults"},
    {"062100", {{0, 1200}, {1, 1000}, {6, 100}, {7, 100}, {2, 700}, {3, 700}}, "11111111111011",
     "branch ends widening faster than they part: no crotch"},
    {"062100", {{6, 50}, {7, 50}}, "11111111111100", "crotch above both branch ends"},
    {"062100", {{5, 0}}, "11111101110000", "no common end: the geometric conditions are not tested"},
    {"063000", {}, "11111111111", "defaults"},
    {"063000", {{2, 50}}, "11111111011", "legs' tops lower than their half width"},
    {"063000", {{0, 100}}, "11111111101", "legs' tops overlapping"},
    {"063000", {{1, 850}}, "11111111110", "stem shorter than its mitres"},
    {"063000", {{4, 150}}, "11111101111", "legs' wall of half their diameter"},
    {"064000", {}, "1111111111111", "defaults"},
    {"064000", {{2, 150}}, "1111111110111", "knees no higher than the branch radius"},
    {"064000", {{0, 100}}, "1111111111011", "knees overlapping"},
    {"064000", {{1, 850}}, "1111111111101", "trunk shorter than its mitres"},
    {"064000", {{4, 80}}, "1111111111110", "outlets shorter than their knees"},
    {"064100", {}, "111111111111111111111111", "defaults"},
    {"064100", {{2, 90}, {3, 0}}, "111111111111111111111111", "outlet angles at their bounds"},
    {"064100", {{2, 90.001}}, "111111111111101111111111", "outlet 1 past vertical"},
    {"064100", {{3, -0.001}}, "111111111111110111111111", "outlet 2 below horizontal"},
    {"064100", {{2, 150}}, "111111111111101111110111", "outlet 1 turned back past its knee"},
    {"064100", {{5, 100}}, "111111111111111111111101", "junction too close to the knees"},
    {"064100", {{5, 1470}}, "111111111111111111111110", "trunk shorter than its mitres"},
};

// Reordering a figure's check table moves its flags, so the strings above must be reordered with
// it.
TEST(Conditions, TableOfCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.code) + ": " + c.why);
        const FigureCase& f = Figure(c.code);
        // Two records more than the figure's conditions: they stay cleared.
        Input input = MakeInput(f.defaults, f.conditions + 2);
        // The input is made anew for each case, so changes do not carry over from one case to the
        // next.
        for (const auto& [at, value] : c.changes) input.Param(at, value);
        fig::test::ExpectConditionFlags(input, f.check, f.conditions, c.flags);
    }
}

// A figure added to AllFigures fails here until the table holds at least three cases for it.
TEST(Conditions, EveryFigureIsCovered) {
    for (const FigureCase& f : AllFigures()) {
        int cases = 0;
        for (const Case& c : kCases) cases += f.code == c.code;
        EXPECT_GE(cases, 3) << f.code;
    }
}

// The number of records limits which flags are stored, not which conditions count towards the
// result.
TEST(Conditions, FewerRecordsThanConditionsGetTheirFlagsOnly) {
    for (const FigureCase& f : AllFigures()) {
        SCOPED_TRACE(f.code);
        Input input = MakeInput(f.defaults, 2);
        // With the defaults every condition holds, so the result is 1 even though only the first
        // two can be recorded.
        EXPECT_EQ(f.check(&input.in), 1);
        EXPECT_EQ(input.Flags(), "11");
        // The last condition fails: the result says so though its record is missing.
        for (const Case& c : kCases) {
            const std::string flags = c.flags;
            // Keeps the cases whose first 0 is the last character, so that only the final
            // condition fails. 062000 with "11111110" qualifies (index 7 of 8); "11111111111100"
            // does not, and an all-ones string has no 0 to find.
            if (f.code != c.code || flags.find('0') != flags.size() - 1) continue;
            Input failing = MakeInput(f.defaults, 2);
            for (const auto& [at, value] : c.changes) failing.Param(at, value);
            // RunChecks builds its result from what SetCondition returns, so that return value
            // must carry the outcome even when there is no record to write it to.
            EXPECT_EQ(f.check(&failing.in), 0) << c.why;
            // The failing condition lies beyond the two records, so both stored flags stay set.
            EXPECT_EQ(failing.Flags(), "11");
        }
    }
}

}  // namespace
}  // namespace fig::ypieces::test
