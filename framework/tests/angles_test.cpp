/*
 * Checks angle functions on vectors, segments and planes, then bend values along a folded strip,
 * against geometry whose answer is known. Most tests walk a table whose rows carry a reason, the
 * input and the expected value, and the reason is traced into a failure. Plain angles are in
 * radians, bend values in degrees. Degenerate and null inputs are expected to give 0, so callers
 * see an ordinary number instead of NaN. Prism supplies the strips for the main bend test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "angles.h"

namespace fw {
namespace {

constexpr double kTol = 1e-12;

// The lower end of a range belongs to it and the upper does not, so pi in (-pi, pi) comes out as
// -pi. In (2pi, 4pi) a right angle gains one turn: pi/2 + 2pi = 2.5pi. Very short vectors skip
// this step: 0.0009 * 0.001 = 9e-7 is below 1e-6 and gives a plain 0, outside the range asked for.
TEST(VectorAngle, CasesInTheDefaultAndOtherRanges) {
    struct Case {
        const char* why;
        Point3 u, v;
        double a, b;
        double angle;
    } cases[] = {
        {"same direction", {1, 2, 3}, {2, 4, 6}, -std::numbers::pi, std::numbers::pi, 0},
        {"perpendicular", {1, 0, 0}, {0, 0, 5}, -std::numbers::pi, std::numbers::pi, std::numbers::pi / 2},
        {"45 degrees", {1, 0, 0}, {1, 1, 0}, -std::numbers::pi, std::numbers::pi, std::numbers::pi / 4},
        {"opposite: pi is brought down to -pi", {1, 0, 0}, {-3, 0, 0}, -std::numbers::pi, std::numbers::pi, -std::numbers::pi},
        {"opposite in (0, 2pi)", {1, 0, 0}, {-3, 0, 0}, 0, 2 * std::numbers::pi, std::numbers::pi},
        {"perpendicular in (2pi, 4pi)", {1, 0, 0}, {0, 1, 0}, 2 * std::numbers::pi, 4 * std::numbers::pi, 2.5 * std::numbers::pi},
        {"lengths' product below 1e-6: 0, not brought into the range", {0.0009, 0, 0}, {0, 0.001, 0}, 2 * std::numbers::pi, 4 * std::numbers::pi, 0},
        {"zero vector", {0, 0, 0}, {1, 0, 0}, -std::numbers::pi, std::numbers::pi, 0},
        {"empty range: left as it is", {1, 0, 0}, {0, 1, 0}, 1, 1, std::numbers::pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(VectorAngle3DInRange(&c.u, &c.v, c.a, c.b), c.angle, kTol);
        // Rows in the default range also go through the two-argument form, which ties its built-in
        // range to -pi and pi.
        if (c.a == -std::numbers::pi && c.b == std::numbers::pi) {
            EXPECT_NEAR(VectorAngle3D(&c.u, &c.v), c.angle, kTol);
        }
    }
    EXPECT_EQ(VectorAngle3D(nullptr, &cases[0].v), 0);
}

TEST(SegmentAngle, AnyRecordBeginningWithTwoPoints) {
    const Segment3 s1{{1, 1, 1}, {2, 1, 1}}, s2{{5, 5, 5}, {5, 7, 5}};
    EXPECT_NEAR(SegmentAngle3D(&s1, &s2), std::numbers::pi / 2, kTol);
    // The shift is the width of the range, not a full turn: the angle 0 lies below 1, and 0 + (7 -
    // 1) = 6.
    EXPECT_NEAR(SegmentAngle3DInRange(&s1, &s1, 1, 7), 6, kTol);
    // A triangle read as the segment from its A to its B.
    const Triangle t1{{0, 0, 0}, {1, 0, 0}, {9, 9, 9}}, t2{{0, 0, 0}, {-1, 1, 0}, {9, 9, 9}};
    // The directions are (1, 0, 0) and (-1, 1, 0), 135 degrees apart; the third corners must play
    // no part.
    EXPECT_NEAR(SegmentAngle3D(&t1, &t2), 3 * std::numbers::pi / 4, kTol);
    EXPECT_EQ(SegmentAngle3D(&t1, static_cast<const Triangle*>(nullptr)), 0);
}

TEST(SegmentPlaneAngle, CasesBetweenZeroAndRightAngle) {
    const Triangle plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case {
        const char* why;
        Segment3 s;
        double angle;
    } cases[] = {
        {"lying in the plane", {{0, 0, 0}, {3, 4, 0}}, 0},
        {"parallel above the plane", {{0, 0, 2}, {3, 4, 2}}, 0},
        {"along the normal", {{1, 1, 1}, {1, 1, -4}}, std::numbers::pi / 2},
        {"45 degrees, pointing down", {{0, 0, 0}, {1, 0, -1}}, std::numbers::pi / 4},
        {"zero length: 0, not NaN", {{1, 1, 1}, {1, 1, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(SegmentPlaneAngle(&c.s, &plane), c.angle, kTol);
    }
    const Triangle collinear{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // This segment makes a right angle with the real plane above, so the 0 can only come from the
    // triangle having no normal.
    EXPECT_EQ(SegmentPlaneAngle(&cases[2].s, &collinear), 0);
}

TEST(PlaneAngle, AcuteAngleBetweenPlanes) {
    const Triangle base{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The second plane is the base turned by 120 degrees about the x axis, with c = -0.5 and s
    // about 0.866. Planes have no direction, so the expected angle is 180 - 120 = 60 degrees.
    const double c = std::cos(2 * std::numbers::pi / 3), s = std::sin(2 * std::numbers::pi / 3);
    struct Case {
        const char* why;
        Triangle other;
        double angle;
    } cases[] = {
        {"same plane, other winding", {{5, 5, 0}, {5, 6, 0}, {6, 5, 0}}, 0},
        {"parallel plane", {{0, 0, 3}, {1, 0, 3}, {0, 1, 3}}, 0},
        {"perpendicular", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::numbers::pi / 2},
        {"120 degrees apart reads as the acute 60", {{0, 0, 0}, {1, 0, 0}, {0, c, s}}, std::numbers::pi / 3},
        {"degenerate: 0, not NaN", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        const double angle = PlaneAngle(&base, &k.other);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, k.angle, 1e-9);
        EXPECT_NEAR(PlaneAngle(&k.other, &base), k.angle, 1e-9);
    }
    EXPECT_EQ(PlaneAngle(nullptr, &base), 0);
}

// ---- bend values ---------------------------------------------------------------------------

// A prism over a regular k-gon of radius 1 and height 2, cut open at a
// corner: count = k + 1 generators, generator g at corner g.
void Prism(int k, std::vector<Point3>& p, std::vector<Point3>& q) {
    p.clear();
    q.clear();
    // The closing corner is given twice, at i = 0 and i = k, so that k facets lie between k + 1
    // generators.
    for (int i = 0; i <= k; ++i) {
        const double phi = 2 * std::numbers::pi * i / k;
        p.push_back({std::cos(phi), std::sin(phi), 0});
        q.push_back({std::cos(phi), std::sin(phi), 2});
    }
}

// The triangular duct separates the two measures: a turn of 120 gives a bend value of 180 - 120 =
// 60, while PlaneAngle folds 120 to the acute 60 and so reads 180 - 60 = 120. Up to a turn of 90
// both agree.
TEST(BendValue, OneEightyLessTheTurnBetweenFacets) {
    struct Case {
        const char* why;
        int sides;
        double value;
        double fromPlaneAngle;  // what 180 - PlaneAngle reads at the same line
    } cases[] = {
        {"octagonal duct: turn of 45", 8, 135, 135},
        {"square duct: turn of 90", 4, 90, 90},
        {"triangular duct: turn of 120", 3, 60, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<Point3> p, q;
        Prism(c.sides, p, q);
        const int32_t count = int32_t(p.size());
        // The first and last generators are left out because a bend needs a facet on each side.
        for (int32_t g = 1; g + 1 < count; ++g) {
            EXPECT_NEAR(BendValueAtGenerator(p.data(), q.data(), count, g), c.value, 1e-9);
        }
        // Each facet is the bend line p[1]-q[1] with the midpoint of the neighbouring generator,
        // at half of the height 2.
        const Triangle f1{p[1], q[1], {(p[0].x + q[0].x) / 2, (p[0].y + q[0].y) / 2, 1}};
        const Triangle f2{{(p[2].x + q[2].x) / 2, (p[2].y + q[2].y) / 2, 1}, p[1], q[1]};
        EXPECT_NEAR(180 - PlaneAngle(&f1, &f2) * 180 / std::numbers::pi, c.fromPlaneAngle, 1e-9);

        // The value does not depend on which way round the strip is given.
        std::vector<Point3> rp(p.rbegin(), p.rend()), rq(q.rbegin(), q.rend());
        EXPECT_NEAR(BendValueAtGenerator(rp.data(), rq.data(), count, 1), c.value, 1e-9);
        EXPECT_NEAR(BendValueAtGenerator(q.data(), p.data(), count, 1), c.value, 1e-9);
    }
}

TEST(BendValue, FlatFoldedAndDegenerate) {
    // A flat strip reads 180; a strip folded back almost onto itself nearly 0.
    const Point3 p[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Point3 q[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    EXPECT_NEAR(BendValueAtGenerator(p, q, 3, 1), 180, 1e-9);
    const double a = 0.001;
    // The second facet turns back about the line x = 1 and stops an angle a short of the first, so
    // the value is a itself, about 0.057 degrees.
    const Point3 fp[] = {{0, 0, 0}, {1, 0, 0}, {1 - std::cos(a), 0, std::sin(a)}};
    const Point3 fq[] = {{0, 1, 0}, {1, 1, 0}, {1 - std::cos(a), 1, std::sin(a)}};
    EXPECT_NEAR(BendValueAtGenerator(fp, fq, 3, 1), a * 180 / std::numbers::pi, 1e-6);

    // The neighbour generator shrunk onto the bend line: no facet, 0.
    const Point3 dp[] = {{1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Point3 dq[] = {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}};
    const double v = BendValueAtGenerator(dp, dq, 3, 1);
    EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(v, 0);
    const Triangle flat{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, line{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    EXPECT_EQ(BendValue(&flat, &line), 0);
    EXPECT_EQ(BendValue(&flat, nullptr), 0);

    // Generators without a neighbour on both sides have no bend value.
    EXPECT_EQ(BendValueAtGenerator(p, q, 3, 0), 0);
    EXPECT_EQ(BendValueAtGenerator(p, q, 3, 2), 0);
    // The count decides, not the array: with 2 generators number 1 is the last, although a third
    // point follows in memory.
    EXPECT_EQ(BendValueAtGenerator(p, q, 2, 1), 0);
    EXPECT_EQ(BendValueAtGenerator(nullptr, q, 3, 1), 0);
}

}  // namespace
}  // namespace fw
