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
    const ChamferedPositions& at = f.at;
    ExpectTransitionRecords(input, f,
                            {.thickness = at.t,
                             .lengths = {at.X1, at.Y1, at.C1, at.R1, at.D, at.X2, at.Y2, at.C2, at.R2, at.H, at.xc, at.yc},
                             .fibres = {at.fibreFirst, at.fibreSecond},
                             .seam = at.seam,
                             .table = recttrans::SeamTable::kSideMiddleSeams,
                             .seamValues = 7});
    EXPECT_EQ(input.options[55].fieldType == fw::NOFIELD, f.bends == CornerBends::kArcMiddle);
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
