// figure_cut_crossings [<shard> <shards>]: every plug-in in the output folder
// (those of shard k of n, by name order, when given) at the figure
// snapshot's option cases and at the rows of the table below, run as the
// host runs it (check, plane geometry, de-spiking, technology pass); no
// closed outline of a technology sheet may cross itself or another closed
// outline of its sheet (cut_crossings.h, tolerance in millimetres).
//
// figure_cut_crossings --run CODE [pN=V | oN=V ...]: one plug-in with
// parameters and options set by index, its crossings listed.
//
// Exit 1 when an outline crosses, or when a row's input breaks one of its
// figure's conditions (a row must hold a valid input).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calc_state.h"
#include "calc_steps.h"
#include "cut_crossings.h"
#include "description_file.h"
#include "plugin_library.h"
#include "prompts.h"
#include "snapshot_cases.h"
#include "text.h"

namespace {

namespace fs = std::filesystem;

struct Set {
    bool option;  // else a parameter
    int index;
    double value;  // the choice index, the int value or the value, by field type
};
struct Row {
    std::string code;
    std::string name;
    std::vector<Set> sets;
};

Set P(int index, double value) { return {false, index, value}; }
Set O(int index, double value) { return {true, index, value}; }

// The options of the box-form blank with seam flanges on both seams, the
// blank's margins differing on every side (base option map; the figures
// with the shifted map have every option from 53 on one higher).
std::vector<Set> BoxBlankWithFlanges(bool shifted) {
    std::vector<Set> s = {O(63, 1), O(64, 1), O(65, 4), O(66, 6), O(67, 7), O(69, 1),
                          O(70, 0), O(74, 12), O(75, 12), O(77, 1), O(79, 1), O(18, 0)};
    if (shifted)
        for (Set& x : s)
            if (x.index >= 53) ++x.index;
    return s;
}

std::vector<Row> Rows() {
    std::vector<Row> rows = {
        // An allowance along a tight concave turn of an offset edge.
        {"017000",
         "allowance-loops",
         {O(83, 1), O(84, 1), O(85, 2), O(86, 0), O(88, 12), O(90, 7), O(48, 0), O(18, 0)}},
    };
    // Inputs at which the blank takes the box form (seams neither parallel
    // nor about one apex).
    struct BoxInput {
        const char* code;
        std::vector<Set> params;
    };
    const std::vector<BoxInput> box = {
        {"011200", {P(0, 1800)}}, {"011210", {P(0, 1800)}}, {"011211", {P(0, 2000)}},
        {"011212", {P(0, 1800)}}, {"012210", {P(8, 80)}}, {"012211", {P(8, 80)}}, {"012212", {P(8, 80)}},
        {"013100", {P(0, 60)}}, {"013200", {P(0, 60)}}, {"013210", {P(0, 60)}}, {"013211", {P(0, 60)}},
        {"013212", {P(0, 60)}}, {"014210", {P(0, 1200)}}, {"014211", {P(0, 1200)}}, {"014212", {P(0, 1200)}},
        {"015100", {P(9, 1), P(0, 1200)}}, {"016211", {P(0, 1200)}}, {"016212", {P(0, 1200)}},
        {"017200", {P(0, 1200)}}, {"017210", {P(0, 1200)}}, {"017211", {P(0, 1200)}},
        {"017212", {P(0, 1200)}}, {"018200", {P(0, 1200)}}, {"018210", {P(0, 1200)}},
        {"018211", {P(0, 1200)}}, {"018212", {P(0, 1200)}}, {"019212", {P(4, 200)}},
        {"022200", {P(4, 100), P(6, 30)}},
        {"022210", {P(8, 80)}}, {"022211", {P(8, 80)}}, {"022212", {P(8, 80)}}, {"092000", {P(0, 60)}},
        {"092100", {P(0, 60)}},
    };
    for (const BoxInput& b : box) {
        Row r{b.code, "box-blank-flanges", b.params};
        const std::vector<Set> options = BoxBlankWithFlanges(std::string(b.code).rfind("022", 0) == 0);
        r.sets.insert(r.sets.end(), options.begin(), options.end());
        rows.push_back(std::move(r));
    }
    return rows;
}

bool ReadFile(const std::string& path, fw::CalcInput& input) {
    host::CFileCaseInformation file(input);
    return file.OpenDescriptionFile(platform::FromUtf8(path)) == 1 && file.ReadDescriptionFile() == 1;
}

void Apply(fw::CalcInput& in, const std::vector<Set>& sets) {
    for (const Set& s : sets) {
        if (s.option && s.index < in.optionCount) fig::test::Assign(in.options[s.index], s.value);
        if (!s.option && s.index < in.parameterCount) fig::test::Assign(in.parameters[s.index], s.value);
    }
}

struct Outcome {
    bool allHold = true;
    int crossings = 0;
};

// The calculation of one input; every crossing is printed under `what`.
Outcome Calculate(const fig::test::PluginExports& ex, fw::CalcInput& input, const std::string& what) {
    Outcome o;
    ex.check(&input);
    for (int k = 0; k < input.conditionCount; ++k) o.allHold = o.allHold && input.conditions[k].ok;
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    ex.plane(&input, &plane);
    host::RemoveSpikesFromGroups(plane);
    ex.tech(&input, &plane, &tech);
    for (int s = 0; s < tech.sheets.count; ++s) {
        const std::vector<fig::test::Ring> rings = fig::test::ClosedOutlines(tech.sheets.items[s]);
        for (const fig::test::RingCrossing& c : fig::test::RingCrossings(rings)) {
            ++o.crossings;
            std::printf("%s: sheet %d: %s crosses %s at %.9g %.9g\n", what.c_str(), s,
                        rings[size_t(c.ringA)].what.c_str(), rings[size_t(c.ringB)].what.c_str(), c.x, c.y);
        }
    }
    ex.release(nullptr, nullptr, &plane, &tech);
    return o;
}

// Runs `sets` (or the snapshot case) on the figure of `description`.
bool RunFigure(const std::string& outDir, const fs::path& description, const std::vector<Row>& rows,
               bool rowsOnly) {
    const std::string code = description.stem().string();
    bool ok = true;
    auto run = [&](const std::string& what, auto&& prepare, bool mustHold) {
        fw::CalcInput input{};
        if (!ReadFile(description.string(), input)) {
            std::printf("%s: description file not read\n", code.c_str());
            ok = false;
            return;
        }
        if (prepare(input)) {
            const fig::test::Plugin plugin(outDir + "/" + fig::test::NameOf(input.pluginPath));
            const fig::test::PluginExports& ex = plugin.Exports();
            if (!ex.check || !ex.plane || !ex.tech || !ex.release) {
                std::printf("%s: the plug-in did not load\n", code.c_str());
                ok = false;
            } else {
                const Outcome o = Calculate(ex, input, code + " " + what);
                if (o.crossings > 0) ok = false;
                if (mustHold && !o.allHold) {
                    std::printf("%s %s: a condition fails\n", code.c_str(), what.c_str());
                    ok = false;
                }
            }
        }
        host::FreeCalcInput(input);
    };
    if (!rowsOnly)
        for (const fig::test::Case& c : fig::test::Cases())
            run(c.name, [&](fw::CalcInput& in) { return fig::test::Apply(in, c); }, false);
    for (const Row& r : rows)
        if (r.code == code)
            run(r.name, [&](fw::CalcInput& in) {
                Apply(in, r.sets);
                return true;
            }, true);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> usePrompts(prompts);
    const std::string outDir = PLENIX_OUTPUT_DIR;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--run") {
        if (args.size() < 2) return 2;
        Row r{args[1], "given", {}};
        for (size_t i = 2; i < args.size(); ++i) {
            const std::string& a = args[i];
            const size_t eq = a.find('=');
            if (a.size() < 4 || (a[0] != 'p' && a[0] != 'o') || eq == std::string::npos) return 2;
            r.sets.push_back(
                {a[0] == 'o', std::atoi(a.substr(1, eq - 1).c_str()), std::atof(a.substr(eq + 1).c_str())});
        }
        const bool ok = RunFigure(outDir, fs::path(outDir) / "Figures" / (r.code + ".txt"), {r}, true);
        return ok ? 0 : 1;
    }
    size_t shard = 0, shards = 1;
    if (args.size() == 2) {
        shard = size_t(std::atoi(args[0].c_str()));
        shards = size_t(std::max(1, std::atoi(args[1].c_str())));
    }
    std::vector<fs::path> descriptions;
    for (const auto& e : fs::directory_iterator(outDir + "/Figures"))
        if (e.path().extension() == ".txt") descriptions.push_back(e.path());
    std::sort(descriptions.begin(), descriptions.end());
    const std::vector<Row> rows = Rows();
    bool ok = true;
    size_t figures = 0;
    for (size_t i = shard; i < descriptions.size(); i += shards) {
        ok = RunFigure(outDir, descriptions[i], rows, false) && ok;
        ++figures;
    }
    // Every row names a figure of the output folder.
    for (const Row& r : rows)
        if (!fs::exists(fs::path(outDir) / "Figures" / (r.code + ".txt"))) {
            std::printf("%s: no such figure\n", r.code.c_str());
            ok = false;
        }
    std::printf("%zu figures: %s\n", figures, ok ? "no outline crosses" : "crossings found");
    return ok ? 0 : 1;
}
