// The generated figure data of the rounded-corner rectangle-to-rectangle
// transitions, read as the host reads it: every description file against
// the positions its plug-in reads, the seam terms against the layouts the
// values produce, every seam value through the plug-in the file names, the
// scheme bitmap and the German translation.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "figure_files.h"
#include "seam_files.h"
#include "rectrect.h"

namespace fig::test {

using namespace fig::rectrect;
namespace {

class RoundedRectFiles : public FigureFileTest<const RoundedRectFigure*> {};

TEST_P(RoundedRectFiles, RecordsMatchThePositionsThePlugInReads) {
    const RoundedRectFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    const RoundedPositions& at = f.at;
    std::set<int> lengths{at.A1, at.B1, at.A2, at.B2, at.H, at.xc, at.yc};
    for (int c = 0; c < 4; ++c) lengths.insert({at.r1[c], at.r2[c]});
    ExpectTransitionRecords(input, f,
                            {.thickness = at.t,
                             .lengths = lengths,
                             .angles = {at.tilt, at.beta},
                             .faceDiagonal = at.faceDiagonal,
                             .seam = at.seam,
                             .table = recttrans::SeamTable::kSideMiddleSeams,
                             .seamValues = 7});  // option map A, up to 101
    EXPECT_EQ(input.options[55].fieldType, fw::INTEGER);  // lines per corner fan
}

// The plug-in named by the file, at its defaults with every seam value and
// at one division and the default's: the check holds, one sheet per piece
// of 2k + 1 points (k = 4n + 9, 2n + 5 or n + 3; two more in the tilted
// frame), as many technology
// sheets and one body of four surfaces per piece.
TEST_P(RoundedRectFiles, EverySeamValueThroughThePlugIn) {
    const RoundedRectFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    ExpectEverySeamValue(input, f.code, f.at.seam, recttrans::SeamTable::kSideMiddleSeams, 7,
                         {TiltedFrame(f) ? &recttrans::TiltedPiecePoints : &recttrans::PiecePoints, true});
}

// Read as the host reads it, the German translation turns the names and
// condition texts German.
TEST_P(RoundedRectFiles, NamesReadInGerman) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_NO_FATAL_FAILURE(ReadGermanTranslation(input));
    EXPECT_EQ(Utf8(input.parameters[4].name), "Höhe des zweiten Endes");
    EXPECT_EQ(Utf8(input.conditions[0].text), "Die Höhe des zweiten Endes muss größer als 0 sein.");
}

INSTANTIATE_TEST_SUITE_P(RoundedRects, RoundedRectFiles, ::testing::ValuesIn(FiguresOf<RoundedRectFigure>(kFigures)),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
