#include <numbers>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "mesh.h"
#include "meshcut.h"
#include "meshcut_internal.h"
#include "parallel.h"
#include "space.h"
#include "tee.h"

namespace fw {
namespace {

using teefixture::BodyRings;
using teefixture::BranchRings;
using teefixture::Mesh;
using teefixture::Rings;

constexpr double kOnSurface = 1e-6;  // the hit tolerance of the crossing tests

Point3 Centroid(const Triangle& t) {
    return {(t.a.x + t.b.x + t.c.x) / 3, (t.a.y + t.b.y + t.c.y) / 3, (t.a.z + t.b.z + t.c.z) / 3};
}

void SetTriangles(SpaceSurface& s, const std::vector<Triangle>& triangles) {
    FreeSpaceSurface(&s);
    s.triangles.count = int32_t(triangles.size());
    s.triangles.items = static_cast<Triangle*>(AllocArray(s.triangles.count, sizeof(Triangle)));
    std::copy(triangles.begin(), triangles.end(), s.triangles.items);
}

bool Same(const Point3& p, const Point3& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }
bool Same(const Triangle& s, const Triangle& t) {
    return Same(s.a, t.a) && Same(s.b, t.b) && Same(s.c, t.c);
}

// The generator rule tested against every triangle in list order.
Point3 EveryTriangleHit(const SpaceSurface& mesh, const Point3& a, const Point3& b) {
    const Segment3 g{a, b};
    bool touched = false;
    Point3 touch{};
    for (int32_t k = 0; k < mesh.triangles.count; ++k) {
        Point3 p;
        const int r = IntersectSegmentWithTriangle(&g, &mesh.triangles.items[k], &p);
        if (r == 1) return p;
        if (r == 0) {
            touch = p;
            touched = true;
        }
    }
    return touched ? touch : a;
}

// Body radius R, branch radius r, their divisions; the tee of the tests is
// a body from z = -300 to 300 and a branch 250 long whose axis lies at z = 20.
struct Tee {
    double bodyRadius;
    double branchRadius;
    int nB;
    int nR;
};
constexpr double kBranchZ = 20;

Rings TeeBody(const Tee& c) { return BodyRings(c.bodyRadius, -300, 300, c.nB); }
Rings TeeBranch(const Tee& c) { return BranchRings(c.branchRadius, kBranchZ, 250, c.nR); }

class TeeCurve : public testing::TestWithParam<Tee> {};

// Every curve point lies on generator i, on the body mesh, and on the body's
// side of the branch within the facets' depth of the round pipe.
TEST_P(TeeCurve, LiesOnBothSurfaces) {
    const Tee c = GetParam();
    const Rings branch = TeeBranch(c);
    const Mesh body(TeeBody(c));
    const Mesh branchMesh(branch);
    std::vector<Point3> curve(size_t(c.nR) + 1);
    IntersectGeneratorsWithMesh(&body.surface, branch.a.data(), branch.b.data(), c.nR,
                                curve.data());
    const double sagitta = c.bodyRadius * (1 - std::cos(std::numbers::pi / c.nB));
    for (int i = 0; i <= c.nR; ++i) {
        const Point3& p = curve[size_t(i)];
        const Segment3 generator{branch.a[size_t(i)], branch.b[size_t(i)]};
        EXPECT_LT(DistanceToLine3D(&p, &generator), kOnSurface) << i;
        EXPECT_LT(DistanceToSurface3D(&p, &body.surface), kOnSurface) << i;
        EXPECT_LT(DistanceToSurface3D(&p, &branchMesh.surface), kOnSurface) << i;
        // The textbook point x = sqrt(R^2 - y^2) of the round pipe.
        const double radial = std::hypot(p.x, p.y);
        EXPECT_GE(radial, c.bodyRadius - sagitta - 1e-9) << i;
        EXPECT_LE(radial, c.bodyRadius + 1e-9) << i;
        EXPECT_GE(p.x, 0) << i;
        if (c.branchRadius < c.bodyRadius) {
            EXPECT_GT(p.x, 1) << "generator " << i << " missed the body";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tees, TeeCurve,
    testing::Values(Tee{100, 50, 16, 16},    // coarse
                    Tee{100, 50, 64, 48},    // body and branch counts differ
                    Tee{100, 100, 36, 36},   // equal diameters: the sides touch at x = 0
                    Tee{100, 60, 720, 720},  // the finest divisions
                    Tee{100, 30, 4, 720}));  // a branch on a square body

TEST(IntersectGeneratorsWithMesh, AMissLeavesTheRingPointAndTouchingGivesTheEnd) {
    const Mesh empty;
    const std::vector<Point3> a{{1, 2, 3}, {4, 5, 6}}, b{{7, 8, 9}, {1, 1, 1}};
    std::vector<Point3> curve(2);
    EXPECT_EQ(IntersectGeneratorsWithMesh(&empty.surface, a.data(), b.data(), 1, curve.data()), 0);
    EXPECT_TRUE(Same(curve[0], a[0]) && Same(curve[1], a[1]));
    EXPECT_EQ(IntersectGeneratorsWithMesh(nullptr, a.data(), b.data(), 1, curve.data()), 0);
    EXPECT_TRUE(Same(curve[0], a[0]) && Same(curve[1], a[1]));

    // Two parallel triangles at z = 0 and z = 5 under one generator: the
    // first in list order gives the point, whatever lies nearer.
    Mesh two;
    const Triangle low{{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}};
    const Triangle high{{-10, -10, 5}, {10, -10, 5}, {0, 10, 5}};
    const std::vector<Point3> from{{0, 0, -5}, {0, 0, 1}}, to{{0, 0, 10}, {0, 0, 5}};
    SetTriangles(two.surface, {high, low});
    IntersectGeneratorsWithMesh(&two.surface, from.data(), to.data(), 1, curve.data());
    EXPECT_DOUBLE_EQ(curve[0].z, 5);
    SetTriangles(two.surface, {low, high});
    EXPECT_EQ(IntersectGeneratorsWithMesh(&two.surface, from.data(), to.data(), 1, curve.data()), 2);
    EXPECT_DOUBLE_EQ(curve[0].z, 0);
    // The second generator ends on the high triangle and crosses nothing else.
    EXPECT_TRUE(Same(curve[1], (Point3{0, 0, 5})));
    // Starting on a triangle is meeting it, though the point is the start;
    // beside the triangles is a miss.
    const std::vector<Point3> onStart{{0, 0, 5}, {50, 50, -5}}, away{{0, 0, 10}, {50, 50, 10}};
    EXPECT_EQ(IntersectGeneratorsWithMesh(&two.surface, onStart.data(), away.data(), 1, curve.data()), 1);
    EXPECT_TRUE(Same(curve[0], onStart[0]));
    EXPECT_TRUE(Same(curve[1], onStart[1]));
}

// The tree's searches give what looking at every box gives, in ascending
// order: boxes that meet the query and every unbounded one, also where
// whole runs of the list are unbounded and the tree's boxes are made from
// those of their halves.  A search stops at the box its visit wants.
TEST(BoxTree, FindsWhatLookingAtEveryBoxFinds) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> corner(-100, 100), size(0, 20);
    std::vector<detail::Box3> boxes;
    for (int i = 0; i < 700; ++i) {
        const Point3 lo{corner(random), corner(random), corner(random)};
        detail::Box3 box{lo, {lo.x + size(random), lo.y + size(random), lo.z + size(random)}};
        if (i % 37 == 5) box.hi.y = inf;
        if (i % 53 == 7) box.lo.z = nan;
        if (i >= 96 && i < 160) box = {{-inf, -inf, -inf}, {inf, inf, inf}};  // whole subtrees
        boxes.push_back(box);
    }
    auto bounded = [](const detail::Box3& b) {
        return std::isfinite(b.lo.x) && std::isfinite(b.lo.y) && std::isfinite(b.lo.z) &&
               std::isfinite(b.hi.x) && std::isfinite(b.hi.y) && std::isfinite(b.hi.z);
    };
    auto meet = [](const detail::Box3& a, const detail::Box3& b) {
        return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y &&
               a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
    };
    for (const size_t n : {size_t(1), size_t(5), size_t(97), size_t(160), boxes.size()}) {
        const std::vector<detail::Box3> list(boxes.begin(), boxes.begin() + long(n));
        const detail::BoxTree tree(list);
        std::vector<int32_t> found, stack;
        for (int q = 0; q < 200; ++q) {
            const Point3 lo{corner(random), corner(random), corner(random)};
            const double s = q % 2 ? 5 : 60;
            const detail::Box3 query{lo, {lo.x + s, lo.y + s, lo.z + s}};
            std::vector<int32_t> expected;
            for (size_t i = 0; i < n; ++i)
                if (!bounded(list[i]) || meet(list[i], query)) expected.push_back(int32_t(i));
            tree.Find(query, found, stack);
            ASSERT_EQ(found, expected) << n << " boxes, query " << q;
            if (expected.empty()) continue;
            const int32_t stop = expected[expected.size() / 2];
            std::vector<int32_t> visited;
            EXPECT_TRUE(tree.Walk([&](const detail::Box3& b) { return meet(b, query); },
                                  [&](int32_t i) {
                                      visited.push_back(i);
                                      return i == stop;
                                  },
                                  stack));
            EXPECT_EQ(visited, std::vector<int32_t>(expected.begin(), expected.begin() + long(expected.size() / 2 + 1)));
        }
    }
}

// The search tree must not change what testing every triangle gives, also
// for generators that end on a triangle, run along the mesh or miss it.
TEST(IntersectGeneratorsWithMesh, GivesWhatTestingEveryTriangleGives) {
    const Tee c{100, 50, 48, 40};
    Mesh body(TeeBody(c));
    std::vector<Triangle> triangles(body.surface.triangles.items,
                                    body.surface.triangles.items + body.surface.triangles.count);
    // A sliver whose acceptance reaches far beyond its corners.
    triangles.push_back({{0, 0, 0}, {200, 0, 0}, {100, 1e-5, 0}});
    SetTriangles(body.surface, triangles);

    std::mt19937 random(27);
    std::uniform_real_distribution<double> coordinate(-150, 150);
    std::vector<Point3> a, b;
    for (int i = 0; i < 3000; ++i) {
        a.push_back({coordinate(random), coordinate(random), coordinate(random)});
        b.push_back({coordinate(random), coordinate(random), coordinate(random)});
    }
    for (size_t k = 0; k < triangles.size(); k += 7) {  // ending on triangles
        a.push_back({0, 0, 0});
        b.push_back(Centroid(triangles[k]));
        a.push_back(triangles[k].a);  // along an edge
        b.push_back(triangles[k].b);
    }
    const Rings branch = TeeBranch(c);
    a.insert(a.end(), branch.a.begin(), branch.a.end());
    b.insert(b.end(), branch.b.begin(), branch.b.end());
    std::vector<Point3> curve(a.size());
    IntersectGeneratorsWithMesh(&body.surface, a.data(), b.data(), int32_t(a.size()) - 1,
                                curve.data());
    for (size_t i = 0; i < a.size(); ++i) {
        const Point3 expected = EveryTriangleHit(body.surface, a[i], b[i]);
        ASSERT_TRUE(Same(curve[i], expected)) << "generator " << i;
    }
}

// The plane x = 3 as one large triangle.
const Triangle kCutterAtX3{{3, -100, -100}, {3, 100, -100}, {3, 0, 100}};
const Triangle kFaceTriangle{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};

TEST(CutMeshByMesh, KeepsUncutTrianglesInTheirPlaceAndDropsEmptyPieces) {
    const Triangle farBefore{{20, 0, 0}, {30, 0, 0}, {20, 10, 0}};
    const Triangle farAfter{{-20, 0, 0}, {-10, 0, 0}, {-20, 10, 0}};
    Mesh body, cutter;
    SetTriangles(body.surface, {farBefore, kFaceTriangle, farAfter});
    SetTriangles(cutter.surface, {kCutterAtX3});
    ASSERT_EQ(CutMeshByMesh(&body.surface, &cutter.surface), 1);
    ASSERT_EQ(body.surface.triangles.count, 5);
    EXPECT_TRUE(Same(body.surface.triangles.items[0], farBefore));
    EXPECT_TRUE(Same(body.surface.triangles.items[4], farAfter));
    EXPECT_NEAR(SurfaceArea(&body.surface), 150, 1e-9);

    // A cut through the corner A and the middle of BC leaves a piece of no
    // area, which is dropped: two pieces remain.
    SetTriangles(body.surface, {kFaceTriangle});
    SetTriangles(cutter.surface, {{{-100, -100, -100}, {100, 100, -100}, {0, 0, 100}}});
    ASSERT_EQ(CutMeshByMesh(&body.surface, &cutter.surface), 1);
    EXPECT_EQ(body.surface.triangles.count, 2);
    EXPECT_NEAR(SurfaceArea(&body.surface), 50, 1e-9);

    Mesh empty;
    EXPECT_EQ(CutMeshByMesh(&empty.surface, &cutter.surface), 1);
    EXPECT_EQ(empty.surface.triangles.count, 0);
    EXPECT_EQ(CutMeshByMesh(nullptr, &cutter.surface), -1);
    EXPECT_EQ(CutMeshByMesh(&body.surface, nullptr), -1);
    EXPECT_EQ(body.surface.triangles.count, 2);
}

// A random unit direction.
Point3 RandomDirection(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1, 1);
    const Point3 d{unit(random), unit(random), unit(random)};
    return Scale3(d, 1 / std::sqrt(Dot3(d, d)));
}

// The cut's pair filter against both crossing tests, u turned over every
// fifth pair: the filter may pass over a pair only when neither test finds
// a segment.  Both kinds are counted.
struct FilterCheck {
    int crossing = 0;
    int passedOver = 0;

    void Pair(const Triangle& t, Triangle u, int i) {
        if (i % 5 == 0) std::swap(u.a, u.b);
        Segment3 s;
        const bool crosses = IntersectTriangles(&t, &u, &s) == 1;
        const DrawingTriangle dt{0, t.a, t.b, t.c}, du{0, u.a, u.b, u.c};
        const bool drawingCrosses = IntersectDrawingTriangles(&dt, &du, &s) == 1;
        const bool apart = detail::Apart(detail::FlatOf(t), detail::FlatOf(u));
        crossing += crosses;
        passedOver += apart;
        if (apart) {
            EXPECT_FALSE(crosses) << i;
            EXPECT_FALSE(drawingCrosses) << i;
        }
    }
};

// The pair filter of the cut may only pass over pairs whose crossing test
// finds nothing.  The pairs meet or just miss at a point near the rim of
// both, the hardest place for the filter: long strips of the size of a body
// mesh and small triangles, at every angle, missing by rounding-sized to
// clear distances.
TEST(CutMeshByMesh, PassesOverOnlyPairsThatDoNotCross) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> share(0, 1);
    auto direction = [&] { return RandomDirection(random); };
    FilterCheck check;
    for (int i = 0; i < 20000; ++i) {
        const double scale = i % 2 ? 1000 : 10;
        const Point3 origin = Scale3(direction(), scale * share(random));
        // A strip or a small triangle, and a point on one of its edges.
        auto shape = [&](const Point3& at) {
            const Point3 along = Scale3(direction(), scale * (0.1 + share(random)));
            const Point3 across = Scale3(direction(), scale * (i % 3 ? 0.01 : 0.5) * share(random));
            return Triangle{at, Add3(at, along), Add3(at, across)};
        };
        const Triangle t = shape(origin);
        const double w = share(random);
        const Point3 rim = Add3(Scale3(t.a, 1 - w), Scale3(t.b, w));
        const double miss = std::pow(10.0, -12 + 12 * share(random)) * scale * (i % 4 ? 1 : -1);
        const Point3 at = Add3(rim, Scale3(direction(), miss));
        const Triangle u = shape(at);
        check.Pair(t, u, i);
    }
    // Both kinds occur in numbers, so the filter is tested both ways.
    EXPECT_GT(check.crossing, 2000);
    EXPECT_GT(check.passedOver, 2000);
}

// Long, thin triangles that pass each other at an angle, as the slivers of
// a body and of its branch do near the crossing curve: the filter tells
// such pairs apart across both long edges, and may do so only when the
// crossing test finds nothing, down to misses of rounding size.
struct Passing {
    double degrees;  // between the long edges
    double scale;    // the length of the triangles
    double width;    // per length
};

class PassingSlivers : public testing::TestWithParam<Passing> {};

TEST_P(PassingSlivers, ArePassedOverOnlyWhenTheyDoNotCross) {
    const Passing c = GetParam();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> share(0, 1);
    auto direction = [&] { return RandomDirection(random); };
    auto across = [](const Point3& d, const Point3& e) {
        const Point3 n = Cross3(d, e);
        return Scale3(n, 1 / std::sqrt(Dot3(n, n)));
    };
    FilterCheck check;
    for (int i = 0; i < 4000; ++i) {
        const Point3 d1 = direction();
        const Point3 n1 = across(d1, direction());
        const Point3 side1 = Cross3(n1, d1);
        // The second long edge turned from the first by the angle, about a
        // random axis across it.
        const Point3 axis = across(d1, direction());
        const double a = c.degrees * std::numbers::pi / 180;
        const Point3 d2 = Add3(Scale3(d1, std::cos(a)), Scale3(Cross3(axis, d1), std::sin(a)));
        const Point3 gap = across(d1, d2);
        const Point3 origin = Scale3(direction(), c.scale * share(random));
        // A point of the first long edge, where the second passes by miss
        // along the direction across both.
        const Point3 at = Add3(origin, Scale3(d1, c.scale * share(random)));
        const double miss = std::pow(10.0, -13 + 13 * share(random)) * c.scale * (i % 2 ? 1 : -1);
        const Point3 by = Add3(at, Scale3(gap, miss));
        const Point3 start2 = Sub3(by, Scale3(d2, c.scale * share(random)));
        const Point3 side2 = Cross3(across(d2, direction()), d2);
        // Mostly the triangles lie on either side of their long edges along
        // the direction across both, so that they meet or miss by the miss.
        const double w = c.width * c.scale;
        const double w1 = Dot3(side1, gap) < 0 ? -w : w;
        const double w2 = (Dot3(side2, gap) > 0 ? -w : w) * (i % 4 ? 1 : -1);
        const Triangle t{origin, Add3(origin, Scale3(d1, c.scale)), Add3(origin, Scale3(side1, w1))};
        const Triangle u{start2, Add3(start2, Scale3(d2, c.scale)), Add3(start2, Scale3(side2, w2))};
        check.Pair(t, u, i);
    }
    // Both kinds occur in numbers, so the filter is tested both ways.
    EXPECT_GT(check.crossing, 1000);
    EXPECT_GT(check.passedOver, 150);
}

INSTANTIATE_TEST_SUITE_P(Angles, PassingSlivers,
                         testing::Values(Passing{90, 1000, 0.002},  // across a body's sliver
                                         Passing{30, 1000, 0.002},  // a slanted branch
                                         Passing{3, 500, 0.001},    // nearly along
                                         Passing{0.2, 1000, 0.002}, // long edges nearly parallel
                                         Passing{60, 10, 0.05}));   // small, wider triangles

// How far a point lies outside the branch's prism (negative inside): the
// largest distance in front of the planes of its triangles.
double PrismDepth(const Point3& p, const SpaceSurface& branch) {
    double depth = -1e30;
    for (int32_t k = 0; k < branch.triangles.count; ++k) {
        const Triangle& t = branch.triangles.items[k];
        const Point3 n = TriangleNormal(t);
        depth = std::max(depth, Dot3(Sub3(p, Centroid(t)), n) / std::sqrt(Dot3(n, n)));
    }
    return depth;
}

// The hole of a branch of radius r through the axis of a pipe of radius R,
// at right angles, measured on the pipe.
double HoleArea(double R, double r) {
    const int steps = 4000;
    const double h = std::numbers::pi / steps;
    double sum = 0;
    for (int i = 0; i <= steps; ++i) {
        const double u = -std::numbers::pi / 2 + i * h;
        const double s = std::sin(u), co = std::cos(u);
        const double f = 2 * r * r * co * co * R / std::sqrt(R * R - r * r * s * s);
        sum += f * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
    }
    return sum * h / 3;
}

int OnBranchSide(const CalcInput*, const Point3* p) { return p->x > 0 ? 1 : -1; }

// CutHoleInMesh of the body that `make` builds, on one thread and on
// several, leaves the triangles of `expected` in their order.
template <typename Make>
void ExpectCutHoleGives(const Make& make, const Mesh& branch, const SpaceSurface& expected) {
    for (const int threads : {1, 8}) {
        Mesh fused;
        make(fused);
        SetMostThreads(threads);
        ASSERT_EQ(CutHoleInMesh(nullptr, &fused.surface, &branch.surface, OnBranchSide), 1);
        SetMostThreads(0);
        ASSERT_EQ(fused.surface.triangles.count, expected.triangles.count) << threads;
        for (int32_t k = 0; k < expected.triangles.count; ++k)
            ASSERT_TRUE(Same(fused.surface.triangles.items[k], expected.triangles.items[k])) << "triangle " << k;
    }
}

class TeeCut : public testing::TestWithParam<Tee> {};

// Cutting keeps the area and the sense of rotation, and leaves no piece
// across the branch surface; removing the pieces inside opens the hole of
// the round pipe.
TEST_P(TeeCut, CutsAlongTheBranchAndOpensTheHole) {
    const Tee c = GetParam();
    Mesh body(TeeBody(c));
    const Mesh branch(TeeBranch(c));
    const double before = SurfaceArea(&body.surface);
    const int32_t countBefore = body.surface.triangles.count;
    // A long list is cut on several threads, a triangle cut by many lines
    // (a few long body triangles under a fine branch) by several at once,
    // with the pieces of one run on a single thread, in its order.
    Mesh one(TeeBody(c));
    SetMostThreads(1);
    ASSERT_EQ(CutMeshByMesh(&one.surface, &branch.surface), 1);
    SetMostThreads(8);
    ASSERT_EQ(CutMeshByMesh(&body.surface, &branch.surface), 1);
    SetMostThreads(0);
    ASSERT_EQ(body.surface.triangles.count, one.surface.triangles.count);
    for (int32_t k = 0; k < body.surface.triangles.count; ++k)
        ASSERT_TRUE(Same(body.surface.triangles.items[k], one.surface.triangles.items[k])) << "piece " << k;
    EXPECT_GT(body.surface.triangles.count, countBefore);
    EXPECT_NEAR(SurfaceArea(&body.surface) / before, 1, 1e-9);

    for (int32_t k = 0; k < body.surface.triangles.count; ++k) {
        const Triangle& t = body.surface.triangles.items[k];
        const Point3 n = TriangleNormal(t);
        const Point3 g = Centroid(t);
        EXPECT_GT(n.x * g.x + n.y * g.y, 0) << "piece " << k << " turned over";
        if (g.x <= 0 || std::fabs(g.y) > c.branchRadius + 1) continue;
        const double depths[3] = {PrismDepth(t.a, branch.surface), PrismDepth(t.b, branch.surface),
                                  PrismDepth(t.c, branch.surface)};
        const double lo = std::min({depths[0], depths[1], depths[2]});
        const double hi = std::max({depths[0], depths[1], depths[2]});
        EXPECT_FALSE(lo < -1e-5 && hi > 1e-5) << "piece " << k << " crosses the branch";
    }

    // The removal keeps what the single-point inside test keeps.
    std::vector<Triangle> expected;
    for (int32_t k = 0; k < body.surface.triangles.count; ++k) {
        const Triangle& t = body.surface.triangles.items[k];
        const Point3 g = Centroid(t);
        if (!(g.x > 0 && IsPointInsideConvexSurface(&g, &branch.surface) == 1))
            expected.push_back(t);
    }
    const double cut = SurfaceArea(&body.surface);
    ASSERT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &body.surface, &branch.surface, OnBranchSide),
              1);
    ASSERT_EQ(body.surface.triangles.count, int32_t(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k)
        ASSERT_TRUE(Same(body.surface.triangles.items[k], expected[k])) << "triangle " << k;
    const double hole = HoleArea(c.bodyRadius, c.branchRadius);
    EXPECT_NEAR((cut - SurfaceArea(&body.surface)) / hole, 1, 100.0 / (c.nB * c.nR));

    // The cut and the removal in one pass leave the same triangles in the
    // same order, on one thread or several.
    ExpectCutHoleGives(
        [&](Mesh& m) {
            const Rings rings = TeeBody(c);
            BuildStripMesh(rings.a.data(), rings.count(), 0, rings.b.data(), rings.count(), 0, &m.surface);
        },
        branch, body.surface);
}

INSTANTIATE_TEST_SUITE_P(Tees, TeeCut,
                         testing::Values(Tee{100, 50, 16, 16}, Tee{100, 50, 64, 48},
                                         Tee{100, 80, 90, 130}, Tee{100, 60, 720, 720},
                                         Tee{100, 60, 24, 200}));

// A body of few long triangles under a fine branch: each crossed triangle
// is cut by hundreds of lines into tens of thousands of pieces, and there
// are too few triangles to share out by their number, so their piece trees
// are shared out once their lines are found.  The pieces are those of one
// run, in its order, on any number of threads; with the hole test, those
// that stay, each tree's handed on between threads in runs of tests.
TEST(CutMeshByMesh, FewHeavyTrianglesGiveThePiecesOfOneRunOnAnyThreads) {
    const Mesh branch(BranchRings(60, kBranchZ, 250, 760));
    Mesh one(BodyRings(100, -300, 300, 16));
    SetMostThreads(1);
    const int cutOne = CutMeshByMesh(&one.surface, &branch.surface);
    SetMostThreads(0);
    ASSERT_EQ(cutOne, 1);
    // Enough pieces for a cut whose pieces' pages are handed back as they
    // are copied: every piece is there, and the area with them.
    ASSERT_GT(int64_t(one.surface.triangles.count) * int64_t(sizeof(Triangle)), int64_t(kOwnPagesBytes));
    const Mesh uncut(BodyRings(100, -300, 300, 16));
    EXPECT_NEAR(SurfaceArea(&one.surface) / SurfaceArea(&uncut.surface), 1, 1e-9);
    for (int threads : {2, 8}) {
        Mesh many(BodyRings(100, -300, 300, 16));
        SetMostThreads(threads);
        const int cut = CutMeshByMesh(&many.surface, &branch.surface);
        SetMostThreads(0);
        ASSERT_EQ(cut, 1);
        ASSERT_EQ(many.surface.triangles.count, one.surface.triangles.count) << threads << " threads";
        EXPECT_EQ(std::memcmp(many.surface.triangles.items, one.surface.triangles.items,
                              sizeof(Triangle) * size_t(one.surface.triangles.count)),
                  0)
            << threads << " threads";
    }
    const int32_t cutCount = one.surface.triangles.count;
    ASSERT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &one.surface, &branch.surface, OnBranchSide), 1);
    ASSERT_LT(one.surface.triangles.count, cutCount - 1000);
    ExpectCutHoleGives([](Mesh& m) {
        const Rings rings = BodyRings(100, -300, 300, 16);
        BuildStripMesh(rings.a.data(), rings.count(), 0, rings.b.data(), rings.count(), 0, &m.surface);
    }, branch, one.surface);
}

// A square tube about the x axis (|y|, |z| <= 1, 0 <= x <= 5), normals out.
void BuildSquareTube(Mesh& tube) {
    const std::vector<Point3> a{{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}, {0, -1, -1}};
    std::vector<Point3> b = a;
    for (Point3& p : b) p.x = 5;
    BuildStripMesh(a.data(), 4, 0, b.data(), 4, 0, &tube.surface);
}

Triangle SmallTriangleAt(double x, double y, double z) {
    return {{x - .1, y - .1, z}, {x + .1, y - .1, z}, {x, y + .1, z}};
}

TEST(RemoveTrianglesInsideMesh, RemovesOnlyInsideOnTheBranchSide) {
    Mesh tube;
    BuildSquareTube(tube);
    const Triangle inside = SmallTriangleAt(2, 0, 0);
    const Triangle farWall = SmallTriangleAt(-2, 0, 0);  // in the prism, other side
    const Triangle atZero = SmallTriangleAt(0, 0, 0);    // x = 0 is not the branch side
    const Triangle outside = SmallTriangleAt(2, 3, 0);
    Mesh body;
    SetTriangles(body.surface, {farWall, inside, outside, atZero, inside});
    ASSERT_EQ(RemoveTrianglesInsideMesh(nullptr, -1, &body.surface, &tube.surface, OnBranchSide),
              1);
    ASSERT_EQ(body.surface.triangles.count, 3);
    EXPECT_TRUE(Same(body.surface.triangles.items[0], farWall));
    EXPECT_TRUE(Same(body.surface.triangles.items[1], outside));
    EXPECT_TRUE(Same(body.surface.triangles.items[2], atZero));

    EXPECT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, nullptr, &tube.surface, OnBranchSide), -1);
    EXPECT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &body.surface, nullptr, OnBranchSide), -1);
    EXPECT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &body.surface, &tube.surface, nullptr), -1);
    EXPECT_EQ(body.surface.triangles.count, 3);
}

// A branch about the x axis from x = 0 to 250: an ellipse of half axes r0
// (y) and r0 * squash (z) at x = 0, r1 and r1 * squash at the far end,
// whose centre moves by `lean` in y along the branch; the far ring turned
// by `twist` divisions, so that the two triangles of a quad face apart
// along the axis.
struct Branch {
    const char* name;
    double r0, r1, squash, lean;
    int n;
    double twist;
};

Point3 OnBranch(const Branch& b, double x, double t, double scale) {
    const double r = b.r0 + (b.r1 - b.r0) * x / 250;
    return {x, b.lean * x / 250 + scale * r * std::cos(t), kBranchZ + scale * r * b.squash * std::sin(t)};
}

class HoleRemoval : public testing::TestWithParam<Branch> {};

// Centroids close by the walls of branches of many planes, all round them
// and far along their axis (past both ends), in no spatial order: only the
// test of each plane can tell them apart, and the removal, on one thread or
// several, keeps what the single-point test keeps, in the list's order.
TEST_P(HoleRemoval, KeepsWhatTheSinglePointTestKeeps) {
    const Branch b = GetParam();
    Rings rings;
    for (int i = 0; i <= b.n; ++i) {
        const double t = -std::numbers::pi / 2 + 2 * std::numbers::pi * (i % b.n) / b.n;
        rings.a.push_back(OnBranch(b, 0, t, 1));
        rings.b.push_back(OnBranch(b, 250, t + 2 * std::numbers::pi * b.twist / b.n, 1));
    }
    const Mesh branch(rings);
    const double scales[] = {0, 0.5, 0.99, 1 - 1e-6, 1 - 1e-10, 1 - 1e-14, 1, 1 + 1e-14, 1 + 1e-10, 1.01, 3};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> angle(-std::numbers::pi, std::numbers::pi), along(-400, 650);
    std::uniform_real_distribution<double> across(-1, 1);
    const double gaps[] = {-1e-6, -1e-10, -1e-13, 0, 1e-13, 1e-10, 1e-6};
    std::vector<Triangle> triangles;
    for (int i = 0; i < 6000; ++i) {
        Point3 c;
        if (i % 2) {
            // Some at the facets' corners, where neighbouring planes meet.
            const double t = i % 3 ? angle(random)
                                   : -std::numbers::pi / 2 + 2 * std::numbers::pi * double(random() % b.n) / b.n;
            c = OnBranch(b, along(random), t, scales[random() % std::size(scales)]);
        } else {
            // A hair's breadth from the plane of a triangle of the branch,
            // on it far along its long edge and up to its width across.
            const SpaceSurface& s = branch.surface;
            const Triangle& f = s.triangles.items[random() % uint32_t(s.triangles.count)];
            const Point3 n = TriangleNormal(f), g = Centroid(f);
            const Point3 u = Sub3(f.b, f.a), v = Sub3(f.c, f.a);
            const Point3 longer = Dot3(u, u) > Dot3(v, v) ? u : v, shorter = Dot3(u, u) > Dot3(v, v) ? v : u;
            const double gap = gaps[random() % std::size(gaps)] * 100 / std::sqrt(Dot3(n, n));
            c = Add3(Add3(g, Scale3(longer, along(random) / 250)),
                     Add3(Scale3(shorter, across(random)), Scale3(n, gap)));
        }
        const double d = i % 4 < 2 ? 1e-3 : 2;  // small and larger triangles
        triangles.push_back({{c.x - d, c.y, c.z}, {c.x + d, c.y - d, c.z}, {c.x, c.y + d, c.z + d}});
    }
    // A few off the numbers, inside the branch but for one coordinate: the
    // runs around them are taken as they stand in the list.
    for (const size_t at : {size_t(100), size_t(2500), size_t(2501), size_t(5999)}) {
        const Point3 c = OnBranch(b, 100, 0, 0.5);
        const double off =
            at % 2 ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
        triangles[at] = {{c.x, c.y, c.z}, {c.x + 1, off, c.z}, {c.x, c.y + 1, c.z + 1}};
    }
    std::vector<Triangle> expected;
    for (const Triangle& t : triangles) {
        const Point3 g = Centroid(t);
        if (!(g.x > 0 && IsPointInsideConvexSurface(&g, &branch.surface) == 1)) expected.push_back(t);
    }
    ASSERT_GT(triangles.size() - expected.size(), 500u);
    ASSERT_GT(expected.size(), 3000u);
    for (const int threads : {1, 8}) {
        Mesh body;
        SetTriangles(body.surface, triangles);
        SetMostThreads(threads);
        ASSERT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &body.surface, &branch.surface, OnBranchSide), 1);
        SetMostThreads(0);
        ASSERT_EQ(body.surface.triangles.count, int32_t(expected.size())) << threads;
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_TRUE(Same(body.surface.triangles.items[k], expected[k])) << "triangle " << k;
    }
    // Cut by the branch and the hole removed in one pass, the pieces and the
    // triangles off the numbers among them keep the answers of the two
    // steps one after the other.
    Mesh twoSteps;
    SetTriangles(twoSteps.surface, triangles);
    ASSERT_EQ(CutMeshByMesh(&twoSteps.surface, &branch.surface), 1);
    ASSERT_GT(twoSteps.surface.triangles.count, int32_t(triangles.size()));
    ASSERT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &twoSteps.surface, &branch.surface, OnBranchSide), 1);
    ExpectCutHoleGives([&](Mesh& m) { SetTriangles(m.surface, triangles); }, branch, twoSteps.surface);
}

INSTANTIATE_TEST_SUITE_P(Branches, HoleRemoval,
                         testing::Values(Branch{"Round", 60, 60, 1, 0, 720, 0},
                                         Branch{"Cone", 80, 20, 1, 0, 512, 0},
                                         Branch{"Oval", 60, 60, 0.3, 0, 600, 0},
                                         Branch{"Leaning", 50, 50, 1, 120, 400, 0},
                                         Branch{"Twisted", 60, 60, 1, 0, 720, 0.5},
                                         Branch{"TwistedCone", 70, 40, 0.8, 30, 300, 3},
                                         Branch{"FewPlanes", 60, 30, 0.7, 40, 12, 0}),
                         [](const testing::TestParamInfo<Branch>& info) { return info.param.name; });

}  // namespace
}  // namespace fw
