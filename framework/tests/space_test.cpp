/*
 * Checks 3D geometry and list operations on small inputs whose answers can be worked out by hand.
 * Where functions share a signature, a table pairs them with an input, the expected return code
 * and usually the expected point, and one loop runs the rows under SCOPED_TRACE so that a failure
 * names its row. Output points are mostly filled with non-zero values before a call, so that
 * writing nothing cannot pass for clearing the result. The tests share no state and may run in any
 * order; those that build a list start from an empty one and release its array themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "space.h"

namespace fw {
namespace {

// For values that are exact but for rounding; ExpectPoint defaults to the wider 1e-9.
constexpr double kEps = 1e-12;

// The tolerance is absolute and applies to each coordinate separately. A failure is reported at
// these lines, not at the caller's, so table loops need their SCOPED_TRACE.
void ExpectPoint(const Point3& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// Compares exactly, with no tolerance: the failure paths must store real zeros, not merely small
// values.
bool IsZero(const Point3& p) { return p.x == 0 && p.y == 0 && p.z == 0; }

// ---- foot points and distances ------------------------------------------------

using FootFn = int (*)(const Point3*, const Segment3*, Point3*);

// The segment runs along x from 0 to 10, so a point's parameter is x / 10: 0.4, -0.2 and 1.2 in
// these rows. The segment clamps at both ends, the ray only at its start and the line nowhere; a
// clamped foot still returns 1.
TEST(FootPoint, ClampsByTheReachOfTheSegment) {
    const Segment3 s{{0, 0, 0}, {10, 0, 0}};
    struct Case {
        const char* why;
        FootFn fn;
        Point3 p;
        int result;
        Point3 foot;
    } cases[] = {
        {"segment, inside", FootPointOnSegment3D, {4, 3, 1}, 1, {4, 0, 0}},
        {"segment, before the start", FootPointOnSegment3D, {-2, 1, 0}, 1, {0, 0, 0}},
        {"segment, beyond the end", FootPointOnSegment3D, {12, 1, 0}, 1, {10, 0, 0}},
        {"ray, before the start", FootPointOnRay3D, {-2, 1, 0}, 1, {0, 0, 0}},
        {"ray, beyond the end", FootPointOnRay3D, {12, 1, 0}, 1, {12, 0, 0}},
        {"line, before the start", FootPointOnLine3D, {-2, 1, 0}, 1, {-2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Point3 out{9, 9, 9};
        EXPECT_EQ(c.fn(&c.p, &s, &out), c.result);
        ExpectPoint(out, c.foot.x, c.foot.y, c.foot.z);
    }
}

TEST(FootPoint, ShortSegmentHasNoFootPointAndMeanDistance) {
    // Length 0.0009: squared length below 1e-6.
    const Segment3 s{{0, 0, 0}, {0.0009, 0, 0}};
    // 3-4-5 in the plane x = 0, which makes the distance to the segment's start exactly 5.
    const Point3 p{0, 3, 4};
    for (FootFn fn : {FootPointOnSegment3D, FootPointOnRay3D, FootPointOnLine3D}) {
        Point3 out{1, 1, 1};
        EXPECT_EQ(fn(&p, &s, &out), -1);
        EXPECT_TRUE(IsZero(out));
    }
    const double toStart = 5.0;
    const double toEnd = std::sqrt(0.0009 * 0.0009 + 25.0);
    EXPECT_NEAR(DistanceToSegment3D(&p, &s), (toStart + toEnd) / 2, kEps);
    EXPECT_NEAR(DistanceToRay3D(&p, &s), toStart, kEps);
    EXPECT_EQ(DistanceToLine3D(&p, &s), 0);
}

// Measures answer 0 for a null argument, with the polygon area's 1e30 as the exception, while
// operations that fill an output point answer -1.
TEST(Distances, NullArgumentsGiveZero) {
    const Point3 p{1, 2, 3};
    const Segment3 s{{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(Distance3D(&p, nullptr), 0);
    EXPECT_EQ(Segment3Length(nullptr), 0);
    EXPECT_EQ(VectorLength3D(nullptr), 0);
    EXPECT_EQ(DistanceToSegment3D(nullptr, &s), 0);
    EXPECT_EQ(DistanceToRay3D(&p, nullptr), 0);
    EXPECT_EQ(DistanceToLine3D(nullptr, &s), 0);
    EXPECT_EQ(DistanceToPlane3D(&p, nullptr), 0);
    EXPECT_EQ(Polyline3DLength(nullptr, 5), 0);
    // A single point is a valid array but spans no step, so the length is 0.
    EXPECT_EQ(Polyline3DLength(&p, 1), 0);
    EXPECT_EQ(PolygonArea3D(nullptr, 4), 1e30);
    Point3 out;
    EXPECT_EQ(CrossProduct3D(&p, nullptr, &out), -1);
    EXPECT_EQ(ProjectPointOnPlane3D(&p, nullptr, &out), -1);
}

TEST(Distances, ToPlaneIsUnsignedAndProjectionNeedsAPlane) {
    const Triangle plane{{0, 0, 2}, {5, 0, 2}, {0, 7, 2}};
    // On opposite sides of z = 2, at heights -1 and 6: a signed distance would give one of the two
    // expected values, 3 and 4, a minus sign.
    const Point3 below{3, 4, -1}, above{3, 4, 6};
    EXPECT_NEAR(DistanceToPlane3D(&below, &plane), 3, kEps);
    EXPECT_NEAR(DistanceToPlane3D(&above, &plane), 4, kEps);
    Point3 image;
    EXPECT_EQ(ProjectPointOnPlane3D(&above, &plane, &image), 1);
    ExpectPoint(image, 3, 4, 2);

    // An oblique plane: the image is the foot of the normal.
    const Triangle oblique{{0, 0, 0}, {1, 0, 1}, {0, 1, 0}};
    // The plane is z = x with normal (-1, 0, 1). The point's dot product with the normal is 2 and
    // the normal's squared length is 2, so the foot is the point minus one whole normal: (1, 0,
    // 1).
    const Point3 p{0, 0, 2};
    EXPECT_EQ(ProjectPointOnPlane3D(&p, &oblique, &image), 1);
    ExpectPoint(image, 1, 0, 1);

    // Corners on one line have a zero cross product, hence no normal to project along.
    const Triangle collinear{{0, 0, 0}, {1, 1, 1}, {3, 3, 3}};
    image = {5, 5, 5};
    EXPECT_EQ(ProjectPointOnPlane3D(&p, &collinear, &image), -1);
    EXPECT_TRUE(IsZero(image));
    EXPECT_EQ(DistanceToPlane3D(&p, &collinear), 0);
}

// ---- crossings with a plane ----------------------------------------------------

using PlaneFn = int (*)(const Segment3*, const Triangle*, Point3*);

TEST(PlaneCrossing, WindowsAtTheEnds) {
    const Triangle plane{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};  // z = 1
    // A segment from z = 0 with its end at z = 1 / t meets the plane at t.
    auto upTo = [](double t) { return Segment3{{2, 3, 0}, {2, 3, 1 / t}}; };
    struct Case {
        const char* why;
        PlaneFn fn;
        Segment3 s;
        int result;
    } cases[] = {
        {"segment, middle", IntersectSegmentWithPlane, upTo(0.5), 1},
        {"segment, just before its end", IntersectSegmentWithPlane, upTo(0.9999995), 0},
        {"segment, stopping just short", IntersectSegmentWithPlane, upTo(1.0000005), 0},
        {"segment, stopping short", IntersectSegmentWithPlane, upTo(1.000002), -1},
        {"segment, behind its start", IntersectSegmentWithPlane, {{2, 3, 2}, {2, 3, 3}}, -1},
        {"segment, at its start", IntersectSegmentWithPlane, {{2, 3, 1}, {2, 3, 3}}, 0},
        {"ray, beyond its end", IntersectRayWithPlane, upTo(1.5), 1},
        {"ray, at its start", IntersectRayWithPlane, {{2, 3, 1}, {2, 3, 3}}, 0},
        {"ray, behind its start", IntersectRayWithPlane, {{2, 3, 2}, {2, 3, 3}}, -1},
        {"line, behind its start", IntersectLineWithPlane, {{2, 3, 2}, {2, 3, 3}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Point3 out{};
        EXPECT_EQ(c.fn(&c.s, &plane, &out), c.result);
        // The crossing is written also outside the window.
        ExpectPoint(out, 2, 3, 1);
    }
}

// Here -1 means that there is no crossing at all, so the point is zeroed; a -1 for a crossing
// outside the window leaves the crossing in place. Callers cannot tell the two apart by the code
// alone.
TEST(PlaneCrossing, ParallelOrDegenerateGivesMinusOneAndZeroPoint) {
    const Triangle plane{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    const Triangle flat{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    // Direction (3, 4, 0) is perpendicular to the plane's normal along z, so the segment stays at
    // z = 5.
    const Segment3 parallel{{0, 0, 5}, {3, 4, 5}};
    const Segment3 upright{{0, 0, 0}, {0, 0, 3}};
    for (PlaneFn fn : {IntersectSegmentWithPlane, IntersectRayWithPlane, IntersectLineWithPlane}) {
        Point3 out{7, 7, 7};
        EXPECT_EQ(fn(&parallel, &plane, &out), -1);
        EXPECT_TRUE(IsZero(out));
        out = {7, 7, 7};
        EXPECT_EQ(fn(&upright, &flat, &out), -1);
        EXPECT_TRUE(IsZero(out));
        EXPECT_EQ(fn(nullptr, &plane, &out), -1);
    }
}

// The line's first point is found by setting to 0 the coordinate along which the line runs: a line
// along x has constant y and z but does pass x = 0. In the parallel row the second triangle is
// wound the other way, so opposite normals must count as parallel too.
TEST(IntersectPlanes, ChoosesTheZeroCoordinateByTheLineDirection) {
    struct Case {
        const char* why;
        Triangle t1, t2;
        int result;
        int zeroAxis;  // 0 x, 1 y, 2 z, -1 none
    } cases[] = {
        {"parallel planes", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 3}, {0, 1, 3}, {1, 0, 3}}, -1, -1},
        {"line along x", {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, {{0, 5, 0}, {1, 5, 0}, {0, 5, 1}}, 1, 0},
        {"line along y", {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, {{3, 0, 0}, {3, 1, 0}, {3, 0, 1}}, 1, 1},
        {"line along z", {{4, 0, 0}, {4, 1, 0}, {4, 0, 1}}, {{0, 5, 0}, {1, 5, 0}, {0, 5, 1}}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Segment3 out{{9, 9, 9}, {9, 9, 9}};
        EXPECT_EQ(IntersectPlanes(&c.t1, &c.t2, &out), c.result);
        // Must leave the loop body here: the parallel row has zeroAxis -1, which would index
        // before the array below.
        if (c.result != 1) {
            EXPECT_TRUE(IsZero(out.start) && IsZero(out.end));
            continue;
        }
        const double first[3] = {out.start.x, out.start.y, out.start.z};
        EXPECT_EQ(first[c.zeroAxis], 0);
        // Both points lie in both planes.
        for (const Point3& p : {out.start, out.end}) {
            EXPECT_NEAR(DistanceToPlane3D(&p, &c.t1), 0, 1e-9);
            EXPECT_NEAR(DistanceToPlane3D(&p, &c.t2), 0, 1e-9);
        }
        // The second point is the first plus n1 x n2 (here of length 1).
        EXPECT_NEAR(Segment3Length(&out), 1, 1e-12);
    }
}

// ---- nearest points of two lines ----------------------------------------------

using LinesFn = int (*)(const Segment3*, const Segment3*, Point3*);

TEST(NearestOfTwoLines, WindowsOnBothArguments) {
    // The first runs along x at z = 1; the second along y at x = 2, z = 0.
    // Their nearest points: s = first's parameter, t = second's.
    auto first = [](double s) { return Segment3{{0, 0, 1}, {2 / s, 0, 1}}; };        // s at x = 2
    // Three units long in y, starting at -3t, so y = 0 falls at parameter t: 0.25 gives y from
    // -0.75 to 2.25. Unlike the first line's builder it does not divide by its parameter, so 0 is
    // allowed and puts the start on the crossing.
    auto second = [](double t) { return Segment3{{2, -3 * t, 0}, {2, 3 - 3 * t, 0}}; };  // t at y = 0
    struct Case {
        const char* why;
        LinesFn fn;
        Segment3 a, b;
        int result;
        Point3 point;
    } cases[] = {
        {"skew lines: the point of the second", IntersectLines3D, first(0.5), second(0.25), 1, {2, 0, 0}},
        {"segments, inside", IntersectSegmentWithSegment3D, first(0.5), second(0.25), 1, {2, 0, 0}},
        {"segments, first too short", IntersectSegmentWithSegment3D, first(1.5), second(0.25), -1, {0, 0, 0}},
        {"segments, second too short", IntersectSegmentWithSegment3D, first(0.5), second(1.5), -1, {0, 0, 0}},
        {"segments, at the second's start", IntersectSegmentWithSegment3D, first(0.5), second(0.0000005), 0, {2, -0.0000015, 0}},
        {"segments, at the second's end", IntersectSegmentWithSegment3D, first(0.5), second(0.9999995), 0, {2, 0.0000015, 0}},
        {"ray and segment, beyond the ray's end", IntersectRayWithSegment3D, first(1.5), second(0.25), 1, {2, 0, 0}},
        {"ray and segment, behind the ray", IntersectRayWithSegment3D, first(-0.5), second(0.25), -1, {0, 0, 0}},
        {"two rays, beyond the second's end", IntersectRayWithRay3D, first(0.5), second(1.5), 1, {2, 0, 0}},
        {"two rays, behind the second", IntersectRayWithRay3D, first(0.5), second(-0.5), -1, {0, 0, 0}},
        {"line and segment, beyond the line's points", IntersectLineWithSegment3D, first(-3), second(0.25), 1, {2, 0, 0}},
        {"line and ray, at the ray's start", IntersectLineWithRay3D, first(-3), second(0), 0, {2, 0, 0}},
    };
    // At an end the result is 0 and the point is that end itself, not the computed crossing: for
    // parameter 0.0000005 the second starts at y = -0.0000015, and the 1e-9 tolerance tells that
    // from 0. Outside the window the point is zeroed, unlike the crossings with a plane.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Point3 out{5, 5, 5};
        EXPECT_EQ(c.fn(&c.a, &c.b, &out), c.result);
        ExpectPoint(out, c.point.x, c.point.y, c.point.z);
    }
}

// The lines are one unit apart and their segments differ in length, so only the shared direction
// can cause the -1.
TEST(NearestOfTwoLines, ParallelGivesMinusOne) {
    const Segment3 a{{0, 0, 0}, {1, 0, 0}}, b{{0, 1, 0}, {5, 1, 0}};
    for (LinesFn fn : {IntersectSegmentWithSegment3D, IntersectRayWithSegment3D, IntersectRayWithRay3D,
                       IntersectLineWithSegment3D, IntersectLineWithRay3D, IntersectLines3D}) {
        Point3 out{5, 5, 5};
        EXPECT_EQ(fn(&a, &b, &out), -1);
        EXPECT_TRUE(IsZero(out));
        EXPECT_EQ(fn(&a, nullptr, &out), -1);
    }
}

// ---- lengths, products, areas ----------------------------------------------------

TEST(Products, CrossDotAndTriple) {
    // By hand, u x v is (6.5, -10, 4.5); its product with u is 6.5 - 20 + 13.5 = 0, and with w it
    // is -10 - 4.5 = -14.5.
    const Point3 u{1, 2, 3}, v{-2, 0.5, 4}, w{0, 1, -1};
    Point3 c;
    EXPECT_EQ(CrossProduct3D(&u, &v, &c), 1);
    ExpectPoint(c, 2 * 4 - 3 * 0.5, 3 * -2 - 1 * 4, 1 * 0.5 - 2 * -2);
    EXPECT_NEAR(DotProduct3D(&c, &u), 0, kEps);
    // Fixes the order as (u x v) . w; swapping two of the vectors would flip the sign.
    EXPECT_NEAR(TripleProduct3D(&u, &v, &w), DotProduct3D(&c, &w), kEps);
    EXPECT_NEAR(DotProduct3D(&u, &v), -2 + 1 + 12, kEps);
}

TEST(Areas, PolygonAreaAndPolylineLength) {
    const Point3 square[] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
    EXPECT_NEAR(PolygonArea3D(square, 4), 1, kEps);
    // Two points enclose nothing and give 0, not the 1e30 of a null array.
    EXPECT_EQ(PolygonArea3D(square, 2), 0);
    // An L-shaped (non-convex) hexagon in an oblique plane, area 3.
    std::vector<Point3> ell = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // (0.6, 0.8) has length 1, so this turns the shape about the x axis without changing its
    // lengths or area. Both products read the old y, because the new point is built before it is
    // assigned.
    for (Point3& p : ell) p = {p.x, p.y * 0.6, p.y * 0.8};
    EXPECT_NEAR(PolygonArea3D(ell.data(), 6), 3, 1e-12);
    // The polyline is open: three sides of the square, without the one back to the first point.
    // The L's closing side of length 2 is left out below in the same way.
    EXPECT_NEAR(Polyline3DLength(square, 4), 3, kEps);
    EXPECT_NEAR(Polyline3DLength(ell.data(), 6), 2 + 1 + 1 + 1 + 1, 1e-12);
}

// ---- Point3 lists and triangles -------------------------------------------------

TEST(PointList, AppendFormsGrowByOne) {
    Point3* points = nullptr;
    int32_t count = 0;
    ASSERT_NE(AppendPoint(&points, &count), nullptr);
    Point3* p = AppendPoint(&points, &count, 1, 2, 3);
    ASSERT_NE(p, nullptr);
    // Compared with the array as it is after growing, since an append may move the items and leave
    // earlier pointers stale.
    EXPECT_EQ(p, points + 1);
    const Point3 src{4, 5, 6};
    ASSERT_NE(AppendPoint(&points, &count, &src), nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_TRUE(IsZero(points[0]));
    ExpectPoint(points[1], 1, 2, 3);
    ExpectPoint(points[2], 4, 5, 6);
    // Refused appends return null and must leave the count as it was, checked below.
    EXPECT_EQ(AppendPoint(&points, &count, nullptr), nullptr);
    EXPECT_EQ(AppendPoint(nullptr, &count), nullptr);
    EXPECT_EQ(count, 3);
    ReleaseArray(points);
}

// Flag 1 inserts before the index and accepts 0 to count; flag 2 inserts after it and accepts 0 to
// count - 1, so an empty list can only be filled with flag 1. Existing points carry their old
// index as x, which makes any shift or loss visible.
TEST(PointList, InsertFlagsAndIndices) {
    struct Case {
        const char* why;
        int32_t count, flags, index;
        bool ok;
        std::vector<double> xs;  // x of the points after the insert (new one is 9)
    } cases[] = {
        {"empty, before 0", 0, 1, 0, true, {9}},
        {"empty, after 0", 0, 2, 0, false, {}},
        {"before the first", 3, 1, 0, true, {9, 0, 1, 2}},
        {"before the count appends", 3, 1, 3, true, {0, 1, 2, 9}},
        {"before beyond the count", 3, 1, 4, false, {0, 1, 2}},
        {"after the middle", 3, 2, 1, true, {0, 1, 9, 2}},
        {"after the last", 3, 2, 2, true, {0, 1, 2, 9}},
        {"after the count", 3, 2, 3, false, {0, 1, 2}},
        {"negative index", 3, 1, -1, false, {0, 1, 2}},
        {"no flag", 3, 0, 1, false, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Point3* points = nullptr;
        int32_t count = 0;
        for (int32_t i = 0; i < c.count; ++i) AppendPoint(&points, &count, i, 0, 0);
        Point3* inserted = InsertPointAt(&points, &count, c.flags, c.index, 9, 8, 7);
        EXPECT_EQ(inserted != nullptr, c.ok);
        if (inserted) ExpectPoint(*inserted, 9, 8, 7);
        // Must stop the test on a mismatch, as the loop below indexes xs by count.
        ASSERT_EQ(count, int32_t(c.xs.size()));
        for (int32_t i = 0; i < count; ++i) EXPECT_EQ(points[i].x, c.xs[i]);
        ReleaseArray(points);
    }
}

TEST(PointList, InsertZeroedAndCopiedForms) {
    Point3* points = nullptr;
    int32_t count = 0;
    AppendPoint(&points, &count, 1, 1, 1);
    // Goes in front of the only point, moving (1, 1, 1) to index 1; the copied form then inserts
    // after that one, at index 2.
    Point3* z = InsertPointAt(&points, &count, 1, 0);
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(IsZero(*z));
    const Point3 src{3, 4, 5};
    ASSERT_NE(InsertPointAt(&points, &count, 2, 1, &src), nullptr);
    ASSERT_EQ(count, 3);
    ExpectPoint(points[2], 3, 4, 5);
    // Index and flag are valid here, so the null source alone causes the refusal.
    EXPECT_EQ(InsertPointAt(&points, &count, 2, 0, nullptr), nullptr);
    EXPECT_EQ(count, 3);
    ReleaseArray(points);
}

TEST(AppendTriangle, AppendsZeroedKeepingTheOthers) {
    EXPECT_EQ(AppendTriangle(nullptr), nullptr);
    SpaceSurface surface{};
    Triangle* t = AppendTriangle(&surface);
    ASSERT_NE(t, nullptr);
    // Marks the first triangle so that the next append can be seen to preserve it. It is read back
    // through the surface's array, because t may be stale once the array has grown.
    t->a = {1, 2, 3};
    Triangle* u = AppendTriangle(&surface);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(surface.triangles.count, 2);
    EXPECT_EQ(u, surface.triangles.items + 1);
    ExpectPoint(surface.triangles.items[0].a, 1, 2, 3);
    EXPECT_TRUE(IsZero(u->a) && IsZero(u->b) && IsZero(u->c));
    ReleaseArray(surface.triangles.items);
}

}  // namespace
}  // namespace fw
