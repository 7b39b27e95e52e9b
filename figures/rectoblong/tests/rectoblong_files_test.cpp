// The generated figure data of the rectangle-to-oblong transitions, read as
// the host reads it: every description file against the positions its
// plug-in reads, the plug-in named by the file on its defaults, the scheme
// bitmap and its labels, the German translation.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "figure_files.h"
#include "rectoblong.h"

namespace fig::test {

using namespace fig::rectoblong;
namespace {

class RectOblongFiles : public FigureFileTest<const RectOblongFigure*> {};

// Counts, types and units of the records against what the plug-in reads.
TEST_P(RectOblongFiles, RecordsMatchThePositionsThePlugInReads) {
    const RectOblongFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, ParameterCount(f));
    EXPECT_EQ(input.conditionCount, ConditionRecords(f.conditions));
    EXPECT_EQ(input.optionCount, 102);  // the technology pass reads options up to 101
    ExpectPluginPath(input, f.code);
    ExpectBitmapPath(input, f.code);

    const RectOblongPositions& at = f.at;
    const std::set<int> lengths{at.a, at.b, at.L, at.W, at.H, at.dx, at.dy, at.r[0], at.r[1], at.r[2], at.r[3]};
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
        } else if (k == at.fibreRect || k == at.fibreOblong) {
            ExpectFibre(p);
            EXPECT_EQ(p.choiceIndex, 1);  // the middle fibre
        } else {
            ExpectFiller(p);  // the position family 017 never reads
        }
    }
    ExpectSurfaceAndDivisionOptions(input);
    EXPECT_EQ(input.options[19].fieldType, fw::NOFIELD);  // no seam angle on these outlines
    EXPECT_EQ(UnitSystemOptions(input), 1) << "one unit-system option among positions 0 to 6";
    ExpectOwnIds(input);
}

// The plug-in named by the file checks its defaults (every condition
// holds), develops them into one sheet of two rings of 4n + 9 points and
// meshes them into one body of four surfaces.
TEST_P(RectOblongFiles, DefaultsPassThePlugInsCheck) {
    const RectOblongFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    DefaultsRun run;
    ASSERT_NO_FATAL_FAILURE(CalculateDefaults(input, f.code, run));
    const int k = 4 * input.options[17].intValue + 9;
    ASSERT_EQ(run.plane.sheets.count, 1);
    EXPECT_EQ(run.plane.sheets.items[0].outline.count, 2 * k + 1);
    EXPECT_GE(run.tech.sheets.count, 1);
    ASSERT_EQ(run.space.bodies.count, 1);
    EXPECT_EQ(run.space.bodies.items[0].surfaces.count, 4);
    run.Release();
    EXPECT_EQ(run.plane.sheets.count, 0);
    EXPECT_EQ(run.tech.sheets.count, 0);
}

// Read as the host reads it, the German translation turns the names and
// condition texts German.
TEST_P(RectOblongFiles, NamesReadInGerman) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_NO_FATAL_FAILURE(ReadGermanTranslation(input));
    EXPECT_EQ(Utf8(input.parameters[4].name), "Höhe des flachovalen Endes");
    EXPECT_EQ(Utf8(input.conditions[0].text), "Die Höhe des flachovalen Endes muss größer als 0 sein.");
}

INSTANTIATE_TEST_SUITE_P(RectOblongs, RectOblongFiles, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
