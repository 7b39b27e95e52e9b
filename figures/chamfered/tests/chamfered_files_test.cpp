// The generated figure data of the chamfered transitions, read as the host
// reads it: every description file against the positions its plug-in reads,
// the seam terms against the layouts the values produce, every seam value
// through the plug-in the file names, the scheme bitmap and the German
// translation.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chamfered.h"
#include "figure_files.h"
#include "seam_files.h"

namespace fig::test {

using namespace fig::chamfered;
namespace {

class ChamferedFiles : public FigureFileTest<const ChamferedFigure*> {};

// Counts, types and units of the records against what the plug-in reads;
// the seam listing names, value by value, where that value's layout puts
// the seams; option 55 where every arc is a fan of bend lines.
TEST_P(ChamferedFiles, RecordsMatchThePositionsThePlugInReads) {
    const ChamferedFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, ParameterCount(f));
    EXPECT_EQ(input.conditionCount, ConditionCount(f) + 1);  // and the frame's row of values in range
    EXPECT_EQ(input.optionCount, 102);
    ExpectPluginPath(input, f.code);
    ExpectBitmapPath(input, f.code);

    const ChamferedPositions& at = f.at;
    const std::set<int> lengths{at.X1, at.Y1, at.C1, at.R1, at.D, at.X2, at.Y2, at.C2, at.R2, at.H, at.xc, at.yc};
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (k == at.t) {
            ExpectThickness(p);
        } else if (lengths.count(k)) {
            ExpectLength(p);
        } else if (k == at.fibreFirst || k == at.fibreSecond) {
            ExpectFibre(p);
            EXPECT_EQ(p.choiceIndex, 1);  // the middle fibre
        } else if (k == at.seam) {
            ExpectSeamListing(p, recttrans::SeamTable::kSideMiddleSeams, 7);
        } else {
            ExpectFiller(p);  // the positions the family never reads
        }
    }
    ExpectSurfaceAndDivisionOptions(input);
    EXPECT_EQ(input.options[19].fieldType, fw::NOFIELD);  // no seam angle on these outlines
    EXPECT_EQ(input.options[55].fieldType == fw::NOFIELD, f.bends == CornerBends::kArcMiddle);
    EXPECT_EQ(UnitSystemOptions(input), 1) << "one unit-system option among positions 0 to 6";
    ExpectOwnIds(input);
}

// The plug-in named by the file, at its defaults with every seam value at
// one division and at the default's: the check holds, one sheet per piece
// of 2k + 1 points (k = 8n + 5, 4n + 3 or 2n + 2), as many technology
// sheets, one body of four surfaces per piece, every bend value a number.
TEST_P(ChamferedFiles, EverySeamValueThroughThePlugIn) {
    const ChamferedFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    const int sheets[7] = {1, 1, 1, 1, 2, 2, 4};
    input.options[48].choiceIndex = 1;  // bend lines
    ExpectEverySeamValue(input, f.code, f.at.seam, recttrans::SeamTable::kSideMiddleSeams, 7,
                         {&recttrans::ChamferedPiecePoints, /*alsoOneDivision=*/true},
                         [&](const DefaultsRun& run, SeamLayout layout, int, int v) {
                             EXPECT_EQ(recttrans::PieceCount(layout), sheets[v]);
                             for (int s = 0; s < run.tech.sheets.count; ++s) {
                                 const fw::TechSheet& sheet = run.tech.sheets.items[s];
                                 ASSERT_GE(sheet.annotationGroups.count, 1);
                                 const fw::AnnotationGroup& g = sheet.annotationGroups.items[0];
                                 EXPECT_GT(g.lines.count, 0);
                                 for (int i = 0; i < g.lines.count; ++i) {
                                     EXPECT_GT(g.lines.items[i].value, 90) << s << " " << i;
                                     EXPECT_LT(g.lines.items[i].value, 180) << s << " " << i;
                                 }
                             }
                         });
}

// Read as the host reads it, the German translation turns the names and
// condition texts German.
TEST_P(ChamferedFiles, NamesReadInGerman) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_NO_FATAL_FAILURE(ReadGermanTranslation(input));
    EXPECT_EQ(Utf8(input.parameters[GetParam()->at.H].name), "Höhe des zweiten Endes");
    EXPECT_EQ(Utf8(input.conditions[0].text), "Die Höhe des zweiten Endes muss größer als 0 sein.");
}

INSTANTIATE_TEST_SUITE_P(Chamfered, ChamferedFiles, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
