// figure_dxf_export <folder>: the road of a calculation for every figure, as
// the host takes it: reads each description file of the output folder, loads
// the plug-in it names, develops its defaults with punch-marked bend lines
// and writes the technology result through the host's DXF writer into
// <folder>/<code>.dxf.  <folder>/expected.txt gets one line per figure in
// the words of check_dxf.py: the cut closed, in one loop per sheet with an
// outer cut and one per hole (a closed cut part of the hole's class), with the
// extents of the cut contours and, for a figure of one sheet, the
// development's area; the bend lines on their layer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "calc_state.h"
#include "description_file.h"
#include "dxf_writer.h"
#include "plugin.h"
#include "plugin_library.h"
#include "prompts.h"
#include "record_tree.h"
#include "text.h"

namespace {

std::string Utf8(const char16_t* text) { return text ? platform::ToUtf8(platform::TextView(text)) : ""; }

struct Box {
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    void Add(double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
};

// The vertices of the cut (outlines and contours of kind 1) and the
// punch-marked lines of a result.
void Collect(const fw::TechResult& tech, Box& cut, int& punchLines) {
    auto leaf = [&](const auto& owner, const auto& list, fw::GeometryRole role) {
        using T = std::remove_cvref_t<decltype(*list.items)>;
        if (role != fw::GeometryRole::kShape) return;
        if constexpr (std::is_same_v<T, fw::ContourVertex>) {
            if (owner.kind == fw::kKindCut)
                for (int j = 0; j < list.count; ++j) cut.Add(list.items[j].x, list.items[j].y);
        } else if constexpr (std::is_same_v<T, fw::LineRecord>) {
            if (owner.kind == fw::kKindPunch) punchLines += list.count;
        }
    };
    fw::EachGeometryList(tech, leaf);
}

// The closed loops of the cut: one per sheet with an outer cut, one per
// hole or other closed cut part of class 2 (the hole-offset contour).
int CutLoops(const fw::TechResult& tech) {
    int loops = 0;
    for (int s = 0; s < tech.sheets.count; ++s) {
        const fw::TechSheet& sheet = tech.sheets.items[s];
        bool outer = sheet.kind == fw::kKindCut && sheet.outline.count > 0;
        for (int i = 0; i < sheet.contours.count; ++i)
            outer = outer || (sheet.contours.items[i].kind == fw::kKindCut &&
                              sheet.contours.items[i].elementClass != fw::kClassEdgeSeamLines);
        for (int p = 0; p < sheet.parts.count; ++p) {
            const fw::TechPart& part = sheet.parts.items[p];
            const fw::List<fw::ContourVertex>& o = part.outline;
            const bool closed = o.count > 2 && o.items[0].x == o.items[o.count - 1].x &&
                                o.items[0].y == o.items[o.count - 1].y;
            if (part.kind == fw::kKindCut && part.elementClass == fw::kClassEdgeSeamLines && closed)
                ++loops;
            else if (part.kind == fw::kKindCut)
                outer = true;
        }
        loops += outer ? 1 : 0;
    }
    return loops;
}

bool Export(const std::string& out, const std::filesystem::path& description, const std::string& folder,
            std::ofstream& expected) {
    const std::string code = description.stem().string();
    fw::CalcInput input{};
    host::CFileCaseInformation file(input);
    if (file.OpenDescriptionFile(platform::FromUtf8(description.string())) != 1 || file.ReadDescriptionFile() != 1) {
        std::fprintf(stderr, "%s: not read\n", description.c_str());
        return false;
    }
    bool ok = false;
    {
        const fig::test::Plugin plugin(out + "/" + Utf8(input.pluginPath));
        auto plane = plugin.Exports().plane;
        auto tech = plugin.Exports().tech;
        auto release = plugin.Exports().release;
        ok = plugin.Loaded() && plane && tech && release;
        if (ok) {
            for (int k = 0; k < input.optionCount; ++k)
                if (Utf8(input.options[k].name) == "Bend lines") input.options[k].choiceIndex = 1;  // punch-marked
            fw::PlaneResult planeResult{};
            fw::TechResult techResult{};
            plane(&input, &planeResult);
            double area = 0, perimeter = 0;
            if (planeResult.sheets.count == 1) {
                const fw::List<fw::Point2>& o = planeResult.sheets.items[0].outline;
                for (int i = 0; i + 1 < o.count; ++i) {
                    area += o.items[i].x * o.items[i + 1].y - o.items[i + 1].x * o.items[i].y;
                    perimeter += std::hypot(o.items[i + 1].x - o.items[i].x, o.items[i + 1].y - o.items[i].y);
                }
            }
            tech(&input, &planeResult, &techResult);
            std::ofstream(folder + "/" + code + ".dxf", std::ios::binary)
                << host::TechnologyDxf(techResult, host::DxfSettings{}, &input);
            Box cut;
            int punch = 0;
            Collect(techResult, cut, punch);
            const int loops = CutLoops(techResult);
            char line[400];
            std::snprintf(line, sizeof line, "%s closed loops=%d box=%.6f,%.6f,%.6f,%.6f tol=0.00001 marks=1:%d",
                          code.c_str(), loops, cut.minX, cut.minY, cut.maxX, cut.maxY, punch);
            expected << line;
            if (planeResult.sheets.count == 1) {
                // The pass simplifies the cut within the contour tolerance.
                const double tolerance = input.optionCount > 18 ? std::max(input.options[18].value, 1e-4) : 1e-4;
                std::snprintf(line, sizeof line, " area=%.6f perimeter=%.6f areatol=%.6f", std::fabs(area) / 2,
                              perimeter, tolerance);
                expected << line;
            }
            expected << "\n";
            release(nullptr, nullptr, &planeResult, &techResult);
        }
    }
    host::FreeCalcInput(input);
    if (!ok) std::fprintf(stderr, "%s: the plug-in did not run\n", code.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: figure_dxf_export <folder>\n");
        return 2;
    }
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> usePrompts(prompts);
    const std::string folder = argv[1];
    std::filesystem::create_directories(folder);
    std::ofstream expected(folder + "/expected.txt");
    if (!expected) {
        std::fprintf(stderr, "%s: cannot write\n", folder.c_str());
        return 1;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PLENIX_OUTPUT_DIR) + "/Figures"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    bool ok = !files.empty();
    for (const auto& f : files) ok = Export(PLENIX_OUTPUT_DIR, f, folder, expected) && ok;
    return ok ? 0 : 1;
}
