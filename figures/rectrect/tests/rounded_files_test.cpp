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
    EXPECT_EQ(input.parameterCount, ParameterCount(f));
    EXPECT_EQ(input.conditionCount, ConditionCount(f) + 1);  // and the frame's row of values in range
    EXPECT_EQ(input.optionCount, 102);  // option map A, up to 101
    ExpectPluginPath(input, f.code);
    ExpectBitmapPath(input, f.code);

    const RoundedPositions& at = f.at;
    std::set<int> lengths{at.A1, at.B1, at.A2, at.B2, at.H, at.xc, at.yc};
    for (int c = 0; c < 4; ++c) lengths.insert({at.r1[c], at.r2[c]});
    const std::set<int> angles{at.tilt, at.beta};
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (k == at.t) {
            ExpectThickness(p);
        } else if (lengths.count(k)) {
            ExpectLength(p);
        } else if (angles.count(k)) {
            ExpectAngle(p);
        } else if (k == at.faceDiagonal) {
            EXPECT_EQ(p.fieldType, fw::LISTING);
            EXPECT_EQ(p.choiceIndex, 0);  // side middles, no diagonal
            EXPECT_EQ(Choices(p).size(), 3u);
        } else if (k == at.seam) {
            ExpectSeamListing(p, recttrans::SeamTable::kSideMiddleSeams, 7);
        } else {
            ExpectFiller(p);
        }
    }
    ExpectSurfaceAndDivisionOptions(input);
    EXPECT_EQ(input.options[19].fieldType, fw::NOFIELD);  // no seam angle on these outlines
    EXPECT_EQ(input.options[55].fieldType, fw::INTEGER);  // lines per corner fan
    EXPECT_EQ(UnitSystemOptions(input), 1) << "one unit-system option among positions 0 to 6";
    ExpectOwnIds(input);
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
