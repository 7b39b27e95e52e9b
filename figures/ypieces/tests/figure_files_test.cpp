// The generated figure data of the Y-pieces, read as the host reads it:
// every description file against the positions its plug-in reads, the
// options of its pass, the plug-in's exports on the defaults, the scheme's
// labels, the translation, and the technology result written as DXF.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cut_outlines.h"
#include "figure_files.h"
#include "figure_walk.h"
#include "pass_options.h"
#include "ypieces.h"

namespace fig::test {
namespace {

// What each plug-in reads, and how many pieces it makes.
struct YPieceFigure {
    const char* code;
    int parameters, options, conditions;
    int thickness;          // PRCDECM role 3
    std::set<int> angles;   // parameters in degrees
    int pieces;
    const tech::TechnologyVariant* pass;
};
// By figure code, an entry for every figure of the family's declaration.
const YPieceFigure kFacts[] = {
    {"060000", 5, 104, 9, 3, {}, 3, &ypieces::kRegisteredPass},
    {"060100", 5, 104, 8, 2, {}, 3, &ypieces::kRegisteredPass},
    {"060110", 7, 104, 12, 5, {0, 1}, 3, &ypieces::kRegisteredPass},
    {"061000", 5, 102, 9, 3, {}, 2, &ypieces::kPiecesPass},
    {"061100", 8, 102, 15, 4, {}, 2, &ypieces::kPiecesPass},
    {"062000", 5, 102, 8, 3, {}, 2, &ypieces::kPiecesPass},
    {"062100", 8, 102, 14, 4, {}, 2, &ypieces::kPiecesPass},
    {"063000", 6, 102, 11, 4, {}, 3, &ypieces::kPiecesPass},
    {"064000", 7, 102, 13, 5, {}, 5, &ypieces::kPiecesPass},
    {"064100", 11, 102, 24, 7, {2, 3}, 5, &ypieces::kPiecesPass},
};
const std::vector<YPieceFigure> kDeclared = FactsInOrder<YPieceFigure>(ypieces::kFigures, kFacts);

TEST(YPieceFigureFacts, EveryDeclaredFigureHasItsRow) {
    ExpectFactsOfEveryFigure<YPieceFigure>(ypieces::kFigures, kFacts);
}

class YPieceFigureFiles : public FigureFileTest<YPieceFigure> {};

TEST_P(YPieceFigureFiles, RecordsMatchThePositionsThePlugInReads) {
    const YPieceFigure& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, f.parameters);
    EXPECT_EQ(input.optionCount, f.options);
    EXPECT_EQ(input.conditionCount, f.conditions + 1);  // and the frame's row of values in range
    ExpectPluginPath(input, f.code);
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        if (k == f.thickness)
            ExpectThickness(input.parameters[k]);
        else if (f.angles.count(k))
            ExpectAngle(input.parameters[k]);
        else
            ExpectLength(input.parameters[k]);
    }
    ExpectSurfaceAndDivisionOptions(input);
    EXPECT_EQ(UnitSystemOptions(input), 1);
    ExpectOwnIds(input);
    // The three cylinders read the seam turns of their pieces at 19 to 21;
    // the others nothing at 19 and 20, and the bridged cut's dash at 21.
    const bool registered = std::string(f.code).compare(0, 3, "060") == 0;
    for (int k : {19, 20, 21}) {
        SCOPED_TRACE("option " + std::to_string(k));
        if (registered) {
            EXPECT_EQ(input.options[k].fieldType, fw::DECIMAL);
            EXPECT_EQ(Utf8(input.options[k].unit), "W*UNITY");
        } else {
            EXPECT_EQ(input.options[k].fieldType, k == 21 ? fw::DECIMAL : fw::NOFIELD);
        }
    }
}

// Every option the figure's pass reads is a record of the file.
TEST_P(YPieceFigureFiles, TechnologyOptionsAreInTheFile) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ExpectPassOptionsInTheFile(input, GetParam().pass->options);
}

// One sheet and one body per piece from the loaded plug-in at the file's
// defaults; the DXF has the closed cut outline of every development.
TEST_P(YPieceFigureFiles, DefaultsDevelopAPiecePerSheetAndTheirDxfIsClosed) {
    ASSERT_NO_FATAL_FAILURE(Read());
    DefaultsRun c;
    ASSERT_NO_FATAL_FAILURE(CalculateDefaults(input, GetParam().code, c));
    EXPECT_EQ(c.plane.sheets.count, GetParam().pieces);
    EXPECT_EQ(c.tech.sheets.count, GetParam().pieces);
    EXPECT_EQ(c.space.bodies.count, GetParam().pieces);
    ExpectClosedCutsOfTheDevelopment(c, input, "ypieces_" + std::string(GetParam().code));
}

std::string Name(const ::testing::TestParamInfo<YPieceFigure>& info) { return std::string("calc") + info.param.code; }
INSTANTIATE_TEST_SUITE_P(YPieces, YPieceFigureFiles, ::testing::ValuesIn(kDeclared), Name);

}  // namespace
}  // namespace fig::test
