// The generated figure data of the special forms, read as the host reads it:
// every description file against the positions its plug-in reads, the
// plug-in's check and exports on the defaults, the scheme's labels, the
// translation, and the technology result written as DXF by the host's
// writer, read back by our own parser and by a real DXF reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "cut_outlines.h"
#include "figure_files.h"
#include "figure_walk.h"
#include "pass_options.h"
#include "result_owners.h"
#include "special.h"
#include "special_variants.h"
#include "variants.h"

namespace fig::test {

using namespace fig::special;
namespace {

// What each plug-in reads, and what its geometry gives at the defaults.
struct SpecialFigure {
    const char* code;
    int parameters, options, conditions;  // condition records, the frame's included
    int thickness;                 // PRCDECM role 3
    std::set<int> integers;        // INTEGER parameters
    std::set<int> fillers;         // positions not read
    std::set<int> integerOptions;  // beside option 17
    int sheets, bodies;
};
// By figure code, an entry for every figure of the family's declaration.
const SpecialFigure kFacts[] = {
    {"090000", 8, 66, 11, 3, {6}, {5}, {18, 45, 46}, 12, 12},
    {"091000", 6, 106, 12, 3, {}, {}, {59, 99, 100}, 3, 3},
    {"091100", 7, 106, 12, 3, {}, {}, {59, 99, 100}, 3, 3},
    {"092000", 4, 102, 6, 3, {}, {}, {55, 95, 96}, 1, 1},
    {"092100", 5, 102, 8, 4, {}, {}, {55, 95, 96}, 1, 1},
};
const std::vector<SpecialFigure> kDeclared = FactsInOrder<SpecialFigure>(kFigures, kFacts);

TEST(SpecialFigureFacts, EveryDeclaredFigureHasItsRow) { ExpectFactsOfEveryFigure<SpecialFigure>(kFigures, kFacts); }

class SpecialFigureFiles : public FigureFileTest<SpecialFigure> {};

TEST_P(SpecialFigureFiles, RecordsMatchThePositionsThePlugInReads) {
    const SpecialFigure& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, f.parameters);
    EXPECT_EQ(input.optionCount, f.options);
    EXPECT_EQ(input.conditionCount, f.conditions);
    ExpectPluginPath(input, f.code);
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (k == f.thickness) {
            ExpectThickness(p);
        } else if (f.integers.count(k)) {
            EXPECT_EQ(p.fieldType, fw::INTEGER);
        } else if (f.fillers.count(k)) {
            ExpectFiller(p);
        } else {
            ExpectLength(p);
        }
    }
    auto option = [&](int k) -> const fw::OptionRecord& { return input.options[k]; };
    ExpectSurfaceAndDivisionOptions(input);
    for (int k : f.integerOptions) EXPECT_EQ(option(k).fieldType, fw::INTEGER) << "option " << k;
    EXPECT_EQ(UnitSystemOptions(input), 1);
    ExpectOwnIds(input);
    // Visibility rules name listing options of the same file.
    std::map<int, const fw::OptionRecord*> byId;
    for (int k = 0; k < input.optionCount; ++k) byId[option(k).id] = &option(k);
    for (int k = 0; k < input.optionCount; ++k) {
        const std::string rule = Utf8(option(k).visibility);
        for (size_t at = rule.find("OPT:0x"); at != std::string::npos; at = rule.find("OPT:0x", at + 1)) {
            int id = 0;
            ASSERT_EQ(std::sscanf(rule.c_str() + at + 4, "%x", &id), 1) << rule;
            ASSERT_TRUE(byId.count(id)) << rule;
            EXPECT_EQ(byId[id]->fieldType, fw::LISTING) << rule;
        }
    }
}

// Every option the figure's technology pass reads is a record of the file
// (no filler), of the field type its slot reads.
TEST_P(SpecialFigureFiles, TechnologyOptionsAreInTheFile) {
    ASSERT_NO_FATAL_FAILURE(Read());
    const std::string code = GetParam().code;
    const tech::OptionMap& map = code == "090000"   ? kDishedHeadPass.options
                                 : code[2] == '1' ? kThreePartPass.options
                                                  : kFlightPass.options;
    ExpectPassOptionsInTheFile(input, map);
}

class SpecialPlugins : public SpecialFigureFiles {
protected:
    // The results of one calculation at the file's defaults, freed by the
    // plug-in's own free export.
    void Calculate(DefaultsRun& out) {
        ASSERT_NO_FATAL_FAILURE(Read());
        ASSERT_NO_FATAL_FAILURE(CalculateDefaults(input, GetParam().code, out));
    }
};

TEST_P(SpecialPlugins, DefaultsPassTheCheckAndDevelop) {
    DefaultsRun c;
    ASSERT_NO_FATAL_FAILURE(Calculate(c));
    EXPECT_EQ(c.plane.sheets.count, GetParam().sheets);
    EXPECT_EQ(c.tech.sheets.count, GetParam().sheets);
    EXPECT_EQ(c.space.bodies.count, GetParam().bodies);
    for (int i = 0; i < c.plane.sheets.count; ++i) EXPECT_GT(c.plane.sheets.items[i].outline.count, 5);
}

// The technology result written through the host's DXF writer has closed
// cut outlines of each sheet's development.
TEST_P(SpecialPlugins, TechnologyDxfHasClosedCutOutlinesOfTheDevelopment) {
    DefaultsRun c;
    ASSERT_NO_FATAL_FAILURE(Calculate(c));
    ExpectClosedCutsOfTheDevelopment(c, input, "special_" + std::string(GetParam().code));
}

std::string Name(const ::testing::TestParamInfo<SpecialFigure>& info) {
    return std::string("calc") + info.param.code;
}
INSTANTIATE_TEST_SUITE_P(Special, SpecialFigureFiles, ::testing::ValuesIn(kDeclared), Name);
INSTANTIATE_TEST_SUITE_P(Special, SpecialPlugins, ::testing::ValuesIn(kDeclared), Name);

}  // namespace
}  // namespace fig::test
