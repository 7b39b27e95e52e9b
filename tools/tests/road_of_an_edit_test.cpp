// The whole road of a hand-over, one figure of each family: Plenix started
// by its calling program under a virtual X server, its views gone through
// and the development handed over from the toolbar.  The calling program
// must get the message exactly once, with "PXTmp.dxf" complete when it
// reads it: the very bytes the host's DXF writer makes of the figure's
// technology result, whose cut outline has the extents of the development.
#include <QImage>
#include <sys/wait.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "calc_calls.h"
#include "calc_state.h"
#include "description_file.h"
#include "dxf_summary.h"
#include "dxf_writer.h"
#include "library.h"
#include "plugin_exports.h"
#include "prompts.h"
#include "records.h"
#include "text.h"

namespace {

const std::string kOut = PLENIX_OUTPUT_DIR;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The plug-ins as the program's folder holds them.
class OutputFolderLoader final : public platform::LibraryLoader {
public:
    std::unique_ptr<platform::Library> Load(const std::string& path, std::string* error) override {
        return platform::RealBackend<platform::LibraryLoader>().Load(path[0] == '/' ? path : kOut + "/" + path, error);
    }
};

// The share of the view area (right of the lists, below the toolbar) of a
// photograph of the main window that is not the colour of its centre's
// corner: a view that draws nothing has none.
double DrawnShare(const std::filesystem::path& photo) {
    const QImage image(QString::fromStdString(photo.string()));
    if (image.width() < 1000 || image.height() < 600) return 0;
    const QRect area(320, 120, image.width() - 340, image.height() - 140);
    const QRgb background = image.pixel(area.topLeft());
    int drawn = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) drawn += image.pixel(x, y) != background;
    return drawn / (area.width() * area.height() / 4.0);
}

struct Box {
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
};

// A figure code, printed without quotes in the test names.
struct Figure {
    const char* code;
};
void PrintTo(const Figure& f, std::ostream* os) { *os << f.code; }

class RoadOfAnEdit : public ::testing::TestWithParam<Figure> {
protected:
    void SetUp() override {
        const std::string code = GetParam().code;
        host::CFileCaseInformation file(input_);
        const std::string path = kOut + "/Figures/" + code + ".txt";
        ASSERT_EQ(file.OpenDescriptionFile(platform::FromUtf8(path)), 1) << path;
        ASSERT_EQ(file.ReadDescriptionFile(), 1) << path;
        platform::Install<platform::LibraryLoader>(&loader_);
    }
    void TearDown() override {
        platform::Install<platform::LibraryLoader>(nullptr);
        state_.FreeResults();
        state_.FreeFigureTables();
    }

    // The development of the defaults straight from the plug-in's plane
    // export: the extents of its sheets' outlines.
    Box DevelopmentExtents() {
        Box box;
        const host::PluginLibrary plugin(input_);
        const host::PluginExports& ex = plugin.Exports();
        if (!ex.plane || !ex.release) {
            ADD_FAILURE() << "no plane export: " << plugin.Error();
            return box;
        }
        fw::PlaneResult result{};
        ex.plane(&input_, &result);
        for (int s = 0; s < result.sheets.count; ++s) {
            const fw::List<fw::Point2>& outline = result.sheets.items[s].outline;
            for (int i = 0; i < outline.count; ++i) {
                box.minX = std::min(box.minX, outline.items[i].x);
                box.minY = std::min(box.minY, outline.items[i].y);
                box.maxX = std::max(box.maxX, outline.items[i].x);
                box.maxY = std::max(box.maxY, outline.items[i].y);
            }
        }
        ex.release(nullptr, nullptr, &result, nullptr);
        return box;
    }

    // The hand-over file the host makes of the defaults: the plane and
    // technology exports called as the development view calls them, then
    // the DXF writer with the command line's default settings.
    std::string ExpectedHandOver() {
        int geometryDirty = 1, technologyDirty = 1;
        EXPECT_TRUE(host::RecalculateDevelopment(input_, state_.techResult, geometryDirty, technologyDirty));
        return host::TechnologyDxf(state_.techResult, host::DxfSettings{}, &input_);
    }

    // Runs the calling program with --drive under a virtual X server in a
    // fresh folder; its exit code.  A second virtual server that lost the
    // race for a display number is started again.
    int RunCaller(const std::filesystem::path& work) {
        for (int attempt = 0;; ++attempt) {
            std::filesystem::remove_all(work);
            std::filesystem::create_directories(work);
            const std::string command = "xvfb-run -a -s '-screen 0 1920x1080x24' '" + std::string(PLENIX_CALLER) +
                                        "' --drive --figure " + GetParam().code + " --work '" + work.string() +
                                        "' >'" + (work / "caller.log").string() + "' 2>&1";
            const int status = std::system(command.c_str());
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (attempt < 3 && ReadFile(work / "caller.log").find("Xvfb failed to start") != std::string::npos)
                continue;
            return code;
        }
    }

    host::CalcState state_;
    fw::CalcInput& input_ = state_.input;
    OutputFolderLoader loader_;
    platform::RecordingPrompts prompts_;
    platform::ScopedBackend<platform::Prompts> usePrompts_{prompts_};
};

TEST_P(RoadOfAnEdit, TheCallerGetsTheDevelopmentOnce) {
    const std::filesystem::path work = std::filesystem::path(PLENIX_TEST_DIR) / "road_of_an_edit" / GetParam().code;
    const int code = RunCaller(work);
    const std::string log = ReadFile(work / "caller.log");
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(ReadFile(work / "report.txt"), "messages 1\nother 0\nexit 0\n")
        << "one hand-over message, nothing else, and Plenix ended by SIGTERM normally\n" << log;

    const std::string handedOver = ReadFile(work / "PXTmp.dxf");
    const caller::DxfSummary got = caller::SummarizeDxf(handedOver);
    EXPECT_TRUE(got.complete);
    EXPECT_EQ(ReadFile(work / "summary.txt"), "PXTmp.dxf: " + got.Line() + "\n")
        << "the caller read the finished file when the message came";

    // Each view shows the figure: the scheme's sketch, the 3D figure and,
    // unless there is none, the development's lines.
    EXPECT_GT(DrawnShare(work / "1-scheme.png"), 0.01);
    EXPECT_GT(DrawnShare(work / "2-3d-turned.png"), 0.01);

    const std::string expected = ExpectedHandOver();
    const caller::DxfSummary want = caller::SummarizeDxf(expected);
    EXPECT_EQ(got.Line(), want.Line());
    EXPECT_TRUE(handedOver == expected) << handedOver.size() << " bytes handed over, " << expected.size()
                                        << " expected";
    ASSERT_GT(want.cutLines, 2) << "the figure's defaults have a development";
    EXPECT_GT(DrawnShare(work / "3-development.png"), 0.0005);

    const Box development = DevelopmentExtents();
    EXPECT_NEAR(got.minX, development.minX, 1e-5);
    EXPECT_NEAR(got.minY, development.minY, 1e-5);
    EXPECT_NEAR(got.maxX, development.maxX, 1e-5);
    EXPECT_NEAR(got.maxY, development.maxY, 1e-5);
}

// The pipes, the round-end transitions, the rectangle-to-oblong
// transitions and the dished heads.
INSTANTIATE_TEST_SUITE_P(Families, RoadOfAnEdit,
                         ::testing::Values(Figure{"001000"}, Figure{"002000"}, Figure{"003210"}, Figure{"004000"},
                                           Figure{"005000"}, Figure{"010000"}, Figure{"012000"}, Figure{"013000"},
                                           Figure{"017000"}, Figure{"090000"}),
                         [](const ::testing::TestParamInfo<Figure>& info) { return std::string(info.param.code); });

}  // namespace
