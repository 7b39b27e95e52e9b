// What a hand-out of work to the kept threads costs: ranges of a
// microsecond of work, one call after another, as the many short passes of a calculation
// at a few hundred divisions make them; and two such callers beside each
// other.
#include <benchmark/benchmark.h>

#include <atomic>

#include "parallel.h"

namespace {

// About a microsecond of work a range, so that the threads must take part.
int64_t Work(int64_t begin, int64_t end) {
    int64_t x = begin;
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(x = x * 3 + end);
    return x;
}

void BM_ShortRanges(benchmark::State& state) {
    const auto threads = int64_t(state.range(0));
    std::atomic<int64_t> sum{0};
    for (auto _ : state)
        fw::ForRanges(threads, 1, [&](int64_t begin, int64_t end) { sum += Work(begin, end); });
    benchmark::DoNotOptimize(sum.load());
}
BENCHMARK(BM_ShortRanges)->Arg(2)->Arg(4)->Arg(9)->Arg(15)->UseRealTime();

void BM_ShortRangesBeside(benchmark::State& state) {
    const auto threads = int64_t(state.range(0));
    std::atomic<int64_t> sum{0};
    const auto some = [&] {
        for (int k = 0; k < 16; ++k)
            fw::ForRanges(threads, 1, [&](int64_t begin, int64_t end) { sum += Work(begin, end); });
    };
    for (auto _ : state) fw::RunBeside(some, some);
    benchmark::DoNotOptimize(sum.load());
}
BENCHMARK(BM_ShortRangesBeside)->Arg(7)->Arg(9)->UseRealTime();

}  // namespace
