// The generated figure data of the rectangle-to-round transitions with
// rounded corners, read as the host reads it: every description file
// against the positions its plug-in reads, the seam terms against the
// layouts the values produce, every seam value through the plug-in the file
// names, the scheme bitmap and the German translation.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "figure_files.h"
#include "seam_files.h"
#include "rectround.h"

namespace fig::test {

using namespace fig::rectround;
namespace {

class RoundedFiles : public FigureFileTest<const RoundedFigure*> {};

// Counts, types and units of the records against what the plug-in reads;
// the seam listing names, value by value, where that value's layout puts
// the seams.
TEST_P(RoundedFiles, RecordsMatchThePositionsThePlugInReads) {
    const RoundedFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    const RoundedPositions& at = f.at;
    ExpectTransitionRecords(input, f,
                            {.thickness = at.t,
                             .lengths = {at.D, at.H, at.B, at.A, at.xc, at.yc, at.r[0], at.r[1], at.r[2], at.r[3]},
                             .angles = {at.alpha, at.beta},
                             .seam = at.seam,
                             .table = recttrans::SeamTable::kSideMiddleSeams,
                             .seamValues = 7});  // the technology pass reads options up to 101
}

// The plug-in named by the file, at its defaults with every seam value:
// the check holds, one sheet per piece of 2k + 1 points (k = 4n + 9, 2n + 5
// or n + 3 for the division as entered), as many technology sheets and one
// body of four surfaces per piece.
TEST_P(RoundedFiles, EverySeamValueThroughThePlugIn) {
    const RoundedFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    ExpectEverySeamValue(input, f.code, f.at.seam, recttrans::SeamTable::kSideMiddleSeams, 7,
                         {&recttrans::PiecePoints});
}

// Read as the host reads it, the German translation turns the names and
// condition texts German.
TEST_P(RoundedFiles, NamesReadInGerman) {
    const RoundedFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_NO_FATAL_FAILURE(ReadGermanTranslation(input));
    EXPECT_EQ(Utf8(input.parameters[1].name), "Höhe des runden Endes");
    EXPECT_EQ(Utf8(input.conditions[1].text), FourRadii(f) ? "Kein innerer Eckradius des Rechtecks darf negativ sein."
                                                           : "Der innere Eckradius des Rechtecks darf nicht negativ sein.");
}

INSTANTIATE_TEST_SUITE_P(Roundeds, RoundedFiles, ::testing::ValuesIn(FiguresOf<RoundedFigure>(kFigures)),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
