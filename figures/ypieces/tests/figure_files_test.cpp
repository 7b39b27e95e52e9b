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

// What each plug-in reads, and how many pieces it makes, from its row.
struct YPieceFigure {
    const char* code;
    int parameters, options, conditions;
    int thickness;          // PRCDECM role 3
    std::set<int> angles;   // parameters in degrees
    int pieces;
    const tech::TechnologyVariant* pass;
    bool seamTurns;         // the seam turn of each piece at options 19 to 21
};
template <typename Row>
YPieceFigure Facts(const Row& row) {
    // The three cylinders' pass reads map A two positions higher from 21 on.
    const bool registered = &row.variant == &ypieces::kRegisteredPass;
    YPieceFigure f{row.code, ParameterCount(row), registered ? 104 : 102, ConditionCount(row), -1, {},
                   PieceCount(row), &row.variant, registered};
    for (const NamedPosition& p : ParameterNames(row)) {
        const std::string name = p.name;
        if (name == "t") f.thickness = p.at;
        // The branch angles phi1, phi2 and the outlet angles beta1, beta2.
        if (name.rfind("phi", 0) == 0 || name.rfind("beta", 0) == 0) f.angles.insert(p.at);
    }
    return f;
}
// Every figure of the family's declaration.
const std::vector<YPieceFigure> kDeclared = [] {
    std::vector<YPieceFigure> out;
    ForEachFigure(ypieces::kFigures, [&](const auto& row) { out.push_back(Facts(row)); });
    return out;
}();
void PrintTo(const YPieceFigure& f, std::ostream* out) { *out << f.code; }

// The facts as the rows give them, for one figure of each form.
TEST(YPieceFigureFacts, RowsGiveTheirFormsFacts) {
    const YPieceFigure tee = Facts(ypieces::k060000), asymmetric = Facts(ypieces::k060110);
    EXPECT_EQ(tee.parameters, 5);
    EXPECT_EQ(tee.thickness, 3);
    EXPECT_TRUE(tee.seamTurns);
    EXPECT_EQ(asymmetric.angles, (std::set<int>{0, 1}));
    const YPieceFigure cones = Facts(ypieces::k061100), five = Facts(ypieces::k064100);
    EXPECT_EQ(cones.pieces, 2);
    EXPECT_FALSE(cones.seamTurns);
    EXPECT_EQ(cones.thickness, 4);
    EXPECT_EQ(five.parameters, 11);
    EXPECT_EQ(five.pieces, 5);
    EXPECT_EQ(five.angles, (std::set<int>{2, 3}));
    EXPECT_EQ(Facts(ypieces::k063000).pieces, 3);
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
    for (int k : {19, 20, 21}) {
        SCOPED_TRACE("option " + std::to_string(k));
        if (f.seamTurns) {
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
