// figure_dxf_readers <folder>: the DXF files the host writes, for other DXF
// readers to open.  For every family, the figures of the output folder in
// code order until every option case (snapshot_cases.h) some figure of the
// family has is covered, each at every option case it has, are calculated
// as the host calculates them and written by the host's file writers:
//
//   <folder>/<code>.<case>.handover.dxf   the hand-over file (millimetres,
//                                          bend-angle texts, thickness text)
//   <folder>/<code>.<case>.2d.dxf         the 2D export (inches, no texts,
//                                          other marking layers)
//   <folder>/<code>.<case>.3d.dxf         the 3D export (centred as shown)
//
// Each file is read back by the tests' own DXF reader (dxf_test_util.h);
// <folder>/expected.txt gets one line per file:
//
//   FILE n=N LAYER/TYPE=COUNT ... box=X0,Y0,Z0,X1,Y1,Z1
//
// with the number of entities, the count of each layer and type, and the
// extents of every point of every entity (a missing z is 0, as in DXF).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc_sequence.h"
#include "description_file.h"
#include "dxf_files.h"
#include "dxf_test_util.h"
#include "figure_facts.h"
#include "snapshot_cases.h"
#include "plugin_library.h"
#include "prompts.h"
#include "results.h"
#include "space_drawing.h"
#include "text.h"

namespace {

namespace fs = std::filesystem;
using fig::test::Case;
using fig::test::Cases;

bool ReadDescription(const fs::path& path, fw::CalcInput& input) {
    host::CFileCaseInformation file(input);
    return file.OpenDescriptionFile(platform::FromUtf8(path.string())) == 1 && file.ReadDescriptionFile() == 1;
}

// The indices of the option cases the figure has; empty when it cannot be read.
std::set<size_t> CasesOf(const fs::path& description) {
    std::set<size_t> out;
    fw::CalcInput input{};
    if (ReadDescription(description, input))
        for (size_t c = 0; c < Cases().size(); ++c)
            if (fig::test::CaseApplies(input, Cases()[c])) out.insert(c);
    host::FreeCalcInput(input);
    return out;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the tests' own reader finds in a file, in the words of expected.txt.
std::string Census(const std::string& dxf) {
    std::map<std::string, int> counts;
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    const std::vector<std::string> entities = host::testing::DxfEntities(dxf);
    for (const std::string& e : entities) {
        std::istringstream words(e);
        std::string type, pair, layer;
        words >> type;
        // The points of the entity by their index: codes 10+i, 20+i, 30+i.
        std::map<int, std::array<double, 3>> points;
        while (words >> pair) {
            const std::string code = pair.substr(0, pair.find('='));
            const std::string value = pair.substr(pair.find('=') + 1);
            if (code == "8") layer = value;
            const int n = std::atoi(code.c_str());
            if (n >= 10 && n < 40) points[n % 10][n / 10 - 1] = std::stod(value);  // z defaults to 0
        }
        ++counts[layer + "/" + type];
        for (const auto& [index, p] : points)
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
    std::string out = "n=" + std::to_string(entities.size());
    for (const auto& [key, n] : counts) out += " " + key + "=" + std::to_string(n);
    char box[256];
    std::snprintf(box, sizeof box, " box=%.17g,%.17g,%.17g,%.17g,%.17g,%.17g", lo[0], lo[1], lo[2], hi[0], hi[1],
                  hi[2]);
    return entities.empty() ? out : out + box;
}

// One figure at one case: the three files and their lines of expected.txt.
bool Write(const std::string& outDir, const fs::path& description, const Case& c, const std::string& folder,
           std::string& expected) {
    const std::string code = description.stem().string();
    fw::CalcInput input{};
    bool ok = ReadDescription(description, input) && fig::test::Apply(input, c);
    if (ok) {
        const fig::test::Plugin plugin(outDir + "/" + fig::test::NameOf(input.pluginPath));
        const fig::test::PluginExports& ex = plugin.Exports();
        ok = ex.plane && ex.tech && ex.space && ex.release;
        if (ok) {
            fw::TechResult tech{};
            fw::SpaceDrawing drawing{};
            host::Develop(ex, input, true, tech);
            host::DrawSpace(ex, input, drawing);
            host::CenterSpaceDrawingOnX(&drawing, 0);
            host::CenterSpaceDrawingOnY(&drawing, 0);
            host::CenterSpaceDrawingOnZ(&drawing, 0);

            host::DxfSettings handOver;
            handOver.lineDetailMode = 3;
            host::DxfSettings export2d;
            export2d.inch = true;
            export2d.punchMethod = 4;
            export2d.powderMethod = 5;
            const std::string base = code + "." + c.name;
            const std::string files[] = {base + ".handover.dxf", base + ".2d.dxf", base + ".3d.dxf"};
            ok = host::WriteHandOverDxf(folder + "/" + files[0], input, tech, handOver) &&
                 host::WriteTechnologyDxfFile(folder + "/" + files[1], tech, export2d) &&
                 host::WriteSpaceDxfFile(folder + "/" + files[2], drawing);
            for (const std::string& f : files) expected += f + " " + Census(ReadBytes(folder + "/" + f)) + "\n";
            fw::FreeTechResult(&tech);
            fw::FreeSpaceDrawing(&drawing);
        }
    }
    host::FreeCalcInput(input);
    if (!ok) std::fprintf(stderr, "%s at %s: not written\n", code.c_str(), c.name);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: figure_dxf_readers <folder>\n");
        return 2;
    }
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> usePrompts(prompts);
    const std::string outDir = PLENIX_OUTPUT_DIR;
    const std::string folder = argv[1];
    fs::remove_all(folder);
    fs::create_directories(folder);

    std::vector<fs::path> descriptions;
    for (const auto& e : fs::directory_iterator(outDir + "/Figures"))
        if (e.path().extension() == ".txt") descriptions.push_back(e.path());
    std::sort(descriptions.begin(), descriptions.end());

    // Per family: each figure's cases, then the figures in code order that
    // add a case not yet covered.
    std::map<std::string, std::vector<std::pair<fs::path, std::set<size_t>>>> families;
    bool ok = !descriptions.empty();
    for (const fs::path& d : descriptions) {
        fig::test::Facts facts;
        if (!fig::test::ReadFacts(d.stem().string(), facts) || facts.family.empty()) {
            std::fprintf(stderr, "%s: no family\n", d.stem().c_str());
            ok = false;
            continue;
        }
        families[facts.family].push_back({d, CasesOf(d)});
    }
    std::string expected;
    for (const auto& [family, figures] : families) {
        std::set<size_t> all, covered;
        for (const auto& [d, cases] : figures) all.insert(cases.begin(), cases.end());
        std::string chosen;
        for (const auto& [d, cases] : figures) {
            if (covered == all) break;
            if (std::includes(covered.begin(), covered.end(), cases.begin(), cases.end())) continue;
            covered.insert(cases.begin(), cases.end());
            chosen.append(" ").append(d.stem().string());
            for (size_t c : cases) ok = Write(outDir, d, Cases()[c], folder, expected) && ok;
        }
        std::printf("%s:%s\n", family.c_str(), chosen.c_str());
    }
    std::ofstream(folder + "/expected.txt", std::ios::binary) << expected;
    if (!prompts.messages.empty()) {
        std::fprintf(stderr, "%zu prompts came up\n", prompts.messages.size());
        ok = false;
    }
    return ok ? 0 : 1;
}
