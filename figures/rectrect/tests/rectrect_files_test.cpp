// The generated figure data of the sharp-cornered rectangle-to-rectangle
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

class RectRectFiles : public FigureFileTest<const RectRectFigure*> {};

// Counts, types and units of the records against what the plug-in reads;
// the seam listing names, value by value, where that value's layout puts
// the seams.
TEST_P(RectRectFiles, RecordsMatchThePositionsThePlugInReads) {
    const RectRectFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    const RectRectPositions& at = f.at;
    // The technology pass reads options up to 101, in the tilted figures every
    // one from the line style on one position higher.
    ExpectTransitionRecords(input, f,
                            {.thickness = at.t,
                             .lengths = {at.A1, at.B1, at.A2, at.B2, at.H, at.xc, at.yc},
                             .angles = {at.tilt, at.beta},
                             .fibres = {at.fibreFirst, at.fibreSecond},
                             .faceDiagonal = at.faceDiagonal,
                             .seam = at.seam,
                             .table = recttrans::SeamTable::kRectRectSeams,
                             .seamValues = 8,
                             .options = TiltedFrame(f) ? 103 : 102});
    EXPECT_EQ(input.options[55].fieldType, fw::NOFIELD);  // one bend line per corner, whatever the count
    if (TiltedFrame(f)) {
        EXPECT_EQ(input.options[56].fieldType, fw::NOFIELD);
    }
}

// The divisions of a piece's edge: doubled for the side quarters.
int Divisions(SeamLayout layout, int n) { return layout == SeamLayout::kSideQuarters ? 2 * n : n; }

// The plug-in named by the file, at its defaults with every seam value and
// at one division and the default's: the check holds, one sheet per piece
// of 2k + 1 points (k = 4d + 9, 2d + 5 or d + 3, d the division count,
// doubled for the side quarters; two more with the tilted frame's split
// points), as many technology sheets and one body of
// four surfaces per piece.
TEST_P(RectRectFiles, EverySeamValueThroughThePlugIn) {
    const RectRectFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    const int sheets[8] = {1, 1, 1, 1, 2, 2, 4, 4};
    const SeamRunChecks straight{+[](SeamLayout l, int n) { return recttrans::PiecePoints(l, Divisions(l, n)); }, true};
    const SeamRunChecks tilted{+[](SeamLayout l, int n) { return recttrans::TiltedPiecePoints(l, Divisions(l, n)); },
                               true};
    ExpectEverySeamValue(input, f.code, f.at.seam, recttrans::SeamTable::kRectRectSeams, 8,
                         TiltedFrame(f) ? tilted : straight,
                         [&](const DefaultsRun&, SeamLayout layout, int, int v) {
                             EXPECT_EQ(recttrans::PieceCount(layout), sheets[v]);
                         });
}

// Read as the host reads it, the German translation turns the names and
// condition texts German.
TEST_P(RectRectFiles, NamesReadInGerman) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_NO_FATAL_FAILURE(ReadGermanTranslation(input));
    EXPECT_EQ(Utf8(input.parameters[4].name), "Höhe des zweiten Endes");
    EXPECT_EQ(Utf8(input.conditions[0].text), "Die Höhe des zweiten Endes muss größer als 0 sein.");
}

INSTANTIATE_TEST_SUITE_P(RectRects, RectRectFiles, ::testing::ValuesIn(FiguresOf<RectRectFigure>(kFigures)),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
