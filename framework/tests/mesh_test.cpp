/*
 * Compares geometry on triangles, surfaces and bodies with known points, distances, chords and
 * areas. Each table case runs through the Triangle form and, once Drawing has converted the
 * corners, through the drawing form too; both must agree unless the table has a column for each.
 * Calls return a status and write their result through an out pointer, which several tests preset
 * to show that a refusal clears it. The tests share only the helpers and constant triangles, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh.h"

namespace fw {
namespace {

void ExpectPoint(const Point3& p, const Point3& q, double tol = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

// Compared exactly, since it is used on results that a refused call has cleared, not on computed
// ones.
bool IsZero(const Point3& p) { return p.x == 0 && p.y == 0 && p.z == 0; }
bool IsZero(const Segment3& s) { return IsZero(s.start) && IsZero(s.end); }

DrawingTriangle Drawing(const Triangle& t) { return {0, t.a, t.b, t.c}; }

// The equilateral triangle of side 10 in z = 0 and the point above its centre.
const double kRoot3 = std::sqrt(3.0);
// Uses kRoot3 and so has to stay below it: these constants are initialised in order of definition.
const Triangle kEquilateral{{0, 0, 0}, {10, 0, 0}, {5, 5 * kRoot3, 0}};
// The centre is the mean of the corners: x = 15 / 3 and y = 5 * kRoot3 / 3, which equals 5 /
// kRoot3.
Point3 AboveCentre(double h) { return {5, 5 / kRoot3, h}; }

// A right triangle in z = 0 with legs of 4 along x and y.
const Triangle kRight{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};

// ---- on-triangle test, nearest point, distance ---------------------------------------

TEST(PointOnTriangle, AreaDifferenceDecides) {
    // A point is on the triangle when the three triangles it forms with the edges add up to the
    // triangle's own area within a limit. The differences are of doubled areas: raised by 0.05,
    // the three give 30 * sqrt(25 / 3 + 0.0025), about 0.013 more than in the plane.
    struct Case {
        const char* why;
        Triangle t;
        Point3 p;
        // The forms need a column each because only this one has a limit that grows with the
        // triangle. At doubled area 1e6 it accepts a difference of 0.5 but refuses 2 * 1000 *
        // 0.001 = 2, while the drawing form already refuses 0.5.
        int triangleForm;
        int drawingForm;
    } cases[] = {
        {"centre", kEquilateral, AboveCentre(0), 1, 1},
        {"0.04 above the centre (difference 0.0083)", kEquilateral, AboveCentre(0.04), 1, 1},
        {"0.05 above the centre (difference 0.013)", kEquilateral, AboveCentre(0.05), -1, -1},
        {"a corner", kEquilateral, {10, 0, 0}, 1, 1},
        {"outside in the plane", kEquilateral, {-1, 0, 0}, -1, -1},
        // Doubled area 1e6; 0.00025 outside edge C-A gives a difference of 0.5.
        {"large triangle, relative term", {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}}, {-0.00025, 100, 0}, 1, -1},
        {"large triangle, beyond the relative term", {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}}, {-0.001, 100, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const DrawingTriangle d = Drawing(c.t);
        EXPECT_EQ(IsPointOnTriangle3D(&c.p, &c.t), c.triangleForm);
        EXPECT_EQ(IsPointOnDrawingTriangle(&c.p, &d), c.drawingForm);
    }
    // A null argument gives the same -1 as a point off the triangle.
    EXPECT_EQ(IsPointOnTriangle3D(nullptr, &kEquilateral), -1);
    EXPECT_EQ(IsPointOnDrawingTriangle(&kEquilateral.a, nullptr), -1);
}

// The projection is the answer if it falls on the triangle, whatever the height; otherwise the
// edges are searched. (3, 3, 0) drops onto x + y = 4 at (2, 2, 0). From (6, -1, 2) both edges at B
// end in that corner, so the tie does not change the point, and the distance is sqrt(4 + 1 + 4) =
// 3.
TEST(NearestPoint, ProjectionWhenOnElseFirstNearestEdge) {
    struct Case {
        const char* why;
        Triangle t;
        Point3 p;
        Point3 nearest;
    } cases[] = {
        {"just above: its projection", kEquilateral, AboveCentre(0.04), AboveCentre(0)},
        // Off the plane, too far for the on-triangle test of the point itself:
        // still its projection, not the rim.
        {"higher: still its projection", kEquilateral, AboveCentre(0.05), AboveCentre(0)},
        {"far above: still its projection", kEquilateral, AboveCentre(30), AboveCentre(0)},
        {"beside edge B-C", kRight, {3, 3, 0}, {2, 2, 0}},
        {"beyond corner B", kRight, {6, -1, 2}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Point3 out{};
        EXPECT_EQ(NearestPointOnTriangle3D(&c.p, &c.t, &out), 1);
        ExpectPoint(out, c.nearest);
        const DrawingTriangle d = Drawing(c.t);
        out = {};
        EXPECT_EQ(NearestPointOnDrawingTriangle(&c.p, &d, &out), 1);
        ExpectPoint(out, c.nearest);
        EXPECT_NEAR(DistanceToTriangle3D(&c.p, &c.t), Distance3D(&c.p, &c.nearest), 1e-9);
    }
}

TEST(NearestPoint, DegenerateTriangleFallsBackToMeanCornerDistance) {
    const Triangle dot{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    const Point3 p{1, 1, 4};
    Point3 out{5, 5, 5};
    EXPECT_EQ(NearestPointOnTriangle3D(&p, &dot, &out), -1);
    EXPECT_TRUE(IsZero(out));
    // With no nearest point to measure to, the distance is the mean over the corners, (3 + 3 + 3)
    // / 3.
    EXPECT_NEAR(DistanceToTriangle3D(&p, &dot), 3, 1e-12);
    // A null argument gives 0, which a caller cannot tell from contact.
    EXPECT_EQ(DistanceToTriangle3D(nullptr, &dot), 0);
}

// A tetrahedron with outward normals.
SpaceSurface Tetrahedron(std::vector<Triangle>& store) {
    const Point3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // The corner order sets the outward side: for {o, y, x} the product y cross x is (0, 0, -1),
    // away from the body. Swapping two corners would turn that face inwards and break the inside
    // test.
    store = {{o, y, x}, {o, x, z}, {o, z, y}, {x, y, z}};
    // The surface only points into store, so store must outlive it and must not be resized or
    // refilled meanwhile.
    return SpaceSurface{{int32_t(store.size()), store.data()}};
}

TEST(ConvexSurface, InsideStrictlyBehindEveryFace) {
    std::vector<Triangle> store;
    const SpaceSurface tetra = Tetrahedron(store);
    std::vector<DrawingTriangle> drawn;
    for (const Triangle& t : store) drawn.push_back(Drawing(t));
    const DrawingFace face{nullptr, 0, {int32_t(drawn.size()), drawn.data()}};
    struct Case {
        const char* why;
        Point3 p;
        int result;
    } cases[] = {
        {"centroid", {0.25, 0.25, 0.25}, 1},
        {"outside", {1, 1, 1}, -1},
        {"on a face", {0.2, 0.2, 0}, -1},
        {"below", {0.2, 0.2, -0.1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(IsPointInsideConvexSurface(&c.p, &tetra), c.result);
        EXPECT_EQ(IsPointInsideConvexFace(&c.p, &face), c.result);
    }
    // An empty surface has no face that the point could be in front of, so even the outside point
    // counts as inside.
    const SpaceSurface empty{};
    EXPECT_EQ(IsPointInsideConvexSurface(&cases[1].p, &empty), 1);
    EXPECT_EQ(IsPointInsideConvexSurface(nullptr, &tetra), -1);
}

TEST(Distances, SurfaceFaceAndBody) {
    std::vector<Triangle> store;
    // The empty surface comes first, so the body distance of 2 also shows that its 1e30 does not
    // hide the nearer surface behind it.
    SpaceSurface surfaces[2] = {SpaceSurface{}, Tetrahedron(store)};
    const SpaceBody body{{2, surfaces}};
    // Straight below the base face: (0.25, 0.25, 0) lies on it because 0.25 + 0.25 < 1, so the
    // distance is just the height of 2.
    const Point3 p{0.25, 0.25, -2};
    EXPECT_NEAR(DistanceToSurface3D(&p, &surfaces[1]), 2, 1e-12);
    EXPECT_NEAR(DistanceToSpaceBody(&p, &body), 2, 1e-12);
    EXPECT_EQ(DistanceToSurface3D(&p, &surfaces[0]), 1e30);
    const SpaceBody hollow{{1, surfaces}};
    EXPECT_EQ(DistanceToSpaceBody(&p, &hollow), 1e30);

    std::vector<DrawingTriangle> drawn;
    for (const Triangle& t : store) drawn.push_back(Drawing(t));
    DrawingFace faces[1] = {{nullptr, 0, {int32_t(drawn.size()), drawn.data()}}};
    const DrawingBody drawingBody{nullptr, 0, {1, faces}};
    EXPECT_NEAR(DistanceToDrawingFace(&p, &faces[0]), 2, 1e-12);
    EXPECT_NEAR(DistanceToDrawingBody(&p, &drawingBody), 2, 1e-12);
}

// ---- crossings with a triangle ---------------------------------------------------------

using CrossFn = int (*)(const Segment3*, const Triangle*, Point3*);
using DrawingCrossFn = int (*)(const Segment3*, const DrawingTriangle*, Point3*);

// The line through the two points is first met with the triangle's plane, then the crossing is
// judged. 1 means it lies on the triangle within reach, 0 that it falls on an end of the segment
// or the start of the ray, -1 neither. (5, 5, 0) is refused because 5 + 5 > 4.
TEST(TriangleCrossing, PlaneCrossingMustLieOnTheTriangle) {
    struct Case {
        const char* why;
        CrossFn fn;
        DrawingCrossFn drawingFn;
        Segment3 s;
        int result;
        Point3 point;  // written in every case: the plane is never parallel here
    } cases[] = {
        {"segment through the inside", IntersectSegmentWithTriangle, IntersectSegmentWithDrawingTriangle, {{1, 1, -1}, {1, 1, 1}}, 1, {1, 1, 0}},
        {"segment beside the triangle", IntersectSegmentWithTriangle, IntersectSegmentWithDrawingTriangle, {{5, 5, -1}, {5, 5, 1}}, -1, {5, 5, 0}},
        {"segment ending on it", IntersectSegmentWithTriangle, IntersectSegmentWithDrawingTriangle, {{1, 1, -1}, {1, 1, 0}}, 0, {1, 1, 0}},
        {"segment short of it", IntersectSegmentWithTriangle, IntersectSegmentWithDrawingTriangle, {{1, 1, -2}, {1, 1, -1}}, -1, {1, 1, 0}},
        {"ray reaching it", IntersectRayWithTriangle, IntersectRayWithDrawingTriangle, {{1, 1, -2}, {1, 1, -1}}, 1, {1, 1, 0}},
        {"ray pointing away", IntersectRayWithTriangle, IntersectRayWithDrawingTriangle, {{1, 1, -1}, {1, 1, -2}}, -1, {1, 1, 0}},
        {"ray starting on it", IntersectRayWithTriangle, IntersectRayWithDrawingTriangle, {{1, 1, 0}, {1, 1, 2}}, 0, {1, 1, 0}},
        {"line behind", IntersectLineWithTriangle, IntersectLineWithDrawingTriangle, {{1, 1, -1}, {1, 1, -2}}, 1, {1, 1, 0}},
        {"line beside", IntersectLineWithTriangle, IntersectLineWithDrawingTriangle, {{3, 3, -1}, {3, 3, -2}}, -1, {3, 3, 0}},
    };
    const DrawingTriangle d = Drawing(kRight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Point3 out{};
        EXPECT_EQ(c.fn(&c.s, &kRight, &out), c.result);
        ExpectPoint(out, c.point);
        out = {};
        EXPECT_EQ(c.drawingFn(&c.s, &d, &out), c.result);
        ExpectPoint(out, c.point);
    }
}

TEST(TriangleCrossing, TrianglesAndPlanes) {
    struct Case {
        const char* why;
        Triangle t1, t2;
        int result;
        // The part of the common line that lies in both triangles. In the first case edges A-B and
        // C-A of t2 go from z = -1 to 1 and cross at their midpoints (1.5, 1, 0) and (1, 1.5, 0).
        // In the last, t2 reaches x = -1 but t1 ends at x = 0, so the chord stops at (0, 1, 0).
        Segment3 chord;
    } cases[] = {
        {"crossing properly", kRight, {{1, 1, -1}, {2, 1, 1}, {1, 2, 1}}, 1, {{1.5, 1, 0}, {1, 1.5, 0}}},
        {"sharing one corner only", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 0, 1}, {-1, 0, -1}}, -1, {}},
        {"apart", kRight, {{10, 10, -1}, {11, 10, 1}, {10, 11, 1}}, -1, {}},
        // One edge pierces the other triangle inside, the other ends on its edge.
        {"piercing one edge", kRight, {{1, 1, -1}, {1, 1, 1}, {-1, 1, 0}}, 1, {{0, 1, 0}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Segment3 out{{7, 7, 7}, {7, 7, 7}};
        EXPECT_EQ(IntersectTriangles(&c.t1, &c.t2, &out), c.result);
        ExpectPoint(out.start, c.chord.start);
        ExpectPoint(out.end, c.chord.end);
        const DrawingTriangle d1 = Drawing(c.t1), d2 = Drawing(c.t2);
        out = {};
        EXPECT_EQ(IntersectDrawingTriangles(&d1, &d2, &out), c.result);
        ExpectPoint(out.start, c.chord.start);
    }

    // A triangle standing across the plane z = 0 meets it along a chord.
    const Triangle standing{{1, 1, -1}, {2, 1, 1}, {1, 2, 1}};
    Segment3 out{};
    EXPECT_EQ(IntersectTriangleWithPlane(&standing, &kRight, &out), 1);
    ExpectPoint(out.start, {1.5, 1, 0});
    ExpectPoint(out.end, {1, 1.5, 0});
    // Touching the plane with one corner: the corner twice, rejected.
    const Triangle touching{{1, 1, 0}, {2, 1, 1}, {1, 2, 1}};
    EXPECT_EQ(IntersectTriangleWithPlane(&touching, &kRight, &out), -1);
    // out still held the chord of the call before, so zeros here show that a refusal clears it.
    EXPECT_TRUE(IsZero(out));
    // A corner on the plane and the opposite edge crossing it.
    const Triangle cornerAndEdge{{0, 0, 0}, {3, 1, 1}, {1, 3, -1}};
    // Edge B-C runs from z = 1 to z = -1 and crosses halfway at (2, 2, 0). That crossing is stored
    // first, and corner A, already on the plane, second.
    EXPECT_EQ(IntersectTriangleWithPlane(&cornerAndEdge, &kRight, &out), 1);
    ExpectPoint(out.start, {2, 2, 0});
    ExpectPoint(out.end, {0, 0, 0});
    const DrawingTriangle d = Drawing(cornerAndEdge);
    EXPECT_EQ(IntersectDrawingTriangleWithPlane(&d, &kRight, &out), 1);
    EXPECT_EQ(IntersectTriangleWithPlane(nullptr, &kRight, &out), -1);
}

// ---- chords -------------------------------------------------------------------------------

using ClipFn = int (*)(const Segment3*, const Triangle*, Segment3*);
using DrawingClipFn = int (*)(const Segment3*, const DrawingTriangle*, Segment3*);

struct ClipCase {
    const char* why;
    ClipFn fn;
    DrawingClipFn drawingFn;
    Segment3 s;
    // 1 for a chord without a corner hit, 0 when a crossing falls on a corner, -1 for no chord.
    int result;
    Segment3 chord;
};

void RunClipCases(const std::vector<ClipCase>& cases) {
    const DrawingTriangle d = Drawing(kRight);
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Preset to 7 so that the zero chord of the refused cases must be written by the call.
        Segment3 out{{7, 7, 7}, {7, 7, 7}};
        EXPECT_EQ(c.fn(&c.s, &kRight, &out), c.result);
        ExpectPoint(out.start, c.chord.start);
        ExpectPoint(out.end, c.chord.end);
        out = {};
        EXPECT_EQ(c.drawingFn(&c.s, &d, &out), c.result);
        ExpectPoint(out.start, c.chord.start);
        ExpectPoint(out.end, c.chord.end);
    }
}

// The chord is ordered by edge, A-B, B-C, C-A, and not by the direction of the line: {-1, 3} to
// {0, 3} runs towards +x, yet its chord starts at (1, 3, 0) on B-C and ends at (0, 3, 0) on C-A.
TEST(Chord, LineInACoplanarTriangle) {
    const ClipFn f = ClipLineToTriangle;
    const DrawingClipFn g = ClipLineToDrawingTriangle;
    // The first two edges hit decide. A line through corner B meets A-B and B-C there, so the
    // chord is B twice and the crossing of C-A at (0, 2, 0) is not used. The two input points only
    // fix the line and may lie far outside.
    RunClipCases({
        {"across A-B and B-C", f, g, {{1, 7, 0}, {1, 8, 0}}, 1, {{1, 0, 0}, {1, 3, 0}}},
        {"across A-B and C-A", f, g, {{3, -1, 0}, {-1, 3, 0}}, 1, {{2, 0, 0}, {0, 2, 0}}},
        {"across B-C and C-A", f, g, {{-1, 3, 0}, {0, 3, 0}}, 1, {{1, 3, 0}, {0, 3, 0}}},
        {"through corner A and edge B-C", f, g, {{-1, -1, 0}, {3, 3, 0}}, 0, {{0, 0, 0}, {2, 2, 0}}},
        {"through corner C and edge A-B", f, g, {{0, 4, 0}, {2, 0, 0}}, 0, {{2, 0, 0}, {0, 4, 0}}},
        {"through corner B and edge C-A: B twice", f, g, {{4, 0, 0}, {0, 2, 0}}, 0, {{4, 0, 0}, {4, 0, 0}}},
        {"touching corner C only", f, g, {{-5, 4, 0}, {5, 4, 0}}, 0, {{0, 4, 0}, {0, 4, 0}}},
        {"missing", f, g, {{-5, 5, 0}, {5, 5, 0}}, -1, {}},
    });
}

// Two edge crossings make the chord as for a line. With just one, the end inside the triangle
// supplies the other point, and the chord then follows the segment: {1, 5} to {1, 2} gives (1, 3,
// 0), then (1, 2, 0). With none the result is -1, even for a segment wholly inside.
TEST(Chord, SegmentAndRayInACoplanarTriangle) {
    const ClipFn f = ClipSegmentToTriangle;
    const DrawingClipFn g = ClipSegmentToDrawingTriangle;
    // The second point of a ray only gives its direction, so {1, 1} to {1, 2} runs on to B-C at
    // (1, 3, 0).
    const ClipFn fr = ClipRayToTriangle;
    const DrawingClipFn gr = ClipRayToDrawingTriangle;
    RunClipCases({
        {"segment across", f, g, {{1, -1, 0}, {1, 5, 0}}, 1, {{1, 0, 0}, {1, 3, 0}}},
        {"segment starting inside", f, g, {{1, 1, 0}, {1, 5, 0}}, 1, {{1, 1, 0}, {1, 3, 0}}},
        {"segment ending inside", f, g, {{1, 5, 0}, {1, 2, 0}}, 1, {{1, 3, 0}, {1, 2, 0}}},
        {"segment wholly inside", f, g, {{1, 1, 0}, {1, 2, 0}}, -1, {}},
        {"segment short of the triangle", f, g, {{1, -3, 0}, {1, -1, 0}}, -1, {}},
        // The start lies on edge A-B itself: the chord runs to the end.
        {"segment starting on an edge", f, g, {{1, 0, 0}, {1, 2, 0}}, 1, {{1, 0, 0}, {1, 2, 0}}},
        // Corner pairs come before an end, as for a line: A from both its edges.
        {"segment from corner A inwards", f, g, {{0, 0, 0}, {1, 1, 0}}, 0, {{0, 0, 0}, {0, 0, 0}}},
        {"segment from corner A outwards", f, g, {{0, 0, 0}, {-1, -1, 0}}, 0, {{0, 0, 0}, {0, 0, 0}}},
        {"segment from edge A-B out through corner C", f, g, {{2, 0, 0}, {-1, 6, 0}}, 0, {{2, 0, 0}, {0, 4, 0}}},
        {"ray from inside", fr, gr, {{1, 1, 0}, {1, 2, 0}}, 1, {{1, 1, 0}, {1, 3, 0}}},
        {"ray from outside", fr, gr, {{1, -2, 0}, {1, -1, 0}}, 1, {{1, 0, 0}, {1, 3, 0}}},
        {"ray pointing away", fr, gr, {{1, -2, 0}, {1, -3, 0}}, -1, {}},
    });
}

TEST(Chord, ProjectedOntoTheTrianglesPlane) {
    // kRight lies in z = 0, so projecting just drops z and leaves inputs of the flat tests above:
    // the ray becomes {1, 1} to {1, 2} and the line {1, 7} to {1, 8}, with the same chords.
    RunClipCases({
        {"segment above", ClipProjectedSegmentToTriangle, ClipProjectedSegmentToDrawingTriangle,
         {{1, -1, 3}, {1, 5, 3}}, 1, {{1, 0, 0}, {1, 3, 0}}},
        {"ray below", ClipProjectedRayToTriangle, ClipProjectedRayToDrawingTriangle,
         {{1, 1, -2}, {1, 2, -1}}, 1, {{1, 1, 0}, {1, 3, 0}}},
        {"line slanted", ClipProjectedLineToTriangle, ClipProjectedLineToDrawingTriangle,
         {{1, 7, 5}, {1, 8, 6}}, 1, {{1, 0, 0}, {1, 3, 0}}},
        {"upright segment: no image", ClipProjectedSegmentToTriangle, ClipProjectedSegmentToDrawingTriangle,
         {{1, 1, 3}, {1, 1, -3}}, -1, {}},
    });
    Segment3 out{};
    const Segment3 upright{{1, 1, 3}, {1, 1, -3}};
    EXPECT_EQ(ProjectSegmentOnPlane3D(&upright, &kRight, &out), -1);
    EXPECT_TRUE(IsZero(out));
    const Segment3 slanted{{0, 0, 1}, {3, 4, 7}};
    // Projection is onto the whole plane without clipping: (3, 4, 0) is kept although 3 + 4 > 4
    // puts it outside kRight.
    EXPECT_EQ(ProjectSegmentOnPlane3D(&slanted, &kRight, &out), 1);
    ExpectPoint(out.end, {3, 4, 0});
}

// ---- triangle projection and areas -----------------------------------------------------------

TEST(ProjectTriangle, StandingSquareToThePlaneFails) {
    const Triangle tilted{{0, 0, 1}, {4, 0, 5}, {0, 3, 2}};
    Triangle out{};
    EXPECT_EQ(ProjectTriangleOnPlane(&tilted, &kRight, &out), 1);
    ExpectPoint(out.b, {4, 0, 0});
    ExpectPoint(out.c, {0, 3, 0});

    // All corners have y = 0, so the image in z = 0 would shrink to a line; the call refuses it
    // and clears out.
    const Triangle upright{{0, 0, 0}, {4, 0, 0}, {2, 0, 3}};
    out = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    EXPECT_EQ(ProjectTriangleOnPlane(&upright, &kRight, &out), -1);
    EXPECT_TRUE(IsZero(out.a) && IsZero(out.b) && IsZero(out.c));

    const Triangle collinear{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    EXPECT_EQ(ProjectTriangleOnPlane(&collinear, &kRight, &out), -1);

    // reserved starts at 5, so the 0 afterwards shows that the call writes this field too.
    DrawingTriangle drawingOut{5, {}, {}, {}};
    const DrawingTriangle d = Drawing(tilted);
    EXPECT_EQ(ProjectDrawingTriangleOnPlane(&d, &kRight, &drawingOut), 1);
    EXPECT_EQ(drawingOut.reserved, 0);
    ExpectPoint(drawingOut.b, {4, 0, 0});
}

TEST(Areas, TrianglesSurfacesAndBodies) {
    const Triangle collinear{{0, 0, 0}, {1, 1, 1}, {3, 3, 3}};
    EXPECT_EQ(TriangleArea(&collinear), 0);
    EXPECT_NEAR(TriangleArea(&kRight), 8, 1e-12);
    // Null gives 1e30 rather than 0, which keeps it apart from a collinear triangle or an empty
    // surface.
    EXPECT_EQ(TriangleArea(nullptr), 1e30);
    EXPECT_EQ(SurfaceArea(nullptr), 1e30);
    EXPECT_EQ(SpaceBodyArea(nullptr), 1e30);
    EXPECT_EQ(DrawingFaceArea(nullptr), 1e30);
    EXPECT_EQ(DrawingBodyArea(nullptr), 1e30);

    std::vector<Triangle> store;
    SpaceSurface surfaces[2] = {Tetrahedron(store), SpaceSurface{}};
    // Three right-angled faces of 0.5 each, plus the slanted face, equilateral with side sqrt(2):
    // sqrt(3) / 4 * 2 = sqrt(3) / 2.
    const double tetraArea = 1.5 + std::sqrt(3.0) / 2;
    EXPECT_NEAR(SurfaceArea(&surfaces[0]), tetraArea, 1e-12);
    const SpaceBody body{{2, surfaces}};
    EXPECT_NEAR(SpaceBodyArea(&body), tetraArea, 1e-12);

    DrawingTriangle drawn[1] = {Drawing(kRight)};
    // Both faces point to the same triangle, which is counted once per face: 8 + 8 = 16.
    DrawingFace faces[2] = {{nullptr, 0, {1, drawn}}, {nullptr, 0, {1, drawn}}};
    const DrawingBody drawingBody{nullptr, 0, {2, faces}};
    EXPECT_NEAR(DrawingTriangleArea(&drawn[0]), 8, 1e-12);
    EXPECT_NEAR(DrawingFaceArea(&faces[0]), 8, 1e-12);
    EXPECT_NEAR(DrawingBodyArea(&drawingBody), 16, 1e-12);
}

}  // namespace
}  // namespace fw
