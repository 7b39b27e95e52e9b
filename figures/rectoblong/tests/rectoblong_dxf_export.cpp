// rectoblong_dxf_export <folder>: the road of a calculation for every
// rectangle-to-oblong figure, as the host takes it: reads the figure's
// description file, loads the plug-in it names, develops its defaults with
// bend lines on and writes the technology result through the host's DXF
// writer into <folder>/<code>.dxf.  <folder>/expected.txt gets one line per
// figure: code, the development's extents (min x, min y, max x, max y), its
// area and perimeter, the contour tolerance and the number of bend lines, for
// the reader that checks the files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "calc_globals.h"
#include "description_file.h"
#include "dxf_writer.h"
#include "plugin.h"
#include "plugin_library.h"
#include "prompts.h"
#include "rectoblong.h"
#include "text.h"

namespace {

std::string Utf8(const char16_t* text) { return text ? platform::ToUtf8(platform::TextView(text)) : ""; }

bool Export(const std::string& out, const std::string& folder, const char* code, std::ofstream& expected) {
    fw::CalcInput input{};
    host::CFileCaseInformation file(input);
    const std::string path = out + "/Figures/" + code + ".txt";
    if (file.OpenDescriptionFile(platform::FromUtf8(path)) != 1 || file.ReadDescriptionFile() != 1) {
        std::fprintf(stderr, "%s: not read\n", path.c_str());
        return false;
    }
    bool ok = false;
    {
        const fig::test::Plugin plugin(out + "/" + Utf8(input.pluginPath));
        auto plane = plugin.Get<fw::PlaneGeometryFn>(fw::kExportPlaneGeometry);
        auto tech = plugin.Get<fw::PlaneTechnologyFn>(fw::kExportPlaneTechnology);
        auto release = plugin.Get<fw::FreeAllocationFn>(fw::kExportFreeAllocation);
        ok = plugin.handle && plane && tech && release && input.optionCount > 55;
        if (ok) {
            input.options[48].choiceIndex = 1;  // bend lines, punch-marked
            fw::PlaneResult planeResult{};
            fw::TechResult techResult{};
            plane(&input, &planeResult);
            const fw::List<fw::Point2>& o = planeResult.sheets.items[0].outline;
            double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30, area = 0, perimeter = 0;
            for (int i = 0; i < o.count; ++i) {
                minX = std::min(minX, o.items[i].x), maxX = std::max(maxX, o.items[i].x);
                minY = std::min(minY, o.items[i].y), maxY = std::max(maxY, o.items[i].y);
                if (i + 1 == o.count) break;
                area += o.items[i].x * o.items[i + 1].y - o.items[i + 1].x * o.items[i].y;
                perimeter += std::hypot(o.items[i + 1].x - o.items[i].x, o.items[i + 1].y - o.items[i].y);
            }
            tech(&input, &planeResult, &techResult);
            std::ofstream(folder + "/" + code + ".dxf", std::ios::binary)
                << host::TechnologyDxf(techResult, host::DxfSettings{}, &input);
            char line[320];
            std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f %.6f %.6f %.6f %.6f %d\n", code, minX, minY, maxX,
                          maxY, std::fabs(area) / 2, perimeter, std::max(input.options[18].value, 1e-4),
                          4 * input.options[55].intValue + 8);
            expected << line;
            release(nullptr, nullptr, &planeResult, &techResult);
        }
    }
    host::FreeCalcInput(input);
    if (!ok) std::fprintf(stderr, "%s: the plug-in did not run\n", code);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rectoblong_dxf_export <folder>\n");
        return 2;
    }
    platform::RecordingPrompts prompts;
    platform::ScopedPrompts usePrompts(prompts);
    const std::string folder = argv[1];
    std::ofstream expected(folder + "/expected.txt");
    if (!expected) {
        std::fprintf(stderr, "%s: cannot write\n", folder.c_str());
        return 1;
    }
    bool ok = true;
    for (const fig::RectOblongFigure* f : fig::kAllRectOblongs) ok = Export(PLENIX_OUTPUT_DIR, folder, f->code, expected) && ok;
    return ok ? 0 : 1;
}
