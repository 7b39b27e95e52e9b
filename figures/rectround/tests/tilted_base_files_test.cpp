// The generated figure data of the transitions over a round base, read as
// the host reads it: every description file against the positions its
// plug-in reads, the seam terms against where the values put the seams on
// the clockwise ring, every seam value through the plug-in the file names,
// the scheme bitmap and the German translation.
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

class TiltedBaseFiles : public FigureFileTest<const TiltedBaseFigure*> {};

TEST_P(TiltedBaseFiles, RecordsMatchThePositionsThePlugInReads) {
    const TiltedBaseFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    const RectRoundPositions& at = f.at;
    ExpectTransitionRecords(input, f,
                            {.thickness = at.t,
                             .lengths = {at.D, at.H, at.B, at.A, at.xc, at.yc},
                             .angles = {at.alpha},
                             .fibres = {at.fibreRect, at.fibreRound},
                             .seam = at.seam,
                             .table = recttrans::SeamTable::kSideMiddleSeams,
                             .seamValues = 7,
                             .turn = recttrans::RingTurn::kClockwise,
                             .seamAngle = true});
}

// The plug-in named by the file, at its defaults with every seam value: the
// check holds, one sheet per piece of 2k + 1 points (k = 4n + 9, 2n + 5 or
// n + 3 for the division count as entered), as many technology sheets and
// one body of four surfaces per piece; value 7 gives nothing.
TEST_P(TiltedBaseFiles, EverySeamValueThroughThePlugIn) {
    const TiltedBaseFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    ExpectEverySeamValue(input, f.code, f.at.seam, recttrans::SeamTable::kSideMiddleSeams, 8,
                         {&recttrans::PiecePoints});
}

// Read as the host reads it, the German translation turns the names and
// condition texts German.
TEST_P(TiltedBaseFiles, NamesReadInGerman) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_NO_FATAL_FAILURE(ReadGermanTranslation(input));
    EXPECT_EQ(Utf8(input.parameters[1].name), "Höhe der Mitte des Rechtecks");
    EXPECT_EQ(Utf8(input.conditions[12].text),
              GetParam() == &k015000
                  ? "Die Linien der Seiten des Rechtecks in x müssen die Ebene des runden Endes hinter dessen "
                    "Mitte treffen, zur tiefen Seite hin."
                  : "Die Linie der Seite des Rechtecks bei +y in x muss die Ebene des runden Endes außerhalb des "
                    "runden Endes treffen.");
}

INSTANTIATE_TEST_SUITE_P(TiltedBases, TiltedBaseFiles, ::testing::ValuesIn(FiguresOf<TiltedBaseFigure>(kFigures)),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
