// The generated figure data as the host takes it, for the families' tests:
// a description file read with the host's reader, the plug-in it names
// loaded from the output folder and run on the file's defaults, the scheme
// bitmap, the German translation, and checks of the records every figure
// shares.  Each family keeps its own tables of positions and counts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc_state.h"
#include "description_file.h"
#include "plugin.h"
#include "plugin_library.h"
#include "prompts.h"
#include "records.h"
#include "text.h"
#include "translation.h"

namespace fig::test {

inline const std::string kOutputDir = PLENIX_OUTPUT_DIR;

inline std::string Utf8(const char16_t* text) { return text ? platform::ToUtf8(platform::TextView(text)) : ""; }

// The terms of a listing record, in their order.
inline std::vector<std::string> Choices(const fw::ParameterRecord& p) {
    std::vector<std::string> out;
    std::stringstream text(Utf8(p.choices));
    for (std::string term; std::getline(text, term, '|');) out.push_back(term);
    return out;
}

inline std::string DescriptionPath(const std::string& code) { return kOutputDir + "/Figures/" + code + ".txt"; }
inline std::string GermanTranslationPath() { return kOutputDir + "/PlenixParameter.de.resx"; }

// Reads one description file with the host's reader into `input`; no
// prompt may come up on the way.
inline void ReadDescription(fw::CalcInput& input, const platform::RecordingPrompts& prompts,
                            const std::string& path) {
    host::CFileCaseInformation file(input);
    ASSERT_EQ(file.OpenDescriptionFile(platform::FromUtf8(path)), 1) << path;
    ASSERT_EQ(file.ReadDescriptionFile(), 1) << path;
    ASSERT_TRUE(prompts.messages.empty());
}

inline const char* CodeOf(const char* code) { return code; }
template <typename Figure>
const char* CodeOf(const Figure* f) {
    return f->code;
}
template <typename Figure>
const char* CodeOf(const Figure& f) {
    return f.code;
}

// A parameterised test over figures: Read() reads the description file of
// the figure the case runs on.
template <typename Param>
class FigureFileTest : public ::testing::TestWithParam<Param> {
protected:
    ~FigureFileTest() override { host::FreeCalcInput(input); }

    void Read() { ReadFile(DescriptionPath(CodeOf(this->GetParam()))); }
    void ReadFile(const std::string& path) { ReadDescription(input, prompts, path); }

    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> usePrompts{prompts};
    fw::CalcInput input{};
};

// The loaded plug-in's exports, every one of them there.
inline void GetExports(const Plugin& plugin, PluginExports& out) {
    out = plugin.Exports();
    ASSERT_TRUE(out.Complete());
}

// One calculation of a file's defaults by the plug-in the file names: it
// identifies itself, every condition holds, and the plane, technology and
// space exports succeed.  The results are freed by the plug-in's own free
// export, at Release() or at the latest when the run goes.
struct DefaultsRun {
    std::unique_ptr<Plugin> plugin;
    PluginExports ex;
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    fw::SpaceResult space{};

    DefaultsRun() = default;
    DefaultsRun(const DefaultsRun&) = delete;
    ~DefaultsRun() { Release(); }
    void Release() {
        if (ex.release) ex.release(&space, nullptr, &plane, &tech);
        ex.release = nullptr;
    }
};

inline void LoadPlugin(const fw::CalcInput& input, std::unique_ptr<Plugin>& plugin, PluginExports& ex) {
    plugin = std::make_unique<Plugin>(kOutputDir + "/" + Utf8(input.pluginPath));
    ASSERT_TRUE(plugin->Loaded()) << plugin->Error();
    ASSERT_NO_FATAL_FAILURE(GetExports(*plugin, ex));
}

inline void CalculateDefaults(fw::CalcInput& input, const char* code, DefaultsRun& run) {
    ASSERT_NO_FATAL_FAILURE(LoadPlugin(input, run.plugin, run.ex));
    EXPECT_STREQ(run.ex.identify(), code);
    EXPECT_EQ(run.ex.check(&input), 1);
    for (int k = 0; k < input.conditionCount; ++k)
        EXPECT_EQ(input.conditions[k].ok, 1) << Utf8(input.conditions[k].text);
    EXPECT_EQ(run.ex.plane(&input, &run.plane), 0);
    EXPECT_EQ(run.ex.tech(&input, &run.plane, &run.tech), 0);
    EXPECT_EQ(run.ex.space(&input, &run.space), 0);
}

// A run cut into `pieces` pieces, each a sheet whose outline has 2k + 1
// points, a technology sheet and a body of four surfaces.
inline void ExpectPieces(const DefaultsRun& run, int pieces, int k) {
    ASSERT_EQ(run.plane.sheets.count, pieces);
    for (int s = 0; s < pieces; ++s) EXPECT_EQ(run.plane.sheets.items[s].outline.count, 2 * k + 1) << s;
    EXPECT_EQ(run.tech.sheets.count, pieces);
    ASSERT_EQ(run.space.bodies.count, pieces);
    for (int s = 0; s < pieces; ++s) EXPECT_EQ(run.space.bodies.items[s].surfaces.count, 4);
}

// Where the host finds the plug-in and the scheme of a figure.
inline void ExpectPluginPath(const fw::CalcInput& input, const std::string& code) {
    EXPECT_EQ(Utf8(input.pluginPath), "Resources - Calculate libraries/calc" + code + ".so");
}
inline void ExpectBitmapPath(const fw::CalcInput& input, const std::string& code) {
    EXPECT_EQ(Utf8(input.bitmapPath), "Figures/" + code + ".bmp");
}

// The kinds of parameter record the figures read.
inline void ExpectThickness(const fw::ParameterRecord& p) {
    EXPECT_EQ(p.fieldType, fw::PRCDECM);
    EXPECT_EQ(p.roleCode, 3);
    EXPECT_EQ(Utf8(p.unit), "L*UNITY");
}
inline void ExpectLength(const fw::ParameterRecord& p) {
    EXPECT_EQ(p.fieldType, fw::DECIMAL);
    EXPECT_EQ(Utf8(p.unit), "L*UNITY");
}
inline void ExpectAngle(const fw::ParameterRecord& p) {
    EXPECT_EQ(p.fieldType, fw::DECIMAL);
    EXPECT_EQ(Utf8(p.unit), "W*UNITY");
}
inline void ExpectFibre(const fw::ParameterRecord& p) {
    EXPECT_EQ(p.fieldType, fw::LISTING);
    EXPECT_EQ(Utf8(p.choices), "inner|middle|outer|");
}
// A position the plug-in never reads.
inline void ExpectFiller(const fw::ParameterRecord& p) {
    EXPECT_EQ(p.fieldType, fw::NOFIELD);
    EXPECT_EQ(Utf8(p.visibility), "HIDDEN");
}

// The options every figure reads: the outer surface (7) and the number of
// divisions (17).
inline void ExpectSurfaceAndDivisionOptions(const fw::CalcInput& input) {
    const fw::OptionRecord* o = input.options;
    EXPECT_EQ(o[7].fieldType, fw::LISTING);
    EXPECT_EQ(Utf8(o[7].choices), "inner|outer|");
    EXPECT_EQ(o[17].fieldType, fw::INTEGER);
    EXPECT_GE(o[17].intValue, 1);
}

// How many of options 0 to 6 choose the unit system.
inline int UnitSystemOptions(const fw::CalcInput& input) {
    int units = 0;
    for (int k = 0; k <= 6; ++k) units += std::abs(input.options[k].roleCode) == 4;
    return units;
}

// Every parameter and every option has an id of its own (nothing is
// linked); gives the options' ids.
inline std::set<int> ExpectOwnIds(const fw::CalcInput& input) {
    std::set<int> ids;
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(ids.insert(input.parameters[k].id).second) << k;
    ids.clear();
    for (int k = 0; k < input.optionCount; ++k) EXPECT_TRUE(ids.insert(input.options[k].id).second) << k;
    return ids;
}

// A scheme bitmap: its 54 header bytes and, when read, its pixel rows.
struct SchemeBitmap {
    std::vector<unsigned char> header = std::vector<unsigned char>(54);
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;

    uint32_t U32(int at) const {
        const size_t i = size_t(at);
        return uint32_t(header[i]) | uint32_t(header[i + 1]) << 8 | uint32_t(header[i + 2]) << 16 |
               uint32_t(header[i + 3]) << 24;
    }
};

// Reads the header and the 8-bit pixel rows of the scheme the file names.
inline void ReadScheme(const fw::CalcInput& input, SchemeBitmap& out) {
    std::ifstream bmp(kOutputDir + "/" + Utf8(input.bitmapPath), std::ios::binary);
    ASSERT_TRUE(bmp) << Utf8(input.bitmapPath);
    bmp.read(reinterpret_cast<char*>(out.header.data()), 54);
    ASSERT_EQ(out.header[0], 'B');
    ASSERT_EQ(out.header[1], 'M');
    out.width = int(out.U32(18)), out.height = int(out.U32(22));
    out.pixels.resize(size_t((out.width + 3) & ~3) * size_t(out.height));
    bmp.seekg(std::streamoff(out.U32(10)));
    bmp.read(reinterpret_cast<char*>(out.pixels.data()), std::streamsize(out.pixels.size()));
    ASSERT_TRUE(bmp);
}

// The figure is drawn in shaded metal (colours 1 to 240 of the scheme tool)
// over more than `metalShare` of the scheme, and so are its dimension lines
// (colour 251).
inline void ExpectFigureAndDimensionLines(const SchemeBitmap& bmp, double metalShare = 0.05) {
    const auto& px = bmp.pixels;
    const auto metal = std::count_if(px.begin(), px.end(), [](unsigned char c) { return c >= 1 && c <= 240; });
    EXPECT_GT(double(metal), metalShare * double(bmp.width * bmp.height));
    EXPECT_GT(std::count(px.begin(), px.end(), 251), 100);
}

// Every drawn parameter (a length, an angle, the thickness or a count) has
// its label inside the scheme, and the others (choices, unread positions)
// have none.
inline void ExpectLabelsInside(const fw::CalcInput& input, const SchemeBitmap& bmp) {
    for (int k = 0; k < input.parameterCount; ++k) {
        const fw::ParameterRecord& p = input.parameters[k];
        SCOPED_TRACE(Utf8(p.name));
        const bool drawn = p.fieldType == fw::DECIMAL || p.fieldType == fw::PRCDECM || p.fieldType == fw::INTEGER;
        EXPECT_EQ(p.labelX != 0 || p.labelY != 0, drawn);
        if (!drawn) continue;
        EXPECT_GT(p.labelX, 0);
        EXPECT_LT(p.labelX, bmp.width);
        EXPECT_GT(p.labelY, 0);
        EXPECT_LT(p.labelY, bmp.height);
    }
}

// The German translation translates every parameter and option name and
// every condition text of the file.
inline void ExpectEveryTextTranslated(const fw::CalcInput& input) {
    host::TranslationDocument german;
    ASSERT_TRUE(german.Load(platform::FromUtf8(GermanTranslationPath())));
    auto translated = [&](const char16_t* text) { return german.LookupTranslation(platform::TextView(text)).first; };
    for (int k = 0; k < input.parameterCount; ++k) EXPECT_TRUE(translated(input.parameters[k].name)) << k;
    for (int k = 0; k < input.optionCount; ++k) EXPECT_TRUE(translated(input.options[k].name)) << k;
    for (int k = 0; k < input.conditionCount; ++k)
        EXPECT_TRUE(translated(input.conditions[k].text)) << Utf8(input.conditions[k].text);

    // Every choice a list shows comes from the translation as the host
    // reads it: the host's own listing terms and the figure's own terms alike.
    ASSERT_EQ(host::ReadTranslationFile(platform::FromUtf8(GermanTranslationPath()), nullptr), 1);
    auto choicesShown = [](const char16_t* choices) {
        std::u16string text(platform::TextView(choices));
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find(u'|', start);
            if (end == std::u16string::npos) end = text.size();
            std::u16string piece = text.substr(start, end - start);
            if (piece.empty()) break;
            std::u16string shown = piece;
            EXPECT_EQ(host::TranslateListingTerm(shown), 1) << platform::ToUtf8(piece) << " stays " << platform::ToUtf8(shown);
            start = end + 1;
        }
    };
    for (int k = 0; k < input.parameterCount; ++k)
        if (input.parameters[k].choices) choicesShown(input.parameters[k].choices);
    for (int k = 0; k < input.optionCount; ++k)
        if (input.options[k].choices) choicesShown(input.options[k].choices);
}

// Reads the German translation into the records, as the host does.
inline void ReadGermanTranslation(fw::CalcInput& input) {
    ASSERT_EQ(host::ReadTranslationFile(platform::FromUtf8(GermanTranslationPath()), &input), 1);
}

}  // namespace fig::test
