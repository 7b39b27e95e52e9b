// The generated figure data of the round-end transitions, read as the host
// reads it: every description file against the positions its plug-in reads,
// the plug-in loaded from the file's own path checking and calculating its
// defaults, the scheme bitmap and its labels, the translation, and the
// technology result written through the host's DXF writer.
#include <dlfcn.h>
#include <sys/wait.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "calc_globals.h"
#include "description_file.h"
#include "dxf_test_util.h"
#include "dxf_writer.h"
#include "plugin.h"
#include "prompts.h"
#include "records.h"
#include "roundends.h"
#include "text.h"
#include "translation.h"

namespace fig::test {
namespace {

// Each entry of kAllRoundEnds goes through every test here by way of one description file, which
// the host's reader turns into the fixture's input. Read has to come first in a test, because the
// plug-in path, the bitmap path and the texts are all taken from the records it fills. The
// calculating tests open the plug-in for their own duration, hand the plane result on to the
// technology pass and give the results back through the plug-in's free export before the library
// closes. Expected positions and counts come from the figure's table entry, so a file and the code
// that reads it are held to the same numbers.
const std::string kOut = PLENIX_OUTPUT_DIR;

// A null text becomes an empty string, so an absent record text fails a comparison instead of
// being dereferenced.
std::string Utf8(const char16_t* text) { return text ? platform::ToUtf8(platform::TextView(text)) : ""; }

// Owns one dlopen handle. Function pointers from Get are valid only while this object lives.
// RTLD_NOW makes an unresolved symbol fail the load itself, and RTLD_LOCAL keeps the export names,
// which the plug-ins share, from being resolved across libraries.
struct Plugin {
    void* handle;
    explicit Plugin(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    // A copy would close the handle a second time for a single dlopen.
    Plugin(const Plugin&) = delete;
    ~Plugin() {
        if (handle) dlclose(handle);
    }
    template <typename Fn>
    Fn Get(const char* name) const {
        // An export that is not found comes back as null, so callers test the pointer before the
        // call. They also assert the handle first, since glibc takes a null handle as RTLD_DEFAULT
        // and would search the whole process.
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }
};

class RoundEndFiles : public ::testing::TestWithParam<const RoundEndFigure*> {
protected:
    // Runs after a failed assertion too, and before the members below are destroyed, so the
    // prompts are still in place while the input is freed.
    ~RoundEndFiles() override { host::FreeCalcInput(input); }

    // Fills input from the figure's file. An ASSERT only leaves the function it stands in, so
    // tests wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void Read() {
        host::CFileCaseInformation file(input);
        const std::string path = kOut + "/Figures/" + std::string(GetParam()->code) + ".txt";
        ASSERT_EQ(file.OpenDescriptionFile(platform::FromUtf8(path)), 1) << path;
        ASSERT_EQ(file.ReadDescriptionFile(), 1) << path;
        // A file that reads with result 1 but raises a message for the user still fails.
        ASSERT_TRUE(prompts.messages.empty());
    }

    // Must be declared before usePrompts, which refers to it: members are destroyed in reverse
    // order.
    platform::RecordingPrompts prompts;
    platform::ScopedPrompts usePrompts{prompts};
    fw::CalcInput input{};
};

// Counts, types and units of the records against what the plug-in reads.
TEST_P(RoundEndFiles, RecordsMatchThePositionsThePlugInReads) {
    const RoundEndFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    // Both counts are worked out from the table entry, so they follow the figure's form and need
    // no numbers here.
    EXPECT_EQ(input.parameterCount, RoundEndParameterCount(f));
    EXPECT_EQ(input.conditionCount, RoundEndConditionCount(f));
    EXPECT_EQ(input.optionCount, 102);  // the technology pass reads up to option 101
    EXPECT_EQ(Utf8(input.pluginPath), "Resources - Calculate libraries/calc" + std::string(f.code) + ".so");
    EXPECT_EQ(Utf8(input.bitmapPath), "Figures/" + std::string(f.code) + ".bmp");

    const RoundEndPositions& at = f.at;
    // The positions are gathered in sets, so two that coincide count once, and one outside the
    // range of k simply never matches.
    const std::set<int> lengths{at.height, at.x1, at.y1, at.x2, at.y2, at.offsetX, at.offsetY};
    const std::set<int> angles{at.incline1, at.incline2, at.turn, at.cut1, at.cut2};
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        if (k == at.thickness) {
            EXPECT_EQ(p.fieldType, fw::PRCDECM);
            EXPECT_EQ(p.roleCode, 3);
            EXPECT_EQ(Utf8(p.unit), "L*UNITY");
        } else if (lengths.count(k)) {
            EXPECT_EQ(p.fieldType, fw::DECIMAL);
            EXPECT_EQ(Utf8(p.unit), "L*UNITY");
        } else {
            // Reached by a position that is neither thickness nor length; if it is no angle
            // either, the file has a parameter that the figure's positions do not name.
            EXPECT_TRUE(angles.count(k)) << "every position is read";
            EXPECT_EQ(p.fieldType, fw::DECIMAL);
            EXPECT_EQ(Utf8(p.unit), "W*UNITY");
        }
    }
    const fw::OptionRecord* o = input.options;
    EXPECT_EQ(o[7].fieldType, fw::LISTING);
    // Each choice ends with a bar, the last one included.
    EXPECT_EQ(Utf8(o[7].choices), "inner|outer|");
    EXPECT_EQ(o[17].fieldType, fw::INTEGER);
    EXPECT_GE(o[17].intValue, 1);
    // A figure without a seam angle keeps an empty record at 19, so the options after it hold
    // their indices.
    EXPECT_EQ(o[19].fieldType, f.seamAngle ? fw::DECIMAL : fw::NOFIELD);
    EXPECT_EQ(o[55].fieldType, fw::INTEGER);  // every fan has its line count
    int units = 0;
    // The sign of the role code is ignored: 4 and -4 both count, and each comparison adds 0 or 1.
    for (int k = 0; k <= 6; ++k) units += std::abs(o[k].roleCode) == 4;
    EXPECT_EQ(units, 1) << "one unit-system option among positions 0 to 6";
    // insert reports false for an id already present. The set is emptied between the loops, so ids
    // are unique within parameters and within options, while a parameter and an option may share
    // one.
    std::set<int> ids;
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(ids.insert(input.parameters[k].id).second);
    ids.clear();
    for (int k = 0; k < input.optionCount; ++k) EXPECT_TRUE(ids.insert(o[k].id).second) << k;
}

// The plug-in named by the file checks its defaults (every condition
// holds) and calculates them: one sheet of 2k + 1 points, its technology
// result and one body of four surfaces.
TEST_P(RoundEndFiles, DefaultsPassThePlugInsCheck) {
    const RoundEndFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    Plugin plugin(kOut + "/" + Utf8(input.pluginPath));
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    auto identify = plugin.Get<fw::IdentifyFn>(fw::kExportIdentify);
    auto check = plugin.Get<fw::ErrorCheckingFn>(fw::kExportErrorChecking);
    auto plane = plugin.Get<fw::PlaneGeometryFn>(fw::kExportPlaneGeometry);
    auto tech = plugin.Get<fw::PlaneTechnologyFn>(fw::kExportPlaneTechnology);
    auto space = plugin.Get<fw::SpaceGeometryFn>(fw::kExportSpaceGeometry);
    auto release = plugin.Get<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
    // All exports are resolved before the first call, so a missing one ends the test with nothing
    // allocated.
    ASSERT_TRUE(identify && check && plane && tech && space && release);
    EXPECT_STREQ(identify(), f.code);
    EXPECT_EQ(check(&input), 1);
    // check has set the ok flag of each condition; going through them names the text of the one
    // that fails.
    for (int k = 0; k < input.conditionCount; ++k)
        EXPECT_EQ(input.conditions[k].ok, 1) << Utf8(input.conditions[k].text);

    fw::PlaneResult planeResult{};
    fw::TechResult techResult{};
    fw::SpaceResult spaceResult{};
    EXPECT_EQ(plane(&input, &planeResult), 0);
    EXPECT_EQ(tech(&input, &planeResult, &techResult), 0);
    EXPECT_EQ(space(&input, &spaceResult), 0);
    // The expected size follows from the default of option 17 in the file: if these functions give
    // k = 9, the outline must have 19 points.
    const int k = PointCount(FormOf(f), BuilderCount(FormOf(f), input.options[17].intValue));
    ASSERT_EQ(planeResult.sheets.count, 1);
    EXPECT_EQ(planeResult.sheets.items[0].outline.count, 2 * k + 1);
    ASSERT_EQ(techResult.sheets.count, 1);
    EXPECT_EQ(techResult.sheets.items[0].kind, 1);
    ASSERT_EQ(spaceResult.bodies.count, 1);
    EXPECT_EQ(spaceResult.bodies.items[0].surfaces.count, 4);
    // Has to run while plugin is still open, as the code lives in the library. The second argument
    // is null because no such result was made here. The counts of zero below show that a released
    // result reads as empty.
    release(&spaceResult, nullptr, &planeResult, &techResult);
    EXPECT_EQ(planeResult.sheets.count, 0);
    EXPECT_EQ(techResult.sheets.count, 0);
}

// The technology result of the defaults written by the host's DXF writer:
// its cut lines (layer 0) run round one closed outline with the extents of
// the development, as read back here and by a real DXF reader.
TEST_P(RoundEndFiles, TechnologyDxfHasTheClosedCutOutlineOfTheDevelopment) {
    const RoundEndFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    Plugin plugin(kOut + "/" + Utf8(input.pluginPath));
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    auto plane = plugin.Get<fw::PlaneGeometryFn>(fw::kExportPlaneGeometry);
    auto tech = plugin.Get<fw::PlaneTechnologyFn>(fw::kExportPlaneTechnology);
    auto release = plugin.Get<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
    fw::PlaneResult planeResult{};
    fw::TechResult techResult{};
    plane(&input, &planeResult);
    ASSERT_EQ(planeResult.sheets.count, 1);
    // Starts inside out, so the first point sets all four limits.
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    const fw::List<fw::Point2>& developed = planeResult.sheets.items[0].outline;
    for (int i = 0; i < developed.count; ++i) {
        lo[0] = std::min(lo[0], developed.items[i].x);
        lo[1] = std::min(lo[1], developed.items[i].y);
        hi[0] = std::max(hi[0], developed.items[i].x);
        hi[1] = std::max(hi[1], developed.items[i].y);
    }
    tech(&input, &planeResult, &techResult);
    const std::string dxf = host::TechnologyDxf(techResult, host::DxfSettings{}, &input);
    // developed refers into the plane result and must not be used after this call; dxf, lo and hi
    // are copies and stay valid.
    release(nullptr, nullptr, &planeResult, &techResult);

    struct Line {
        double x1, y1, x2, y2;
    };
    std::vector<Line> cuts;
    for (const std::string& e : host::testing::DxfEntities(dxf)) {
        // The space after LINE keeps out longer entity names, and the spaces round 8=0 keep out
        // other group codes ending in 8 and other layers beginning with 0.
        if (e.rfind("LINE ", 0) != 0 || e.find(" 8=0 ") == std::string::npos) continue;
        Line l{};
        auto value = [&](const char* code) {
            // The leading space stops code 10 from matching inside 210. The number starts after
            // space, code and equals sign: for " 10=" found at 5 that is 5 + 2 + 2 = 9. A missing
            // code gives NAN, which fails every EXPECT_NEAR it reaches.
            const size_t at = e.find(std::string(" ") + code + "=");
            return at == std::string::npos ? NAN : std::atof(e.c_str() + at + std::strlen(code) + 2);
        };
        l = {value("10"), value("20"), value("11"), value("21")};
        cuts.push_back(l);
    }
    ASSERT_GE(cuts.size(), 4u);
    double box[4] = {1e30, 1e30, -1e30, -1e30};
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Line& a = cuts[i];
        const Line& b = cuts[(i + 1) % cuts.size()];
        EXPECT_NEAR(a.x2, b.x1, 1e-6) << i;
        EXPECT_NEAR(a.y2, b.y1, 1e-6) << i;
        box[0] = std::min({box[0], a.x1, a.x2});
        box[1] = std::min({box[1], a.y1, a.y2});
        box[2] = std::max({box[2], a.x1, a.x2});
        box[3] = std::max({box[3], a.y1, a.y2});
    }
    // Positions are compared, not just sizes: at the defaults the sheet must stay where the
    // development put it.
    EXPECT_NEAR(box[0], lo[0], 1e-6);
    EXPECT_NEAR(box[1], lo[1], 1e-6);
    EXPECT_NEAR(box[2], hi[0], 1e-6);
    EXPECT_NEAR(box[3], hi[1], 1e-6);

    // The same file through ezdxf (Debian's python3-ezdxf).
    const std::filesystem::path folder = std::filesystem::path(PLENIX_TEST_DIR) / "roundend_dxf";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (std::string(f.code) + ".dxf");
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before the reader starts.
    std::ofstream(file, std::ios::binary) << dxf;
    char command[1024];
    std::snprintf(command, sizeof command, "/usr/bin/python3 '%s' '%s' %.9f %.9f %.9f %.9f", READ_DXF_SCRIPT,
                  file.c_str(), lo[0], lo[1], hi[0], hi[1]);
    const int status = std::system(command);
    ASSERT_NE(status, -1);
    // system returns a wait status, not the exit code. A reader ended by a signal becomes -1,
    // which is neither the skip code nor success.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77) GTEST_SKIP() << "no ezdxf for /usr/bin/python3";
    EXPECT_EQ(code, 0) << command;
}

// Each figure's scheme is an 8-bit bitmap showing the figure and its
// dimension lines, and every parameter's label lies inside it.
TEST_P(RoundEndFiles, SchemeBitmapCarriesTheLabels) {
    ASSERT_NO_FATAL_FAILURE(Read());
    std::ifstream bmp(kOut + "/" + Utf8(input.bitmapPath), std::ios::binary);
    ASSERT_TRUE(bmp) << Utf8(input.bitmapPath);
    std::vector<unsigned char> h(54);
    bmp.read(reinterpret_cast<char*>(h.data()), 54);
    // Assembles a little-endian value byte by byte, whatever the byte order of the machine: 20 03
    // 00 00 in hex gives 800.
    auto u32 = [&](int at) {
        return uint32_t(h[size_t(at)]) | uint32_t(h[size_t(at) + 1]) << 8 | uint32_t(h[size_t(at) + 2]) << 16 |
               uint32_t(h[size_t(at) + 3]) << 24;
    };
    ASSERT_EQ(h[0], 'B');
    ASSERT_EQ(h[1], 'M');
    EXPECT_EQ(h[28], 8);
    const int width = int(u32(18)), height = int(u32(22));
    // Bitmap rows are padded to a multiple of four bytes, so a width of 401 takes 404 bytes per
    // row.
    std::vector<unsigned char> pixels(size_t((width + 3) & ~3) * size_t(height));
    bmp.seekg(std::streamoff(u32(10)));
    bmp.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    // A file shorter than its header promises leaves the stream failed here.
    ASSERT_TRUE(bmp);
    const auto metal = std::count_if(pixels.begin(), pixels.end(), [](unsigned char c) { return c >= 1 && c <= 240; });
    // More than a twentieth of the picture must be in the counted colours; for 800 by 600 that is
    // over 24000 pixels.
    EXPECT_GT(double(metal), 0.05 * double(width * height));
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 251), 100);
    for (int k = 0; k < input.parameterCount; ++k) {
        const fw::ParameterRecord& p = input.parameters[k];
        SCOPED_TRACE(Utf8(p.name));
        EXPECT_GT(p.labelX, 0);
        EXPECT_LT(p.labelX, width);
        EXPECT_GT(p.labelY, 0);
        EXPECT_LT(p.labelY, height);
    }
}

// The German translation file translates every name and condition text.
TEST_P(RoundEndFiles, TranslationCoversEveryText) {
    ASSERT_NO_FATAL_FAILURE(Read());
    const std::string resx = kOut + "/PlenixParameter.de.resx";
    host::TranslationDocument german;
    ASSERT_TRUE(german.Load(platform::FromUtf8(resx)));
    auto translated = [&](const char16_t* text) { return german.LookupTranslation(platform::TextView(text)).first; };
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(translated(input.parameters[k].name)) << k;
    for (int k = 0; k < input.optionCount; ++k) EXPECT_TRUE(translated(input.options[k].name)) << k;
    for (int k = 0; k < input.conditionCount; ++k)
        EXPECT_TRUE(translated(input.conditions[k].text)) << Utf8(input.conditions[k].text);
    // Comes after the lookups because it replaces the texts in input, and those lookups use the
    // untranslated texts as keys.
    ASSERT_EQ(host::ReadTranslationFile(platform::FromUtf8(resx), &input), 1);
    EXPECT_EQ(Utf8(input.conditions[input.conditionCount - 1].text).find("The "), std::string::npos);
}

// The generated name puts the figure code into each test's name, so a failure names its figure.
INSTANTIATE_TEST_SUITE_P(RoundEnds, RoundEndFiles, ::testing::ValuesIn(kAllRoundEnds),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
