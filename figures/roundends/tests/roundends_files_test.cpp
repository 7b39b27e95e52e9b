// The generated figure data of the round-end transitions, read as the host
// reads it: every description file against the positions its plug-in reads,
// the plug-in loaded from the file's own path checking and calculating its
// defaults, the scheme bitmap and its labels, the translation, and the
// technology result written through the host's DXF writer.
#include <sys/wait.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dxf_drawing.h"
#include "dxf_writer.h"
#include "figure_files.h"
#include "result_owners.h"
#include "roundends.h"

namespace fig::test {

using namespace fig::roundends;
namespace {

class RoundEndFiles : public FigureFileTest<const RoundEndFigure*> {};

// Counts, types and units of the records against what the plug-in reads.
TEST_P(RoundEndFiles, RecordsMatchThePositionsThePlugInReads) {
    const RoundEndFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, ParameterCount(f));
    EXPECT_EQ(input.conditionCount, ConditionRecords(f.conditions));
    EXPECT_EQ(input.optionCount, 102);  // the technology pass reads up to option 101
    ExpectPluginPath(input, f.code);
    ExpectBitmapPath(input, f.code);

    const RoundEndPositions& at = f.at;
    const std::set<int> lengths{at.height, at.x1, at.y1, at.x2, at.y2, at.offsetX, at.offsetY};
    const std::set<int> angles{at.incline1, at.incline2, at.turn, at.cut1, at.cut2};
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (k == at.thickness) {
            ExpectThickness(p);
        } else if (lengths.count(k)) {
            ExpectLength(p);
        } else {
            EXPECT_TRUE(angles.count(k)) << "every position is read";
            ExpectAngle(p);
        }
    }
    const fw::OptionRecord* o = input.options;
    ExpectSurfaceAndDivisionOptions(input);
    EXPECT_EQ(o[19].fieldType, f.seamAngle ? fw::DECIMAL : fw::NOFIELD);
    EXPECT_EQ(o[55].fieldType, fw::INTEGER);  // every fan has its line count
    EXPECT_EQ(UnitSystemOptions(input), 1) << "one unit-system option among positions 0 to 6";
    ExpectOwnIds(input);
}

// The plug-in named by the file checks its defaults (every condition
// holds) and calculates them: one sheet of 2k + 1 points, its technology
// result and one body of four surfaces.
TEST_P(RoundEndFiles, DefaultsPassThePlugInsCheck) {
    const RoundEndFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    DefaultsRun run;
    ASSERT_NO_FATAL_FAILURE(CalculateDefaults(input, f.code, run));
    const int k = PointCount(FormOf(f), BuilderCount(FormOf(f), input.options[17].intValue));
    ASSERT_EQ(run.plane.sheets.count, 1);
    EXPECT_EQ(run.plane.sheets.items[0].outline.count, 2 * k + 1);
    ASSERT_EQ(run.tech.sheets.count, 1);
    EXPECT_EQ(run.tech.sheets.items[0].kind, 1);
    ASSERT_EQ(run.space.bodies.count, 1);
    EXPECT_EQ(run.space.bodies.items[0].surfaces.count, 4);
    run.Release();
    EXPECT_EQ(run.plane.sheets.count, 0);
    EXPECT_EQ(run.tech.sheets.count, 0);
}

// The technology result of the defaults written by the host's DXF writer:
// its cut lines (layer 0) run round one closed outline with the extents of
// the development, as read back here and by a real DXF reader.
TEST_P(RoundEndFiles, TechnologyDxfHasTheClosedCutOutlineOfTheDevelopment) {
    const RoundEndFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    std::unique_ptr<Plugin> plugin;
    PluginExports ex;
    ASSERT_NO_FATAL_FAILURE(LoadPlugin(input, plugin, ex));
    fw::PlaneResult planeResult{};
    fw::TechResult techResult{};
    ex.plane(&input, &planeResult);
    ASSERT_EQ(planeResult.sheets.count, 1);
    const Box developed = BoxOf(planeResult.sheets.items[0].outline);
    ex.tech(&input, &planeResult, &techResult);
    const std::string dxf = host::TechnologyDxf(techResult, host::DxfSettings{}, &input);
    ex.release(nullptr, nullptr, &planeResult, &techResult);

    const std::vector<DxfLine> cuts = DxfDrawing(dxf).Cuts();
    ASSERT_GE(cuts.size(), 4u);
    Box box;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const DxfLine& a = cuts[i];
        const DxfLine& b = cuts[(i + 1) % cuts.size()];
        EXPECT_NEAR(a.x2, b.x1, 1e-6) << i;
        EXPECT_NEAR(a.y2, b.y1, 1e-6) << i;
        box.Add(a.x1, a.y1);
        box.Add(a.x2, a.y2);
    }
    EXPECT_NEAR(box.minX, developed.minX, 1e-6);
    EXPECT_NEAR(box.minY, developed.minY, 1e-6);
    EXPECT_NEAR(box.maxX, developed.maxX, 1e-6);
    EXPECT_NEAR(box.maxY, developed.maxY, 1e-6);

    // The same file through ezdxf (Debian's python3-ezdxf).
    const std::filesystem::path folder = std::filesystem::path(PLENIX_TEST_DIR) / "roundend_dxf";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (std::string(f.code) + ".dxf");
    std::ofstream(file, std::ios::binary) << dxf;
    char command[1024];
    std::snprintf(command, sizeof command, "/usr/bin/python3 '%s' '%s' box=%.9f,%.9f,%.9f,%.9f chain=writing",
                  PLENIX_CHECK_DXF,
                  file.c_str(), developed.minX, developed.minY, developed.maxX, developed.maxY);
    const int status = std::system(command);
    ASSERT_NE(status, -1);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77) GTEST_SKIP() << "no ezdxf for /usr/bin/python3";
    EXPECT_EQ(code, 0) << command;
}

// Read as the host reads it, the German translation turns the names and
// condition texts German.
TEST_P(RoundEndFiles, NamesReadInGerman) {
    ASSERT_NO_FATAL_FAILURE(Read());
    ASSERT_NO_FATAL_FAILURE(ReadGermanTranslation(input));
    EXPECT_EQ(Utf8(input.conditions[input.conditionCount - 1].text).find("The "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(RoundEnds, RoundEndFiles, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
