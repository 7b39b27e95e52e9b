// A Y-piece divided into rows of many pieces under ThreadSanitizer: the
// pieces of a row are cut on several threads from the one source sheet and
// its edges, and the dashed contours of every piece converted so; any access
// to shared data that is not read-only stops the run.
#include <gtest/gtest.h>

#include "parallel.h"
#include "results.h"
#include "ypieces_fixture.h"

namespace {

TEST(ManyPiecesUnderThreadSanitizer, EveryPieceOfARowTouchesOnlyItsOwnSheet) {
    fw::SetMostThreads(8);
    const fig::ypieces::test::FigureCase& f = fig::ypieces::test::Figure("064000");
    fig::test::Input input = f.MakeDefaultInput(4);
    auto at = [&](tech::Slot s) -> fw::OptionRecord& { return input.options[size_t(f.variant->options.index[s])]; };
    at(tech::kTolerance).value = 0.001;
    at(tech::kBendLineSwitch).choiceIndex = 1;
    at(tech::kBendLineCount).intValue = 2;
    at(tech::kEdgeAllowanceSwitch).choiceIndex = 1;
    at(tech::kEdgeAllowanceLineKind).choiceIndex = 2;
    at(tech::kEdgeAllowanceA).value = 10;
    at(tech::kBridgeDashLength).value = 3;
    at(tech::kBridgeLength).value = 1;
    at(tech::kDivisionSwitch).choiceIndex = 1;
    at(tech::kDivisionRows).intValue = 2;
    at(tech::kDivisionPieces).intValue = 300;
    at(tech::kJointMarkSwitch).choiceIndex = 1;
    at(tech::kJointMarkType).choiceIndex = 0;
    at(tech::kJointMarkLength).value = 2;
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    f.plane(&input.in, &plane);
    f.technology(&input.in, &plane, &tech);
    EXPECT_EQ(tech.sheets.count, f.pieces * (300 + 301));
    fw::FreeTechResult(&tech);
    fw::FreePlaneResult(&plane);
    fw::SetMostThreads(0);
}

}  // namespace
