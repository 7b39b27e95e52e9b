// DevelopStrip and BuildStripMesh over 16 to 720 divisions of a strip from
// a rectangle to an offset circle; both should grow linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "develop.h"

namespace {

// Fills both edges with n + 1 points at equal angles, the last repeating the first up to rounding,
// so that the strip closes.
void Strip(int n, std::vector<fw::Point3>& p, std::vector<fw::Point3>& q) {
    p.clear();
    q.clear();
    for (int i = 0; i <= n; ++i) {
        const double phi = 2 * std::numbers::pi * i / n;
        const double c = std::cos(phi), s = std::sin(phi);
        // Distance along the ray to the nearer side line, x = ±200 or y = ±150: at 45 degrees
        // min(282.8, 212.1) gives (150, 150). The 1e-15 test keeps a cosine or sine that is zero
        // but for rounding out of the division.
        const double t = std::min(std::fabs(c) > 1e-15 ? 200 / std::fabs(c) : 1e300,
                                  std::fabs(s) > 1e-15 ? 150 / std::fabs(s) : 1e300);
        p.push_back({t * c, t * s, 0});
        q.push_back({60 + 120 * c, -40 + 120 * s, 350});
    }
}

void BM_DevelopStrip(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<fw::Point3> p, q;
    Strip(n, p, q);
    for (auto _ : state) {
        fw::PlaneSheet sheet{};
        benchmark::DoNotOptimize(fw::DevelopStrip(p.data(), n, 0, q.data(), n, 0, &sheet));
        benchmark::DoNotOptimize(sheet.outline.items);
        // Released in every pass, as the next one starts from an empty sheet; the timing therefore
        // includes the release.
        fw::ReleaseArray(sheet.outline.items);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * (n + 1));
}

void BM_BuildStripMesh(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<fw::Point3> p, q;
    Strip(n, p, q);
    for (auto _ : state) {
        fw::SpaceSurface surface{};
        benchmark::DoNotOptimize(fw::BuildStripMesh(p.data(), n, 0, q.data(), n, 0, &surface));
        benchmark::DoNotOptimize(surface.triangles.items);
        fw::ReleaseArray(surface.triangles.items);
    }
    // The n against which Complexity() fits the times.
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * (n + 1));
}

// Without an argument Complexity() picks the best-fitting curve itself, so linear growth is
// reported, not enforced.
BENCHMARK(BM_DevelopStrip)->Arg(16)->Arg(72)->Arg(160)->Arg(360)->Arg(720)->Complexity();
BENCHMARK(BM_BuildStripMesh)->Arg(16)->Arg(72)->Arg(160)->Arg(360)->Arg(720)->Complexity();

}  // namespace
