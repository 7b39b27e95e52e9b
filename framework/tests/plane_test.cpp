#include "plane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "plane_fixtures.h"

namespace fw {
namespace {

using testing::L;
using testing::P;
using testing::V;

constexpr double kDeg = std::numbers::pi / 180;

// ---- crossings of two straight pieces ------------------------------------------------

using Cross2DFn = int (*)(const Segment*, const Segment*, Point2*);

struct CrossCase {
    const char* why;
    Cross2DFn op;
    Segment a, b;
    int result;
    bool written;
    Point2 point;
};

TEST(PlaneCrossings, TableOfStraightPieces) {
    const CrossCase cases[] = {
        {"proper crossing", IntersectSegments2D, {0, 0, 2, 2}, {0, 2, 2, 0}, 1, true, {1, 1}},
        {"meets at the end of the second (e = 1)", IntersectSegments2D, {0, 0, 10, 0},
         {5, -5, 5, 0}, 0, true, {5, 0}},
        {"meets at its own start (a = 0)", IntersectSegments2D, {5, 0, 10, 0}, {5, -5, 5, 5}, 0,
         true, {5, 0}},
        {"second just short (e = 1.000002): clamped to its end", IntersectSegments2D,
         {0, 0, 10, 0}, {5, -1, 5, -0.000002}, -1, true, {5, -0.000002}},
        {"inside the window (e = 1.0000005)", IntersectSegments2D, {0, 0, 10, 0},
         {5, -1, 5, -0.0000005}, 0, true, {5, -0.0000005}},
        {"first just short (a = 1.000002)", IntersectSegments2D, {0, 0, 4.999990, 0},
         {5, -1, 5, 1}, -1, true, {5, 0}},
        {"second before its start: clamped to its start", IntersectSegments2D, {0, 0, 10, 0},
         {5, 1, 5, 2}, -1, true, {5, 1}},
        {"first just before its start (a = -0.0000005)", IntersectSegments2D,
         {5.0000005, 0, 15.0000005, 0}, {5, -1, 5, 1}, 0, true, {5, 0}},
        {"first before its start (a = -0.000002)", IntersectSegments2D, {5.00002, 0, 15.00002, 0},
         {5, -1, 5, 1}, -1, true, {5, 0}},
        {"inside by 1.5e-6 of the start counts as inside", IntersectSegments2D,
         {0, 0, 10, 0}, {5, -0.0000015, 5, 1}, 1, true, {5, 0}},
        {"parallel", IntersectSegments2D, {0, 0, 1, 0}, {0, 1, 1, 1}, -1, false, {}},
        {"nearly parallel lines, determinant 2^-20 (below 1e-6)", IntersectLines2D,
         {0, 0, 1, 0}, {0, 1, 1, 1 + std::ldexp(1.0, -20)}, -1, false, {}},
        {"nearly parallel lines, determinant 2^-19 (above 1e-6)", IntersectLines2D,
         {0, 0, 1, 0}, {0, 1, 1, 1 + std::ldexp(1.0, -19)}, 1, true, {-524288, 0}},
        {"zero-length second", IntersectSegments2D, {0, 0, 1, 0}, {0.5, 0, 0.5, 0}, -1, false,
         {}},
        {"ray beyond a segment's far side", IntersectRayWithSegment2D, {0, 0, 1, 0},
         {5, -1, 5, 1}, 1, true, {5, 0}},
        {"ray pointing away", IntersectRayWithSegment2D, {0, 0, -1, 0}, {5, -1, 5, 1}, -1, true,
         {5, 0}},
        {"two rays meeting ahead", IntersectRays2D, {0, 0, 1, 0}, {5, 5, 5, 4}, 1, true, {5, 0}},
        {"second ray would have to run backwards: clamped", IntersectRays2D, {0, 0, 1, 0},
         {5, 5, 5, 6}, -1, true, {5, 5}},
        {"line through a segment behind its start", IntersectLineWithSegment2D, {10, 0, 11, 0},
         {5, -1, 5, 1}, 1, true, {5, 0}},
        {"line missing a segment", IntersectLineWithSegment2D, {0, 0, 1, 0}, {5, 1, 5, 2}, -1,
         true, {5, 1}},
        {"line through a ray's start", IntersectLineWithRay2D, {0, 0, 1, 0}, {5, 0, 5, 1}, 0,
         true, {5, 0}},
        {"lines always meet unless parallel", IntersectLines2D, {0, 0, 1, 0}, {5, 7, 5, 8}, 1,
         true, {5, 0}},
        {"parallel lines", IntersectLines2D, {0, 0, 1, 1}, {0, 1, 1, 2}, -1, false, {}},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(c.why);
        Point2 out{-99, -99};
        EXPECT_EQ(c.op(&c.a, &c.b, &out), c.result);
        if (c.written) {
            EXPECT_NEAR(out.x, c.point.x, 1e-9);
            EXPECT_NEAR(out.y, c.point.y, 1e-9);
        } else {
            EXPECT_EQ(out.x, -99);
            EXPECT_EQ(out.y, -99);
        }
    }
}

TEST(PlaneCrossings, LineRecordsClampToWholeVertexOfTheSecond) {
    LineRecord a = L(0, 0, 10, 0);
    LineRecord b = L(5, -1, 5, -0.000002);
    b.end.flags = kVertexBendStop;
    b.end.aux1 = 3;
    ContourVertex out = V(9, 9, 0xff);
    EXPECT_EQ(IntersectLineRecords(&a, &b, &out), -1);
    EXPECT_EQ(out.flags, kVertexBendStop);
    EXPECT_EQ(out.aux1, 3);
    // A proper crossing gives a fresh vertex.
    b = L(5, -1, 5, 1);
    b.end.flags = kVertexBendStop;
    EXPECT_EQ(IntersectLineRecords(&a, &b, &out), 1);
    EXPECT_EQ(out.flags, 0);
    EXPECT_DOUBLE_EQ(out.x, 5);
    // Parallel records clear the out vertex and report failure.
    b = L(0, 1, 10, 1);
    out = V(9, 9, 1);
    EXPECT_EQ(IntersectLineRecords(&a, &b, &out), -1);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.flags, 0);
}

TEST(PlaneCrossings, NaNCoordinatesNeverCountAsACrossing) {
    const Segment a{0, 0, NAN, 1};
    const Segment b{0, 1, 1, 0};
    Point2 out{};
    EXPECT_EQ(IntersectSegments2D(&a, &b, &out), -1);
    EXPECT_EQ(IntersectLines2D(&a, &b, &out), -1);
}

// ---- distances, foot points and lengths ------------------------------------------------

TEST(PlaneDistances, FootPointsAndDistancesToPieces) {
    const Segment s{0, 0, 10, 0};
    struct Case {
        const char* why;
        Point2 p;
        double seg, ray, line;
    } cases[] = {
        {"above the middle", {5, 3}, 3, 3, 3},
        {"behind the start", {-4, 3}, 5, 5, 3},
        {"beyond the end", {14, 3}, 5, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(DistanceToSegment2D(&c.p, &s), c.seg, 1e-12);
        EXPECT_NEAR(DistanceToRay2D(&c.p, &s), c.ray, 1e-12);
        EXPECT_NEAR(DistanceToLine2D(&c.p, &s), c.line, 1e-12);
    }
    Point2 foot{};
    const Point2 behind{-4, 3};
    EXPECT_EQ(FootPointOnSegment2D(&behind, &s, &foot), 1);
    EXPECT_EQ(foot.x, 0);
    EXPECT_EQ(FootPointOnLine2D(&behind, &s, &foot), 1);
    EXPECT_EQ(foot.x, -4);
    EXPECT_EQ(foot.y, 0);

    // A piece shorter than 0.001 has no direction.
    const Segment tiny{0, 0, 0.0005, 0};
    const Point2 p{0, 3};
    foot = {7, 7};
    EXPECT_EQ(FootPointOnSegment2D(&p, &tiny, &foot), -1);
    EXPECT_EQ(foot.x, 0);
    EXPECT_NEAR(DistanceToSegment2D(&p, &tiny), (3 + std::hypot(0.0005, 3)) / 2, 1e-12);
    EXPECT_EQ(DistanceToRay2D(&p, &tiny), 3);
    EXPECT_EQ(DistanceToLine2D(&p, &tiny), 0);
    EXPECT_EQ(DistanceToSegment2D(nullptr, &s), 0);
}

TEST(PlaneDistances, FootOnLineRecordCopiesTheWholeEndVertex) {
    LineRecord l = L(0, 0, 10, 0);
    l.start.flags = kVertexAssemblyStop;
    l.end.flags = kVertexBendStop;
    ContourVertex out{};
    const ContourVertex before = V(-1, 1), beyond = V(11, 1), middle = V(5, 1, 7);
    EXPECT_EQ(FootPointOnLineRecord(&before, &l, &out), 1);
    EXPECT_EQ(out.flags, kVertexAssemblyStop);
    EXPECT_EQ(FootPointOnLineRecord(&beyond, &l, &out), 1);
    EXPECT_EQ(out.flags, kVertexBendStop);
    EXPECT_EQ(FootPointOnLineRecord(&middle, &l, &out), 1);
    EXPECT_EQ(out.flags, 0);
    EXPECT_EQ(out.x, 5);
    EXPECT_EQ(out.y, 0);
}

TEST(PlaneDistances, LengthsAndChainDistances) {
    const ContourVertex chain[] = {V(0, 0), V(3, 4), V(3, 10)};
    EXPECT_EQ(ChainLength(chain, 3, 0), 11);
    EXPECT_EQ(ChainLength(chain, 1, 0), 0);
    EXPECT_EQ(ChainLength(nullptr, 3, 0), 0);
    const Point2 pts[] = {P(0, 0), P(3, 4)};
    EXPECT_EQ(Polyline2DLength(pts, 2, 0), 5);
    EXPECT_EQ(Polyline2DLength(pts, 1, 0), 0);
    const ContourVertex q = V(5, 7);
    EXPECT_NEAR(DistanceToChain(&q, chain, 3), 2, 1e-12);
    EXPECT_NEAR(DistanceToChain(&q, chain, 1), std::hypot(5, 7), 1e-12);
    EXPECT_EQ(DistanceToChain(&q, chain, 0), 0);
    const Point2 r{0, 1};
    EXPECT_NEAR(DistanceToPolyline2D(&r, pts, 2), 0.6, 1e-12);
    const Point2 v{3, 4};
    EXPECT_EQ(VectorLength2D(&v), 5);
    EXPECT_EQ(DotProduct2D(&v, &v), 25);
    EXPECT_EQ(Distance2DXY(0, 0, 3, 4), 5);
}

// ---- crossings with a chain ---------------------------------------------------------------

TEST(PlaneChainCrossings, SegmentThroughAVertexListsTheVertexOnce) {
    // The segment crosses the chain exactly at its flagged middle vertex.
    const ContourVertex chain[] = {V(0, 0), V(5, 5, kVertexBendStop), V(10, 0)};
    const LineRecord cut = L(5, 10, 5, -1);
    ContourVertex* out = nullptr;
    int n = 0;
    ASSERT_EQ(IntersectChainWithLineRecord(chain, 3, 0, &cut, &out, &n), 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(out[0].flags, kVertexBendStop);
    EXPECT_EQ(out[0].x, 5);
    EXPECT_EQ(out[0].y, 5);
    ReleaseArray(out);
}

TEST(PlaneChainCrossings, VertexOnTheSegmentIsListedWithoutAProperCrossing) {
    // The chain touches the segment's line at a vertex but never crosses it.
    const ContourVertex chain[] = {V(0, 1), V(5, 0, kVertexAssemblyStop), V(10, 1)};
    const LineRecord cut = L(0, 0, 10, 0);
    ContourVertex* out = nullptr;
    int n = 0;
    ASSERT_EQ(IntersectChainWithLineRecord(chain, 3, 0, &cut, &out, &n), 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(out[0].flags, kVertexAssemblyStop);
    ReleaseArray(out);
}

TEST(PlaneChainCrossings, SortedFromTheStartAndBoundedByKind) {
    // A zigzag crossed by y = 0.5 four times, at x = 0.5, 1.5, 2.5, 3.5.
    const Point2 zig[] = {P(0, 0), P(1, 1), P(2, 0), P(3, 1), P(4, 0)};
    struct Case {
        const char* why;
        int (*op)(const Point2*, int, int, const Segment*, Point2**, int*);
        Segment piece;
        std::vector<double> xs;
    } cases[] = {
        {"segment from the right, in order of distance", IntersectChainWithSegment2D,
         {3, 0.5, 1, 0.5}, {2.5, 1.5}},
        {"ray from the middle", IntersectChainWithRay2D, {2, 0.5, 3, 0.5}, {2.5, 3.5}},
        {"line through all", IntersectChainWithLine2D, {2, 0.5, 3, 0.5}, {1.5, 2.5, 0.5, 3.5}},
        {"ray pointing away from the chain", IntersectChainWithRay2D, {5, 0.5, 6, 0.5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Point2* out = nullptr;
        int n = 0;
        const int r = c.op(zig, 5, 0, &c.piece, &out, &n);
        EXPECT_EQ(r, c.xs.empty() ? -1 : 1);
        ASSERT_EQ(n, int(c.xs.size()));
        for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i].x, c.xs[i], 1e-12);
        if (out) ReleaseArray(out);
    }
}

TEST(PlaneChainCrossings, ReplacesTheCallersArrayAndGuardsShortChains) {
    const Point2 chain[] = {P(0, -1), P(0, 1)};
    const Segment line{-1, 0, 1, 0};
    Point2* out = static_cast<Point2*>(AllocArray(3, sizeof(Point2)));
    int n = 0;
    EXPECT_EQ(IntersectChainWithLine2D(chain, 2, 0, &line, &out, &n), 1);
    EXPECT_EQ(n, 1);
    ReleaseArray(out);
    out = nullptr;
    EXPECT_EQ(IntersectChainWithLine2D(chain, 0, 0, &line, &out, &n), -1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(IntersectChainWithLine2D(chain, -3, 0, &line, &out, &n), -1);
    EXPECT_EQ(IntersectChainWithLine2D(nullptr, 2, 0, &line, &out, &n), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(PlaneChainCrossings, NearestCrossingToAReference) {
    const ContourVertex zig[] = {V(0, 0), V(1, 1), V(2, 0), V(3, 1), V(4, 0)};
    const Segment line{0, 0.5, 1, 0.5};
    const ContourVertex ref = V(2.9, 3);
    ContourVertex out{};
    EXPECT_EQ(IntersectChainLineNearVertex(zig, 5, 0, &line, &ref, &out), 1);
    EXPECT_NEAR(out.x, 2.5, 1e-12);
    // Equally near: the one nearer the piece's start wins.
    const ContourVertex mid = V(2, 3);
    EXPECT_EQ(IntersectChainLineNearVertex(zig, 5, 0, &line, &mid, &out), 1);
    EXPECT_NEAR(out.x, 1.5, 1e-12);
    const Segment away{10, 0.5, 11, 0.5};
    EXPECT_EQ(IntersectChainNearVertex(zig, 5, 0, &away, &ref, &out), -1);
    EXPECT_EQ(out.x, 0);
    const Point2 pts[] = {P(0, 0), P(2, 2)};
    const Segment s{0, 2, 2, 0};
    const Point2 pref{0, 0};
    Point2 pout{};
    EXPECT_EQ(IntersectChainSegmentNearPoint2D(pts, 2, 0, &s, &pref, &pout), 1);
    EXPECT_NEAR(pout.x, 1, 1e-12);
    EXPECT_EQ(IntersectChainSegmentNearPoint2D(pts, 2, 0, &s, nullptr, &pout), -1);
}

// ---- angles ------------------------------------------------------------------------------------

Segment Dir(double degrees) {
    return {1, 1, 1 + std::cos(degrees * kDeg), 1 + std::sin(degrees * kDeg)};
}

TEST(PlaneAngles, DifferencesAreBroughtIntoTheHalfOpenRange) {
    struct Case {
        const char* why;
        double from, to, expected;
    } cases[] = {
        {"small turn left", 10, 30, 20},
        {"across the negative x axis", 170, -170, 20},
        {"back across it", -170, 170, -20},
        {"opposite directions give -180", 0, 180, -180},
        {"opposite the other way round", 90, -90, -180},
        {"just below a half turn", 0, 179.999, 179.999},
        {"just above a half turn", 0, 180.001, -179.999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Segment a = Dir(c.from), b = Dir(c.to);
        const double r = AngleBetweenSegments(&a, &b);
        EXPECT_NEAR(r, c.expected * kDeg, 1e-9);
        EXPECT_TRUE(r >= -std::numbers::pi && r < std::numbers::pi);
    }
    const Segment a = Dir(10), b = Dir(-10);
    EXPECT_NEAR(AngleBetweenSegmentsInRange(&a, &b, 0, 2 * std::numbers::pi), 340 * kDeg, 1e-9);
    const LineRecord la = L(0, 0, 1, 0), lb = L(0, 0, 0, -1);
    EXPECT_NEAR(AngleBetweenLineRecords(&la, &lb), -std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(AngleBetweenLineRecordsInRange(&la, &lb, 0, 2 * std::numbers::pi), 1.5 * std::numbers::pi, 1e-12);
    const Point2 zero{0, 0}, up{0, 1};
    EXPECT_NEAR(AngleBetweenVectors2D(&zero, &up), std::numbers::pi / 2, 1e-12);
}

TEST(PlaneAngles, RangesWithoutWidthOrFarValuesTerminate) {
    EXPECT_EQ(NormaliseAngleInRange(1.0, 2.0, 2.0), 1.0);
    EXPECT_EQ(NormaliseAngleInRange(1.0, 3.0, 2.0), 1.0);
    EXPECT_TRUE(std::isnan(NormaliseAngleInRange(NAN, -std::numbers::pi, std::numbers::pi)));
    const double far = NormaliseAngleInRange(1000.0, -std::numbers::pi, std::numbers::pi);
    EXPECT_TRUE(far > -std::numbers::pi && far < std::numbers::pi);
    EXPECT_NEAR(std::remainder(far - 1000.0, 2 * std::numbers::pi), 0, 1e-9);
    const double tiny = NormaliseAngleInRange(1.0, 0, 1e-300);
    EXPECT_TRUE(tiny >= 0 && tiny <= 1e-300);
}

// ---- point against polygon and triangle -------------------------------------------------------

TEST(PlaneInside, PolygonTolerancesDifferBySide) {
    const Point2 sq[] = {P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)};
    ContourVertex sqv[5];
    for (int i = 0; i < 5; ++i) sqv[i] = V(sq[i].x, sq[i].y);
    struct Case {
        const char* why;
        Point2 p;
        int chain, plain;
    } cases[] = {
        {"well inside", {5, 5}, 1, 1},
        {"well outside", {15, 5}, -1, -1},
        {"0.005 inside the outline", {5, 0.005}, 0, 1},
        {"0.005 outside the outline", {5, -0.005}, 0, -1},
        {"on a corner", {10, 10}, 0, 0},
        {"on an edge", {10, 4}, 0, 0},
        {"0.5e-6 inside an edge", {10 - 0.0000005, 4}, 0, 0},
        {"2e-6 inside an edge", {10 - 0.000002, 4}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ContourVertex v = V(c.p.x, c.p.y);
        EXPECT_EQ(IsPointInChainPolygon(&v, sqv, 5, 0), c.chain);
        EXPECT_EQ(IsPointInPolygon2D(&c.p, sq, 5, 0), c.plain);
    }
    // Clockwise polygons are inside too.
    const Point2 cw[] = {P(0, 0), P(0, 10), P(10, 10), P(10, 0), P(0, 0)};
    const Point2 in{5, 5};
    EXPECT_EQ(IsPointInPolygon2D(&in, cw, 5, 0), 1);
    EXPECT_EQ(IsPointInPolygon2D(&in, cw, 1, 0), -1);
    EXPECT_EQ(IsPointInPolygon2D(&in, cw, 0, 0), -1);
    EXPECT_EQ(IsPointInPolygon2D(&in, nullptr, 5, 0), -1);
}

TEST(PlaneInside, Triangles) {
    const Point2 a{0, 0}, b{10, 0}, c{0, 10};
    struct Case {
        const char* why;
        Point2 p;
        int expected;
    } cases[] = {
        {"strictly inside", {2, 2}, 1},
        {"on edge B-C, not near a corner", {5, 5}, 0},
        {"on corner A", {0, 0}, 0},
        {"outside", {8, 8}, -1},
        {"just inside B-C", {4.999, 4.999}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        EXPECT_EQ(IsPointInTriangle2D(&k.p, &a, &b, &c), k.expected);
        const ContourVertex p = V(k.p.x, k.p.y), va = V(0, 0), vb = V(10, 0), vc = V(0, 10);
        EXPECT_EQ(IsVertexInTriangle(&p, &va, &vb, &vc), k.expected);
    }
    EXPECT_EQ(IsPointInTriangle2D(nullptr, &a, &b, &c), -1);
}

// ---- clipping ---------------------------------------------------------------------------------

TEST(PlaneClip, OnePieceAgainstASquare) {
    const Point2 sq[] = {P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)};
    struct Case {
        const char* why;
        Segment s;
        bool inside;
        std::vector<Segment> kept;
    } cases[] = {
        {"wholly inside is kept whole", {2, 2, 8, 3}, false, {{2, 2, 8, 3}}},
        {"wholly outside leaves the list", {12, 2, 18, 3}, false, {}},
        {"crossing twice keeps the middle", {-5, 5, 15, 5}, false, {{0, 5, 10, 5}}},
        {"inside form, crossing twice", {-5, 5, 15, 5}, true, {{0, 5, 10, 5}}},
        {"running along an edge: kept by To", {-5, 0, 15, 0}, false, {{0, 0, 10, 0}}},
        {"running along an edge: not strictly inside", {-5, 0, 15, 0}, true, {}},
        {"starting on the outline", {0, 5, 5, 5}, true, {{0, 5, 5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Segment* list = static_cast<Segment*>(AllocArray(1, sizeof(Segment)));
        list[0] = {100, 100, 101, 101};
        int n = 1;
        const auto op = c.inside ? ClipSegmentInsidePolygon2D : ClipSegmentToPolygon2D;
        EXPECT_EQ(op(sq, 5, 0, &c.s, &list, &n), 1);
        ASSERT_EQ(n, 1 + int(c.kept.size()));
        EXPECT_EQ(list[0].x1, 100);
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_NEAR(list[1 + i].x1, c.kept[i].x1, 1e-9);
            EXPECT_NEAR(list[1 + i].y1, c.kept[i].y1, 1e-9);
            EXPECT_NEAR(list[1 + i].x2, c.kept[i].x2, 1e-9);
            EXPECT_NEAR(list[1 + i].y2, c.kept[i].y2, 1e-9);
        }
        ReleaseArray(list);
    }
}

TEST(PlaneClip, LineRecordPiecesKeepTheRecordAndBringPolygonVertexFlags) {
    ContourVertex sq[] = {V(0, 0), V(10, 0), V(10, 10, kVertexBendStop), V(0, 10), V(0, 0)};
    LineRecord diag = L(-2, -2, 12, 12, 42);
    diag.reserved = 7;
    LineRecord* list = nullptr;
    int n = 0;
    EXPECT_EQ(ClipLineRecordInsidePolygon(sq, 5, 0, &diag, &list, &n), 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0].value, 42);
    EXPECT_EQ(list[0].reserved, 7);
    EXPECT_NEAR(list[0].start.x, 0, 1e-12);
    EXPECT_EQ(list[0].end.flags, kVertexBendStop);
    ReleaseArray(list);
    EXPECT_EQ(ClipLineRecordInsidePolygon(nullptr, 5, 0, &diag, &list, &n), -1);
}

TEST(PlaneClip, ChainsAreCutEdgeByEdge) {
    const Point2 sq[] = {P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)};
    // In from the left, a repeated point, out through the top.
    const Point2 chain[] = {P(-5, 5), P(5, 5), P(5, 5), P(5, 15)};
    Segment* list = nullptr;
    int n = 0;
    EXPECT_EQ(ClipChainInsidePolygon2D(sq, 5, 0, chain, 4, &list, &n), 1);
    ASSERT_EQ(n, 2);
    EXPECT_NEAR(list[0].x1, 0, 1e-12);
    EXPECT_NEAR(list[0].x2, 5, 1e-12);
    EXPECT_NEAR(list[1].y1, 5, 1e-12);
    EXPECT_NEAR(list[1].y2, 10, 1e-12);
    ReleaseArray(list);
    list = nullptr;
    n = 0;
    EXPECT_EQ(ClipChainToPolygon2D(sq, 0, 0, chain, 4, &list, &n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ClipChainToPolygon2D(sq, 5, 0, nullptr, 4, &list, &n), -1);

    ContourVertex sqv[5], cv[4];
    for (int i = 0; i < 5; ++i) sqv[i] = V(sq[i].x, sq[i].y);
    for (int i = 0; i < 4; ++i) cv[i] = V(chain[i].x, chain[i].y);
    LineRecord* lines = nullptr;
    int m = 0;
    EXPECT_EQ(ClipChainToPolygon(sqv, 5, 0, cv, 4, &lines, &m), 1);
    EXPECT_EQ(m, 2);
    ReleaseArray(lines);
}

// A chain clipped whole at a polygon of many edges gives exactly the pieces
// of its edges clipped one by one: the band of an annulus (two arcs of 150
// edges), a zigzag across it through some of its vertices, along one of its
// edges and within the tolerances of another, and a point-chain copy for
// the 2D clips.
// Two lists of clipped lines with the same ends, to the bit, in the same
// order.
void ExpectSameLines(const LineRecord* a, int na, const LineRecord* b, int nb) {
    ASSERT_EQ(na, nb);
    for (int k = 0; k < na; ++k) {
        EXPECT_EQ(a[k].start.x, b[k].start.x) << k;
        EXPECT_EQ(a[k].start.y, b[k].start.y) << k;
        EXPECT_EQ(a[k].end.x, b[k].end.x) << k;
        EXPECT_EQ(a[k].end.y, b[k].end.y) << k;
    }
}

TEST(PlaneClip, AChainAtAManyEdgedPolygonIsCutAsItsEdgesAreOneByOne) {
    std::vector<ContourVertex> band;
    constexpr int kArc = 150;
    for (int i = 0; i <= kArc; ++i) {
        const double a = std::numbers::pi * i / kArc;
        band.push_back(V(100 * std::cos(a), 100 * std::sin(a)));
    }
    for (int i = kArc; i >= 0; --i) {
        const double a = std::numbers::pi * i / kArc;
        band.push_back(V(80 * std::cos(a), 80 * std::sin(a)));
    }
    band.push_back(band[0]);
    std::vector<ContourVertex> chain;
    for (int i = 0; i < 120; ++i) {
        const double x = -110 + 220.0 * i / 119;
        chain.push_back(V(x, i % 2 ? 105.0 : -3.0 + (i % 7)));
    }
    chain.push_back(band[40]);
    chain.push_back(band[41]);  // along an edge of the outer arc
    chain.push_back(band[200]);
    chain.push_back(V(band[210].x + 0.004, band[210].y));  // within the tolerance of a vertex
    chain.push_back(V(band[230].x, band[230].y + 1e-7));
    chain.push_back(V(0, 90));
    const int pc = int(band.size()), cc = int(chain.size());
    using ChainClip = int (*)(const ContourVertex*, int, int, const ContourVertex*, int, LineRecord**, int*);
    using LineClip = int (*)(const ContourVertex*, int, int, const LineRecord*, LineRecord**, int*);
    using ChainClip2D = int (*)(const Point2*, int, int, const Point2*, int, Segment**, int*);
    using SegmentClip2D = int (*)(const Point2*, int, int, const Segment*, Segment**, int*);
    const struct {
        ChainClip chainClip;
        LineClip lineClip;
        ChainClip2D chainClip2D;
        SegmentClip2D segmentClip2D;
    } ops[] = {{ClipChainToPolygon, ClipLineRecordToPolygon, ClipChainToPolygon2D, ClipSegmentToPolygon2D},
               {ClipChainInsidePolygon, ClipLineRecordInsidePolygon, ClipChainInsidePolygon2D,
                ClipSegmentInsidePolygon2D}};
    std::vector<Point2> band2, chain2;
    for (const ContourVertex& v : band) band2.push_back(P(v.x, v.y));
    for (const ContourVertex& v : chain) chain2.push_back(P(v.x, v.y));
    for (const auto& op : ops) {
        LineRecord* whole = nullptr;
        int wholeCount = 0;
        EXPECT_EQ(op.chainClip(band.data(), pc, 0, chain.data(), cc, &whole, &wholeCount), 1);
        LineRecord* single = nullptr;
        int singleCount = 0;
        Segment* whole2 = nullptr;
        int whole2Count = 0;
        EXPECT_EQ(op.chainClip2D(band2.data(), pc, 0, chain2.data(), cc, &whole2, &whole2Count), 1);
        Segment* single2 = nullptr;
        int single2Count = 0;
        for (int i = 0; i + 1 < cc; ++i) {
            if (!(VertexDistance(&chain[size_t(i)], &chain[size_t(i) + 1]) >= 1e-6)) continue;
            LineRecord edge{};
            edge.start = chain[size_t(i)];
            edge.end = chain[size_t(i) + 1];
            EXPECT_EQ(op.lineClip(band.data(), pc, 0, &edge, &single, &singleCount), 1);
            const Segment s{chain2[size_t(i)].x, chain2[size_t(i)].y, chain2[size_t(i) + 1].x, chain2[size_t(i) + 1].y};
            EXPECT_EQ(op.segmentClip2D(band2.data(), pc, 0, &s, &single2, &single2Count), 1);
        }
        EXPECT_GT(wholeCount, 100);
        ASSERT_EQ(wholeCount, singleCount);
        ExpectSameLines(whole, wholeCount, single, singleCount);
        for (int k = 0; k < wholeCount; ++k) EXPECT_EQ(whole[k].end.flags, single[k].end.flags) << k;
        ASSERT_EQ(whole2Count, single2Count);
        for (int k = 0; k < whole2Count; ++k) {
            EXPECT_EQ(whole2[k].x1, single2[k].x1) << k;
            EXPECT_EQ(whole2[k].y1, single2[k].y1) << k;
            EXPECT_EQ(whole2[k].x2, single2[k].x2) << k;
            EXPECT_EQ(whole2[k].y2, single2[k].y2) << k;
        }
        ReleaseArray(whole);
        ReleaseArray(single);
        ReleaseArray(whole2);
        ReleaseArray(single2);
    }
}

// A piece thinner than the tolerance leaves a polygon of a line there and
// back.  Clipping a whole chain at it (which passes over the chain's edges
// far from its box) keeps what clipping the edges one by one keeps: the
// parts along the line within the tolerance, inside nothing.
TEST(PlaneClip, AChainAtAPolygonThinnedToALineIsCutAsItsEdgesAreOneByOne) {
    const ContourVertex line[] = {V(0, 0), V(30, 40), V(0, 0)};
    const std::vector<ContourVertex> chain = {
        V(-50, 0),  V(-20, 0),  V(0, 0.004), V(15, 20.003), V(30, 40),  V(31, 41.5), V(60, 41.5),
        V(60, 80), V(30.5, 40), V(15, 21),   V(-1.2, 0),    V(-1.2, -5), V(-0.0015, -0.002),
        // a short edge within the tolerance of the line's end, beyond its box
        V(-0.003, -0.004), V(45, 30), V(12, 16)};
    const int cc = int(chain.size());
    using ChainClip = int (*)(const ContourVertex*, int, int, const ContourVertex*, int, LineRecord**, int*);
    using LineClip = int (*)(const ContourVertex*, int, int, const LineRecord*, LineRecord**, int*);
    const struct {
        ChainClip chainClip;
        LineClip lineClip;
        bool keeps;
    } ops[] = {{ClipChainToPolygon, ClipLineRecordToPolygon, true},
               {ClipChainInsidePolygon, ClipLineRecordInsidePolygon, false}};
    for (const auto& op : ops) {
        LineRecord *whole = nullptr, *single = nullptr;
        int wholeCount = 0, singleCount = 0;
        EXPECT_EQ(op.chainClip(line, 3, 0, chain.data(), cc, &whole, &wholeCount), 1);
        for (int i = 0; i + 1 < cc; ++i) {
            LineRecord edge{};
            edge.start = chain[size_t(i)];
            edge.end = chain[size_t(i) + 1];
            EXPECT_EQ(op.lineClip(line, 3, 0, &edge, &single, &singleCount), 1);
        }
        EXPECT_EQ(wholeCount > 0, op.keeps);
        ExpectSameLines(whole, wholeCount, single, singleCount);
        ReleaseArray(whole);
        ReleaseArray(single);
    }
}

// A polygon prepared once must cut every chain and line list as the plain
// clips do, however many clips it serves and in whatever order.
TEST(PlaneClip, APreparedPolygonCutsAsThePlainClipsDo) {
    std::vector<ContourVertex> band;
    constexpr int kArc = 60;
    for (int i = 0; i <= kArc; ++i)
        band.push_back(V(100 * std::cos(std::numbers::pi * i / kArc), 100 * std::sin(std::numbers::pi * i / kArc)));
    for (int i = kArc; i >= 0; --i)
        band.push_back(V(80 * std::cos(std::numbers::pi * i / kArc), 80 * std::sin(std::numbers::pi * i / kArc)));
    band.push_back(band[0]);
    const int pc = int(band.size());
    auto zigzag = [](double y0, double y1, int n) {
        std::vector<ContourVertex> c;
        for (int i = 0; i < n; ++i) c.push_back(V(-110 + 220.0 * i / (n - 1), i % 2 ? y1 : y0 + (i % 5)));
        return c;
    };
    const std::vector<ContourVertex> chains[] = {zigzag(-3, 105, 41), zigzag(50, 95, 30), {band[10], band[11], band[100]},
                                                 zigzag(120, 130, 5)};
    const ClipPolygon prepared(band.data(), pc);
    auto same = [](LineRecord* a, int na, LineRecord* b, int nb) {
        ExpectSameLines(a, na, b, nb);
        ReleaseArray(a);
        ReleaseArray(b);
    };
    int cut = 0;
    for (int round = 0; round < 2; ++round) {
        for (const std::vector<ContourVertex>& chain : chains) {
            const int cc = int(chain.size());
            LineRecord *a = nullptr, *b = nullptr;
            int na = 0, nb = 0;
            EXPECT_EQ(prepared.ChainTo(chain.data(), cc, &a, &na), 1);
            EXPECT_EQ(ClipChainToPolygon(band.data(), pc, 0, chain.data(), cc, &b, &nb), 1);
            cut += na;
            same(a, na, b, nb);
            a = b = nullptr, na = nb = 0;
            EXPECT_EQ(prepared.ChainInside(chain.data(), cc, &a, &na), 1);
            EXPECT_EQ(ClipChainInsidePolygon(band.data(), pc, 0, chain.data(), cc, &b, &nb), 1);
            same(a, na, b, nb);
            std::vector<LineRecord> lines;
            for (int i = 0; i + 1 < cc; ++i) lines.push_back(L(chain[size_t(i)].x, chain[size_t(i)].y, chain[size_t(i) + 1].x, chain[size_t(i) + 1].y));
            a = b = nullptr, na = nb = 0;
            EXPECT_EQ(prepared.LinesInside(lines.data(), int(lines.size()), &a, &na), 1);
            EXPECT_EQ(ClipLineRecordsInsidePolygon(band.data(), pc, 0, lines.data(), int(lines.size()), &b, &nb), 1);
            same(a, na, b, nb);
        }
    }
    EXPECT_GT(cut, 40);
    LineRecord* none = nullptr;
    int zero = 0;
    EXPECT_EQ(ClipPolygon(nullptr, 5).ChainTo(band.data(), pc, &none, &zero), -1);
}

// Long lines across a comb of many teeth far from the origin, as bend lines
// cross a whole sheet: the lines clipped as one list (where the polygon's
// edges are searched by the side of each line they lie on) must give what
// clipping each line alone at every edge gives, also for lines through the
// teeth's tips, along their flanks, a little beside the tips and the feet
// (within and beyond 1e-6, so that a vertex on the line or not decides) and
// ending on an edge.
TEST(PlaneClip, LongLinesAcrossAManyEdgedPolygonAreCutAsLineByLine) {
    constexpr double kX = 1000, kY = -2000;  // far from the origin, as sheets lie
    constexpr int kTeeth = 40;
    std::vector<ContourVertex> comb;
    for (int i = 0; i <= kTeeth; ++i) {
        comb.push_back(V(kX + 10.0 * i, kY));
        if (i < kTeeth) comb.push_back(V(kX + 10.0 * i + 5, kY + 50 + (i % 3)));
    }
    comb.push_back(V(kX + 10.0 * kTeeth, kY - 20));
    comb.push_back(V(kX, kY - 20));
    comb.push_back(comb[0]);
    const int pc = int(comb.size());
    const ContourVertex tip = comb[21], next = comb[22];  // a tip and the foot after it
    const double fx = next.x - tip.x, fy = next.y - tip.y, flank = std::hypot(fx, fy);
    std::vector<LineRecord> lines;
    for (const double off : {0.0, 4e-7, 9e-7, 1.1e-6, 1.9e-6, 2.1e-6, 3e-6, -5e-7, -1.5e-6}) {
        // Level with the tips of the teeth of height 50 and beside it.
        lines.push_back(L(kX - 30, comb[1].y + off, kX + 10.0 * kTeeth + 30, comb[1].y + off));
        // Just under the feet between the teeth, inside the comb's back.
        lines.push_back(L(kX - 30, kY - off, kX + 10.0 * kTeeth + 30, kY - off));
        // Along a flank, and beside it: its line runs past the other teeth.
        const double nx = -fy / flank * off, ny = fx / flank * off;
        lines.push_back(L(tip.x - 8 * fx + nx, tip.y - 8 * fy + ny, next.x + 3 * fx + nx, next.y + 3 * fy + ny));
        // Through a tip, from one side of the comb to the other.
        lines.push_back(L(tip.x - 300, tip.y - 40 + off, tip.x + 300, tip.y + 40 + off));
    }
    for (int i = 0; i < 30; ++i) {
        // Diagonals across the whole comb, and lines ending on an edge.
        lines.push_back(L(kX - 20 + 3.7 * i, kY - 30, kX + 420 - 5.3 * i, kY + 60));
        const ContourVertex& a = comb[size_t(2 * i)];
        const ContourVertex& b = comb[size_t(2 * i + 1)];
        lines.push_back(L(kX + 200, kY - 10, (a.x + b.x) / 2, (a.y + b.y) / 2));
    }
    lines.push_back(L(kX + 5, kY + 20, kX + 5 + 4e-4, kY + 20 + 3e-4));  // shorter than the search takes
    LineRecord *all = nullptr, *single = nullptr;
    int allCount = 0, singleCount = 0;
    ASSERT_EQ(ClipLineRecordsInsidePolygon(comb.data(), pc, 0, lines.data(), int(lines.size()), &all, &allCount), 1);
    for (const LineRecord& line : lines)
        ASSERT_EQ(ClipLineRecordInsidePolygon(comb.data(), pc, 0, &line, &single, &singleCount), 1);
    EXPECT_GT(allCount, 400);
    ASSERT_EQ(allCount, singleCount);
    ExpectSameLines(all, allCount, single, singleCount);
    for (int k = 0; k < allCount; ++k) {
        EXPECT_EQ(all[k].start.flags, single[k].start.flags) << k;
        EXPECT_EQ(all[k].end.flags, single[k].end.flags) << k;
    }
    ReleaseArray(all);
    ReleaseArray(single);
}

// So many lines that the list is clipped in ranges side by side (each with
// its own search lists), as 100000 bend lines are clipped to each piece of a
// division: the pieces must come in the lines' order after the lines the
// list held, as line by line, whether every range's pieces fit in one per
// line (they are written in place), some ranges keep more (a list of their
// own) or all do, and the room past them is zeroed.
TEST(PlaneClip, ManyLinesClippedInRangesComeAsLineByLine) {
    constexpr int kTeeth = 40;
    std::vector<ContourVertex> comb;
    for (int i = 0; i <= kTeeth; ++i) {
        comb.push_back(V(10.0 * i, 0));
        if (i < kTeeth) comb.push_back(V(10.0 * i + 5, 50 + (i % 3)));
    }
    comb.push_back(V(10.0 * kTeeth, -20));
    comb.push_back(V(0, -20));
    comb.push_back(comb[0]);
    const int pc = int(comb.size());
    auto across = [](int i) {  // through many teeth: many pieces
        const double t = 0.37 * i;
        return L(-20 + std::fmod(t, 440), -30, 420 - std::fmod(2.1 * t, 440), 60);
    };
    auto mixed = [&](int i) {
        const double t = 0.37 * i, y = std::fmod(1.3 * i, 90) - 30;
        if (i % 3 == 0) return across(i);
        if (i % 3 == 1) return L(-30, y, 430, y + 0.01 * (i % 7));      // along the comb
        return L(std::fmod(t, 400), y, std::fmod(t, 400) + 2, y + 1);  // short, inside or out
    };
    auto atMostOne = [](int i) {  // through the comb's back, or short, inside or out
        const double t = 0.37 * i;
        if (i % 2) return L(-30, -19 + std::fmod(0.7 * i, 18), 430, -18 + std::fmod(0.7 * i, 17));
        return L(std::fmod(t, 400), std::fmod(1.3 * i, 90) - 30, std::fmod(t, 400) + 2, std::fmod(1.3 * i, 90) - 29);
    };
    struct Case {
        const char* name;
        std::function<LineRecord(int)> line;
        int held;  // lines already in the list
    };
    const Case cases[] = {
        {"mixed, many pieces in every range", mixed, 0},
        {"at most one piece a line, after lines held", atMostOne, 3},
        {"many pieces in the first range only", [&](int i) { return i < 3000 ? across(i) : atMostOne(i); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LineRecord> lines;
        for (int i = 0; i < 40000; ++i) lines.push_back(c.line(i));
        LineRecord *all = nullptr, *single = nullptr;
        int allCount = 0, singleCount = 0;
        if (c.held > 0) {
            all = static_cast<LineRecord*>(AllocArray(c.held, sizeof(LineRecord)));
            single = static_cast<LineRecord*>(AllocArray(c.held, sizeof(LineRecord)));
            for (int k = 0; k < c.held; ++k) all[k] = single[k] = L(k, k, k + 1, k);
            allCount = singleCount = c.held;
        }
        ASSERT_EQ(ClipLineRecordsInsidePolygon(comb.data(), pc, 0, lines.data(), int(lines.size()), &all, &allCount),
                  1);
        for (const LineRecord& line : lines)
            ASSERT_EQ(ClipLineRecordInsidePolygon(comb.data(), pc, 0, &line, &single, &singleCount), 1);
        EXPECT_GT(allCount, 20000);
        ExpectSameLines(all, allCount, single, singleCount);
        const auto* past = reinterpret_cast<const unsigned char*>(all + allCount);
        const size_t pastBytes = sizeof(LineRecord) * size_t(ArrayCapacity(all, sizeof(LineRecord)) - allCount);
        EXPECT_EQ(std::count(past, past + pastBytes, 0), std::ptrdiff_t(pastBytes));
        ReleaseArray(all);
        ReleaseArray(single);
    }
}

// ---- radial test --------------------------------------------------------------------------------

TEST(PlaneRadial, TwoCrossingsCountAsOnePlaceWithin001) {
    // Seams along the axes meet at the origin; the ray through (1, 1) meets
    // edge 2 where it zigzags across the diagonal, twice, d / sqrt 2 apart.
    const ContourVertex edge1[] = {V(1, 0.5), V(1, 1), V(1, 1.5)};
    const Segment seam1{0, 0, 10, 0}, seam2{0, 0, 0, 10};
    struct Case {
        double apart;
        int expected;
    } cases[] = {{0.005, 1}, {0.02, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apart);
        const double d = c.apart * std::sqrt(2.0);
        const ContourVertex edge2[] = {V(9, 11), V(11, 9), V(9 + d, 11 + d)};
        EXPECT_EQ(IsRadialAboutApex(edge1, 3, 0, edge2, 3, 0, &seam1, &seam2), c.expected);
        Point2 e1[3], e2[3];
        for (int i = 0; i < 3; ++i) {
            e1[i] = P(edge1[i].x, edge1[i].y);
            e2[i] = P(edge2[i].x, edge2[i].y);
        }
        EXPECT_EQ(IsRadialAboutApex2D(e1, 3, 0, e2, 3, 0, &seam1, &seam2), c.expected);
    }
    const Segment parallel{0, 1, 10, 1};
    EXPECT_EQ(IsRadialAboutApex(edge1, 3, 0, edge1, 3, 0, &seam1, &parallel), -1);
    EXPECT_EQ(IsRadialAboutApex(edge1, 0, 0, edge1, 3, 0, &seam1, &seam2), -1);
}

}  // namespace
// The radial test meets each ray only with the edges at its angle about the
// apex; on long chains of every shape it must decide as the plain rule does:
// every ray through an inner entry of one edge meets the other edge, all
// crossings within .01 of the first (IntersectChainWithRay lists them).
bool PlainRaysMeetOnce(const Point2& o, const std::vector<ContourVertex>& from,
                       const std::vector<ContourVertex>& to) {
    for (size_t i = 1; i + 1 < from.size(); ++i) {
        const Segment ray{o.x, o.y, from[i].x, from[i].y};
        ContourVertex* list = nullptr;
        int n = 0;
        IntersectChainWithRay(to.data(), int(to.size()), 0, &ray, &list, &n);
        bool once = true;
        for (int k = 1; k < n; ++k) once = once && !(VertexDistance(&list[k], &list[0]) > .01);
        ReleaseArray(list);
        if (!once) return false;
    }
    return true;
}

TEST(PlaneRadial, LongChainsDecideAsEveryRayMetWithEveryEdge) {
    // Seams along the axes through the apex at the origin... rotated so
    // that the chains straddle the angle where atan2 jumps.
    const Segment seam1{0, 0, -10, 1}, seam2{0, 0, -10, -1};
    const Point2 apex{0, 0};
    // n + 1 points from angle `from` to `to`, the radius going from r0 to r1;
    // with back, every second point steps back by that many steps.
    auto arc = [](double r0, double r1, double from, double to, int n, double back = 0) {
        std::vector<ContourVertex> c;
        for (int i = 0; i <= n; ++i) {
            const double t = from + (to - from) * (i - (i % 2) * back) / n;
            const double r = r0 + (r1 - r0) * i / n;
            c.push_back(V(r * std::cos(t), r * std::sin(t)));
        }
        return c;
    };
    // An arc at radius r from angle `from` to `to`, turning back by `back`
    // about the middle (50 further out) and on again (100 further out): the
    // rays near the middle meet it three times.
    auto folded = [&arc](double r, double from, double to, double back, int n) {
        const double mid = (from + to) / 2;
        std::vector<ContourVertex> c = arc(r, r, from, mid + back / 2, n);
        const std::vector<ContourVertex> b = arc(r + 50, r + 50, mid + back / 2, mid - back / 2, n / 8);
        const std::vector<ContourVertex> f = arc(r + 100, r + 100, mid - back / 2, to, n);
        c.insert(c.end(), b.begin(), b.end());
        c.insert(c.end(), f.begin(), f.end());
        return c;
    };
    // n radial steps of `rise` outwards from radius r, from angle `from`
    // to `to` (each step out along a ray, then on along the arc).
    auto stairs = [](double r, double rise, double from, double to, int n) {
        std::vector<ContourVertex> c;
        for (int i = 0; i <= n; ++i) {
            const double t = from + (to - from) * i / n, a = r + rise * i;
            c.push_back(V(a * std::cos(t), a * std::sin(t)));
            if (i < n) c.push_back(V((a + rise) * std::cos(t), (a + rise) * std::sin(t)));
        }
        return c;
    };
    // An arc at radius r from angle `from` to `to` through the point on an
    // axis (quarter 0 to 3: +x, +y, -x, -y, at the angle quarter * pi / 2
    // between them), where it steps out by `rise` along the axis.
    auto stepped = [&arc](double r, double rise, double from, double to, int quarter, int n) {
        const double at = quarter * std::numbers::pi / 2;
        auto axis = [quarter](double a) {
            const double x[] = {a, 0, -a, 0}, y[] = {0, a, 0, -a};
            return V(x[quarter], y[quarter]);
        };
        std::vector<ContourVertex> c = arc(r, r, from, at, n / 2);
        c.back() = axis(r);
        if (rise > 0) c.push_back(axis(r + rise));
        const std::vector<ContourVertex> on = arc(r + rise, r + rise, at, to, n / 2);
        c.insert(c.end(), on.begin() + 1, on.end());
        return c;
    };
    const double pi = std::numbers::pi;
    auto polar = [](double r, double t) { return V(r * std::cos(t), r * std::sin(t)); };
    auto with = [](std::vector<ContourVertex> c, std::initializer_list<ContourVertex> more) {
        c.insert(c.end(), more);
        return c;
    };
    struct Case {
        const char* name;
        std::vector<ContourVertex> edge1, edge2;
        int expected;
    };
    std::vector<Case> cases = {
        {"annular sector across the jump of atan2", arc(100, 100, 2.5, 3.8, 4000),
         arc(300, 300, 2.5, 3.8, 4000), 1},
        {"the outer edge steps back along the rays", arc(100, 100, 2.5, 3.8, 4000),
         arc(300, 500, 2.5, 3.8, 4000, 1.5), -1},
        {"the outer edge winds twice about the apex", arc(100, 100, 0, 1, 500),
         arc(300, 400, 0, 4 * 3.14159, 800), -1},
        {"the outer edge passes through the apex", arc(100, 100, 0.2, 1, 500),
         {V(-50, -50), V(0, 0), V(200, 200), V(100, 300)}, -1},
        {"the outer edge covers part of the rays only", arc(100, 100, 0.2, 1.2, 900),
         arc(300, 300, 0.5, 1.2, 900), 1},
        // Seen from far away both edges lie within a narrow angle, so the
        // edges' ranges of angle are much narrower than an equal share of
        // the circle.
        {"far away, within a narrow angle across the jump", arc(1e5, 1e5, pi - 1e-3, pi + 1e-3, 4000),
         arc(1e5 + 300, 1e5 + 300, pi - 1e-3, pi + 1e-3, 4000), 1},
        {"far away, the outer edge folds back only at the jump", arc(1e5, 1e5, pi - 1e-3, pi + 1e-3, 4000),
         folded(1e5 + 300, pi - 1e-3, pi + 1e-3, 2e-4, 4000), -1},
        {"far away, two long edges across the jump", arc(1e5, 1e5, pi - 1e-3, pi + 1e-3, 4000),
         {polar(1e5 + 300, pi - 1e-3), polar(1e5 + 300, pi + 1e-3), polar(1e5 + 350, pi - 1e-3)}, -1},
        {"far away, the outer edge folds back off the jump", arc(1e5, 1e5, 2 - 1e-3, 2 + 1e-3, 4000),
         folded(1e5 + 300, 2 - 1e-3, 2 + 1e-3, 2e-5, 4000), -1},
        // Every edge spans a third of the angle the chain covers: too many
        // entries for cells at the ranges' ends, equal cells serve.
        {"the outer edge's steps back span a third of its angle", arc(100, 100, 0.2, 1, 500),
         arc(300, 300, 0.2, 1, 800, 270), -1},
        // Chains that turn one way only about the apex, met ray by ray with
        // the edges next to the ray's angle.
        {"turning clockwise across the jump of atan2", arc(100, 100, 3.8, 2.5, 4000),
         arc(300, 300, 3.8, 2.5, 3000), 1},
        {"clockwise, the outer edge steps out along the rays", arc(100, 100, 3.8, 2.5, 400),
         stairs(300, 10, 3.8, 2.5, 400), -1},
        {"the outer edge steps out by less than .01 along the rays", arc(100, 100, 0.2, 1.2, 400),
         stairs(300, 0.005, 0.2, 1.2, 400), 1},
        {"the outer edge turns a whole turn short of a little, growing", arc(100, 100, 0, 2 * pi - 1e-3, 4000),
         arc(300, 400, 0, 2 * pi - 1e-3, 4000), 1},
        {"the outer edge turns a whole turn and a little, growing", arc(100, 100, 0, 2 * pi - 1e-3, 4000),
         arc(300, 400, 0, 2 * pi + 1e-2, 4000), -1},
        {"the outer edge turns a whole turn short of the margins", arc(100, 100, 1e-3, 2 * pi - 1e-3, 400),
         arc(300, 400, 0, 2 * pi - 1e-6, 4000), 1},
        {"the inner edge turns back, the outer one on", folded(100, 0.2, 1.2, 0.1, 400),
         arc(300, 300, 0.2, 1.2, 4000), -1},
        // One step out along a ray on an axis (its ends at exactly the same
        // angle), the only ray meeting the edge twice: through the inner
        // edge's entry on that axis.
        {"a step out along the ray at -pi/2, past the jump of atan2", stepped(100, 0, 2.5, 5, 3, 400),
         stepped(300, 10, 2.5, 5, 3, 400), -1},
        {"clockwise, a step out along the ray at 0", stepped(100, 0, 1, -1, 0, 400),
         stepped(300, 10, 1, -1, 0, 400), -1},
        {"a step out by less than .01 along the ray at pi", stepped(100, 0, 2.5, 3.8, 2, 400),
         stepped(300, 0.005, 2.5, 3.8, 2, 400), 1},
        // The outer edge ends in a step out that turns back by 1e-9 (as an
        // edge along a ray may, by rounding): the ray between meets it twice.
        {"the outer edge ends stepping out and back by 1e-9",
         with(arc(100, 100, 0.2, 0.9, 300), {polar(100, 1 - 0.5e-9), polar(100, 1.05)}),
         with(arc(300, 300, 0.2, 1, 400), {polar(310, 1 - 1e-9)}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool plain = PlainRaysMeetOnce(apex, c.edge1, c.edge2) && PlainRaysMeetOnce(apex, c.edge2, c.edge1);
        EXPECT_EQ(plain ? 1 : -1, c.expected) << "the case shows what it says";
        EXPECT_EQ(IsRadialAboutApex(c.edge1.data(), int(c.edge1.size()), 0, c.edge2.data(),
                                    int(c.edge2.size()), 0, &seam1, &seam2),
                  c.expected);
    }
}

}  // namespace fw
