// The generated figure data of the pipes, read as the host reads it: every
// description file against the positions its plug-in reads, the plug-in's
// check on the defaults, the scheme bitmap and its labels, the translation.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "calc_globals.h"
#include "description_file.h"
#include "pipes.h"
#include "plugin.h"
#include "prompts.h"
#include "records.h"
#include "text.h"
#include "translation.h"

namespace fig::test {
namespace {

// Runs every pipe figure through the host's own readers and checks what they deliver. The fixture
// parses the figure's description file into a CalcInput, and each test starts from that record: it
// is compared with the figure's position table, its paths lead to the shared library and the
// bitmap below kOut, and its texts are looked up in the translation file. Read() has to be the
// first step of a test, and it is wrapped in ASSERT_NO_FATAL_FAILURE because a fatal assertion
// inside a helper leaves the helper but not the calling test.
const std::string kOut = PLENIX_OUTPUT_DIR;

// A null text becomes an empty string, so an absent field can be compared and streamed like any
// other.
std::string Utf8(const char16_t* text) { return text ? platform::ToUtf8(platform::TextView(text)) : ""; }

class FigureFiles : public ::testing::TestWithParam<const PipeFigure*> {
protected:
    // Runs before the members are destroyed, and also when an assertion has ended the test early,
    // so the records are released on every path.
    ~FigureFiles() override { host::FreeCalcInput(input); }

    void Read() {
        ReadFile(kOut + "/Figures/" + std::string(GetParam()->code) + ".txt");
    }
    // Returns void because the ASSERT macros leave the function with a plain return. A file whose
    // two calls both return 1 still fails if reading it recorded a message.
    void ReadFile(const std::string& path) {
        host::CFileCaseInformation file(input);
        ASSERT_EQ(file.OpenDescriptionFile(platform::FromUtf8(path)), 1) << path;
        ASSERT_EQ(file.ReadDescriptionFile(), 1) << path;
        ASSERT_TRUE(prompts.messages.empty());
    }

    // Must stay above usePrompts, which is constructed from it: members are built in declaration
    // order and destroyed in reverse, so the recorder outlives the scope object.
    platform::RecordingPrompts prompts;
    platform::ScopedPrompts usePrompts{prompts};
    // Brace-initialised so that the destructor gets defined values even if opening the file fails.
    fw::CalcInput input{};
};

// Counts, types and units of the records against what the plug-in reads.
TEST_P(FigureFiles, RecordsMatchThePositionsThePlugInReads) {
    const PipeFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, PipeParameterCount(f));
    EXPECT_EQ(input.conditionCount, PipeConditionCount(f));
    // The technology pass reads options up to position 101.
    EXPECT_EQ(input.optionCount, 102);
    EXPECT_EQ(Utf8(input.pluginPath), "Resources - Calculate libraries/calc" + std::string(f.code) + ".so");
    EXPECT_EQ(Utf8(input.bitmapPath), "Figures/" + std::string(f.code) + ".bmp");

    const PipePositions& at = f.at;
    // A table position outside 0 to parameterCount - 1 never equals k in the loop below, so it
    // drops out of the comparison without a special case.
    std::set<int> lengths{at.length, at.sizeX, at.sizeY, at.radius, at.offsetX, at.offsetY};
    std::set<int> angles{at.incline1, at.incline2, at.turn1, at.turn2};
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        const std::string unit = Utf8(p.unit);
        // The first matching branch decides. A position that the table doesn't mention reaches the
        // last branch and must be a hidden filler, so a visible parameter unknown to the table
        // fails here.
        if (k == at.thickness) {
            EXPECT_EQ(p.fieldType, fw::PRCDECM);
            EXPECT_EQ(p.roleCode, 3);
            EXPECT_EQ(unit, "L*UNITY");
        } else if (lengths.count(k)) {
            EXPECT_EQ(p.fieldType, fw::DECIMAL);
            EXPECT_EQ(unit, "L*UNITY");
        } else if (angles.count(k)) {
            EXPECT_EQ(p.fieldType, fw::DECIMAL);
            EXPECT_EQ(unit, "W*UNITY");
        } else if (k == at.fibre) {
            EXPECT_EQ(p.fieldType, fw::LISTING);
            // Each choice ends with a bar, the last one included, so this text has three choices
            // with the indices 0 to 2.
            EXPECT_EQ(Utf8(p.choices), "inner|middle|outer|");
        } else {
            EXPECT_EQ(p.fieldType, fw::NOFIELD);  // a filler
            EXPECT_EQ(Utf8(p.visibility), "HIDDEN");
        }
    }
    auto option = [&](int k) -> const fw::OptionRecord& { return input.options[k]; };
    EXPECT_EQ(option(7).fieldType, fw::LISTING);
    EXPECT_EQ(Utf8(option(7).choices), "inner|outer|");
    EXPECT_EQ(option(17).fieldType, fw::INTEGER);
    EXPECT_GE(option(17).intValue, 1);
    // A figure without a seam angle keeps position 19 occupied by an empty field, which leaves the
    // positions of the later options unchanged.
    EXPECT_EQ(option(19).fieldType, f.seamAngle ? fw::DECIMAL : fw::NOFIELD);
    if (f.seamAngle) {
        EXPECT_EQ(Utf8(option(19).unit), "W*UNITY");
    }
    int units = 0;
    for (int k = 0; k <= 6; ++k)
        if (option(k).roleCode == 4 || option(k).roleCode == -4) ++units;
    EXPECT_EQ(units, 1) << "one unit-system option among positions 0 to 6";

    // Every record has an id of its own: nothing is linked.
    std::set<int> ids;
    // insert() reports false in its second member when the id is already in the set, so a
    // duplicate fails at the record that repeats it.
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(ids.insert(input.parameters[k].id).second);
    // Parameters and options are tested separately: an option may have the same id as a parameter.
    ids.clear();
    for (int k = 0; k < input.optionCount; ++k) {
        EXPECT_NE(option(k).id, 20);  // never shown
        EXPECT_TRUE(ids.insert(option(k).id).second);
    }
    // Dropping 0 makes the count below fail if some option has the id 0: 102 distinct ids
    // including 0 would leave 101.
    ids.erase(0);
    EXPECT_EQ(int(ids.size()), input.optionCount);
}

// Visibility rules name existing listing options, and every listing
// default is one of its choices.
TEST_P(FigureFiles, RulesAndChoicesAreConsistent) {
    ASSERT_NO_FATAL_FAILURE(Read());
    // Counts bars, which equals the number of choices because each is terminated by one:
    // "inner|outer|" gives 2, so 1 is the highest valid index. A null or empty text gives 0, and
    // then even index 0 fails.
    auto choices = [](const char16_t* text) {
        const std::string t = Utf8(text);
        return int(std::count(t.begin(), t.end(), '|'));
    };
    // Relies on distinct option ids; with a duplicate the later record would replace the earlier
    // one.
    std::map<int, const fw::OptionRecord*> byId;
    for (int k = 0; k < input.optionCount; ++k) byId[input.options[k].id] = &input.options[k];
    for (int k = 0; k < input.optionCount; ++k) {
        const fw::OptionRecord& o = input.options[k];
        SCOPED_TRACE(Utf8(o.name));
        if (o.fieldType == fw::LISTING) {
            EXPECT_LT(o.choiceIndex, choices(o.choices));
        }
        const std::string rule = Utf8(o.visibility);
        // One rule can refer to several options. The search resumes one character after each hit,
        // and a rule without a reference skips the loop.
        for (size_t at = rule.find("OPT:0x"); at != std::string::npos; at = rule.find("OPT:0x", at + 1)) {
            int id = 0, value = -1;
            char op[8] = {};
            // Skipping four characters drops "OPT:" and leaves the hexadecimal number. A rule text
            // "OPT:0x1F == 1" gives id 31, op "==" and value 1. A blank must separate operator and
            // value, otherwise %7s takes both and fewer than three fields are read. The width 7
            // leaves room for the terminator in op.
            ASSERT_EQ(std::sscanf(rule.c_str() + at + 4, "%x %7s %d", &id, op, &value), 3) << rule;
            // Has to stop the test here, since byId[id] would insert a null pointer for an unknown
            // id and the next line would dereference it.
            ASSERT_TRUE(byId.count(id)) << rule;
            EXPECT_EQ(byId[id]->fieldType, fw::LISTING) << rule;
            EXPECT_LT(value, choices(byId[id]->choices)) << rule;
        }
        // Option visibility may depend on other options but not on parameters.
        EXPECT_EQ(rule.find("PAR:"), std::string::npos);
    }
    for (int k = 0; k < input.parameterCount; ++k) {
        if (input.parameters[k].fieldType == fw::LISTING) {
            EXPECT_LT(input.parameters[k].choiceIndex, choices(input.parameters[k].choices));
        }
    }
}

// Holds the library open for the lifetime of the object. Function pointers obtained through Get()
// must not be called after it is destroyed.
struct Plugin {
    void* handle;
    // RTLD_NOW resolves all symbols while loading, so a missing one shows up as a null handle
    // instead of at a later call. RTLD_LOCAL keeps the exports out of the global scope, which
    // matters because the plug-ins export the same names.
    explicit Plugin(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Plugin() {
        if (handle) dlclose(handle);
    }
    template <typename Fn>
    Fn Get(const char* name) const {
        // dlsym gives null for a name that isn't exported; the caller tests the pointers before
        // using them.
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }
};

// The plug-in named by the file checks its defaults: every condition holds.
TEST_P(FigureFiles, DefaultsPassThePlugInsCheck) {
    const PipeFigure& f = *GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    // The path in the description is relative to the output directory. As a local, the plug-in is
    // unloaded at the end of the test body, before the fixture's destructor frees input.
    Plugin plugin(kOut + "/" + Utf8(input.pluginPath));
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    auto identify = plugin.Get<fw::IdentifyFn>(fw::kExportIdentify);
    auto check = plugin.Get<fw::ErrorCheckingFn>(fw::kExportErrorChecking);
    auto plane = plugin.Get<fw::PlaneGeometryFn>(fw::kExportPlaneGeometry);
    auto tech = plugin.Get<fw::PlaneTechnologyFn>(fw::kExportPlaneTechnology);
    auto space = plugin.Get<fw::SpaceGeometryFn>(fw::kExportSpaceGeometry);
    auto release = plugin.Get<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
    ASSERT_TRUE(identify && check && plane && tech && space && release);
    EXPECT_STREQ(identify(), f.code);
    EXPECT_EQ(check(&input), 1);
    // Besides the overall return value each flag is tested, so that a failing default is reported
    // with the text of its condition.
    for (int k = 0; k < input.conditionCount; ++k)
        EXPECT_EQ(input.conditions[k].ok, 1) << Utf8(input.conditions[k].text);

    // The defaults develop into one sheet of 2k + 1 points and one body.
    fw::PlaneResult planeResult{};
    // The technology pass takes the plane result as its input, so it can only follow the plane
    // call. The space call needs nothing but the input.
    fw::TechResult techResult{};
    fw::SpaceResult spaceResult{};
    EXPECT_EQ(plane(&input, &planeResult), 0);
    EXPECT_EQ(tech(&input, &planeResult, &techResult), 0);
    EXPECT_EQ(space(&input, &spaceResult), 0);
    const OutlineForm form = FormOf(f.section);
    // Points per end outline. With 4 divisions a round section has 16 steps and k = 17, so the
    // sheet outline has 35 points: both edges of 17 and the closing point. A rectangle gives k =
    // 25 and 51 points, an oblong k = 21 and 43.
    const int k = PointCount(form, BuilderCount(form, input.options[17].intValue));
    ASSERT_EQ(planeResult.sheets.count, 1);
    EXPECT_EQ(planeResult.sheets.items[0].outline.count, 2 * k + 1);
    // The technology pass rebuilds the outline as one closed, simplified cut
    // contour (a straight development's edges may become single lines).
    ASSERT_EQ(techResult.sheets.count, 1);
    const fw::List<fw::ContourVertex>& cut = techResult.sheets.items[0].outline;
    // Five vertices are the least for a closed four-sided contour, because the first corner is
    // repeated at the end.
    ASSERT_GE(cut.count, 5);
    EXPECT_LE(cut.count, 2 * k + 1);
    // Compared exactly, without a tolerance: the closing vertex has to repeat the first one's
    // coordinates.
    EXPECT_EQ(cut.items[0].x, cut.items[cut.count - 1].x);
    EXPECT_EQ(cut.items[0].y, cut.items[cut.count - 1].y);
    ASSERT_EQ(spaceResult.bodies.count, 1);
    EXPECT_EQ(spaceResult.bodies.items[0].surfaces.count, 4);
    // Called while the library is still loaded. The results come from the plug-in, so its own
    // export releases them.
    release(&spaceResult, nullptr, &planeResult, &techResult);
    EXPECT_EQ(planeResult.sheets.count, 0);
}

// Each figure's scheme is an 8-bit bitmap with its colour table, and every
// drawn parameter's label lies inside it.
TEST_P(FigureFiles, SchemeBitmapCarriesTheLabels) {
    ASSERT_NO_FATAL_FAILURE(Read());
    std::ifstream bmp(kOut + "/" + Utf8(input.bitmapPath), std::ios::binary);
    ASSERT_TRUE(bmp) << Utf8(input.bitmapPath);
    // A BMP file starts with a 14-byte file header followed by a 40-byte information header.
    std::vector<unsigned char> h(54);
    bmp.read(reinterpret_cast<char*>(h.data()), 54);
    // BMP fields are little-endian and not aligned to four bytes, so the value is assembled from
    // single bytes.
    auto u32 = [&](int at) { return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 | uint32_t(h[at + 3]) << 24; };
    ASSERT_EQ(h[0], 'B');
    ASSERT_EQ(h[1], 'M');
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(h[28], 8);
    EXPECT_EQ(u32(46), 256u);
    // Rows are stored padded to a multiple of four bytes, and the buffer below is sized for that:
    // a width of 601 takes 604 bytes per row.
    const int width = int(u32(18)), height = int(u32(22));
    // The figure itself is drawn (shaded metal, colours 1 to 240 of the
    // scheme tool) and so are its dimension lines (colour 251).
    std::vector<unsigned char> pixels(size_t((width + 3) & ~3) * size_t(height));
    // The start of the pixels is taken from the header, so the test needn't assume how long the
    // colour table is.
    bmp.seekg(std::streamoff(u32(10)));
    bmp.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    // A file shorter than its header promises sets the stream's fail state in the read above and
    // stops the test here.
    ASSERT_TRUE(bmp);
    const auto metal = std::count_if(pixels.begin(), pixels.end(), [](unsigned char c) { return c >= 1 && c <= 240; });
    const auto dimension = std::count(pixels.begin(), pixels.end(), 251);
    // A blank or nearly blank scheme fails: an image of 600 by 400 needs more than 12000 metal
    // pixels.
    EXPECT_GT(double(metal), 0.05 * double(width * height));
    EXPECT_GT(dimension, 100);
    for (int k = 0; k < input.parameterCount; ++k) {
        const fw::ParameterRecord& p = input.parameters[k];
        SCOPED_TRACE(Utf8(p.name));
        const bool drawn = p.fieldType == fw::DECIMAL || p.fieldType == fw::PRCDECM;
        // The position (0, 0) counts as having no label. The comparison works both ways, so a
        // filler or listing that carries a label fails too.
        EXPECT_EQ(p.labelX != 0 || p.labelY != 0, drawn);
        if (!drawn) continue;
        EXPECT_GT(p.labelX, 0);
        EXPECT_LT(p.labelX, width);
        EXPECT_GT(p.labelY, 0);
        EXPECT_LT(p.labelY, height);
    }
}

// The German translation file translates every name and condition text.
TEST_P(FigureFiles, TranslationCoversEveryText) {
    ASSERT_NO_FATAL_FAILURE(Read());
    host::TranslationDocument german;
    ASSERT_TRUE(german.Load(platform::FromUtf8(kOut + "/PlenixParameter.de.resx")));
    auto translated = [&](const char16_t* text) {
        return german.LookupTranslation(platform::TextView(text)).first;
    };
    // These lookups use the untranslated texts as keys and therefore have to come before
    // ReadTranslationFile, which replaces the names in input.
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(translated(input.parameters[k].name)) << k;
    for (int k = 0; k < input.optionCount; ++k) EXPECT_TRUE(translated(input.options[k].name)) << k;
    for (int k = 0; k < input.conditionCount; ++k)
        EXPECT_TRUE(translated(input.conditions[k].text)) << Utf8(input.conditions[k].text);
    // Read as the host does it: the names become German.
    ASSERT_EQ(host::ReadTranslationFile(platform::FromUtf8(kOut + "/PlenixParameter.de.resx"), &input), 1);
    // Executed for every pipe figure, so parameter 0 and condition 0 must be the length and its
    // check in each of them.
    EXPECT_EQ(Utf8(input.parameters[0].name), "Länge");
    EXPECT_EQ(Utf8(input.conditions[0].text), "Die Länge muss größer als 0 sein.");
}

// The name suffix is built like the library's file name, so a failing case points directly to its
// plug-in.
INSTANTIATE_TEST_SUITE_P(Pipes, FigureFiles, ::testing::ValuesIn(kAllPipes),
                         [](const auto& info) { return std::string("calc") + info.param->code; });

}  // namespace
}  // namespace fig::test
