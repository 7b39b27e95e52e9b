// Speed of the DXF writer alone on large technology results: a few figures
// with every switch on and their bend-line counts at 10000 and 100000 (the
// clamp bound), each calculated once before it is measured; each run writes
// the hand-over DXF text of the result, bend-angle texts included.
//
// Usage: plenix_dxf_bench [--output DIR] [benchmark flags]
//   e.g. --benchmark_filter='/100000$'
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "figure_runner.h"

namespace {

namespace fs = std::filesystem;

// Figures with many bend lines: the round pipe, the chamfered transitions
// with one line per arc and with fans, the dished head (crown and knuckle).
constexpr const char* kCodes[] = {"001000", "020100", "021110", "090000"};
constexpr int kCounts[] = {10000, 100000};

// Sets every integer option whose name begins "Number of bend lines";
// false when the figure has none.
bool SetBendLines(fw::CalcInput* input, int count) {
    bool any = false;
    for (int i = 0; i < input->optionCount; ++i) {
        fw::OptionRecord& o = input->options[i];
        const std::string name = platform::ToUtf8(platform::TextView(o.name ? o.name : u""));
        if (o.fieldType == fw::INTEGER && name.rfind("Number of bend lines", 0) == 0) {
            o.intValue = count;
            any = true;
        }
    }
    return any;
}

void Dxf(benchmark::State& state, bench::Figure* f, int count) {
    bench::SwitchesOn(f->Input());
    if (!SetBendLines(f->Input(), count)) {
        state.SkipWithError("no bend-line count");
        return;
    }
    fw::TechResult tech{};
    bench::Technology(*f, &tech);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = bench::HandOverDxf(*f, tech);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    fw::FreeTechResult(&tech);
    state.counters["MB"] = double(bytes) / 1e6;
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    // The allocator as the host sets it up.
    platform::KeepFreedMemoryForReuse();
    const fs::path out = bench::OutputFolder(argc, argv);
    std::vector<std::unique_ptr<bench::Figure>> figures;
    for (const char* code : kCodes) {
        for (int count : kCounts) {
            auto f = std::make_unique<bench::Figure>(out / "Resources - Calculate libraries" / ("calc" + std::string(code) + ".so"),
                                                     out / "Figures" / (std::string(code) + ".txt"));
            if (!f->Error().empty()) {
                std::fprintf(stderr, "calc%s: %s\n", code, f->Error().c_str());
                continue;
            }
            benchmark::RegisterBenchmark((std::string(code) + "/bend_lines/" + std::to_string(count)).c_str(), Dxf,
                                         f.get(), count)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            figures.push_back(std::move(f));
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
