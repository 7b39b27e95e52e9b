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
    EXPECT_EQ(input.parameterCount, ParameterCount(f));
    EXPECT_EQ(input.conditionCount, ConditionCount(f) + 1);  // and the frame's row of values in range
    EXPECT_EQ(input.optionCount, 102);
    ExpectPluginPath(input, f.code);
    ExpectBitmapPath(input, f.code);

    const RectRoundPositions& at = f.at;
    const std::set<int> lengths{at.D, at.H, at.B, at.A, at.xc, at.yc};
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (k == at.t) {
            ExpectThickness(p);
        } else if (lengths.count(k)) {
            ExpectLength(p);
        } else if (k == at.alpha) {
            ExpectAngle(p);
        } else if (k == at.fibreRect || k == at.fibreRound) {
            ExpectFibre(p);
            EXPECT_EQ(p.choiceIndex, 1);  // the middle fibre
        } else if (k == at.seam) {
            ExpectSeamListing(p, recttrans::SeamTable::kSideMiddleSeams, 7, recttrans::RingTurn::kClockwise);
        } else {
            ExpectFiller(p);  // the two positions the figures never read
        }
    }
    ExpectSurfaceAndDivisionOptions(input);
    EXPECT_EQ(UnitSystemOptions(input), 1) << "one unit-system option among positions 0 to 6";
    ExpectOwnIds(input);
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
