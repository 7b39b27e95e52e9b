// SimplifyContour and SimplifyPoints2D against the plain rule they follow:
// every vertex since the last kept one is measured against every new chord.
// The operations skip that measuring where a bound shows it cannot keep a
// vertex; the chains here (long straight runs with noise just inside and
// just outside the tolerance, runs that turn back beyond the chord or past
// their start, circles and spirals around their start, arcs,
// long gentle arcs over many blocks of blocks, random walks, flagged
// vertices) must give exactly the plain rule's result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lists.h"
#include "orient.h"
#include "plane.h"

namespace fw {
namespace {

// The plain rule, written out: merge vertices within t of the last kept one,
// then keep a vertex when it is flagged or when any vertex since the last
// kept one lies farther than t from the chord to the next vertex.
std::vector<ContourVertex> PlainSimplify(const std::vector<ContourVertex>& src, double t) {
    std::vector<ContourVertex> work{src[0]};
    for (size_t i = 1; i < src.size(); ++i) {
        if (VertexDistance(&work.back(), &src[i]) > t) {
            work.push_back(src[i]);
        } else {
            work.back().flags |= src[i].flags;
            work.back().aux1 = work.back().aux2 = work.back().aux3 = work.back().aux4 = 0;
        }
    }
    work.back().x = src.back().x;
    work.back().y = src.back().y;
    std::vector<ContourVertex> out{work[0]};
    size_t d = 0;
    for (size_t j = 1; j + 1 < work.size(); ++j) {
        bool keep = work[j].flags != 0;
        for (size_t q = d + 1; q <= j && !keep; ++q) {
            LineRecord chord{};
            chord.start = work[d];
            chord.end = work[j + 1];
            keep = DistanceToLineRecord(&work[q], &chord) > t;
        }
        if (keep) {
            out.push_back(work[j]);
            d = j;
        }
    }
    out.push_back(work.back());
    if (VertexDistance(&out.front(), &out.back()) < t) out.front().flags = out.back().flags |= out.front().flags;
    return out;
}

struct Lcg {
    uint64_t s;
    double Next() {  // in [-1, 1)
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) / double(1ull << 52) - 1.0;
    }
};

ContourVertex V(double x, double y, int32_t flags = 0) {
    ContourVertex v{};
    v.x = x;
    v.y = y;
    v.flags = flags;
    return v;
}

// A straight run at `degrees` of n steps of `step`, each vertex moved across
// the run by noise * (a value in [-1, 1)).
std::vector<ContourVertex> NoisyRun(double degrees, int n, double step, double noise, uint64_t seed) {
    Lcg r{seed};
    const double a = degrees * 3.141592653589793 / 180, c = std::cos(a), s = std::sin(a);
    std::vector<ContourVertex> v;
    for (int i = 0; i <= n; ++i) {
        const double e = noise * r.Next();
        v.push_back(V(120 + i * step * c - e * s, -40 + i * step * s + e * c));
    }
    return v;
}

struct Chain {
    std::string name;
    std::vector<ContourVertex> vertices;
};

std::vector<Chain> Chains() {
    std::vector<Chain> chains;
    chains.push_back({"ExactlyStraight", NoisyRun(0, 3000, 0.25, 0, 1)});
    chains.push_back({"StraightAslant", NoisyRun(37, 3000, 0.25, 0, 1)});
    chains.push_back({"NoiseJustInside", NoisyRun(90, 2000, 0.3, 0.0999, 2)});
    chains.push_back({"NoiseAroundTheTolerance", NoisyRun(-61, 2000, 0.3, 0.1001, 3)});
    chains.push_back({"NoiseFarOutside", NoisyRun(12, 500, 0.3, 0.5, 4)});
    {
        // A vertex just inside and one just outside the tolerance mid-run.
        std::vector<ContourVertex> v = NoisyRun(0, 1000, 0.5, 0, 5);
        v[400].y += 0.0999999;
        v[700].y -= 0.1000001;
        chains.push_back({"OneVertexEachSideOfTheTolerance", v});
    }
    {
        // Out along x and back again: the vertices lie beyond the chord's end.
        std::vector<ContourVertex> v;
        for (int i = 0; i <= 400; ++i) v.push_back(V(i * 0.5, 0.00001 * i));
        for (int i = 399; i >= 100; --i) v.push_back(V(i * 0.5 + 0.05, 0.09));
        chains.push_back({"TurnsBackBeyondTheChord", v});
    }
    {
        std::vector<ContourVertex> v;
        for (int i = 0; i <= 2000; ++i) {
            const double a = i * 3.141592653589793 / 2000;
            v.push_back(V(50 * std::cos(a), 50 * std::sin(a)));
        }
        chains.push_back({"HalfCircle", v});
    }
    {
        // Long gentle arcs that stay near their chord, over many blocks of
        // blocks: one wholly within the tolerance, one with a vertex pushed
        // out just inside and one just beyond it deep in the run.
        std::vector<ContourVertex> v;
        const int n = 5000;
        for (int i = 0; i <= n; ++i) {
            const double u = double(i) / n;
            v.push_back(V(-300 + i * 0.3, 70 + 0.2 * u * (1 - u)));
        }
        chains.push_back({"LongArcNearTheChord", v});
        v[2500].y += 0.0555;
        v[3900].y -= 0.1001;
        chains.push_back({"LongArcWithOutliers", v});
        // One vertex pushed out at each place in turn of a bending run: as
        // the chord turns away, it comes to lie beyond the tolerance far
        // behind the chord's end, inside any block.
        for (int at = 1; at < 600; at += 3) {
            std::vector<ContourVertex> w;
            for (int i = 0; i < 800; ++i) w.push_back(V(i * 0.3, 5 - 4.2e-6 * (i * 0.3) * (i * 0.3)));
            w[size_t(at)].y += 0.08;
            chains.push_back({"BendingRunOutlierAt" + std::to_string(at), w});
        }
    }
    {
        // Forward, then back along the run past its start: the chords turn
        // to point away from vertices they passed near.
        std::vector<ContourVertex> v;
        for (int i = 0; i <= 6; ++i) v.push_back(V(i * 0.2, 0));
        for (int i = 6; i >= -30; --i) v.push_back(V(i * 0.2 + 0.1, 0.05));
        chains.push_back({"BackPastTheStart", v});
        // A step on each side of the start, just beyond the tolerance, then
        // away along the second: the chords away pass the first step too far.
        std::vector<ContourVertex> w{V(0, 0), V(0.12, 0), V(-0.11, 0)};
        for (int i = 0; i <= 20; ++i) w.push_back(V(-1 - i * 0.3, 0));
        chains.push_back({"StepsBothWaysAtTheStart", w});
        // Circles through their start and spirals around it, which the
        // chords from the start see in every direction.
        for (double radius : {0.3, 2.0, 40.0}) {
            std::vector<ContourVertex> c, sp;
            for (int i = 0; i <= 700; ++i) {
                const double a = i * 3.141592653589793 / 150;
                c.push_back(V(radius * (1 - std::cos(a)), radius * std::sin(a)));
                const double q = radius * i / 700;
                sp.push_back(V(q * std::cos(a), q * std::sin(a)));
            }
            chains.push_back({"CircleThroughTheStart" + std::to_string(radius), c});
            chains.push_back({"SpiralAroundTheStart" + std::to_string(radius), sp});
        }
    }
    {
        Lcg r{6};
        std::vector<ContourVertex> v{V(0, 0)};
        for (int i = 0; i < 3000; ++i)
            v.push_back(V(v.back().x + 0.3 + 0.05 * r.Next(), v.back().y + 0.04 * r.Next()));
        chains.push_back({"RandomWalk", v});
    }
    {
        // Long enough to be thinned in its own array, with steps below and
        // above the tolerances and flagged vertices: both passes write
        // behind what they read.
        Lcg r{11};
        std::vector<ContourVertex> v{V(0, 0)};
        for (int i = 0; i < 9000; ++i)
            v.push_back(V(v.back().x + 0.01 + 0.2 * std::fabs(r.Next()), v.back().y + 0.3 * r.Next()));
        for (size_t i = 100; i < v.size(); i += 611) v[i].flags = 0x10;
        chains.push_back({"LongWalkThinnedInPlace", v});
    }
    {
        // Flagged vertices in a straight run are kept; a closed chain.
        std::vector<ContourVertex> v = NoisyRun(0, 1000, 0.25, 0.01, 7);
        for (int i = 50; i < 1000; i += 97) v[size_t(i)].flags = 0x10;
        v.push_back(V(120 + 250, 30));
        v.push_back(V(120, 30));
        v.push_back(v.front());
        chains.push_back({"FlaggedAndClosed", v});
    }
    {
        // Short chains, on both sides of the length measured without bounds.
        Lcg r{9};
        std::vector<ContourVertex> walk{V(0, 0)};
        for (int i = 0; i < 24; ++i)
            walk.push_back(V(walk.back().x + 0.3 + 0.05 * r.Next(), walk.back().y + 0.04 * r.Next()));
        for (size_t n : {2, 3, 5, 12, 16, 17, 18, 24})
            chains.push_back({"ShortWalk" + std::to_string(n),
                              std::vector<ContourVertex>(walk.begin(), walk.begin() + std::ptrdiff_t(n))});
    }
    return chains;
}

TEST(SimplifyLongRuns, KeepsWhatMeasuringEveryVertexKeeps) {
    for (const Chain& c : Chains()) {
        for (double t : {0.1, 0.02, 1.0}) {
            SCOPED_TRACE(c.name + " t=" + std::to_string(t));
            const std::vector<ContourVertex> want = PlainSimplify(c.vertices, t);

            List<ContourVertex> got{};
            got.items = static_cast<ContourVertex*>(AllocArray(int64_t(c.vertices.size()), sizeof(ContourVertex)));
            got.count = int32_t(c.vertices.size());
            for (size_t i = 0; i < c.vertices.size(); ++i) got.items[i] = c.vertices[i];
            ASSERT_EQ(SimplifyContour(&got.items, &got.count, 0, t), 1);
            ASSERT_EQ(size_t(got.count), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got.items[i].x, want[i].x) << i;
                EXPECT_EQ(got.items[i].y, want[i].y) << i;
                EXPECT_EQ(got.items[i].flags, want[i].flags) << i;
            }
            ReleaseArray(got.items);

            // The point lists follow the same rule.
            std::vector<Point2> points;
            for (const ContourVertex& v : c.vertices) points.push_back({v.x, v.y});
            List<Point2> p{};
            p.items = static_cast<Point2*>(AllocArray(int64_t(points.size()), sizeof(Point2)));
            p.count = int32_t(points.size());
            for (size_t i = 0; i < points.size(); ++i) p.items[i] = points[i];
            ASSERT_EQ(SimplifyPoints2D(&p.items, &p.count, 0, t), 1);
            std::vector<ContourVertex> unflagged = c.vertices;
            for (ContourVertex& v : unflagged) v.flags = 0;
            const std::vector<ContourVertex> wantPoints = PlainSimplify(unflagged, t);
            ASSERT_EQ(size_t(p.count), wantPoints.size());
            for (size_t i = 0; i < wantPoints.size(); ++i) {
                EXPECT_EQ(p.items[i].x, wantPoints[i].x) << i;
                EXPECT_EQ(p.items[i].y, wantPoints[i].y) << i;
            }
            ReleaseArray(p.items);
        }
    }
}

}  // namespace
}  // namespace fw
