// The generated figure data of the rectangle-to-oblong transitions, read as
// the host reads it: every description file against the positions its
// plug-in reads, the plug-in named by the file on its defaults, the scheme
// bitmap and its labels, the German translation.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "calc_globals.h"
#include "description_file.h"
#include "plugin.h"
#include "prompts.h"
#include "records.h"
#include "rectoblong.h"
#include "text.h"
#include "translation.h"

namespace fig::test {
namespace {

// Takes every rectangle-to-oblong transition from its description file through its plug-in. The
// fixture parses the file into a CalcInput; the tests then compare the records with the figure's
// position table, run the library named in the record on the default values, measure the scheme
// bitmap and look up the German texts. Each test calls Read() first and gives up if that fails,
// since everything after it depends on the parsed record.
const std::string kOut = PLENIX_OUTPUT_DIR;

// Null is mapped to an empty string, which keeps comparisons and failure messages usable for
// records without a text.
std::string Utf8(const char16_t* text) { return text ? platform::ToUtf8(platform::TextView(text)) : ""; }

class RectOblongFiles : public ::testing::TestWithParam<const RectOblongFigure*> {
protected:
    // Frees the parsed records even when a test was cut short; at that point the prompt members
    // still exist.
    ~RectOblongFiles() override { host::FreeCalcInput(input); }

    void Read() {
        const std::string path = kOut + "/Figures/" + std::string(GetParam()->code) + ".txt";
        // The reader is local to this function, while the records it fills in stay in the
        // fixture's input for the test.
        host::CFileCaseInformation file(input);
        ASSERT_EQ(file.OpenDescriptionFile(platform::FromUtf8(path)), 1) << path;
        ASSERT_EQ(file.ReadDescriptionFile(), 1) << path;
        // Reading must also be silent: a recorded message fails the test although both calls
        // returned 1.
        ASSERT_TRUE(prompts.messages.empty());
    }

    // Declared ahead of usePrompts, which is constructed from it and so has to be destroyed first.
    platform::RecordingPrompts prompts;
    platform::ScopedPrompts usePrompts{prompts};
    fw::CalcInput input{};
};

// Counts, types and units of the records against what the plug-in reads.
TEST_P(RectOblongFiles, RecordsMatchThePositionsThePlugInReads) {
    const RectOblongFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, RectOblongParameterCount(f));
    EXPECT_EQ(input.conditionCount, RectOblongConditionCount(f));
    EXPECT_EQ(input.optionCount, 102);  // the technology pass reads options up to 101
    EXPECT_EQ(Utf8(input.pluginPath), "Resources - Calculate libraries/calc" + std::string(f.code) + ".so");
    EXPECT_EQ(Utf8(input.bitmapPath), "Figures/" + std::string(f.code) + ".bmp");

    const RectOblongPositions& at = f.at;
    // The four corner radii have positions of their own. Values that lie outside the parameter
    // range never match k below.
    const std::set<int> lengths{at.a, at.b, at.L, at.W, at.H, at.dx, at.dy, at.r[0], at.r[1], at.r[2], at.r[3]};
    const std::set<int> angles{at.alpha, at.beta};
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        const std::string unit = Utf8(p.unit);
        // The branches are tried in order and the last one accepts only hidden fillers, so each
        // visible parameter must be listed in the figure's table.
        if (k == at.t) {
            EXPECT_EQ(p.fieldType, fw::PRCDECM);
            EXPECT_EQ(p.roleCode, 3);
            EXPECT_EQ(unit, "L*UNITY");
        } else if (lengths.count(k)) {
            EXPECT_EQ(p.fieldType, fw::DECIMAL);
            EXPECT_EQ(unit, "L*UNITY");
        } else if (angles.count(k)) {
            EXPECT_EQ(p.fieldType, fw::DECIMAL);
            EXPECT_EQ(unit, "W*UNITY");
        } else if (k == at.fibreRect || k == at.fibreOblong) {
            // Both ends have a fibre choice of their own, and both must offer the same three
            // entries.
            EXPECT_EQ(p.fieldType, fw::LISTING);
            EXPECT_EQ(Utf8(p.choices), "inner|middle|outer|");
            EXPECT_EQ(p.choiceIndex, 1);  // the middle fibre
        } else {
            EXPECT_EQ(p.fieldType, fw::NOFIELD);  // the position family 017 never reads
            EXPECT_EQ(Utf8(p.visibility), "HIDDEN");
        }
    }
    const fw::OptionRecord* o = input.options;
    EXPECT_EQ(o[7].fieldType, fw::LISTING);
    EXPECT_EQ(Utf8(o[7].choices), "inner|outer|");
    EXPECT_EQ(o[17].fieldType, fw::INTEGER);
    EXPECT_GE(o[17].intValue, 1);
    EXPECT_EQ(o[19].fieldType, fw::NOFIELD);  // no seam angle on these outlines
    int units = 0;
    // Each comparison adds 0 or 1, and the absolute value lets role codes 4 and -4 count alike.
    for (int k = 0; k <= 6; ++k) units += std::abs(o[k].roleCode) == 4;
    EXPECT_EQ(units, 1) << "one unit-system option among positions 0 to 6";
    std::set<int> ids;
    // A repeated id makes insert() return false in its second member, which marks the record that
    // repeats it.
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(ids.insert(input.parameters[k].id).second);
    // Emptied so that options are compared only among themselves, not with the parameters.
    ids.clear();
    for (int k = 0; k < input.optionCount; ++k) EXPECT_TRUE(ids.insert(o[k].id).second);
}

// Ties the loaded library to a scope: pointers from Get() are usable only as long as this object
// exists.
struct Plugin {
    void* handle;
    // With RTLD_NOW unresolved symbols make the load itself fail, and RTLD_LOCAL keeps the equally
    // named exports of different plug-ins apart.
    explicit Plugin(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Plugin() {
        // The handle is null after a failed load, and the destructor still runs when the test
        // stops for that reason.
        if (handle) dlclose(handle);
    }
    template <typename Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }
};

// The plug-in named by the file checks its defaults (every condition
// holds), develops them into one sheet of two rings of 4n + 9 points and
// meshes them into one body of four surfaces.
TEST_P(RectOblongFiles, DefaultsPassThePlugInsCheck) {
    const RectOblongFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    // Joins the output directory with the relative path from the description, so the test loads
    // exactly the library that the file names.
    Plugin plugin(kOut + "/" + Utf8(input.pluginPath));
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    auto identify = plugin.Get<fw::IdentifyFn>(fw::kExportIdentify);
    auto check = plugin.Get<fw::ErrorCheckingFn>(fw::kExportErrorChecking);
    auto plane = plugin.Get<fw::PlaneGeometryFn>(fw::kExportPlaneGeometry);
    auto tech = plugin.Get<fw::PlaneTechnologyFn>(fw::kExportPlaneTechnology);
    auto space = plugin.Get<fw::SpaceGeometryFn>(fw::kExportSpaceGeometry);
    auto release = plugin.Get<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
    // All six exports are required before the first call, because a missing one is a null pointer.
    ASSERT_TRUE(identify && check && plane && tech && space && release);
    EXPECT_STREQ(identify(), f.code);
    EXPECT_EQ(check(&input), 1);
    // Testing every flag separately names the condition that a default violates, which the single
    // return value can't do.
    for (int k = 0; k < input.conditionCount; ++k)
        EXPECT_EQ(input.conditions[k].ok, 1) << Utf8(input.conditions[k].text);

    fw::PlaneResult planeResult{};
    fw::TechResult techResult{};
    fw::SpaceResult spaceResult{};
    EXPECT_EQ(plane(&input, &planeResult), 0);
    // Needs the filled plane result, so it has to follow the plane call.
    EXPECT_EQ(tech(&input, &planeResult, &techResult), 0);
    EXPECT_EQ(space(&input, &spaceResult), 0);
    // Points of one ring: the rectangle's count applies to both ends, so that every point has a
    // partner on the other end. With 4 divisions k is 25, and the outline has 51 points, two rings
    // and the closing point.
    const int k = 4 * input.options[17].intValue + 9;
    ASSERT_EQ(planeResult.sheets.count, 1);
    EXPECT_EQ(planeResult.sheets.items[0].outline.count, 2 * k + 1);
    EXPECT_GE(techResult.sheets.count, 1);
    ASSERT_EQ(spaceResult.bodies.count, 1);
    EXPECT_EQ(spaceResult.bodies.items[0].surfaces.count, 4);
    // Has to run before plugin goes out of scope, since the releasing function lies in the
    // library. The counts checked afterwards must be back at 0.
    release(&spaceResult, nullptr, &planeResult, &techResult);
    EXPECT_EQ(planeResult.sheets.count, 0);
    EXPECT_EQ(techResult.sheets.count, 0);
}

// Each figure's scheme is an 8-bit bitmap showing the figure and its
// dimension lines, and every drawn parameter's label lies inside it.
TEST_P(RectOblongFiles, SchemeBitmapCarriesTheLabels) {
    ASSERT_NO_FATAL_FAILURE(Read());
    std::ifstream bmp(kOut + "/" + Utf8(input.bitmapPath), std::ios::binary);
    ASSERT_TRUE(bmp) << Utf8(input.bitmapPath);
    // Covers the 14-byte file header and the 40-byte information header of a BMP.
    std::vector<unsigned char> h(54);
    bmp.read(reinterpret_cast<char*>(h.data()), 54);
    // Assembles a little-endian value byte by byte, because the header fields aren't aligned for a
    // direct 32-bit read.
    auto u32 = [&](int at) {
        return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 | uint32_t(h[at + 3]) << 24;
    };
    ASSERT_EQ(h[0], 'B');
    ASSERT_EQ(h[1], 'M');
    // One byte per pixel is what lets the code below count colours by comparing single bytes.
    EXPECT_EQ(h[28], 8);
    // The pixel buffer rounds the width up to a multiple of four, as BMP rows are padded: 598
    // becomes 600.
    const int width = int(u32(18)), height = int(u32(22));
    std::vector<unsigned char> pixels(size_t((width + 3) & ~3) * size_t(height));
    // Offset 10 holds the start of the pixel data, which lies behind the colour table.
    bmp.seekg(std::streamoff(u32(10)));
    bmp.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    // Fails if the file ended before all rows were read, so the counts below rest on a complete
    // image.
    ASSERT_TRUE(bmp);
    // Shaded metal is colours 1 to 240 of the scheme tool, dimension lines 251.
    const auto metal = std::count_if(pixels.begin(), pixels.end(), [](unsigned char c) { return c >= 1 && c <= 240; });
    EXPECT_GT(double(metal), 0.05 * double(width * height));
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 251), 100);
    for (int k = 0; k < input.parameterCount; ++k) {
        const fw::ParameterRecord& p = input.parameters[k];
        SCOPED_TRACE(Utf8(p.name));
        const bool drawn = p.fieldType == fw::DECIMAL || p.fieldType == fw::PRCDECM;
        // A label at (0, 0) means none. Drawn parameters must have one, and listings and fillers
        // must not.
        EXPECT_EQ(p.labelX != 0 || p.labelY != 0, drawn);
        if (!drawn) continue;
        EXPECT_GT(p.labelX, 0);
        EXPECT_LT(p.labelX, width);
        EXPECT_GT(p.labelY, 0);
        EXPECT_LT(p.labelY, height);
    }
}

// The German translation file translates every name, choice and condition.
TEST_P(RectOblongFiles, TranslationCoversEveryText) {
    ASSERT_NO_FATAL_FAILURE(Read());
    const auto path = platform::FromUtf8(kOut + "/PlenixParameter.de.resx");
    host::TranslationDocument german;
    ASSERT_TRUE(german.Load(path));
    auto translated = [&](const char16_t* text) { return german.LookupTranslation(platform::TextView(text)).first; };
    // Uses the texts as they stand in the description file; after ReadTranslationFile below they
    // would no longer be the keys.
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(translated(input.parameters[k].name)) << k;
    for (int k = 0; k < input.optionCount; ++k) EXPECT_TRUE(translated(input.options[k].name)) << k;
    for (int k = 0; k < input.conditionCount; ++k)
        EXPECT_TRUE(translated(input.conditions[k].text)) << Utf8(input.conditions[k].text);
    ASSERT_EQ(host::ReadTranslationFile(path, &input), 1);
    // This runs for each transition, so parameter 4 and condition 0 must have the same meaning in
    // all of them.
    EXPECT_EQ(Utf8(input.parameters[4].name), "Höhe des flachovalen Endes");
    EXPECT_EQ(Utf8(input.conditions[0].text), "Die Höhe des flachovalen Endes muss größer als 0 sein.");
}

// Creates one run of every test per entry of kAllRectOblongs, labelled with the same "calc" prefix
// and code as the library's file name.
INSTANTIATE_TEST_SUITE_P(RectOblongs, RectOblongFiles, ::testing::ValuesIn(kAllRectOblongs),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
