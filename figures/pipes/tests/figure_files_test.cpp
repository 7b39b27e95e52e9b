// The generated figure data of the pipes, read as the host reads it: every
// description file against the positions its plug-in reads, the plug-in's
// check on the defaults, the scheme bitmap and its labels, the translation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "figure_files.h"
#include "pipes.h"

namespace fig::test {

using namespace fig::pipes;
namespace {

class FigureFiles : public FigureFileTest<const PipeFigure*> {};

// Counts, types and units of the records against what the plug-in reads.
TEST_P(FigureFiles, RecordsMatchThePositionsThePlugInReads) {
    const PipeFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, ParameterCount(f));
    EXPECT_EQ(input.conditionCount, ConditionRecords(f.conditions));
    // The technology pass reads options up to position 101.
    EXPECT_EQ(input.optionCount, 102);
    ExpectPluginPath(input, f.code);
    ExpectBitmapPath(input, f.code);

    const PipePositions& at = f.at;
    std::set<int> lengths{at.length, at.sizeX, at.sizeY, at.radius, at.offsetX, at.offsetY};
    std::set<int> angles{at.incline1, at.incline2, at.turn1, at.turn2};
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (k == at.thickness) {
            ExpectThickness(p);
        } else if (lengths.count(k)) {
            ExpectLength(p);
        } else if (angles.count(k)) {
            ExpectAngle(p);
        } else if (k == at.fibre) {
            ExpectFibre(p);
        } else {
            ExpectFiller(p);
        }
    }
    auto option = [&](int k) -> const fw::OptionRecord& { return input.options[k]; };
    ExpectSurfaceAndDivisionOptions(input);
    EXPECT_EQ(option(19).fieldType, f.seamAngle ? fw::DECIMAL : fw::NOFIELD);
    if (f.seamAngle) {
        EXPECT_EQ(Utf8(option(19).unit), "W*UNITY");
    }
    EXPECT_EQ(UnitSystemOptions(input), 1) << "one unit-system option among positions 0 to 6";

    // Every record has an id of its own: nothing is linked.
    std::set<int> ids = ExpectOwnIds(input);
    for (int k = 0; k < input.optionCount; ++k) EXPECT_NE(option(k).id, 20);  // never shown
    ids.erase(0);
    EXPECT_EQ(int(ids.size()), input.optionCount);
}

// Visibility rules name existing listing options, and every listing
// default is one of its choices.
TEST_P(FigureFiles, RulesAndChoicesAreConsistent) {
    ASSERT_NO_FATAL_FAILURE(Read());
    auto choices = [](const char16_t* text) {
        const std::string t = Utf8(text);
        return int(std::count(t.begin(), t.end(), '|'));
    };
    std::map<int, const fw::OptionRecord*> byId;
    for (int k = 0; k < input.optionCount; ++k) byId[input.options[k].id] = &input.options[k];
    for (int k = 0; k < input.optionCount; ++k) {
        const fw::OptionRecord& o = input.options[k];
        SCOPED_TRACE(Utf8(o.name));
        if (o.fieldType == fw::LISTING) {
            EXPECT_LT(o.choiceIndex, choices(o.choices));
        }
        const std::string rule = Utf8(o.visibility);
        for (size_t at = rule.find("OPT:0x"); at != std::string::npos; at = rule.find("OPT:0x", at + 1)) {
            int id = 0, value = -1;
            char op[8] = {};
            ASSERT_EQ(std::sscanf(rule.c_str() + at + 4, "%x %7s %d", &id, op, &value), 3) << rule;
            ASSERT_TRUE(byId.count(id)) << rule;
            EXPECT_EQ(byId[id]->fieldType, fw::LISTING) << rule;
            EXPECT_LT(value, choices(byId[id]->choices)) << rule;
        }
        EXPECT_EQ(rule.find("PAR:"), std::string::npos);
    }
    for (int k = 0; k < input.parameterCount; ++k) {
        if (input.parameters[k].fieldType == fw::LISTING) {
            EXPECT_LT(input.parameters[k].choiceIndex, choices(input.parameters[k].choices));
        }
    }
}

// The plug-in named by the file checks its defaults: every condition holds.
TEST_P(FigureFiles, DefaultsPassThePlugInsCheck) {
    const PipeFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    DefaultsRun run;
    ASSERT_NO_FATAL_FAILURE(CalculateDefaults(input, f.code, run));

    // The defaults develop into one sheet of 2k + 1 points and one body.
    const fw::PlaneResult& planeResult = run.plane;
    const fw::TechResult& techResult = run.tech;
    const fw::SpaceResult& spaceResult = run.space;
    const OutlineForm form = FormOf(f.section);
    const int k = PointCount(form, BuilderCount(form, input.options[17].intValue));
    ASSERT_EQ(planeResult.sheets.count, 1);
    EXPECT_EQ(planeResult.sheets.items[0].outline.count, 2 * k + 1);
    // The technology pass rebuilds the outline as one closed, simplified cut
    // contour (a straight development's edges may become single lines).
    ASSERT_EQ(techResult.sheets.count, 1);
    const fw::List<fw::ContourVertex>& cut = techResult.sheets.items[0].outline;
    ASSERT_GE(cut.count, 5);
    EXPECT_LE(cut.count, 2 * k + 1);
    EXPECT_EQ(cut.items[0].x, cut.items[cut.count - 1].x);
    EXPECT_EQ(cut.items[0].y, cut.items[cut.count - 1].y);
    ASSERT_EQ(spaceResult.bodies.count, 1);
    EXPECT_EQ(spaceResult.bodies.items[0].surfaces.count, 4);
    run.Release();
    EXPECT_EQ(planeResult.sheets.count, 0);
}

// Read as the host reads it, the German translation turns the names and
// condition texts German.
TEST_P(FigureFiles, NamesReadInGerman) {
    ASSERT_NO_FATAL_FAILURE(Read());
    // Read as the host does it: the names become German.
    ASSERT_NO_FATAL_FAILURE(ReadGermanTranslation(input));
    EXPECT_EQ(Utf8(input.parameters[0].name), "Länge");
    EXPECT_EQ(Utf8(input.conditions[0].text), "Die Länge muss größer als 0 sein.");
}

INSTANTIATE_TEST_SUITE_P(Pipes, FigureFiles, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
