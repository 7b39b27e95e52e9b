// Time of a whole calculation over the counts a user can type, from 1000 up
// to their clamp bound, each doubling after the other, with every switch of
// the figure on ("No|Yes" options at "Yes").  For every count the counter
// "ratio" is the time over the time of the count before it: a step that
// grows linearly shows about 2 per doubling, a quadratic one 4.  Each run
// starts from memory fresh from the system.  Beside the figures, the cut-edge
// thinning alone on one run that stays within its tolerance, of the same
// counts of vertices.
//
// Usage: plenix_count_bench [--output DIR] [benchmark flags]
//   e.g. --benchmark_filter='bendlines/'
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "figure_runner.h"
#include "orient.h"
#include "plugin_input.h"

namespace {

namespace fs = std::filesystem;

// Where a count is typed: a parameter or an option, by position.
struct Field {
    bool option;
    int position;
};

struct CountCase {
    const char* name;
    const char* code;
    std::vector<Field> fields;  // all set to the count (or to its root)
    bool square;                // the count is the product of the fields
};

constexpr int kBendLineCount = 55, kRows = 95, kPieces = 96, kGores = 6;

// Runs per count, the same for every count so that each is measured alike.
constexpr int kRuns = 2;

const CountCase kCases[] = {
    {"bendlines/001000", "001000", {{true, kBendLineCount}}, false},
    {"rows/001000", "001000", {{true, kRows}}, false},
    {"pieces/001000", "001000", {{true, kPieces}}, false},
    {"rowsxpieces/001000", "001000", {{true, kRows}, {true, kPieces}}, true},
    {"rowsandpieces/001000", "001000", {{true, kRows}, {true, kPieces}}, false},
    {"divisions/001000", "001000", {{true, bench::kOptionDivisions}}, false},
    {"divisions/010000", "010000", {{true, bench::kOptionDivisions}}, false},
    {"gores/090000", "090000", {{false, kGores}}, false},
};

void SwitchesOn(fw::CalcInput* input) {
    static const char16_t kNoYes[] = u"No|Yes|";
    for (int i = 0; i < input->optionCount; ++i) {
        fw::OptionRecord& o = input->options[i];
        if (o.fieldType == fw::LISTING && o.choices && std::u16string_view(o.choices) == kNoYes)
            o.choiceIndex = 1;
    }
}

void SetCount(fw::CalcInput* input, const CountCase& c, int count) {
    const int each = c.square ? int(std::lround(std::sqrt(double(count)))) : count;
    for (const Field& f : c.fields) {
        if (f.option && f.position < input->optionCount) input->options[f.position].intValue = each;
        if (!f.option && f.position < input->parameterCount)
            input->parameters[f.position].intValue = each;
    }
}

// The steps of a whole calculation, timed one by one.
constexpr const char* kSteps[] = {"check", "technology", "space", "dxf"};
constexpr int kStepCount = 4;
using StepSeconds = std::array<double, kStepCount + 1>;  // the steps, then the whole

StepSeconds Run(bench::Figure& f, int& holds) {
    StepSeconds s{};
    auto t = std::chrono::steady_clock::now();
    auto lap = [&](int step) {
        const auto now = std::chrono::steady_clock::now();
        s[size_t(step)] = std::chrono::duration<double>(now - t).count();
        s[kStepCount] += s[size_t(step)];
        t = now;
    };
    holds = f.Ex().check(f.Input());
    lap(0);
    fw::TechResult tech{};
    bench::Technology(f, &tech);
    lap(1);
    fw::SpaceDrawing drawing{};
    bench::Space(f, &drawing);
    fw::FreeSpaceDrawing(&drawing);
    lap(2);
    benchmark::DoNotOptimize(bench::HandOverDxf(f, tech).size());
    fw::FreeTechResult(&tech);
    lap(3);
    return s;
}

// Mean seconds of the steps, per case and count.
std::map<std::string, std::map<int, StepSeconds>>& Seconds() {
    static std::map<std::string, std::map<int, StepSeconds>> seconds;
    return seconds;
}

void Whole(benchmark::State& state, bench::Figure* f, std::string name, int count) {
    StepSeconds sum{};
    int64_t runs = 0;
    int holds = 0;
    for (auto _ : state) {
        // Every run takes its memory fresh from the system, as the first
        // calculation after a start does: otherwise a count whose results fit
        // in the freed memory kept for reuse would run on pages already
        // there, and the next count, whose results do not, would seem to
        // grow faster than it does.
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
        const StepSeconds s = Run(*f, holds);
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += s[i];
        ++runs;
    }
    for (double& v : sum) v /= double(runs);
    std::map<int, StepSeconds>& times = Seconds()[name];
    times[count] = sum;
    const auto here = times.find(count);
    for (int i = 0; i < kStepCount; ++i) state.counters[std::string(kSteps[i]) + "_ms"] = 1e3 * sum[size_t(i)];
    if (here != times.begin()) {
        const StepSeconds& before = std::prev(here)->second;
        state.counters["ratio"] = sum[kStepCount] / before[kStepCount];
        for (int i = 0; i < kStepCount; ++i)
            if (before[size_t(i)] > 1e-4)  // steps below 0.1 ms are noise
                state.counters[std::string(kSteps[i]) + "_ratio"] = sum[size_t(i)] / before[size_t(i)];
    }
    state.counters["holds"] = holds;
}

// A gentle arc of `count` vertices 0.3 apart whose chord passes within 0.04
// of every vertex, thinned at 0.1: one run from end to end.
std::vector<fw::ContourVertex> ArcWithinTolerance(int count) {
    std::vector<fw::ContourVertex> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double u = double(i) / (count - 1);
        v[size_t(i)].x = 0.3 * i;
        v[size_t(i)].y = 0.16 * u * (1 - u);
    }
    return v;
}

void Thinning(benchmark::State& state, int count) {
    const std::vector<fw::ContourVertex> arc = ArcWithinTolerance(count);
    double seconds = 0;
    int64_t runs = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fw::List<fw::ContourVertex> l{};
        l.items = static_cast<fw::ContourVertex*>(fw::AllocArray(count, sizeof(fw::ContourVertex)));
        l.count = count;
        std::copy(arc.begin(), arc.end(), l.items);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        fw::SimplifyContour(&l.items, &l.count, 0, 0.1);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        kept = l.count;
        fw::ReleaseArray(l.items);
        ++runs;
    }
    static std::map<int, double> times;
    times[count] = seconds / double(runs);
    const auto here = times.find(count);
    if (here != times.begin()) state.counters["ratio"] = here->second / std::prev(here)->second;
    state.counters["kept"] = double(kept);
}

}  // namespace

int main(int argc, char** argv) {
    // The allocator as the host sets it up.
    platform::KeepFreedMemoryForReuse();
    const fs::path out = bench::OutputFolder(argc, argv);
    std::vector<std::unique_ptr<bench::Figure>> figures;
    for (const CountCase& c : kCases) {
        const fs::path plugin =
            out / "Resources - Calculate libraries" / ("calc" + std::string(c.code) + ".so");
        const fs::path description = out / "Figures" / (std::string(c.code) + ".txt");
        for (int count = 1000;; count = std::min(2 * count, fw::kMaxLoopCount)) {
            auto f = std::make_unique<bench::Figure>(plugin, description);
            if (!f->Error().empty()) {
                std::fprintf(stderr, "calc%s: %s\n", c.code, f->Error().c_str());
                break;
            }
            SwitchesOn(f->Input());
            SetCount(f->Input(), c, count);
            benchmark::RegisterBenchmark((std::string(c.name) + "/" + std::to_string(count)).c_str(),
                                         Whole, f.get(), std::string(c.name), count)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(kRuns);
            figures.push_back(std::move(f));
            if (count == fw::kMaxLoopCount) break;
        }
    }
    for (int count = 1000; count <= 128000; count *= 2)
        benchmark::RegisterBenchmark(("thinning/arc/" + std::to_string(count)).c_str(), Thinning, count)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(8);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
