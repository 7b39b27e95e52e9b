// Speed of the figure plug-ins as the host drives them.
//
// Every plug-in in "Resources - Calculate libraries/" that has a description
// file in "Figures/" (test plug-ins calc99999x left out) is loaded once and
// its description file read with the host's reader.  Each figure is measured
// at its defaults, at 720 divisions, and at 720 divisions with its bend
// lines drawn as short lines (as many as the file gives), step by step and
// as one whole calculation: condition check, plane geometry with the host's
// de-spiking, technology pass with the host's copy, space geometry with the
// host's drawing, and the hand-over DXF text of the technology result.
//
// Usage: plenix_figure_bench [--output DIR] [benchmark flags]
//   e.g. --benchmark_filter='calc003210/720/'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "figure_runner.h"

namespace {

namespace fs = std::filesystem;
using bench::Figure;
using bench::HandOverDxf;
using bench::Space;
using bench::Technology;

void Check(benchmark::State& state, Figure* f) {
    for (auto _ : state) benchmark::DoNotOptimize(f->Ex().check(f->Input()));
}

void Plane(benchmark::State& state, Figure* f) {
    for (auto _ : state) {
        fw::PlaneResult plane{};
        host::PlaneGeometry(f->Ex(), *f->Input(), plane);
        benchmark::DoNotOptimize(plane.sheets.items);
        f->Ex().release(nullptr, nullptr, &plane, nullptr);
    }
}

// The pass alone, on one plane result made beforehand.
void Pass(benchmark::State& state, Figure* f) {
    const host::PluginExports& ex = f->Ex();
    fw::PlaneResult plane{};
    host::PlaneGeometry(ex, *f->Input(), plane);
    int sheets = 0, vertices = 0;
    for (auto _ : state) {
        fw::TechResult tech{};
        ex.tech(f->Input(), &plane, &tech);
        benchmark::DoNotOptimize(tech.sheets.items);
        sheets = tech.sheets.count;
        vertices = 0;
        for (int i = 0; i < tech.sheets.count; ++i) vertices += tech.sheets.items[i].outline.count;
        ex.release(nullptr, nullptr, nullptr, &tech);
    }
    ex.release(nullptr, nullptr, &plane, nullptr);
    state.counters["sheets"] = sheets;
    state.counters["outline"] = vertices;
}

void SpaceGeometry(benchmark::State& state, Figure* f) {
    for (auto _ : state) {
        fw::SpaceDrawing drawing{};
        Space(*f, &drawing);
        benchmark::DoNotOptimize(drawing.bodies.items);
        fw::FreeSpaceDrawing(&drawing);
    }
}

void Dxf(benchmark::State& state, Figure* f) {
    fw::TechResult tech{};
    Technology(*f, &tech);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = HandOverDxf(*f, tech);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    fw::FreeTechResult(&tech);
    state.counters["bytes"] = double(bytes);
}

// Everything one edit costs when both views and the hand-over are wanted.
void Whole(benchmark::State& state, Figure* f) {
    for (auto _ : state) benchmark::DoNotOptimize(bench::WholeCalculation(*f));
}

struct Case {
    const char* name;
    int divisions;  // 0: the description file's value
    bool bendLines; // bend lines on, as two short lines each
};
constexpr Case kCases[] = {{"defaults", 0, false}, {"720", 720, false}, {"720bend", 720, true}};

// Option positions of the bend lines in the technology options.
constexpr int kOptionBendLines = 48;
constexpr int kOptionBendStyle = 53;

bool IsTestPlugin(const std::string& code) { return code.rfind("99999", 0) == 0; }

}  // namespace

int main(int argc, char** argv) {
    // The allocator as the host sets it up.
    platform::KeepFreedMemoryForReuse();
    const fs::path out = bench::OutputFolder(argc, argv);
    const fs::path plugins = out / "Resources - Calculate libraries";
    std::vector<std::string> codes;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(plugins, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != 13 || name.rfind("calc", 0) != 0 || entry.path().extension() != ".so")
            continue;
        const std::string code = name.substr(4, 6);
        if (IsTestPlugin(code) || !fs::exists(out / "Figures" / (code + ".txt"))) continue;
        codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    if (codes.empty()) std::fprintf(stderr, "no figure plug-ins in %s\n", plugins.c_str());

    std::vector<std::unique_ptr<Figure>> figures;
    for (const std::string& code : codes) {
        for (const Case& c : kCases) {
            auto f = std::make_unique<Figure>(plugins / ("calc" + code + ".so"),
                                              out / "Figures" / (code + ".txt"), c.divisions);
            if (!f->Error().empty()) {
                std::fprintf(stderr, "calc%s: %s\n", code.c_str(), f->Error().c_str());
                continue;
            }
            if (c.bendLines && f->Input()->optionCount > kOptionBendStyle) {
                f->Input()->options[kOptionBendLines].choiceIndex = 1;
                f->Input()->options[kOptionBendStyle].choiceIndex = 1;
            }
            const std::string prefix = "calc" + code + "/" + c.name + "/";
            Figure* raw = f.get();
            const std::pair<const char*, void (*)(benchmark::State&, Figure*)> steps[] = {
                {"check", Check}, {"plane", Plane}, {"technology", Pass},
                {"space", SpaceGeometry}, {"dxf", Dxf}, {"whole", Whole}};
            for (const auto& [step, fn] : steps)
                benchmark::RegisterBenchmark((prefix + step).c_str(), fn, raw)
                    ->Unit(benchmark::kMicrosecond);
            figures.push_back(std::move(f));
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
