// Time and memory of a whole calculation over the counts a user can type,
// for every plug-in in the output folder: each integer parameter or option
// of its description file (bend lines, divisions, rows and pieces of the
// division, gores, segments) from 1000 up to its clamp bound, each doubling
// after the other, with every switch of the figure on ("No|Yes" options at
// "Yes") and the other counts at the file's values.  For every count the
// counter "ratio" is the time over the time of the count before it: a step
// that grows linearly shows about 2 per doubling, a quadratic one 4;
// "peak_MB" is how far the process's resident memory rose above what it held
// before the run, "result_MB" the bytes of the flat records (vertices, lines,
// points) of the technology result, "<step>_peak_MB" how far it rose within each step (what the
// steps before it left held included).  Above a figure's own bound of a count (its rows of
// pieces, middle segments, divisions or gores) the calculation stays at that
// bound, and the ratio is about 1.  Each run starts from memory fresh from
// the system.  Beside the figures, the cut-edge thinning alone on one run
// that stays within its tolerance, of the same counts of vertices.
//
// Usage: plenix_count_bench [--output DIR] [benchmark flags]
//   e.g. --benchmark_filter='^001000/'  or  --benchmark_filter='/100000$'
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "figure_runner.h"
#include "orient.h"
#include "plugin_input.h"
#include "record_tree.h"

namespace {

namespace fs = std::filesystem;

// Where a count is typed: a parameter or an option, by position.
struct Field {
    bool option;
    int position;
};

// One count of a figure: the fields set to it (or each to its root), named
// "<code>/<field name>".
struct CountCase {
    std::string name;
    std::string code;
    std::vector<Field> fields;
    bool square;  // the count is the product of the fields
};

// Runs per count, the same for every count so that each is measured alike.
constexpr int kRuns = 2;

constexpr int kRows = 95, kPieces = 96;

// A field's name as a case name: its words in lower case, joined by "_".
std::string CaseName(const char16_t* name) {
    std::string out;
    for (const char c : platform::ToUtf8(platform::TextView(name ? name : u""))) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word)
            out += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// The counts of one figure: every integer parameter and option of its file,
// and on the round pipe the rows and pieces of the division together.
std::vector<CountCase> CountsOf(const std::string& code, const fw::CalcInput& in) {
    std::vector<CountCase> cases;
    for (int k = 0; k < in.parameterCount; ++k)
        if (in.parameters[k].fieldType == fw::INTEGER)
            cases.push_back({code + "/" + CaseName(in.parameters[k].name), code, {{false, k}}, false});
    for (int k = 0; k < in.optionCount; ++k)
        if (in.options[k].fieldType == fw::INTEGER)
            cases.push_back({code + "/" + CaseName(in.options[k].name), code, {{true, k}}, false});
    const bool division = code == "001000" && in.optionCount > kPieces &&
                          in.options[kRows].fieldType == fw::INTEGER && in.options[kPieces].fieldType == fw::INTEGER;
    if (division) {
        cases.push_back({code + "/rows_by_pieces", code, {{true, kRows}, {true, kPieces}}, true});
        cases.push_back({code + "/rows_and_pieces", code, {{true, kRows}, {true, kPieces}}, false});
    }
    return cases;
}

int32_t& IntValue(fw::CalcInput* input, const Field& f) {
    return f.option ? input->options[f.position].intValue : input->parameters[f.position].intValue;
}

// The resident memory of the process in kB: its peak since the last reset,
// or now.
long MemoryKb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::atol(line + n);
    std::fclose(f);
    return kb;
}

// Starts a new peak of the resident memory at what is resident now.
void ResetPeakMemory() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// The steps of a whole calculation, timed one by one.
constexpr const char* kSteps[] = {"check", "technology", "space", "dxf"};
constexpr int kStepCount = 4;
using StepSeconds = std::array<double, kStepCount + 1>;  // the steps, then the whole

// With --dxf-digest: a 32-bit FNV-1a digest of each run's DXF text (made
// outside the run's time), to compare results of two builds at counts the
// snapshot does not reach.
bool& DxfDigestWanted() {
    static bool wanted = false;
    return wanted;
}

// The resident memory's peak (kB) within each step of a run, each over
// what was resident when the run began.
using StepPeaks = std::array<long, kStepCount>;

StepSeconds Run(benchmark::State& state, bench::Figure& f, int& holds, uint32_t& digest, long residentKb,
                StepPeaks& peaks, int64_t& resultBytes) {
    StepSeconds s{};
    auto t = std::chrono::steady_clock::now();
    auto lap = [&](int step) {
        const auto now = std::chrono::steady_clock::now();
        s[size_t(step)] = std::chrono::duration<double>(now - t).count();
        s[kStepCount] += s[size_t(step)];
        // The peak is read and started again outside the step's time.
        peaks[size_t(step)] = std::max(peaks[size_t(step)], MemoryKb("VmHWM:") - residentKb);
        ResetPeakMemory();
        t = std::chrono::steady_clock::now();
    };
    holds = f.Ex().check(f.Input());
    lap(0);
    fw::TechResult tech{};
    bench::Technology(f, &tech);
    lap(1);
    resultBytes = fw::LeafBytes(tech.sheets.items, tech.sheets.count);  // outside the steps' times
    t = std::chrono::steady_clock::now();
    fw::SpaceDrawing drawing{};
    bench::Space(f, &drawing);
    fw::FreeSpaceDrawing(&drawing);
    lap(2);
    const std::string text = bench::HandOverDxf(f, tech);
    fw::FreeTechResult(&tech);
    lap(3);
    if (DxfDigestWanted()) {
        // A byte at a time: as long as a large text's writing, so not timed.
        state.PauseTiming();
        digest = 2166136261u;
        for (unsigned char c : text) digest = (digest ^ c) * 16777619u;
        state.ResumeTiming();
    }
    return s;
}

// Mean seconds of the steps, per case and count.
std::map<std::string, std::map<int, StepSeconds>>& Seconds() {
    static std::map<std::string, std::map<int, StepSeconds>> seconds;
    return seconds;
}

void Whole(benchmark::State& state, bench::Figure* f, const CountCase* c, int count) {
    // The case's fields at the count for its runs, then back at the file's.
    fw::CalcInput* input = f->Input();
    std::vector<int32_t> before;
    const int each = c->square ? int(std::lround(std::sqrt(double(count)))) : count;
    for (const Field& field : c->fields) {
        before.push_back(IntValue(input, field));
        IntValue(input, field) = each;
    }
    StepSeconds sum{};
    int64_t runs = 0;
    int holds = 0;
    uint32_t digest = 0;
    long peakKb = 0;
    StepPeaks peaks{};
    int64_t resultBytes = 0;
    for (auto _ : state) {
        // Every run takes its memory fresh from the system, as the first
        // calculation after a start does: otherwise a count whose results fit
        // in the freed memory kept for reuse would run on pages already
        // there, and the next count, whose results do not, would seem to
        // grow faster than it does.
        state.PauseTiming();
        malloc_trim(0);
        ResetPeakMemory();
        const long residentKb = MemoryKb("VmRSS:");
        state.ResumeTiming();
        const StepSeconds s = Run(state, *f, holds, digest, residentKb, peaks, resultBytes);
        state.PauseTiming();
        peakKb = std::max(peakKb, *std::max_element(peaks.begin(), peaks.end()));
        state.ResumeTiming();
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += s[i];
        ++runs;
    }
    for (size_t i = 0; i < c->fields.size(); ++i) IntValue(input, c->fields[i]) = before[i];
    for (double& v : sum) v /= double(runs);
    std::map<int, StepSeconds>& times = Seconds()[c->name];
    times[count] = sum;
    const auto here = times.find(count);
    for (int i = 0; i < kStepCount; ++i) state.counters[std::string(kSteps[i]) + "_ms"] = 1e3 * sum[size_t(i)];
    if (here != times.begin()) {
        const StepSeconds& earlier = std::prev(here)->second;
        state.counters["ratio"] = sum[kStepCount] / earlier[kStepCount];
        for (int i = 0; i < kStepCount; ++i)
            if (earlier[size_t(i)] > 1e-4)  // steps below 0.1 ms are noise
                state.counters[std::string(kSteps[i]) + "_ratio"] = sum[size_t(i)] / earlier[size_t(i)];
    }
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.counters["result_MB"] = double(resultBytes) / (1024.0 * 1024.0);
    for (int i = 0; i < kStepCount; ++i)
        state.counters[std::string(kSteps[i]) + "_peak_MB"] = double(peaks[size_t(i)]) / 1024.0;
    state.counters["holds"] = holds;
    if (DxfDigestWanted()) state.counters["dxf_digest"] = double(digest);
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
    // --runs N: runs per count (a single run is the first calculation of
    // its input in the process, which finds no order kept from an earlier one).
    int runs = kRuns;
    for (int i = 1; i < argc;) {
        const std::string_view arg = argv[i];
        int taken = 0;
        if (arg == "--dxf-digest") {
            DxfDigestWanted() = true;
            taken = 1;
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[i + 1]));
            taken = 2;
        }
        if (taken == 0) {
            ++i;
            continue;
        }
        std::copy(argv + i + taken, argv + argc, argv + i);
        argc -= taken;
    }
    std::vector<fs::path> plugins;
    for (const auto& e : fs::directory_iterator(out / "Resources - Calculate libraries"))
        if (e.path().extension() == ".so" && e.path().stem().string().rfind("calc", 0) == 0)
            plugins.push_back(e.path());
    std::sort(plugins.begin(), plugins.end());
    std::vector<std::unique_ptr<bench::Figure>> figures;
    std::vector<std::unique_ptr<CountCase>> cases;
    for (const fs::path& plugin : plugins) {
        const std::string code = plugin.stem().string().substr(4);
        auto f = std::make_unique<bench::Figure>(plugin, out / "Figures" / (code + ".txt"));
        if (!f->Error().empty()) {
            std::fprintf(stderr, "calc%s: %s\n", code.c_str(), f->Error().c_str());
            continue;
        }
        bench::SwitchesOn(f->Input());
        for (CountCase& c : CountsOf(code, *f->Input())) {
            cases.push_back(std::make_unique<CountCase>(std::move(c)));
            for (int count = 1000;; count = std::min(2 * count, fw::kMaxLoopCount)) {
                benchmark::RegisterBenchmark((cases.back()->name + "/" + std::to_string(count)).c_str(), Whole,
                                             f.get(), cases.back().get(), count)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(runs);
                if (count == fw::kMaxLoopCount) break;
            }
        }
        figures.push_back(std::move(f));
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
