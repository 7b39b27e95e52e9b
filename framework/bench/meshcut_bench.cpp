// The branch cut into its body for a tee over 36 to 720 divisions of both
// pipes: the curve of the generators, the body developed with the curve
// drawn on it (the plane geometry) and, once per wall, the curve, the cut
// and the removal of the hole (the space geometry).
#include <benchmark/benchmark.h>

#include <vector>

#include "develop.h"
#include "lists.h"
#include "meshcut.h"
#include "results.h"
#include "tee.h"

namespace {

using fw::teefixture::BodyRings;
using fw::teefixture::BranchRings;
using fw::teefixture::Mesh;
using fw::teefixture::Rings;

// The side test for the hole removal: 1 for x above 0, otherwise -1, so a point at exactly x = 0
// counts as -1. The calculation input is not read.
int OnBranchSide(const fw::CalcInput*, const fw::Point3* p) { return p->x > 0 ? 1 : -1; }

// The body and the branch rings are built before the loop, so only the intersection is timed.
void BM_TeeCurve(benchmark::State& state) {
    const int n = int(state.range(0));
    const Mesh body(BodyRings(100, -300, 300, n));
    const Rings branch = BranchRings(60, 20, 250, n);
    std::vector<fw::Point3> curve(size_t(n) + 1);
    for (auto _ : state) {
        fw::IntersectGeneratorsWithMesh(&body.surface, branch.a.data(), branch.b.data(), n,
                                        curve.data());
        benchmark::DoNotOptimize(curve.data());
    }
    state.SetComplexityN(n);
}

// The curve is computed once up front, which keeps its cost out of the development time.
void BM_TeeBodyDevelopment(benchmark::State& state) {
    const int n = int(state.range(0));
    const Rings bodyRings = BodyRings(100, -300, 300, n);
    const Mesh body(bodyRings);
    const Rings branch = BranchRings(60, 20, 250, n);
    std::vector<fw::Point3> curve(size_t(n) + 1);
    fw::IntersectGeneratorsWithMesh(&body.surface, branch.a.data(), branch.b.data(), n,
                                    curve.data());
    for (auto _ : state) {
        // Each pass starts from an empty result and frees it at the end, so memory does not pile
        // up over the iterations; both steps are part of the measured time.
        fw::PlaneResult plane{};
        fw::PlaneSheet* sheet = fw::AppendPlaneSheet(&plane);
        fw::DevelopStripWithLines(bodyRings.a.data(), n, 0, bodyRings.b.data(), n, 0, curve.data(),
                                  n, sheet);
        // This must come before the free, as it still reads the sheet.
        benchmark::DoNotOptimize(sheet->groups.items);
        fw::FreePlaneResult(&plane);
    }
    state.SetComplexityN(n);
}

void BM_TeeWallCut(benchmark::State& state) {
    const int n = int(state.range(0));
    const Rings bodyRings = BodyRings(100, -300, 300, n);
    const Rings branchRings = BranchRings(60, 20, 250, n);
    const Mesh branch(branchRings);
    std::vector<fw::Point3> curve(size_t(n) + 1);
    for (auto _ : state) {
        // The cut and the removal change the body, so every pass needs a new one, and building it
        // is timed too. The branch is const and is shared by all passes.
        Mesh body(bodyRings);
        // The curve is taken first, while the body is still whole.
        fw::IntersectGeneratorsWithMesh(&body.surface, branchRings.a.data(),
                                        branchRings.b.data(), n, curve.data());
        fw::CutMeshByMesh(&body.surface, &branch.surface);
        fw::RemoveTrianglesInsideMesh(nullptr, 1, &body.surface, &branch.surface, OnBranchSide);
        benchmark::DoNotOptimize(body.surface.triangles.items);
    }
    state.SetComplexityN(n);
}

// Complexity fits the growth over n: from 36 to 720 divisions linear work grows 20 times,
// quadratic work 400 times.
BENCHMARK(BM_TeeCurve)->Arg(36)->Arg(144)->Arg(360)->Arg(720)->Complexity();
BENCHMARK(BM_TeeBodyDevelopment)->Arg(36)->Arg(144)->Arg(360)->Arg(720)->Complexity();
BENCHMARK(BM_TeeWallCut)->Arg(36)->Arg(144)->Arg(360)->Arg(720)->Complexity();

}  // namespace
