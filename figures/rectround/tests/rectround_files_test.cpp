// The generated figure data of the sharp-cornered rectangle-to-round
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
#include "rectround.h"

namespace fig::test {

using namespace fig::rectround;
namespace {

class RectRoundFiles : public FigureFileTest<const RectRoundFigure*> {};

// Counts, types and units of the records against what the plug-in reads;
// the seam listing names, value by value, where that value's layout puts
// the seams.
TEST_P(RectRoundFiles, RecordsMatchThePositionsThePlugInReads) {
    const RectRoundFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, ParameterCount(f));
    EXPECT_EQ(input.conditionCount, ConditionCount(f) + 1);  // and the frame's row of values in range
    EXPECT_EQ(input.optionCount, 102);  // the technology pass reads options up to 101
    ExpectPluginPath(input, f.code);
    ExpectBitmapPath(input, f.code);

    const RectRoundPositions& at = f.at;
    const std::set<int> lengths{at.D, at.H, at.B, at.A, at.xc, at.yc};
    const std::set<int> angles{at.alpha, at.beta};
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (k == at.t) {
            ExpectThickness(p);
        } else if (lengths.count(k)) {
            ExpectLength(p);
        } else if (angles.count(k)) {
            ExpectAngle(p);
        } else if (k == at.fibreRect || k == at.fibreRound) {
            ExpectFibre(p);
            EXPECT_EQ(p.choiceIndex, 1);  // the middle fibre
        } else if (k == at.seam) {
            EXPECT_EQ(p.fieldType, fw::LISTING);
            EXPECT_EQ(p.choiceIndex, 0);
            const std::vector<std::string> terms = Choices(p);
            ASSERT_EQ(terms.size(), 14u);
            for (int v = 0; v < 14; ++v)
                EXPECT_EQ(terms[size_t(v)], recttrans::SeamTerm(recttrans::SeamTable::kAllSeams, v)) << v;
        } else {
            ExpectFiller(p);  // the two positions the family never reads
        }
    }
    ExpectSurfaceAndDivisionOptions(input);
    EXPECT_EQ(input.options[19].fieldType, fw::NOFIELD);  // no seam angle on these outlines
    EXPECT_EQ(UnitSystemOptions(input), 1) << "one unit-system option among positions 0 to 6";
    ExpectOwnIds(input);
}

// The plug-in named by the file, at its defaults with every seam value:
// the check holds, one sheet per piece of 2k + 1 points (k = 8n + 9, 4n + 5
// or 2n + 3 for the drivers' doubled division), as many technology sheets
// and one body of four surfaces per piece.
TEST_P(RectRoundFiles, EverySeamValueThroughThePlugIn) {
    const RectRoundFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    ExpectEverySeamValue(input, f.code, f.at.seam, recttrans::SeamTable::kAllSeams, 14,
                         {+[](SeamLayout layout, int n) { return recttrans::PiecePoints(layout, 2 * n); }});
}

// Read as the host reads it, the German translation turns the names and
// condition texts German.
TEST_P(RectRoundFiles, NamesReadInGerman) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_NO_FATAL_FAILURE(ReadGermanTranslation(input));
    EXPECT_EQ(Utf8(input.parameters[1].name), "Höhe des runden Endes");
    EXPECT_EQ(Utf8(input.conditions[0].text), "Die Höhe des runden Endes muss größer als 0 sein.");
}

INSTANTIATE_TEST_SUITE_P(RectRounds, RectRoundFiles, ::testing::ValuesIn(FiguresOf<RectRoundFigure>(kFigures)),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
