/*
 * Checks the unrolling of a strip between two 3D polylines into the plane, the triangle mesh over
 * the same strip, the trimming of polylines, the transfer of curves onto the development, and the
 * joining of loose pieces into contours and polylines. Expected values come from closed formulas
 * for cylinders and cones, or from lengths measured in space, so no stored reference output is
 * needed. Shape helpers make the input rings, Develop runs the unrolling and checks its point
 * count, and the tests then read the outline by index. The outline runs up the P side, back down
 * the Q side and ends on a repeat of its first point. Blocks handed back by the tested functions
 * belong to the test, which frees them with ReleaseArray, directly or in the destructors of
 * Developed and Transferred.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "develop.h"
#include "lists.h"
#include "mesh.h"
#include "plane.h"

namespace fw {
namespace {

using Points = std::vector<Point3>;

// n + 1 points of a circle of radius r about (cx, cy) at height z, starting
// at angle 0 and closing on itself; zOf may tilt the heights.
template <typename ZOf>
Points Circle(double r, int n, double cx, double cy, ZOf zOf) {
    // n must be at least 1, as it divides the full turn. The result has n + 1 points because the
    // first one is repeated at the end.
    Points p;
    for (int i = 0; i <= n; ++i) {
        const double phi = 2 * std::numbers::pi * i / n;
        p.push_back({cx + r * std::cos(phi), cy + r * std::sin(phi), zOf(phi)});
    }
    // At i = n the sine of the rounded full turn is not quite 0 (about -1e-14 for r = 50), so the
    // start is copied to close the ring exactly.
    p.back() = p.front();
    return p;
}
// The level ring about the z axis, with a height function that ignores the angle.
Points Circle(double r, int n, double z) {
    return Circle(r, n, 0, 0, [z](double) { return z; });
}

// n + 1 points on the boundary of a w x h rectangle about the origin at
// z = 0, where the rays at the angles of Circle meet it.
Points Rectangle(double w, double h, int n) {
    Points p;
    for (int i = 0; i <= n; ++i) {
        const double phi = 2 * std::numbers::pi * i / n;
        const double c = std::cos(phi), s = std::sin(phi);
        // The ray leaves the rectangle at the nearer of its two side crossings. For 300 x 200 at
        // 45 degrees these are 150 / 0.707 = 212 and 100 / 0.707 = 141, so t = 141 gives the point
        // (100, 100). A ray parallel to a pair of sides gets 1e300 for them, which loses in
        // std::min and avoids dividing by almost 0.
        const double t = std::min(std::fabs(c) > 1e-15 ? w / 2 / std::fabs(c) : 1e300,
                                  std::fabs(s) > 1e-15 ? h / 2 / std::fabs(s) : 1e300);
        p.push_back({t * c, t * s, 0});
    }
    p.back() = p.front();
    return p;
}

// Polylines are passed to the tested functions as a segment count, one less than the number of
// points.
int32_t Segments(const Points& p) { return int32_t(p.size()) - 1; }

double Dist2(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }
double Dist3(const Point3& a, const Point3& b) { return Distance3D(&a, &b); }

// Developed points of the strip, by the outline's index layout.
struct Developed {
    // Owned here and released in the destructor, so a Developed is handed on by reference.
    PlaneSheet sheet{};
    // Segments developed on each side, set by Develop; Q() cannot find its points without it.
    int32_t n = 0;
    ~Developed() { ReleaseArray(sheet.outline.items); }
    const Point2& P(int32_t j) const { return sheet.outline.items[j]; }
    // The Q side is stored backwards after the P side. With n = 2 the outline is P0 P1 P2 Q2 Q1 Q0
    // P0, so Q(0) is item 5 and Q(2) is item 3.
    const Point2& Q(int32_t j) const { return sheet.outline.items[2 * n + 1 - j]; }
};

// Stores the common segment count in d before the call, since the index layout depends on it. The
// ASSERT macros need a void function and on failure leave only this helper: the calling test goes
// on running.
void Develop(const Points& p, const Points& q, Developed& d) {
    d.n = std::min(Segments(p), Segments(q));
    ASSERT_EQ(DevelopStrip(p.data(), Segments(p), 0, q.data(), Segments(q), 0, &d.sheet), 1);
    // n + 1 points for each side plus the repeated first point.
    ASSERT_EQ(d.sheet.outline.count, 2 * d.n + 3);
}

// Shoelace sum, positive for a counterclockwise outline. It has no wrap-around term and relies on
// the outline's last point repeating its first.
double SignedArea(const PlaneSheet& sheet) {
    double a = 0;
    const auto& o = sheet.outline;
    for (int32_t i = 0; i + 1 < o.count; ++i) {
        a += o.items[i].x * o.items[i + 1].y - o.items[i + 1].x * o.items[i].y;
    }
    return a / 2;
}

// Every side of every laid triangle keeps its 3D length.
void ExpectTrueLengths(const Points& p, const Points& q, const Developed& d, double tol) {
    // Two triangles per step share the diagonal from P[j] to Q[j + 1]. With both generators, both
    // sides and that diagonal true to length, each step is fixed in shape even where its four
    // corners are not coplanar in space.
    for (int32_t j = 0; j <= d.n; ++j) {
        EXPECT_NEAR(Dist2(d.P(j), d.Q(j)), Dist3(p[j], q[j]), tol) << "generator " << j;
        // The last generator closes the strip; there is no point n + 1 to measure to.
        if (j == d.n) break;
        EXPECT_NEAR(Dist2(d.P(j), d.Q(j + 1)), Dist3(p[j], q[j + 1]), tol) << "diagonal " << j;
        EXPECT_NEAR(Dist2(d.P(j), d.P(j + 1)), Dist3(p[j], p[j + 1]), tol) << "P side " << j;
        EXPECT_NEAR(Dist2(d.Q(j), d.Q(j + 1)), Dist3(q[j], q[j + 1]), tol) << "Q side " << j;
    }
}

// ---- the development -------------------------------------------------------------

TEST(DevelopStrip, NotDevelopableStripsKeepEveryTrueLength) {
    struct Case {
        const char* why;
        Points p, q;
        // Rough extent of the shape, which scales the tolerance: 1e-9 * 400 allows an error of
        // 4e-7.
        double size;
    } cases[] = {
        {"rectangle to offset circle", Rectangle(300, 200, 48),
         Circle(80, 48, 40, -25, [](double) { return 250.0; }), 400},
        {"rectangle to offset circle, fine", Rectangle(300, 200, 720),
         Circle(80, 720, 40, -25, [](double) { return 250.0; }), 400},
        {"circle to tilted ellipse-like ring", Circle(100, 64, 0),
         Circle(60, 64, 30, 10, [](double phi) { return 180 + 40 * std::sin(phi); }), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Developed d;
        Develop(c.p, c.q, d);
        ExpectTrueLengths(c.p, c.q, d, 1e-9 * c.size);
        // The development has a fixed placement: P[0] is exactly the origin and the first
        // generator lies on the +x axis. The later tests write their expected coordinates in this
        // frame.
        EXPECT_EQ(d.P(0).x, 0);
        EXPECT_EQ(d.P(0).y, 0);
        EXPECT_EQ(d.Q(0).y, 0);
        EXPECT_NEAR(d.Q(0).x, Dist3(c.p[0], c.q[0]), 1e-12);
        // The closing point must be the same value as the first, not merely close to it, hence the
        // exact comparison.
        EXPECT_EQ(d.sheet.outline.items[2 * d.n + 2].x, d.P(0).x);
        EXPECT_EQ(d.sheet.outline.items[2 * d.n + 2].y, d.P(0).y);
        EXPECT_GT(d.P(1).y, 0);  // the strip grows towards +y
    }
}

// The facets of a prism are flat rectangles, so unrolling sets them side by side: P stays on x =
// 0, Q on x = h, and each step climbs by one chord. The perimeter is that of the inscribed
// polygon, not of the circle: for n = 6 and r = 50 the chord is 50 and the perimeter 300, against
// 314.2 for the circle.
TEST(DevelopStrip, CylinderIsAClockwiseRectangleOfThePolygonPerimeter) {
    const double r = 50, h = 120;
    for (int n : {6, 16, 720}) {
        SCOPED_TRACE(n);
        const Points p = Circle(r, n, 0), q = Circle(r, n, h);
        Developed d;
        Develop(p, q, d);
        const double chord = 2 * r * std::sin(std::numbers::pi / n);
        const double tol = 1e-9 * h;
        for (int32_t j = 0; j <= n; ++j) {
            EXPECT_NEAR(d.P(j).x, 0, tol);
            EXPECT_NEAR(d.P(j).y, j * chord, tol);
            EXPECT_NEAR(d.Q(j).x, h, tol);
            EXPECT_NEAR(d.Q(j).y, j * chord, tol);
        }
        // Going up at x = 0 and back down at x = h is clockwise, which makes the area negative:
        // -120 * 300 = -36000 for n = 6.
        EXPECT_NEAR(SignedArea(d.sheet), -h * n * chord, 1e-9 * h * n * chord);
    }
}

// The generators stay parallel and at right angles to the lower ring, so that ring still develops
// to a straight line. Each Q point then lies at an x equal to its height in space, from 150 + 40 *
// 0.577 = 173.1 at angle 0 down to 126.9 half a turn later.
TEST(DevelopStrip, ObliquelyCutCylinderHasACosineEdge) {
    const double r = 40, h = 150, tilt = std::tan(30 * std::numbers::pi / 180);
    const int n = 96;
    auto height = [&](double phi) { return h + r * tilt * std::cos(phi); };
    const Points p = Circle(r, n, 0), q = Circle(r, n, 0, 0, height);
    Developed d;
    Develop(p, q, d);
    const double chord = 2 * r * std::sin(std::numbers::pi / n);
    for (int32_t j = 0; j <= n; ++j) {
        EXPECT_NEAR(d.P(j).x, 0, 1e-9 * h);
        EXPECT_NEAR(d.P(j).y, j * chord, 1e-9 * h);
        EXPECT_NEAR(d.Q(j).x, height(2 * std::numbers::pi * j / n), 1e-9 * h);
        EXPECT_NEAR(d.Q(j).y, j * chord, 1e-9 * h);
    }
}

TEST(DevelopStrip, ConeFrustumIsAnAnnularSectorAboutTheApex) {
    const double r1 = 90, r2 = 30, h = 100;
    const int n = 60;
    const Points p = Circle(r1, n, 0), q = Circle(r2, n, h);
    Developed d;
    Develop(p, q, d);
    // The facets' planes meet in the apex on the axis at height z0.
    const double z0 = h * r1 / (r1 - r2);
    const double rho1 = std::hypot(r1, z0), rho2 = std::hypot(r2, z0 - h);
    // Angle at the apex under one chord of the lower ring: half the chord over the slant distance
    // is the sine of half the angle. The upper ring gives the same angle, as its radius and slant
    // distance shrink by the same factor.
    const double theta = 2 * std::asin(r1 * std::sin(std::numbers::pi / n) / rho1);
    const Point2 apex{rho1, 0};  // on the first generator, beyond Q[0]
    const double tol = 1e-9 * rho1;
    for (int32_t j = 0; j <= n; ++j) {
        // Seen from the apex, P[0] at the origin lies in direction pi. The angle falls with j so
        // that the sine, and with it y, becomes positive as the strip grows.
        const double a = std::numbers::pi - j * theta;
        EXPECT_NEAR(d.P(j).x, apex.x + rho1 * std::cos(a), tol);
        EXPECT_NEAR(d.P(j).y, apex.y + rho1 * std::sin(a), tol);
        EXPECT_NEAR(d.Q(j).x, apex.x + rho2 * std::cos(a), tol);
        EXPECT_NEAR(d.Q(j).y, apex.y + rho2 * std::sin(a), tol);
    }
}

TEST(DevelopStrip, ConeToAPointIsAFanAboutTheDevelopedApex) {
    const int n = 24;
    const Points p = Circle(50, n, 0);
    // A ring shrunk to one repeated point, off the axis so that the generators differ in length.
    // The Q sides all have length 0, and the developed apex must stay in place from step to step
    // instead of drifting.
    const Points q(n + 1, Point3{10, 5, 80});
    Developed d;
    Develop(p, q, d);
    for (int32_t j = 1; j <= n; ++j) {
        EXPECT_NEAR(d.Q(j).x, d.Q(0).x, 1e-9);
        EXPECT_NEAR(d.Q(j).y, d.Q(0).y, 1e-9);
    }
    ExpectTrueLengths(p, q, d, 1e-9 * 100);
}

TEST(DevelopStrip, DegenerateGeneratorsAndDiagonals) {
    // The two polylines touch at point 2: a generator of length 0.
    const Points p = {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}, {0, 30, 0}, {0, 40, 0}};
    const Points q = {{10, 0, 0}, {8, 10, 2}, {0, 20, 0}, {8, 30, 3}, {10, 40, 0}};
    {
        SCOPED_TRACE("generator of length 0");
        Developed d;
        Develop(p, q, d);
        // A generator of length 0 gives no direction to lay the next triangle from; a division by
        // its length would show up here as NaN or infinity.
        for (int32_t i = 0; i < d.sheet.outline.count; ++i) {
            EXPECT_TRUE(std::isfinite(d.sheet.outline.items[i].x));
            EXPECT_TRUE(std::isfinite(d.sheet.outline.items[i].y));
        }
        ExpectTrueLengths(p, q, d, 1e-9 * 50);
    }
    {
        // Q[1] coincides with P[0]: the diagonal of the first step has no
        // direction; the step is laid by its one real triangle.
        SCOPED_TRACE("diagonal of length 0");
        const Points dp = {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}};
        const Points dq = {{10, 0, 0}, {0, 0, 0}, {10, 20, 5}};
        Developed d;
        Develop(dp, dq, d);
        ExpectTrueLengths(dp, dq, d, 1e-9 * 50);
        // ExpectTrueLengths does not measure this other diagonal, from P[1] to Q[0]. It is a side
        // of the one real triangle here, with length hypot(10, 10) = 14.14, and it settles on
        // which spot P[1] lands.
        EXPECT_NEAR(Dist2(d.P(1), d.Q(0)), Dist3(dp[1], dq[0]), 1e-9 * 50);
        EXPECT_NEAR(d.P(1).x, 0, 1e-9);
        EXPECT_NEAR(d.P(1).y, 10, 1e-9);
    }
}

TEST(DevelopStrip, CountsAndRefusals) {
    const Points p = Circle(50, 12, 0), q = Circle(40, 12, 60);
    {
        SCOPED_TRACE("no segments: three points");
        Developed d;
        // One point per side means zero segments, which is accepted: the outline is P[0], Q[0],
        // P[0], in line with 2 * 0 + 3 = 3.
        Develop(Points(p.begin(), p.begin() + 1), Points(q.begin(), q.begin() + 1), d);
        ASSERT_EQ(d.sheet.outline.count, 3);
        EXPECT_EQ(d.sheet.outline.items[0].x, 0);
        EXPECT_NEAR(d.sheet.outline.items[1].x, Dist3(p[0], q[0]), 1e-12);
        EXPECT_EQ(d.sheet.outline.items[2].x, 0);
    }
    {
        SCOPED_TRACE("unequal counts: as cut to the smaller");
        Developed longer, cut;
        // p has 12 segments and the shortened q has 7, so 7 steps are laid. The comparison below
        // is exact because the surplus points of p must have no influence at all.
        Develop(p, Points(q.begin(), q.begin() + 8), longer);
        Develop(Points(p.begin(), p.begin() + 8), Points(q.begin(), q.begin() + 8), cut);
        ASSERT_EQ(longer.sheet.outline.count, 2 * 7 + 3);
        for (int32_t i = 0; i < longer.sheet.outline.count; ++i) {
            EXPECT_EQ(longer.sheet.outline.items[i].x, cut.sheet.outline.items[i].x);
            EXPECT_EQ(longer.sheet.outline.items[i].y, cut.sheet.outline.items[i].y);
        }
    }
    {
        SCOPED_TRACE("an outline already there is replaced");
        Developed d;
        // Develop asserts the count. With 12 segments it must be 27, and a point left over from
        // before would make it 28.
        AppendPoint2XY(d.sheet.outline, 1, 2);
        Develop(p, q, d);
    }
    PlaneSheet sheet{};
    // Missing polylines, a missing sheet and a negative segment count are refused with -1, and the
    // empty sheet stays empty. Zero segments, by contrast, is valid input.
    EXPECT_EQ(DevelopStrip(nullptr, 3, 0, q.data(), 3, 0, &sheet), -1);
    EXPECT_EQ(DevelopStrip(p.data(), 3, 0, nullptr, 3, 0, &sheet), -1);
    EXPECT_EQ(DevelopStrip(p.data(), 3, 0, q.data(), 3, 0, nullptr), -1);
    EXPECT_EQ(DevelopStrip(p.data(), -1, 0, q.data(), 3, 0, &sheet), -1);
    EXPECT_EQ(sheet.outline.count, 0);
    EXPECT_EQ(sheet.outline.items, nullptr);
}

// ---- the 3D mesh -------------------------------------------------------------------

TEST(BuildStripMesh, TwoTrianglesPerStepAcrossTheOtherDiagonal) {
    const int n = 16;
    const double r = 50, h = 120;
    const Points p = Circle(r, n, 0), q = Circle(r, n, h);
    SpaceSurface s{};
    ASSERT_EQ(BuildStripMesh(p.data(), n, 0, q.data(), n, 0, &s), 1);
    ASSERT_EQ(s.triangles.count, 2 * n);
    for (int j = 0; j < n; ++j) {
        const Triangle& t1 = s.triangles.items[2 * j];
        const Triangle& t2 = s.triangles.items[2 * j + 1];
        // Distances cannot be negative, so a sum of 0 means that all three corners match. Exact 0
        // is expected because the corners are input points taken over without arithmetic.
        EXPECT_EQ(Dist3(t1.a, p[j]) + Dist3(t1.b, p[j + 1]) + Dist3(t1.c, q[j]), 0);
        EXPECT_EQ(Dist3(t2.a, q[j + 1]) + Dist3(t2.b, q[j]) + Dist3(t2.c, p[j + 1]), 0);
        // Both triangles of a step have the same winding.
        EXPECT_GT(Dot3(TriangleNormal(t1), TriangleNormal(t2)), 0);
    }
    // The mesh of a cylinder has the area of its development.
    EXPECT_NEAR(SurfaceArea(&s), h * n * 2 * r * std::sin(std::numbers::pi / n), 1e-9 * h * r * n);
    ReleaseArray(s.triangles.items);
}

TEST(BuildStripMesh, DegenerateStepsAreSkipped) {
    const int n = 10;
    const Points p = Circle(50, n, 0);
    // With every Q point equal, the second triangle of a step has two corners in the same place
    // and no area. One triangle per step is left, n instead of 2 * n.
    const Points apex(n + 1, Point3{0, 0, 70});
    {
        SCOPED_TRACE("cone: only the P-side triangles");
        SpaceSurface s{};
        ASSERT_EQ(BuildStripMesh(p.data(), n, 0, apex.data(), n, 0, &s), 1);
        ASSERT_EQ(s.triangles.count, n);
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(Dist3(s.triangles.items[j].a, p[size_t(j)]), 0);
            EXPECT_EQ(Dist3(s.triangles.items[j].b, p[size_t(j) + 1]), 0);
            EXPECT_EQ(Dist3(s.triangles.items[j].c, apex[0]), 0);
        }
        // The block is cut to the triangles made.
        EXPECT_LT(ArrayCapacity(s.triangles.items, sizeof(Triangle)), 2 * n);
        ReleaseArray(s.triangles.items);
    }
    {
        SCOPED_TRACE("a point that is not a number drops its triangles");
        Points bad = p;
        bad[3].x = NAN;
        SpaceSurface s{};
        ASSERT_EQ(BuildStripMesh(bad.data(), n, 0, apex.data(), n, 0, &s), 1);
        // Point 3 is a corner of the P-side triangles of steps 2 and 3, so 10 - 2 = 8 remain. The
        // call still succeeds with the others.
        EXPECT_EQ(s.triangles.count, n - 2);
        ReleaseArray(s.triangles.items);
    }
    {
        SCOPED_TRACE("all degenerate: -1 and empty, old triangles released");
        SpaceSurface s{};
        // Puts a triangle into the surface first, so that the check for a null block shows the old
        // contents were dropped and not just left out of the count.
        AppendTriangle(&s);
        ASSERT_EQ(BuildStripMesh(apex.data(), n, 0, apex.data(), n, 0, &s), -1);
        EXPECT_EQ(s.triangles.count, 0);
        EXPECT_EQ(s.triangles.items, nullptr);
        // Zero segments yield no triangle and count as failure here, unlike in DevelopStrip, which
        // returns 1 for them.
        ASSERT_EQ(BuildStripMesh(p.data(), 0, 0, apex.data(), 0, 0, &s), -1);
        EXPECT_EQ(s.triangles.count, 0);
    }
    {
        SCOPED_TRACE("null arguments leave the surface unchanged");
        EXPECT_EQ(BuildStripMesh(p.data(), n, 0, apex.data(), n, 0, nullptr), -1);
        SpaceSurface s{};
        // Bad arguments are refused before the surface is touched: the same block and count must
        // survive. This differs from an all-degenerate strip, which empties the surface before
        // returning -1.
        Triangle* kept = AppendTriangle(&s);
        EXPECT_EQ(BuildStripMesh(nullptr, n, 0, apex.data(), n, 0, &s), -1);
        EXPECT_EQ(BuildStripMesh(p.data(), -2, 0, apex.data(), n, 0, &s), -1);
        EXPECT_EQ(s.triangles.count, 1);
        EXPECT_EQ(s.triangles.items, kept);
        ReleaseArray(s.triangles.items);
    }
}

// ---- trimming ----------------------------------------------------------------------

TEST(TrimPolyline3D, CutsPathLengthsOffBothEnds) {
    // The total length is 3, and the point at x = 1 occurs twice. The repeat adds no length and
    // must appear only once in the output.
    const Points line = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    struct Case {
        const char* why;
        Points points;
        // Path lengths cut from the start and from the end. Twice their sum must stay below the
        // length of the polyline: 0.75 and 0.75 are refused on a length of 3 because 2 * 1.5 = 3,
        // although half the line would remain.
        double a, b;
        int result;
        std::vector<double> xs;  // of the output points (all on the x axis)
    } cases[] = {
        {"inside segments", line, 0.5, 0.25, 1, {0.5, 1, 2, 2.75}},
        {"start on a vertex: not doubled", line, 1, 0.25, 1, {1, 2, 2.75}},
        {"end on a vertex: not doubled", line, 0.25, 1, 1, {0.25, 1, 2}},
        {"both in one segment", {{0, 0, 0}, {10, 0, 0}}, 1, 2, 1, {1, 8}},
        {"twice the cuts equal to the length", line, 0.75, 0.75, -1, {}},
        {"twice the cuts above the length", line, 1, 1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Point3* out = nullptr;
        // A value the function would not produce. In the refused cases of this table count must
        // still become 0, so it has to be written even when the result is -1.
        int32_t count = -7;
        EXPECT_EQ(TrimPolyline3D(c.points.data(), int32_t(c.points.size()), &out, &count, c.a, c.b),
                  c.result);
        ASSERT_EQ(count, int32_t(c.xs.size()));
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_NEAR(out[i].x, c.xs[i], 1e-12);
            EXPECT_EQ(out[i].y, 0);
        }
        ReleaseArray(out);
    }
}

TEST(TrimPolyline3D, RefusalsLeaveTheOutputsUntouched) {
    const Points line = {{0, 0, 0}, {10, 0, 0}};
    // The address of a local object stands in for an earlier result. Were it released or replaced
    // by a refused call, the test would fail here.
    Point3 sentinel{};
    Point3* out = &sentinel;
    int32_t count = -7;
    // Both cuts must be greater than 0, and a cut that is not a number is refused as well.
    EXPECT_EQ(TrimPolyline3D(line.data(), 2, &out, &count, 0, 1), -1);
    EXPECT_EQ(TrimPolyline3D(line.data(), 2, &out, &count, 1, 0), -1);
    EXPECT_EQ(TrimPolyline3D(line.data(), 2, &out, &count, NAN, 1), -1);
    EXPECT_EQ(TrimPolyline3D(nullptr, 2, &out, &count, 1, 1), -1);
    EXPECT_EQ(TrimPolyline3D(line.data(), 0, &out, &count, 1, 1), -1);
    EXPECT_EQ(TrimPolyline3D(line.data(), 2, nullptr, &count, 1, 1), -1);
    EXPECT_EQ(out, &sentinel);
    EXPECT_EQ(count, -7);
}

// ---- development with transferred curves ------------------------------------------------

// A cylinder of radius 50 and height 100 in 48 facets, and the point at
// angle phi and height z on its facets with that point's developed image.
struct Cylinder {
    static constexpr int n = 48;
    static constexpr double r = 50, h = 100;
    Points p = Circle(r, n, 0), q = Circle(r, n, h);
    // Angle covered by one facet.
    double Step() const { return 2 * std::numbers::pi / n; }
    double Chord() const { return 2 * r * std::sin(std::numbers::pi / n); }
    double Perimeter() const { return n * Chord(); }
    // Interpolates along the chord of the facet, not along the arc, so the point lies in the flat
    // facet and its image can be given in closed form.
    Point3 At(double phi, double z) const {
        // Adding two turns before fmod brings negative angles, down to -4 pi, into the range from
        // 0 to one turn. Loop about the seam at angle 0 needs this.
        phi = std::fmod(phi + 4 * std::numbers::pi, 2 * std::numbers::pi);
        // Keeps j + 1 inside the ring if the quotient rounds up to n.
        const int j = std::min(n - 1, int(phi / Step()));
        const double f = phi / Step() - j;
        return {p[j].x + (p[j + 1].x - p[j].x) * f, p[j].y + (p[j + 1].y - p[j].y) * f, z};
    }
    Point2 Image(double phi, double z) const {
        phi = std::fmod(phi + 4 * std::numbers::pi, 2 * std::numbers::pi);
        // The generator direction develops to x, so x is simply the height. The facets stack up
        // along y: angle pi is 24 steps of 7.5 degrees, so y = 24 * 6.54 = 157, half the
        // perimeter.
        return {z, phi / Step() * Chord()};
    }
};

struct Curve {
    Points points;
    // Where each point must land in the development, index for index with points.
    std::vector<Point2> images;
    int32_t Segments() const { return int32_t(points.size()) - 1; }
};

// m segments of the closed curve phi = phi0 + 0.4 cos t, z = 50 + 20 sin t.
Curve Loop(const Cylinder& c, double phi0, int m) {
    Curve curve;
    for (int k = 0; k <= m; ++k) {
        const double t = 2 * std::numbers::pi * k / m;
        curve.points.push_back(c.At(phi0 + 0.4 * std::cos(t), 50 + 20 * std::sin(t)));
        curve.images.push_back(c.Image(phi0 + 0.4 * std::cos(t), 50 + 20 * std::sin(t)));
    }
    return curve;
}

struct Transferred {
    PlaneSheet sheet{};
    // The point blocks are reached through the group array, so they are released before it.
    ~Transferred() {
        for (int32_t g = 0; g < sheet.groups.count; ++g) ReleaseArray(sheet.groups.items[g].points.items);
        ReleaseArray(sheet.groups.items);
        ReleaseArray(sheet.outline.items);
    }
};

TEST(DevelopStripWithLines, CurveAwayFromTheSeamIsTransferredWhole) {
    const Cylinder c;
    // Centred opposite the seam and reaching 0.4 radians either way, the curve never meets the cut
    // at angle 0. One group with the input's 43 points in unchanged order is therefore expected.
    const Curve curve = Loop(c, std::numbers::pi, 42);
    Transferred t;
    ASSERT_EQ(DevelopStripWithLines(c.p.data(), c.n, 0, c.q.data(), c.n, 0, curve.points.data(),
                                    curve.Segments(), &t.sheet),
              1);
    ASSERT_EQ(t.sheet.outline.count, 2 * c.n + 3);
    ASSERT_EQ(t.sheet.groups.count, 1);
    const auto& pts = t.sheet.groups.items[0].points;
    ASSERT_EQ(pts.count, curve.Segments() + 1);
    for (int32_t k = 0; k < pts.count; ++k) {
        EXPECT_NEAR(pts.items[k].x, curve.images[k].x, 1e-7) << k;
        EXPECT_NEAR(pts.items[k].y, curve.images[k].y, 1e-7) << k;
    }
}

TEST(DevelopStripWithLines, HoleAroundTheSeamIsSplitThereIntoTwoTrimmedParts) {
    const Cylinder c;
    // Centred on the seam, the closed curve crosses it twice. In the development its halves lie at
    // opposite ends, near y = 0 and near y = 314.
    const Curve curve = Loop(c, 0, 42);
    Transferred t;
    ASSERT_EQ(DevelopStripWithLines(c.p.data(), c.n, 0, c.q.data(), c.n, 0, curve.points.data(),
                                    curve.Segments(), &t.sheet),
              1);
    ASSERT_EQ(t.sheet.groups.count, 2);
    const double curveLength = Polyline3DLength(curve.points.data(), int32_t(curve.points.size()));
    double total = 0;
    int nearStart = 0, nearEnd = 0;
    for (int32_t g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        const auto& pts = t.sheet.groups.items[g].points;
        ASSERT_GT(pts.count, 2);
        // Each part lies on one side of the cut-open seam ...
        const bool low = pts.items[pts.count / 2].y < c.Perimeter() / 2;
        (low ? nearStart : nearEnd)++;
        for (int32_t k = 0; k < pts.count; ++k) {
            EXPECT_EQ(pts.items[k].y < c.Perimeter() / 2, low) << k;
        }
        // ... and ends a little short of the seam: trimmed by 0.01 along the
        // curve, or by a few doublings of that where an end point near the
        // seam was first placed on the far side of the development.
        for (const Point2& end : {pts.items[0], pts.items[pts.count - 1]}) {
            const double toSeam = low ? end.y : c.Perimeter() - end.y;
            EXPECT_GT(toSeam, 0.001);
            EXPECT_LT(toSeam, 0.2);
        }
        // Neighbouring curve points are about 3 apart. A segment still joining the two sides of
        // the cut would be nearly 314 long.
        for (int32_t k = 1; k < pts.count; ++k) EXPECT_LT(Dist2(pts.items[k - 1], pts.items[k]), 5) << k;
        // Its inner points are curve points, developed where they belong.
        for (int32_t k = 1; k + 1 < pts.count; ++k) {
            double best = 1e30;
            for (const Point2& image : curve.images) best = std::min(best, Dist2(image, pts.items[k]));
            EXPECT_LT(best, 1e-7) << k;
        }
        total += Polyline2DLength(pts.items, pts.count, 0);
    }
    EXPECT_EQ(nearStart, 1);
    EXPECT_EQ(nearEnd, 1);
    // Together the two parts are the curve less the four trimmed ends.
    EXPECT_LT(total, curveLength - 4 * 0.01 + 1e-3);
    // The lower bound allows each of the four ends a trim of 0.16, which is 0.01 doubled four
    // times.
    EXPECT_GT(total, curveLength - 4 * 0.16);
}

TEST(DevelopStripWithLines, CurveCrossingTheSeamOnceIsTransferredWhole) {
    const Cylinder c;
    Points open;
    // The points run from -0.299 to 0.301 radians. The shift of 1e-3 keeps the middle one, k = 10,
    // off the seam itself.
    for (int k = 0; k <= 20; ++k) open.push_back(c.At(-0.3 + 0.6 * k / 20 + 1e-3, 50));
    Transferred t;
    ASSERT_EQ(DevelopStripWithLines(c.p.data(), c.n, 0, c.q.data(), c.n, 0, open.data(), 20, &t.sheet), 1);
    // A single crossing does not split the curve, unlike the two crossings of the hole above: the
    // 21 points stay together in one group.
    ASSERT_EQ(t.sheet.groups.count, 1);
    EXPECT_EQ(t.sheet.groups.items[0].points.count, 21);
}

TEST(DevelopStripWithLines, PointsKeepTheirPlaceInTheirTriangle) {
    // An oblique cone in planar facets: each curve point is a fixed blend of
    // the corners of one strip triangle, and its developed image must be the
    // same blend of the developed corners.  (Where the facets are not flat
    // the transfer's triangles, across the other diagonal, are not laid with
    // their true lengths.)
    const int n = 48;
    const Points p = Circle(100, n, 0);
    const Points q = Circle(80, n, 40, -25, [](double) { return 250.0; });
    Points curve;
    std::vector<std::array<int32_t, 3>> corners;  // outline indices of the corners
    // The weights add up to 1 and are all positive and different, so the point lies strictly
    // inside the triangle and a mix-up of two corners would move it.
    const double w[3] = {0.2, 0.3, 0.5};
    // Steps 18 to 30 of 48 lie opposite the seam, so the curve is not split.
    for (int j = 18; j <= 30; ++j) {
        curve.push_back({w[0] * p[j].x + w[1] * q[j].x + w[2] * p[j + 1].x,
                         w[0] * p[j].y + w[1] * q[j].y + w[2] * p[j + 1].y,
                         w[0] * p[j].z + w[1] * q[j].z + w[2] * p[j + 1].z});
        // Outline positions of P[j], Q[j] and P[j + 1]. The Q side runs backwards, so the next Q
        // point is one index lower, at 2 * n - j.
        corners.push_back({j, 2 * n + 1 - j, j + 1});
        // The second triangle of the step, on the other side of the diagonal from P[j + 1] to
        // Q[j].
        curve.push_back({w[0] * q[j].x + w[1] * p[j + 1].x + w[2] * q[j + 1].x,
                         w[0] * q[j].y + w[1] * p[j + 1].y + w[2] * q[j + 1].y,
                         w[0] * q[j].z + w[1] * p[j + 1].z + w[2] * q[j + 1].z});
        corners.push_back({2 * n + 1 - j, j + 1, 2 * n - j});
    }
    // One point exactly on a corner: it lands exactly on that corner's image.
    curve.push_back(q[31]);
    Transferred t;
    ASSERT_EQ(DevelopStripWithLines(p.data(), n, 0, q.data(), n, 0, curve.data(),
                                    int32_t(curve.size()) - 1, &t.sheet),
              1);
    ASSERT_EQ(t.sheet.groups.count, 1);
    const auto& pts = t.sheet.groups.items[0].points;
    ASSERT_EQ(pts.count, int32_t(curve.size()));
    const Point2* o = t.sheet.outline.items;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Point2 expected{w[0] * o[corners[k][0]].x + w[1] * o[corners[k][1]].x + w[2] * o[corners[k][2]].x,
                              w[0] * o[corners[k][0]].y + w[1] * o[corners[k][1]].y + w[2] * o[corners[k][2]].y};
        EXPECT_NEAR(pts.items[k].x, expected.x, 1e-7) << k;
        EXPECT_NEAR(pts.items[k].y, expected.y, 1e-7) << k;
    }
    // Exact on purpose: a curve point that coincides with a corner takes over the corner's
    // developed coordinates. Q[31] is outline item 97 - 31 = 66.
    EXPECT_EQ(pts.items[pts.count - 1].x, o[2 * n + 1 - 31].x);
    EXPECT_EQ(pts.items[pts.count - 1].y, o[2 * n + 1 - 31].y);
}

TEST(DevelopStripWithLines, NoCurveOrNoStrip) {
    const Cylinder c;
    const Curve curve = Loop(c, std::numbers::pi, 12);
    Transferred t;
    // Without a curve, whether a null pointer or zero segments, the call does the plain
    // development: it succeeds, fills the outline and adds no group.
    EXPECT_EQ(DevelopStripWithLines(c.p.data(), c.n, 0, c.q.data(), c.n, 0, nullptr, 12, &t.sheet), 1);
    EXPECT_EQ(t.sheet.outline.count, 2 * c.n + 3);
    EXPECT_EQ(DevelopStripWithLines(c.p.data(), c.n, 0, c.q.data(), c.n, 0, curve.points.data(), 0,
                                    &t.sheet),
              1);
    EXPECT_EQ(t.sheet.groups.count, 0);
    // A missing strip is an error even though the curve is valid.
    EXPECT_EQ(DevelopStripWithLines(nullptr, c.n, 0, c.q.data(), c.n, 0, curve.points.data(), 12,
                                    &t.sheet),
              -1);
    // A strip of fewer than four segments has no seam test: whole transfer.
    EXPECT_EQ(DevelopStripWithLines(c.p.data(), 3, 0, c.q.data(), 3, 0, curve.points.data(), 12,
                                    &t.sheet),
              1);
    ASSERT_EQ(t.sheet.groups.count, 1);
    EXPECT_EQ(t.sheet.groups.items[0].points.count, 13);
}

// ---- joining pieces ---------------------------------------------------------------------------

LineRecord Record(double x1, double y1, double x2, double y2, int32_t flags = 0) {
    LineRecord r{};
    r.start.x = x1;
    r.start.y = y1;
    r.end.x = x2;
    r.end.y = y2;
    r.end.flags = flags;
    return r;
}

// One table serves both record and segment joining, so the two must split and join alike. A piece
// is x1, y1, x2, y2, and the join tolerance is 0.01 in every use.
struct JoinCase {
    const char* why;
    std::vector<std::array<double, 4>> pieces;
    std::vector<int32_t> vertexCounts;  // of the contours made, in order
};

// A chain of k joined pieces has k + 1 vertices, and a closed one keeps its closing vertex: 4
// sides give 5. Coming within 0.01 of its own start ends a contour even if the next piece begins
// right there, which gives 5 and 3. A step of 0.005 between pieces counts as joined and adds no
// vertex of its own, whereas a chain that is only 0.005 long is dropped.
const JoinCase kJoinCases[] = {
    {"closed square", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0.001}}, {5}},
    {"closed square, then more from its start",
     {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}, {0, 0, -1, 0}, {-1, 0, -2, 0}},
     {5, 3}},
    {"a lone piece shorter than t", {{0, 0, 0.005, 0}}, {}},
    {"a gap splits the chain", {{0, 0, 1, 0}, {1, 0, 2, 0}, {5, 0, 6, 0}}, {3, 2}},
    {"a short piece before a gap is dropped", {{0, 0, 0.005, 0}, {5, 0, 6, 0}, {6, 0, 7, 0}}, {3}},
    {"a small step continues the chain", {{0, 0, 1, 0}, {1.005, 0, 2, 0}}, {3}},
};

TEST(JoinPieces, LineRecordsIntoContours) {
    for (const JoinCase& c : kJoinCases) {
        SCOPED_TRACE(c.why);
        // The part and the sheet variants must give the same contours from the same records.
        for (bool intoPart : {true, false}) {
            LineRecord* records = nullptr;
            int32_t count = 0;
            for (const auto& e : c.pieces) {
                const LineRecord r = Record(e[0], e[1], e[2], e[3], 0x20);
                // Opening one slot at index count appends the record.
                detail::OpenSlots(records, count, count, &r, 1);
            }
            TechPart part{};
            TechSheet sheet{};
            const int added = intoPart ? JoinLineRecordsIntoPartContours(&records, &count, &part, 0.01)
                                       : JoinLineRecordsIntoSheetContours(&records, &count, &sheet, 0.01);
            // Joining consumes its input: the list is released and both variables are reset, even
            // when no contour results.
            EXPECT_EQ(records, nullptr);
            EXPECT_EQ(count, 0);
            const List<Contour>& contours = intoPart ? part.contours : sheet.contours;
            ASSERT_EQ(added, int(c.vertexCounts.size()));
            ASSERT_EQ(contours.count, added);
            for (int i = 0; i < added; ++i) {
                const Contour& k = contours.items[i];
                EXPECT_EQ(k.vertices.count, c.vertexCounts[i]);
                EXPECT_EQ(k.kind, 0);
                // Vertex 1 is the end point of the first record, the one that Record gave the
                // flags.
                EXPECT_EQ(k.vertices.items[1].flags, 0x20);  // vertices keep their flags
                // Each contour owns its vertex block, which has to go before the contour array
                // that points to it.
                ReleaseArray(k.vertices.items);
            }
            ReleaseArray(contours.items);
        }
    }
}

TEST(JoinPieces, SegmentsIntoPolylines) {
    for (const JoinCase& c : kJoinCases) {
        SCOPED_TRACE(c.why);
        for (bool intoGroup : {true, false}) {
            Segment* segments = nullptr;
            int32_t count = 0;
            for (const auto& e : c.pieces) {
                const Segment s{e[0], e[1], e[2], e[3]};
                detail::OpenSlots(segments, count, count, &s, 1);
            }
            PlaneGroup group{};
            PlaneSheet sheet{};
            const int added = intoGroup ? JoinSegmentsIntoGroupPolylines(&segments, &count, &group, 0.01)
                                        : JoinSegmentsIntoSheetPolylines(&segments, &count, &sheet, 0.01);
            EXPECT_EQ(segments, nullptr);
            EXPECT_EQ(count, 0);
            const List<Polyline>& polylines = intoGroup ? group.polylines : sheet.polylines;
            // The result is the number of polylines made, 0 for the lone short piece.
            ASSERT_EQ(added, int(c.vertexCounts.size()));
            for (int i = 0; i < added; ++i) {
                EXPECT_EQ(polylines.items[i].points.count, c.vertexCounts[i]);
                ReleaseArray(polylines.items[i].points.items);
            }
            ReleaseArray(polylines.items);
        }
    }
}

TEST(JoinPieces, ClosedSquareEndsNearItsStartAndNullOwnerStillConsumes) {
    LineRecord* records = nullptr;
    int32_t count = 0;
    for (const auto& e : kJoinCases[0].pieces) {
        const LineRecord r = Record(e[0], e[1], e[2], e[3]);
        detail::OpenSlots(records, count, count, &r, 1);
    }
    TechSheet sheet{};
    ASSERT_EQ(JoinLineRecordsIntoSheetContours(&records, &count, &sheet, 0.01), 1);
    const auto& v = sheet.contours.items[0].vertices;
    // The last vertex is the end of the fourth side, (0, 0.001), at a distance of 0.001 from the
    // start. Had that side been lost, the last vertex would be (0, 1).
    EXPECT_LT(VertexDistance(&v.items[0], &v.items[v.count - 1]), 0.005);
    ReleaseArray(v.items);
    ReleaseArray(sheet.contours.items);

    const LineRecord r = Record(0, 0, 5, 0);
    // The join above left records null and count 0, so the same variables can be filled again.
    detail::OpenSlots(records, count, count, &r, 1);
    // With no part to receive them no contour is made, yet the records are still released and
    // reset, so the caller must not use or free them afterwards.
    EXPECT_EQ(JoinLineRecordsIntoPartContours(&records, &count, nullptr, 0.01), 0);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(count, 0);
    // A null list address is tolerated as well and reports 0 polylines.
    EXPECT_EQ(JoinSegmentsIntoSheetPolylines(nullptr, &count, nullptr, 0.01), 0);
}

}  // namespace
}  // namespace fw
