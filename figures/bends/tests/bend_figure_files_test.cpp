// The generated figure data of the bends and offsets, read as the host reads
// it, and each plug-in loaded from the output folder: the records against
// the positions its row reads, the scheme's labels, the translation, the
// defaults in both layouts, and the technology result written as DXF by the
// host's writer and read back by a real DXF reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>

#include "bends.h"
#include "dxf_writer.h"
#include "figure_files.h"
#include "result_owners.h"

namespace fig::test {
namespace {

using namespace fig::bends;

// What the files hold for one figure, from its row.
struct PipePieceFigure {
    const char* code;
    std::vector<NamedPosition> read;
    int parameters, conditions;
    int pieces;     // without a count of middle segments; with one, that count and the two ends
    bool oneSheet;  // a layout flag: both layouts
    int8_t thickness, segments;
};
PipePieceFigure Row(const BendFigure& f) {
    return {f.code, ParameterNames(f), ParameterCount(f), fig::ConditionRecords(f.conditions), 2,
            f.at.layout >= 0, f.at.thickness, f.at.segments};
}
PipePieceFigure Row(const OffsetFigure& f) {
    return {f.code, ParameterNames(f), ParameterCount(f), fig::ConditionRecords(f.conditions), kOffsetPieces,
            true, f.at.thickness, -1};
}
// Every figure of the family's declaration.
const std::vector<PipePieceFigure> kPipePieces = [] {
    std::vector<PipePieceFigure> out;
    ForEachFigure(kFigures, [&](const auto& f) { out.push_back(Row(f)); });
    return out;
}();
void PrintTo(const PipePieceFigure& f, std::ostream* out) { *out << f.code; }

class PipePieceFiles : public FigureFileTest<PipePieceFigure> {};

TEST_P(PipePieceFiles, RecordsMatchThePositionsThePlugInReads) {
    const PipePieceFigure& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, f.parameters);
    EXPECT_EQ(input.conditionCount, f.conditions);
    ExpectPluginPath(input, f.code);
    std::vector<bool> read(size_t(f.parameters), false);
    for (const NamedPosition& p : f.read) read[size_t(p.at)] = true;
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (!read[size_t(k)])
            ExpectFiller(p);
        else if (k == f.thickness)
            ExpectThickness(p);
        else if (k == f.segments)
            EXPECT_EQ(p.fieldType, fw::INTEGER);
        else
            EXPECT_NE(p.fieldType, fw::NOFIELD);
    }
    ExpectSurfaceAndDivisionOptions(input);
    EXPECT_EQ(UnitSystemOptions(input), 1);
    ExpectOwnIds(input);
    // The options the figure code reads besides the pass's slots.
    ASSERT_GT(input.optionCount, 19);
    EXPECT_EQ(input.options[kOptionSeamAngle].fieldType, fw::DECIMAL);
    EXPECT_EQ(input.options[kOptionCutCurveLineKind].fieldType, f.oneSheet ? fw::LISTING : fw::NOFIELD);
    EXPECT_EQ(input.options[kOptionSheetGap].fieldType, f.oneSheet ? fw::DECIMAL : fw::NOFIELD);
}

class PipePiecePlugins : public PipePieceFiles {
protected:
    // One layout's results at the file's defaults through the loaded
    // plug-in, and the technology result as the host's DXF writer writes it.
    void RunLayout(int layout, DefaultsRun& run, std::string& dxf) {
        ASSERT_NO_FATAL_FAILURE(Read());
        for (const NamedPosition& p : GetParam().read)
            if (std::string(p.name) == "layout") input.parameters[p.at].choiceIndex = layout;
        ASSERT_NO_FATAL_FAILURE(CalculateDefaults(input, GetParam().code, run));
        dxf = host::TechnologyDxf(run.tech, host::DxfSettings{}, &input);
        box = Box{};
        for (int i = 0; i < run.plane.sheets.count; ++i) box.Add(BoxOf(run.plane.sheets.items[i].outline));
    }
    // The DXF through ezdxf: closed cut chains over the development's extents.
    void ExpectRealReaderReads(const std::string& dxf, const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(PLENIX_TEST_DIR) / "bend_dxf";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".dxf");
        std::ofstream(file, std::ios::binary) << dxf;
        char command[1024];
        std::snprintf(command, sizeof command, "/usr/bin/python3 '%s' '%s' closed box=%.9f,%.9f,%.9f,%.9f",
                      PLENIX_CHECK_DXF, file.c_str(), box.minX, box.minY, box.maxX, box.maxY);
        const int status = std::system(command);
        ASSERT_NE(status, -1);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 77) GTEST_SKIP() << "no ezdxf for /usr/bin/python3";
        EXPECT_EQ(code, 0) << command;
    }
    // The pieces at the file's defaults (the segmented bends 2 middle
    // segments, the reducing bend 3).
    int Pieces() const {
        const PipePieceFigure& f = GetParam();
        return f.segments >= 0 ? input.parameters[f.segments].intValue + 2 : f.pieces;
    }
    Box box;
};

// Single pieces: a sheet per piece, each a group of its own.  One sheet: the
// pieces merged, a polyline per joint.  Both write closed cut outlines
// spanning the development.
TEST_P(PipePiecePlugins, BothLayoutsDevelopAndWriteClosedCuts) {
    const PipePieceFigure& f = GetParam();
    for (int layout : {0, 1}) {
        if (layout == 1 && !f.oneSheet) continue;
        SCOPED_TRACE(layout ? "one sheet" : "single pieces");
        DefaultsRun run;
        std::string dxf;
        ASSERT_NO_FATAL_FAILURE(RunLayout(layout, run, dxf));
        const int pieces = Pieces();
        const int sheets = layout ? 1 : pieces;
        ASSERT_EQ(run.plane.sheets.count, sheets);
        EXPECT_EQ(run.tech.sheets.count, sheets);
        if (layout) {
            EXPECT_EQ(run.plane.sheets.items[0].polylines.count, pieces - 1);
        }
        for (int s = 0; s < run.tech.sheets.count; ++s)
            EXPECT_EQ(run.tech.sheets.items[s].group, layout ? 1 : s + 1);
        ExpectRealReaderReads(dxf, std::string(f.code) + (layout ? "-sheet" : "-pieces"));
    }
}

std::string Name(const ::testing::TestParamInfo<PipePieceFigure>& info) {
    return std::string("calc") + info.param.code;
}
INSTANTIATE_TEST_SUITE_P(Bends, PipePieceFiles, ::testing::ValuesIn(kPipePieces), Name);
INSTANTIATE_TEST_SUITE_P(Bends, PipePiecePlugins, ::testing::ValuesIn(kPipePieces), Name);

}  // namespace
}  // namespace fig::test
