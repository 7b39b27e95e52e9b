// The technology results of the pipe plug-ins through the host's DXF writer,
// read back by a real DXF reader (Debian's python3-ezdxf, check_pipe_dxf.py):
// the cut outline on layer "0" is closed with the developed outline's
// extents, the bend lines with their angle texts are on the marking layer,
// bend points are points on the cut layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "dxf_files.h"
#include "dxf_writer.h"
#include "pipes_fixture.h"
#include "scratch_folder.h"

namespace fig::test {

using namespace fig::pipes;
namespace {

struct DxfCase {
    const char* name;
    int bendOutput;  // -1: bend lines off
    int bendStyle;
};
const DxfCase kDxfCases[] = {
    {"Defaults", -1, 0},
    {"PunchedBendLines", 0, 0},
    {"PowderedShortBendLines", 1, 1},
    {"BendPoints", 2, 0},
};

void PrintTo(const DxfCase& c, std::ostream* os) { *os << c.name; }

constexpr int kBendLines = 3;

std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

class PipeDxf : public ::testing::TestWithParam<std::tuple<const PipeFigure*, DxfCase>> {};

TEST_P(PipeDxf, ReadsBackWithARealReader) {
    if (std::string(PLENIX_PYTHON3).empty()) GTEST_SKIP() << "no python3 with ezdxf";
    const PipeFigure& f = *std::get<0>(GetParam());
    const DxfCase& c = std::get<1>(GetParam());
    PipeCalculation calc(f);
    ASSERT_NO_FATAL_FAILURE(calc.Load());
    if (c.bendOutput >= 0) {
        calc.Option(kBendSwitch).choiceIndex = 1;
        calc.Option(kBendOutput).choiceIndex = c.bendOutput;
        calc.Option(kBendStyle).choiceIndex = c.bendStyle;
        calc.Option(kBendCount).intValue = kBendLines;
    }
    ASSERT_NO_FATAL_FAILURE(calc.Calculate());

    host::DxfSettings settings;
    settings.lineDetailMode = 0;  // the development view shows the bend angles
    platform::testing::ScratchFolder folder;
    const std::string path = folder.Path() + "PXTmp.dxf";
    ASSERT_TRUE(host::WriteHandOverDxf(path, calc.input, calc.tech, settings));

    const Box box = calc.DevelopedBox();
    std::string args = " box=" + Number(box.minX) + "," + Number(box.minY) + "," + Number(box.maxX) + "," + Number(box.maxY) +
                       " tol=" + Number(std::max(calc.Option(kTolerance).value, 1e-4) + 1e-6) +
                       " chain=writing join=0.0001 thickness=1 only=1";
    const int lines = BendLineTotal(VariantOf(f), kBendLines);
    if (c.bendOutput == 0)
        args += " texts=1 marks=" + std::to_string(settings.punchMethod) + ":" + std::to_string(lines);
    if (c.bendOutput == 1)
        args += " texts=1 marks=" + std::to_string(settings.powderMethod) + ":" + std::to_string(2 * lines);
    args += " points=" + std::to_string(c.bendOutput == 2 ? 2 * lines : 0);

    const std::string command = std::string(PLENIX_PYTHON3) + " \"" + PLENIX_CHECK_DXF + "\" \"" + path + "\"" +
                                args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command << "\n" << output;
}

std::string DxfName(const ::testing::TestParamInfo<std::tuple<const PipeFigure*, DxfCase>>& info) {
    return std::string("calc") + std::get<0>(info.param)->code + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeDxf,
                         ::testing::Combine(::testing::ValuesIn(kFigures), ::testing::ValuesIn(kDxfCases)),
                         DxfName);

}  // namespace
}  // namespace fig::test
