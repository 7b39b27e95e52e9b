// figure_snapshot <folder>: a full record of what every built plug-in gives,
// for comparing two builds of the figures byte for byte (diff -r).
//
// For every description file in the output folder, at its defaults and at a
// set of option cases, the plug-in it names is run as the host runs it:
// check, plane geometry, de-spiking, technology pass, space geometry.  Each
// run writes <folder>/<code>/<case>.txt (condition flags, every field of the
// technology result, the space triangles; numbers with %.17g) and
// <case>.dxf (the host's DXF writer on the technology result).  The
// description files, the translation file and the scheme bitmaps are copied
// beside them.
//
// The cases name options and parameters by their English names, so one list
// serves every family; a case whose names a figure lacks is left out for it.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "calc_state.h"
#include "calc_steps.h"
#include "description_file.h"
#include "dxf_writer.h"
#include "plugin.h"
#include "plugin_library.h"
#include "prompts.h"
#include "snapshot_cases.h"
#include "text.h"

namespace {

namespace fs = std::filesystem;
using fig::test::Apply;
using fig::test::Assign;
using fig::test::Case;
using fig::test::Cases;

// A null text becomes "", so null and empty names print alike and every %s gets a valid string.
std::string Utf8(const char16_t* text) { return text ? platform::ToUtf8(platform::TextView(text)) : ""; }

// Gathers the whole record of a run in memory; the caller writes it to disk in one go at the end.
struct Out {
    std::string text;
    // The implicit this counts as argument 1, so the format string is argument 2 and the first
    // value argument 3; with these the compiler checks each call's values against its format.
    void Line(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
};
void Out::Line(const char* fmt, ...) {
    // Bounds one formatted line: vsnprintf writes at most 1023 characters and the terminator, and
    // the newline is added outside the buffer.
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    text += buffer;
    text += '\n';
}

// Seventeen significant digits tell any two different doubles apart, so a change in the last bit
// shows in a diff; 0.1, for example, prints as 0.10000000000000001.
void Vertex(Out& o, const char* what, int i, const fw::ContourVertex& v) {
    o.Line("      %s %d flags %d aux %.17g %.17g %.17g %.17g at %.17g %.17g", what, i, v.flags, v.aux1, v.aux2,
           v.aux3, v.aux4, v.x, v.y);
}
// The count comes before the items, so an empty list still leaves a "points 0" line and a changed
// length shows on a line of its own.
void Points(Out& o, const fw::List<fw::Point2>& l) {
    o.Line("      points %d", l.count);
    for (int i = 0; i < l.count; ++i) o.Line("      p %d %.17g %.17g", i, l.items[i].x, l.items[i].y);
}
// A template because contours, annotation groups and parts are separate types that share these
// field names. The string from Utf8 is a temporary that lives until the end of the statement,
// which is long enough for c_str() to be used in the call.
template <typename E>
void Header(Out& o, const char* what, int i, const E& e) {
    o.Line("    %s %d name \"%s\" tree %d class %d kind %d side %d", what, i, Utf8(e.name).c_str(), e.treeState,
           e.elementClass, e.kind, e.goodSide);
}
void Contours(Out& o, const fw::List<fw::Contour>& l) {
    o.Line("    contours %d", l.count);
    for (int i = 0; i < l.count; ++i) {
        const fw::Contour& c = l.items[i];
        Header(o, "contour", i, c);
        o.Line("      vertices %d", c.vertices.count);
        for (int j = 0; j < c.vertices.count; ++j) Vertex(o, "v", j, c.vertices.items[j]);
        Points(o, c.points);
    }
}
void Groups(Out& o, const fw::List<fw::AnnotationGroup>& l) {
    o.Line("    groups %d", l.count);
    for (int i = 0; i < l.count; ++i) {
        const fw::AnnotationGroup& g = l.items[i];
        Header(o, "group", i, g);
        o.Line("      lines %d", g.lines.count);
        for (int j = 0; j < g.lines.count; ++j) {
            const fw::LineRecord& r = g.lines.items[j];
            o.Line("      line %d value %.17g reserved %.17g", j, r.value, r.reserved);
            Vertex(o, "start", j, r.start);
            Vertex(o, "end", j, r.end);
        }
        Points(o, g.points);
    }
}
void Outline(Out& o, const fw::List<fw::ContourVertex>& l) {
    o.Line("    outline %d", l.count);
    for (int j = 0; j < l.count; ++j) Vertex(o, "o", j, l.items[j]);
}

// Goes down from result to sheet to part. A part and its sheet each hold their own contours,
// groups, outline and points, so the same four helpers run at both levels, the parts first. The
// sheet line is written out here rather than by Header because it also carries group, number and
// saved.
void DumpTech(Out& o, const fw::TechResult& t) {
    o.Line("tech name \"%s\" job \"%s\" tree %d surface %d reserved %d %d %d", Utf8(t.name).c_str(),
           Utf8(t.jobName).c_str(), t.treeState, t.surface, t.reserved1, t.reserved2, t.reserved3);
    o.Line("sheets %d", t.sheets.count);
    for (int s = 0; s < t.sheets.count; ++s) {
        const fw::TechSheet& sh = t.sheets.items[s];
        o.Line("sheet %d name \"%s\" tree %d class %d kind %d side %d group %d number %d saved %d", s,
               Utf8(sh.name).c_str(), sh.treeState, sh.elementClass, sh.kind, sh.goodSide, sh.group, sh.number,
               sh.saved);
        o.Line("  parts %d", sh.parts.count);
        for (int p = 0; p < sh.parts.count; ++p) {
            const fw::TechPart& part = sh.parts.items[p];
            Header(o, "part", p, part);
            Contours(o, part.contours);
            Groups(o, part.annotationGroups);
            Outline(o, part.outline);
            Points(o, part.points);
        }
        Contours(o, sh.contours);
        Groups(o, sh.annotationGroups);
        Outline(o, sh.outline);
        Points(o, sh.points);
    }
}

void DumpSpace(Out& o, const fw::SpaceResult& s) {
    o.Line("space bodies %d", s.bodies.count);
    for (int b = 0; b < s.bodies.count; ++b) {
        const fw::SpaceBody& body = s.bodies.items[b];
        o.Line("body %d surfaces %d", b, body.surfaces.count);
        for (int f = 0; f < body.surfaces.count; ++f) {
            const fw::SpaceSurface& surface = body.surfaces.items[f];
            o.Line("  surface %d triangles %d", f, surface.triangles.count);
            for (int i = 0; i < surface.triangles.count; ++i) {
                const fw::Triangle& t = surface.triangles.items[i];
                o.Line("  t %.17g %.17g %.17g  %.17g %.17g %.17g  %.17g %.17g %.17g", t.a.x, t.a.y, t.a.z, t.b.x,
                       t.b.y, t.b.z, t.c.x, t.c.y, t.c.z);
            }
        }
    }
}

// The file is read only when opening it gave 1. The reader fills the caller's input, which
// outlives the reader object and is later given back with FreeCalcInput.
bool ReadFile(const std::string& path, fw::CalcInput& input) {
    host::CFileCaseInformation file(input);
    return file.OpenDescriptionFile(platform::FromUtf8(path)) == 1 && file.ReadDescriptionFile() == 1;
}

// One run of a figure at one case; false when the plug-in did not load.
bool Run(const std::string& outDir, const std::string& descr, const std::string& folder, const Case& c) {
    // Every case reads the description afresh, so what Apply or the plug-in changes in the input
    // cannot carry over into the next case.
    fw::CalcInput input{};
    if (!ReadFile(descr, input)) {
        std::fprintf(stderr, "%s: not read\n", descr.c_str());
        return false;
    }
    bool ok = true;
    // When Apply returns false the case writes no files and ok stays true, so a case that does not
    // fit a figure does not make the program fail.
    if (Apply(input, c)) {
        const fig::test::Plugin plugin(outDir + "/" + Utf8(input.pluginPath));
        auto identify = plugin.Exports().identify;
        auto check = plugin.Exports().check;
        auto plane = plugin.Exports().plane;
        auto tech = plugin.Exports().tech;
        auto space = plugin.Exports().space;
        auto release = plugin.Exports().release;
        // All six exports must be there before the first one is called; a single missing one fails
        // the run and no files are written.
        ok = identify && check && plane && tech && space && release;
        if (ok) {
            Out o;
            o.Line("identify %s", identify());
            const int checked = check(&input);
            std::string flags;
            // Read after check has run on the input: one digit per condition in record order, so
            // three conditions with only the second broken give "101".
            for (int k = 0; k < input.conditionCount; ++k) flags += input.conditions[k].ok ? '1' : '0';
            o.Line("check %d flags %s", checked, flags.c_str());
            // Zeroed first, so a field the plug-in leaves alone is dumped with a fixed value and
            // not with whatever was on the stack.
            fw::PlaneResult planeResult{};
            fw::TechResult techResult{};
            fw::SpaceResult spaceResult{};
            plane(&input, &planeResult);
            // Has to stand between plane and tech, because tech takes the plane result as its
            // input.
            o.Line("spikes removed %d", host::RemoveSpikesFromGroups(planeResult));
            tech(&input, &planeResult, &techResult);
            // The one test on 33 covers both indexes; a figure with 33 options or fewer prints 0
            // for both.
            o.Line("lead lengths %.17g %.17g", input.optionCount > 33 ? input.options[30].value : 0.0,
                   input.optionCount > 33 ? input.options[33].value : 0.0);
            DumpTech(o, techResult);
            space(&input, &spaceResult);
            DumpSpace(o, spaceResult);
            // Binary mode keeps line ends as written. The stream is a temporary, so the file is
            // closed when the statement ends.
            std::ofstream(folder + "/" + c.name + ".txt", std::ios::binary) << o.text;
            std::ofstream(folder + "/" + c.name + ".dxf", std::ios::binary)
                << host::TechnologyDxf(techResult, host::DxfSettings{}, &input);
            // Comes after both files are written, since the DXF writer still reads the technology
            // result, and while the plug-in object is still in scope.
            release(&spaceResult, nullptr, &planeResult, &techResult);
        } else {
            std::fprintf(stderr, "%s: the plug-in did not load\n", descr.c_str());
        }
    }
    // Also reached when the case was left out or the plug-in did not load.
    host::FreeCalcInput(input);
    return ok;
}

// The condition check with one parameter at a time set to each of a few
// values that break conditions: result and flags per line.
void Conditions(const std::string& outDir, const std::string& descr, const std::string& folder) {
    fw::CalcInput input{};
    if (!ReadFile(descr, input)) return;
    const fig::test::Plugin plugin(outDir + "/" + Utf8(input.pluginPath));
    auto check = plugin.Exports().check;
    Out o;
    // Without a check export the loop does not run and conditions.txt comes out empty; Run is what
    // reports the failed load.
    for (int k = 0; check && k < input.parameterCount; ++k) {
        fw::ParameterRecord& p = input.parameters[k];
        // The file is read once for all parameters, so the whole record is kept and put back after
        // its last value; otherwise the next parameter would be tested with this one still
        // altered.
        const fw::ParameterRecord kept = p;
        // Ten lines per parameter, so a figure with 4 parameters gives 40. The values 89.999 and
        // 90.001 lie just on either side of 90.
        for (double v : {0.0, -1.0, 1.0, 45.0, 89.999, 90.001, 95.0, -95.0, 1e5, 3.0}) {
            Assign(p, v);
            const int checked = check(&input);
            std::string flags;
            for (int c = 0; c < input.conditionCount; ++c) flags += input.conditions[c].ok ? '1' : '0';
            o.Line("parameter %d = %.17g: check %d flags %s", k, v, checked, flags.c_str());
        }
        p = kept;
    }
    std::ofstream(folder + "/conditions.txt", std::ios::binary) << o.text;
    host::FreeCalcInput(input);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: figure_snapshot <folder>\n");
        return 2;
    }
    // Installed before the first description is read and kept for the whole program, so the test
    // at the end sees the prompts of every run.
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> usePrompts(prompts);
    const std::string outDir = PLENIX_OUTPUT_DIR;
    const fs::path target = argv[1];
    fs::create_directories(target / "files");
    std::vector<fs::path> descriptions;
    for (const auto& e : fs::directory_iterator(outDir + "/Figures")) {
        const fs::path p = e.path();
        // Descriptions and bitmaps are both copied, but only the .txt files go on the list of
        // figures to run.
        if (p.extension() == ".txt" || p.extension() == ".bmp")
            fs::copy_file(p, target / "files" / p.filename(), fs::copy_options::overwrite_existing);
        if (p.extension() == ".txt") descriptions.push_back(p);
    }
    fs::copy_file(outDir + "/PlenixParameter.de.resx", target / "files" / "PlenixParameter.de.resx",
                  fs::copy_options::overwrite_existing);
    // A directory iterator gives no fixed order; sorting makes the order of the runs and of their
    // error messages repeatable.
    std::sort(descriptions.begin(), descriptions.end());
    bool ok = true;
    for (const fs::path& d : descriptions) {
        const std::string folder = (target / d.stem()).string();
        fs::create_directories(folder);
        // Run stands before && so that it is called even after an earlier failure; with ok first,
        // one failed case would skip all the later ones.
        for (const Case& c : Cases()) ok = Run(outDir, d.string(), folder, c) && ok;
        Conditions(outDir, d.string(), folder);
    }
    if (!prompts.messages.empty()) {
        std::fprintf(stderr, "%zu prompts came up\n", prompts.messages.size());
        ok = false;
    }
    // Gives the length of the case list, including cases that were left out for some figures.
    std::printf("%zu figures, %zu cases each\n", descriptions.size(), Cases().size());
    // The exit status is 1 after a failed run or a prompt, and 2 is kept for wrong usage.
    return ok ? 0 : 1;
}
