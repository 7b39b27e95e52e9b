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

#include "dxf_drawing.h"
#include "dxf_writer.h"
#include "extents.h"
#include "figure_files.h"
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
const SpecialFigure kFigures[] = {
    {"090000", 8, 66, 11, 3, {6}, {5}, {18, 45, 46}, 12, 12},
    {"091000", 6, 106, 12, 3, {}, {}, {59, 99, 100}, 3, 3},
    {"091100", 7, 106, 12, 3, {}, {}, {59, 99, 100}, 3, 3},
    {"092000", 4, 102, 6, 3, {}, {}, {55, 95, 96}, 1, 1},
    {"092100", 5, 102, 8, 4, {}, {}, {55, 95, 96}, 1, 1},
};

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
    const std::set<int> counts{tech::kDivisions, tech::kKnuckleDivisions, tech::kBendLineCount,
                               tech::kKnuckleBendLineCount, tech::kDivisionRows, tech::kDivisionPieces};
    for (int slot = 0; slot < tech::kSlotCount; ++slot) {
        const int k = map.index[slot];
        if (k < 0) continue;
        SCOPED_TRACE("slot " + std::to_string(slot) + " option " + std::to_string(k));
        ASSERT_LT(k, input.optionCount);
        const fw::OptionRecord& o = input.options[k];
        EXPECT_NE(o.fieldType, fw::NOFIELD);
        if (counts.count(slot)) {
            EXPECT_EQ(o.fieldType, fw::INTEGER);
        } else {
            EXPECT_TRUE(o.fieldType == fw::LISTING || o.fieldType == fw::DECIMAL) << o.fieldType;
        }
    }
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

// The cut lines (layer "0") of a DXF text: every end point is met an even
// number of times when the outlines are closed.
struct CutLines {
    int lines = 0;
    int openEnds = 0;
    Box box;
};
CutLines ReadCutLines(const std::string& dxf) {
    CutLines out;
    std::map<std::pair<long long, long long>, int> ends;
    for (const DxfLine& l : DxfDrawing(dxf).Cuts()) {
        ++out.lines;
        for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
            ++ends[{std::llround(x * 1000), std::llround(y * 1000)}];
            out.box.Add(x, y);
        }
    }
    for (const auto& [at, n] : ends) out.openEnds += n % 2;
    return out;
}

// The cut contours of a technology sheet (its own and its parts').
Box CutBox(const fw::TechSheet& sheet) {
    Box box;
    auto add = [&](const fw::List<fw::Contour>& contours) {
        for (int i = 0; i < contours.count; ++i)
            if (contours.items[i].kind == fw::kKindCut)
                for (int j = 0; j < contours.items[i].vertices.count; ++j)
                    box.Add(contours.items[i].vertices.items[j].x, contours.items[i].vertices.items[j].y);
    };
    add(sheet.contours);
    for (int p = 0; p < sheet.parts.count; ++p) add(sheet.parts.items[p].contours);
    if (sheet.kind == fw::kKindCut)
        for (int j = 0; j < sheet.outline.count; ++j) box.Add(sheet.outline.items[j].x, sheet.outline.items[j].y);
    return box;
}

// The technology result written through the host's DXF writer has closed
// cut outlines; at the defaults (no allowance, flange or blank) each sheet's
// cut outline spans its development, wherever the pass laid it out.  Sheets
// still as converted from the plane result (no pass has marked them) count
// their outline as the cut.
TEST_P(SpecialPlugins, TechnologyDxfHasClosedCutOutlinesOfTheDevelopment) {
    DefaultsRun c;
    ASSERT_NO_FATAL_FAILURE(Calculate(c));
    for (int i = 0; i < c.tech.sheets.count; ++i)
        if (c.tech.sheets.items[i].kind == -1) c.tech.sheets.items[i].kind = fw::kKindCut;
    ASSERT_EQ(c.tech.sheets.count, c.plane.sheets.count);
    Box all;
    for (int i = 0; i < c.tech.sheets.count; ++i) {
        const fw::PlaneSheet& developed = c.plane.sheets.items[i];
        const Box cut = CutBox(c.tech.sheets.items[i]);
        EXPECT_NEAR(cut.maxX - cut.minX, fw::GetPlaneSheetMaxX(&developed) - fw::GetPlaneSheetMinX(&developed), 1e-6) << i;
        EXPECT_NEAR(cut.maxY - cut.minY, fw::GetPlaneSheetMaxY(&developed) - fw::GetPlaneSheetMinY(&developed), 1e-6) << i;
        all.Add(cut);
    }
    const std::string dxf = host::TechnologyDxf(c.tech, host::DxfSettings{}, &input);
    const CutLines cut = ReadCutLines(dxf);
    EXPECT_GT(cut.lines, 0);
    EXPECT_EQ(cut.openEnds, 0);
    EXPECT_NEAR(cut.box.minX, all.minX, 1e-5);
    EXPECT_NEAR(cut.box.maxX, all.maxX, 1e-5);
    EXPECT_NEAR(cut.box.minY, all.minY, 1e-5);
    EXPECT_NEAR(cut.box.maxY, all.maxY, 1e-5);
    const double minX = all.minX, minY = all.minY, maxX = all.maxX, maxY = all.maxY;

    // The same file through a real DXF reader (Debian's python3-ezdxf).
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no DXF reader";
    const std::string path = "special_" + std::string(GetParam().code) + ".dxf";
    {
        std::ofstream file(path, std::ios::binary);
        file << dxf;
    }
    char command[1024];
    std::snprintf(command, sizeof command, "/usr/bin/python3 '%s' '%s' closed join=0.001 box=%.6f,%.6f,%.6f,%.6f",
                  PLENIX_CHECK_DXF,
                  path.c_str(), minX, minY, maxX, maxY);
    EXPECT_EQ(std::system(command), 0) << command;
    std::remove(path.c_str());
}

TEST_P(SpecialFigureFiles, SchemeLabelsAndTranslation) {
    ASSERT_NO_FATAL_FAILURE(Read());
    SchemeBitmap bmp;
    ASSERT_NO_FATAL_FAILURE(ReadScheme(input, bmp, /*pixels=*/false));
    ExpectLabelsInside(input, bmp);
    ExpectEveryTextTranslated(input);
}

std::string Name(const ::testing::TestParamInfo<SpecialFigure>& info) {
    return std::string("calc") + info.param.code;
}
INSTANTIATE_TEST_SUITE_P(Special, SpecialFigureFiles, ::testing::ValuesIn(kFigures), Name);
INSTANTIATE_TEST_SUITE_P(Special, SpecialPlugins, ::testing::ValuesIn(kFigures), Name);

}  // namespace
}  // namespace fig::test
