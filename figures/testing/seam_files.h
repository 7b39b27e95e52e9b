// The description files of the rectangle transitions, whose seam listing
// says where the seams go: the listing record against its seam table, and
// the plug-in the file names run at every seam value.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "figure_files.h"
#include "figure_rows.h"
#include "seams.h"

namespace fig::test {

// A listing at its first value whose terms name, value by value, where the
// table's value puts the seams.
inline void ExpectSeamListing(const fw::ParameterRecord& p, recttrans::SeamTable table, int values,
                              recttrans::RingTurn turn = recttrans::RingTurn::kCounterClockwise) {
    EXPECT_EQ(p.fieldType, fw::LISTING);
    EXPECT_EQ(p.choiceIndex, 0);
    const std::vector<std::string> terms = Choices(p);
    ASSERT_EQ(terms.size(), size_t(values));
    for (int v = 0; v < values; ++v) EXPECT_EQ(terms[size_t(v)], recttrans::SeamTerm(table, v, turn)) << v;
}

// What a transition's file holds at each parameter position: the
// thickness, lengths, angles, the fibre listings (at the middle fibre), the
// face-diagonal listing (side middles, three choices) and the seam listing
// of its table; any other position is a filler.  And how many option
// records it has.
struct TransitionRecords {
    int thickness;
    std::set<int> lengths, angles, fibres;
    int faceDiagonal = -1;
    int seam;
    recttrans::SeamTable table;
    int seamValues;
    recttrans::RingTurn turn = recttrans::RingTurn::kCounterClockwise;
    int options = 102;
    bool seamAngle = false;  // whether option 19 (a seam angle) may be a record
};

// The file against the row: the counts (the frame's condition after the
// row's), where the host finds the plug-in and the scheme, each position's
// record, and the options every transition reads (surface and divisions,
// one unit system, ids of their own).
template <typename Row>
void ExpectTransitionRecords(const fw::CalcInput& input, const Row& f, const TransitionRecords& r) {
    EXPECT_EQ(input.parameterCount, ParameterCount(f));
    EXPECT_EQ(input.conditionCount, ConditionCount(f) + 1);
    EXPECT_EQ(input.optionCount, r.options);
    ExpectPluginPath(input, f.code);
    ExpectBitmapPath(input, f.code);
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (k == r.thickness) {
            ExpectThickness(p);
        } else if (r.lengths.count(k)) {
            ExpectLength(p);
        } else if (r.angles.count(k)) {
            ExpectAngle(p);
        } else if (r.fibres.count(k)) {
            ExpectFibre(p);
            EXPECT_EQ(p.choiceIndex, 1);  // the middle fibre
        } else if (k == r.faceDiagonal) {
            EXPECT_EQ(p.fieldType, fw::LISTING);
            EXPECT_EQ(p.choiceIndex, 0);  // side middles, no diagonal
            EXPECT_EQ(Choices(p).size(), 3u);
        } else if (k == r.seam) {
            ExpectSeamListing(p, r.table, r.seamValues, r.turn);
        } else {
            ExpectFiller(p);  // a position the family never reads
        }
    }
    ExpectSurfaceAndDivisionOptions(input);
    if (!r.seamAngle) {
        EXPECT_EQ(input.options[19].fieldType, fw::NOFIELD);  // no seam angle on these outlines
    }
    EXPECT_EQ(UnitSystemOptions(input), 1) << "one unit-system option among positions 0 to 6";
    ExpectOwnIds(input);
}

// What a seam run's results are checked against: the points k of a piece's
// outline edge for a layout at n divisions, and what else holds of the run.
struct SeamRunChecks {
    int (*points)(recttrans::SeamLayout layout, int n);
    bool alsoOneDivision = false;  // at one division as well as the file's default
};

// The plug-in the file names at each seam value 0 .. values - 1 (parameter
// `seamAt`, values the table leaves out building nothing), at the file's
// division count (option 17) and, if asked, at one: the check holds, one
// sheet per piece of 2k + 1 points, as many technology sheets and a body of
// four surfaces per piece; then more(run, layout, n, value).
template <typename More>
void ExpectEverySeamValue(fw::CalcInput& input, const char* code, int seamAt, recttrans::SeamTable table, int values,
                          const SeamRunChecks& checks, More&& more) {
    const int defaults = input.options[17].intValue;
    std::vector<int> divisions{defaults};
    if (checks.alsoOneDivision) divisions.insert(divisions.begin(), 1);
    for (const int n : divisions) {
        input.options[17].intValue = n;
        for (int v = 0; v < values; ++v) {
            SCOPED_TRACE("seam " + std::to_string(v) + " n " + std::to_string(n));
            input.parameters[seamAt].choiceIndex = v;
            DefaultsRun run;
            ASSERT_NO_FATAL_FAILURE(CalculateDefaults(input, code, run));
            const auto choice = recttrans::SeamChoiceOf(table, v);
            if (!choice) {
                EXPECT_EQ(run.plane.sheets.count, 0);
                EXPECT_EQ(run.tech.sheets.count, 0);
                EXPECT_EQ(run.space.bodies.count, 0);
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(
                ExpectPieces(run, recttrans::PieceCount(choice->layout), checks.points(choice->layout, n)));
            more(run, choice->layout, n, v);
        }
    }
}
inline void ExpectEverySeamValue(fw::CalcInput& input, const char* code, int seamAt, recttrans::SeamTable table,
                                 int values, const SeamRunChecks& checks) {
    ExpectEverySeamValue(input, code, seamAt, table, values, checks, [](const DefaultsRun&, auto, int, int) {});
}

}  // namespace fig::test
