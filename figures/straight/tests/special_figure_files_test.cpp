// The generated figure data of the special forms, read as the host reads it:
// every description file against the positions its plug-in reads, the
// plug-in's check and exports on the defaults, the scheme's labels, the
// translation, and the technology result written as DXF by the host's
// writer, read back by our own parser and by a real DXF reader.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc_globals.h"
#include "description_file.h"
#include "dxf_test_util.h"
#include "dxf_writer.h"
#include "extents.h"
#include "plugin.h"
#include "prompts.h"
#include "records.h"
#include "special.h"
#include "special_variants.h"
#include "straight_variants.h"
#include "text.h"
#include "translation.h"

namespace fig::test {
namespace {

// Holds the figures of kFigures to fixed expectations in two fixtures. SpecialFigureFiles reads a
// description file into input and judges the records, the bitmap and the translation from it.
// SpecialPlugins builds on that: Calculate loads the library the records name and runs check,
// plane, technology and space on the same input. The results sit in a Calculation local to the
// test, which is freed before the fixture closes the library. For the DXF, the extents from CutBox
// on the result, from ReadCutLines on the text and from an external reader must agree.
const std::string kOut = PLENIX_OUTPUT_DIR;

// Null gives an empty string, so a record without a text can still be compared and printed.
std::string Utf8(const char16_t* text) { return text ? platform::ToUtf8(platform::TextView(text)) : ""; }

// What each plug-in reads, and what its geometry gives at the defaults.
struct SpecialFigure {
    const char* code;
    // Totals of the records in the file, unread positions included.
    int parameters, options, conditions;
    int thickness;                 // PRCDECM role 3
    std::set<int> integers;        // INTEGER parameters
    std::set<int> fillers;         // positions not read
    std::set<int> integerOptions;  // beside option 17
    // The sheet count holds for the plane result and the technology result alike.
    int sheets, bodies;
};
// In the first row, thickness is parameter 3, parameter 6 is an integer and 5 is unread, so the
// remaining 0, 1, 2, 4 and 7 must be decimal lengths. Options 18, 45 and 46 must be integers
// beside 17, and 12 sheets and 12 bodies are expected.
const SpecialFigure kFigures[] = {
    {"090000", 8, 66, 10, 3, {6}, {5}, {18, 45, 46}, 12, 12},
    {"091000", 6, 106, 11, 3, {}, {}, {59, 99, 100}, 3, 3},
    {"091100", 7, 106, 11, 3, {}, {}, {59, 99, 100}, 3, 3},
    {"092000", 4, 102, 5, 3, {}, {}, {55, 95, 96}, 1, 1},
    {"092100", 5, 102, 7, 4, {}, {}, {55, 95, 96}, 1, 1},
};

class SpecialFigureFiles : public ::testing::TestWithParam<SpecialFigure> {
protected:
    // In SpecialPlugins the derived member plugin is destroyed before this runs, so freeing the
    // input cannot rely on code of the library.
    ~SpecialFigureFiles() override { host::FreeCalcInput(input); }

    // Returns void so that ASSERT can be used; a caller has to check for fatal failures itself, or
    // it goes on with a partly filled input.
    void Read() {
        const std::string path = kOut + "/Figures/" + std::string(GetParam().code) + ".txt";
        host::CFileCaseInformation file(input);
        ASSERT_EQ(file.OpenDescriptionFile(platform::FromUtf8(path)), 1) << path;
        ASSERT_EQ(file.ReadDescriptionFile(), 1) << path;
        ASSERT_TRUE(prompts.messages.empty());
    }

    // Stays ahead of usePrompts, which holds on to it and must be destroyed first.
    platform::RecordingPrompts prompts;
    platform::ScopedPrompts usePrompts{prompts};
    fw::CalcInput input{};
};

TEST_P(SpecialFigureFiles, RecordsMatchThePositionsThePlugInReads) {
    const SpecialFigure& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, f.parameters);
    EXPECT_EQ(input.optionCount, f.options);
    EXPECT_EQ(input.conditionCount, f.conditions);
    EXPECT_EQ(Utf8(input.pluginPath), "Resources - Calculate libraries/calc" + std::string(f.code) + ".so");
    for (int k = 0; k < input.parameterCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k));
        const fw::ParameterRecord& p = input.parameters[k];
        // The cases are tried in order, and what is neither thickness, integer nor unread must be
        // a decimal length. These figures have no angle parameters.
        if (k == f.thickness) {
            EXPECT_EQ(p.fieldType, fw::PRCDECM);
            EXPECT_EQ(p.roleCode, 3);
            EXPECT_EQ(Utf8(p.unit), "L*UNITY");
        } else if (f.integers.count(k)) {
            EXPECT_EQ(p.fieldType, fw::INTEGER);
        } else if (f.fillers.count(k)) {
            EXPECT_EQ(p.fieldType, fw::NOFIELD);
            // An unread position still has a record, which keeps the later indices in place, but
            // the user must not see it.
            EXPECT_EQ(Utf8(p.visibility), "HIDDEN");
        } else {
            EXPECT_EQ(p.fieldType, fw::DECIMAL);
            EXPECT_EQ(Utf8(p.unit), "L*UNITY");
        }
    }
    auto option = [&](int k) -> const fw::OptionRecord& { return input.options[k]; };
    EXPECT_EQ(option(7).fieldType, fw::LISTING);
    EXPECT_EQ(Utf8(option(7).choices), "inner|outer|");
    EXPECT_EQ(option(17).fieldType, fw::INTEGER);
    EXPECT_GE(option(17).intValue, 1);
    for (int k : f.integerOptions) EXPECT_EQ(option(k).fieldType, fw::INTEGER) << "option " << k;
    // Role codes 4 and -4 both mark a unit option, and exactly one is wanted in positions 0 to 6.
    int units = 0;
    for (int k = 0; k <= 6; ++k)
        if (std::abs(option(k).roleCode) == 4) ++units;
    EXPECT_EQ(units, 1);
    std::set<int> ids;
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(ids.insert(input.parameters[k].id).second);
    ids.clear();
    for (int k = 0; k < input.optionCount; ++k) EXPECT_TRUE(ids.insert(option(k).id).second) << k;
    // Visibility rules name listing options of the same file.
    std::map<int, const fw::OptionRecord*> byId;
    // The pointers refer into input.options, which this test does not change.
    for (int k = 0; k < input.optionCount; ++k) byId[option(k).id] = &option(k);
    for (int k = 0; k < input.optionCount; ++k) {
        const std::string rule = Utf8(option(k).visibility);
        // A rule may name several options, so the search resumes one character after each hit.
        for (size_t at = rule.find("OPT:0x"); at != std::string::npos; at = rule.find("OPT:0x", at + 1)) {
            int id = 0;
            // Skipping the four characters of OPT: leaves the 0x prefix, which %x accepts:
            // OPT:0x1A gives 26.
            ASSERT_EQ(std::sscanf(rule.c_str() + at + 4, "%x", &id), 1) << rule;
            // Must precede the lookup below, because operator[] would insert a null pointer for an
            // unknown id.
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
    // The third digit of the code picks the map: 091000 and 091100 have a 1 there, 092000 and
    // 092100 a 2. 090000 is matched by its full code first.
    const tech::OptionMap& map = code == "090000"   ? tech::kDishedHeadPass.options
                                 : code[2] == '1' ? tech::kThreePartPass.options
                                                  : tech::kRoundAllowanceFans.options;
    // Slots that hold a number of pieces, rows or lines; their options must be integers, those of
    // the other slots listings or decimals.
    const std::set<int> counts{tech::kDivisions, tech::kKnuckleDivisions, tech::kBendLineCount,
                               tech::kKnuckleBendLineCount, tech::kDivisionRows, tech::kDivisionPieces};
    for (int slot = 0; slot < tech::kSlotCount; ++slot) {
        const int k = map.index[slot];
        // A negative index means that this figure's pass has no option for the slot.
        if (k < 0) continue;
        SCOPED_TRACE("slot " + std::to_string(slot) + " option " + std::to_string(k));
        // Fatal, because the next line indexes the records with k.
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

struct Plugin {
    void* handle;
    // Binds all symbols at once, so an incomplete library fails here and dlerror can tell why, and
    // keeps its symbols private to this handle.
    explicit Plugin(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Plugin() {
        if (handle) dlclose(handle);
    }
    template <typename Fn>
    Fn Get(const char* name) const {
        // Null when the export is absent. The handle must have been checked before, as a null one
        // has a meaning of its own to dlsym.
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }
};

// The results of one calculation at the file's defaults, freed by the
// plug-in's own free export.
struct Calculation {
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    fw::SpaceResult space{};
    // Stays null until the library is open, so a Calculation whose set-up stopped early frees
    // nothing.
    fw::FreeAllocationFn release = nullptr;
    // A local of the test body is destroyed before the fixture, so the plug-in's code is still
    // loaded when this calls it.
    ~Calculation() {
        if (release) release(&space, nullptr, &plane, &tech);
    }
};

class SpecialPlugins : public SpecialFigureFiles {
protected:
    // Fills out in the order the exports depend on each other: the technology pass takes the plane
    // result, the space geometry only the input.
    void Calculate(Calculation& out) {
        ASSERT_NO_FATAL_FAILURE(Read());
        plugin = std::make_unique<Plugin>(kOut + "/" + Utf8(input.pluginPath));
        ASSERT_NE(plugin->handle, nullptr) << dlerror();
        auto identify = plugin->Get<fw::IdentifyFn>(fw::kExportIdentify);
        auto check = plugin->Get<fw::ErrorCheckingFn>(fw::kExportErrorChecking);
        auto plane = plugin->Get<fw::PlaneGeometryFn>(fw::kExportPlaneGeometry);
        auto tech = plugin->Get<fw::PlaneTechnologyFn>(fw::kExportPlaneTechnology);
        auto space = plugin->Get<fw::SpaceGeometryFn>(fw::kExportSpaceGeometry);
        // Stored before the first calculating call, so whatever a failing calculation leaves
        // behind is still released.
        out.release = plugin->Get<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
        ASSERT_TRUE(identify && check && plane && tech && space && out.release);
        EXPECT_STREQ(identify(), GetParam().code);
        EXPECT_EQ(check(&input), 1);
        for (int k = 0; k < input.conditionCount; ++k)
            EXPECT_EQ(input.conditions[k].ok, 1) << Utf8(input.conditions[k].text);
        EXPECT_EQ(plane(&input, &out.plane), 0);
        EXPECT_EQ(tech(&input, &out.plane, &out.tech), 0);
        EXPECT_EQ(space(&input, &out.space), 0);
    }
    // Created late, since its path is known only after Read, and kept in the fixture so that it
    // outlives the test's Calculation.
    std::unique_ptr<Plugin> plugin;
};

TEST_P(SpecialPlugins, DefaultsPassTheCheckAndDevelop) {
    Calculation c;
    ASSERT_NO_FATAL_FAILURE(Calculate(c));
    EXPECT_EQ(c.plane.sheets.count, GetParam().sheets);
    EXPECT_EQ(c.tech.sheets.count, GetParam().sheets);
    EXPECT_EQ(c.space.bodies.count, GetParam().bodies);
    // A rectangle closed by repeating its first point has 5, so each development must have more
    // than that.
    for (int i = 0; i < c.plane.sheets.count; ++i) EXPECT_GT(c.plane.sheets.items[i].outline.count, 5);
}

// The cut lines (layer "0") of a DXF text: every end point is met an even
// number of times when the outlines are closed.
struct CutLines {
    int lines = 0;
    // Number of distinct points met by an odd number of line ends.
    int openEnds = 0;
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
};
CutLines ReadCutLines(const std::string& dxf) {
    CutLines out;
    // Keyed by coordinates in whole thousandths, so ends that differ only by rounding noise
    // usually fall on one key; raw doubles would not.
    std::map<std::pair<long long, long long>, int> ends;
    for (const std::string& e : host::testing::DxfEntities(dxf)) {
        if (e.rfind("LINE ", 0) != 0 || e.find(" 8=0 ") == std::string::npos) continue;
        std::map<std::string, double> v;
        // Drops the entity name and its space, leaving pairs of group code and value.
        std::istringstream s(e.substr(5));
        std::string pair;
        while (s >> pair) {
            // Splits 10=12.5 into the key 10 and the number 12.5.
            const size_t eq = pair.find('=');
            v[pair.substr(0, eq)] = std::atof(pair.c_str() + eq + 1);
        }
        ++out.lines;
        for (auto [x, y] : {std::pair{v["10"], v["20"]}, std::pair{v["11"], v["21"]}}) {
            // Both ends of the line are counted; 12.3456 becomes the key 12346.
            ++ends[{std::llround(x * 1000), std::llround(y * 1000)}];
            out.minX = std::min(out.minX, x), out.maxX = std::max(out.maxX, x);
            out.minY = std::min(out.minY, y), out.maxY = std::max(out.maxY, y);
        }
    }
    // Four lines round a square meet each corner twice and give 0; without one of them two corners
    // are met once and the result is 2. Neither the order of the lines nor the number of outlines
    // matters.
    for (const auto& [at, n] : ends) out.openEnds += n % 2;
    return out;
}

// The cut contours of a technology sheet (its own and its parts').
struct Box {
    // Empty while the minimum is above the maximum; the first point sets all four limits.
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    void Add(double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // Takes in the two corners of b, which must hold at least one point: the limits of an empty
    // box would stretch this one to 1e30 both ways.
    void Add(const Box& b) {
        Add(b.minX, b.minY);
        Add(b.maxX, b.maxY);
    }
};
// Only contours of the cut kind count, so bend lines or other marks cannot widen the box.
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
    // The sheet's own outline is a cut only when the sheet is marked so.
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
    Calculation c;
    ASSERT_NO_FATAL_FAILURE(Calculate(c));
    // Changed in the result itself, before CutBox and the DXF writer run, so that both see the
    // same kinds.
    for (int i = 0; i < c.tech.sheets.count; ++i)
        if (c.tech.sheets.items[i].kind == -1) c.tech.sheets.items[i].kind = fw::kKindCut;
    // Fatal, because the loop pairs the sheets by index.
    ASSERT_EQ(c.tech.sheets.count, c.plane.sheets.count);
    Box all;
    for (int i = 0; i < c.tech.sheets.count; ++i) {
        const fw::PlaneSheet& developed = c.plane.sheets.items[i];
        const Box cut = CutBox(c.tech.sheets.items[i]);
        // Compares sizes, not positions: a development from 10 to 110 matches a cut from 510 to
        // 610.
        EXPECT_NEAR(cut.maxX - cut.minX, fw::GetPlaneSheetMaxX(&developed) - fw::GetPlaneSheetMinX(&developed), 1e-6) << i;
        EXPECT_NEAR(cut.maxY - cut.minY, fw::GetPlaneSheetMaxY(&developed) - fw::GetPlaneSheetMinY(&developed), 1e-6) << i;
        all.Add(cut);
    }
    const std::string dxf = host::TechnologyDxf(c.tech, host::DxfSettings{}, &input);
    const CutLines cut = ReadCutLines(dxf);
    EXPECT_GT(cut.lines, 0);
    EXPECT_EQ(cut.openEnds, 0);
    // Here positions must agree too, since both sides are in the layout of the technology pass.
    // The coordinates have been through decimal text, so the tolerance is wider than above.
    EXPECT_NEAR(cut.minX, all.minX, 1e-5);
    EXPECT_NEAR(cut.maxX, all.maxX, 1e-5);
    EXPECT_NEAR(cut.minY, all.minY, 1e-5);
    EXPECT_NEAR(cut.maxY, all.maxY, 1e-5);
    const double minX = all.minX, minY = all.minY, maxX = all.maxX, maxY = all.maxY;

    // The same file through a real DXF reader (Debian's python3-ezdxf).
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no DXF reader";
    // The code in the name keeps the figures from overwriting each other's file when tests run
    // side by side.
    const std::string path = "special_" + std::string(GetParam().code) + ".dxf";
    {
        // The enclosing block closes the stream, so the file is complete before the reader opens
        // it.
        std::ofstream file(path, std::ios::binary);
        file << dxf;
    }
    char command[1024];
    std::snprintf(command, sizeof command, "/usr/bin/python3 '%s' '%s' %.6f %.6f %.6f %.6f", SPECIAL_DXF_READER,
                  path.c_str(), minX, minY, maxX, maxY);
    // The import was tried above, so any other status than 0 counts as a failure of the file.
    EXPECT_EQ(std::system(command), 0) << command;
    std::remove(path.c_str());
}

TEST_P(SpecialFigureFiles, SchemeLabelsAndTranslation) {
    ASSERT_NO_FATAL_FAILURE(Read());
    std::ifstream bmp(kOut + "/" + Utf8(input.bitmapPath), std::ios::binary);
    ASSERT_TRUE(bmp) << Utf8(input.bitmapPath);
    unsigned char h[54] = {};
    bmp.read(reinterpret_cast<char*>(h), 54);
    ASSERT_EQ(h[0], 'B');
    // Takes the low two bytes of each size, lowest first: 32 and 3 give 32 + 768 = 800.
    const int width = h[18] | h[19] << 8, height = h[22] | h[23] << 8;
    for (int k = 0; k < input.parameterCount; ++k) {
        const fw::ParameterRecord& p = input.parameters[k];
        SCOPED_TRACE(Utf8(p.name));
        const bool drawn = p.fieldType == fw::DECIMAL || p.fieldType == fw::PRCDECM;
        // A label at 0, 0 stands for none. Decimal fields and the thickness must have one;
        // integers and unread positions must not.
        EXPECT_EQ(p.labelX != 0 || p.labelY != 0, drawn);
        if (!drawn) continue;
        EXPECT_GT(p.labelX, 0);
        EXPECT_LT(p.labelX, width);
        EXPECT_GT(p.labelY, 0);
        EXPECT_LT(p.labelY, height);
    }
    host::TranslationDocument german;
    ASSERT_TRUE(german.Load(platform::FromUtf8(kOut + "/PlenixParameter.de.resx")));
    // first tells whether the text was found, not what it translates to.
    auto translated = [&](const char16_t* text) { return german.LookupTranslation(platform::TextView(text)).first; };
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(translated(input.parameters[k].name)) << k;
    // Unread options are not left out: their names need an entry as well.
    for (int k = 0; k < input.optionCount; ++k) EXPECT_TRUE(translated(input.options[k].name)) << k;
    for (int k = 0; k < input.conditionCount; ++k)
        EXPECT_TRUE(translated(input.conditions[k].text)) << Utf8(input.conditions[k].text);
}

// Shared by both instantiations, so a figure carries the same name in either suite.
std::string Name(const ::testing::TestParamInfo<SpecialFigure>& info) {
    return std::string("calc") + info.param.code;
}
INSTANTIATE_TEST_SUITE_P(Special, SpecialFigureFiles, ::testing::ValuesIn(kFigures), Name);
// Tests belong to the fixture they name, so the derived one needs its own instantiation and does
// not repeat the tests of its base. The prefix can be the same because the suite names differ.
INSTANTIATE_TEST_SUITE_P(Special, SpecialPlugins, ::testing::ValuesIn(kFigures), Name);

}  // namespace
}  // namespace fig::test
