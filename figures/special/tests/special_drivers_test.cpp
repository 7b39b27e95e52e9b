// The plane and space drivers of the special forms, through the plug-in
// bindings: the ring of gores, the three sheets of the three-part form and
// their placement, the flat ring of the helical flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <cmath>
#include <string>
#include <vector>

#include "extents.h"
#include "special_fixture.h"

namespace fig::test {

using namespace fig::special;
namespace {

using Points = std::vector<fw::Point3>;
using Head = special::Plugin<special::k090000>;
using Part091000 = special::Plugin<special::k091000>;
using Part091100 = special::Plugin<special::k091100>;
using Flight092000 = special::Plugin<special::k092000>;
using Flight092100 = special::Plugin<special::k092100>;

fw::Point2 Turn(fw::Point2 p, double a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

// ---- dished head ----------------------------------------------------------------

TEST(DishedHeadPlane, OneSheetPerGoreOfTheDivisionsGiven) {
    struct Case {
        int gores, crown, knuckle;
        int sheets, edgePoints;
    } cases[] = {
        {0, 5, 3, 0, 0}, {-2, 5, 3, 0, 0}, {3, 5, 3, 3, 10}, {12, 5, 3, 12, 10},
        {4, 0, 1, 4, 6}, {4, 2, 2, 4, 6}, {4, -5, 3, 4, 7},
        // Each arc divided at most kMaxGoreArcDivisions times.
        {3, 100000, 3, 3, kMaxGoreArcDivisions + 5}, {3, 5, 2147483647, 3, kMaxGoreArcDivisions + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gores " + std::to_string(c.gores) + " crown " + std::to_string(c.crown) + " knuckle " +
                     std::to_string(c.knuckle));
        HeadValues v;
        v.n = c.gores;
        Input input = MakeHeadInput(v);
        input.options[17].intValue = c.crown;
        input.options[18].intValue = c.knuckle;
        Plane plane;
        EXPECT_EQ(Head::Plane(&input.in, &plane.result), 0);
        ASSERT_EQ(plane.result.sheets.count, c.sheets);
        for (int i = 0; i < c.sheets; ++i) EXPECT_EQ(plane.sheet(i).outline.count, 2 * c.edgePoints + 1);
        Space space;
        EXPECT_EQ(Head::Space(&input.in, &space.result), 0);
        EXPECT_EQ(space.result.bodies.count, c.sheets);
    }
}

// Each gore, turned back, is the flat gore in closed form: its cross-lines
// run along x, centred on the y axis, 2 x tan(pi/n) long, spaced by the
// profile's chords from the apex, which lies at y = -(a + d) nearest the
// centre; d is the allowance width over sin(pi/n) when the allowance is on.
TEST(DishedHeadPlane, GoresInClosedFormLaidOutAsARing) {
    struct Case {
        int gores;
        int allowance;
        double width;
    } cases[] = {{8, 0, 10}, {8, 1, 10}, {5, 1, 4}, {12, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gores " + std::to_string(c.gores) + " allowance " + std::to_string(c.allowance));
        HeadValues v;
        v.n = c.gores;
        Input input = MakeHeadInput(v);
        input.options[63].choiceIndex = c.allowance;
        input.options[65].value = c.width;
        input.OuterSurface(1);  // not read by the dished head's geometry
        Plane plane;
        Head::Plane(&input.in, &plane.result);
        ASSERT_EQ(plane.result.sheets.count, c.gores);

        const int nc = 5, nk = 3, k = nc + nk + 2;
        Points p(static_cast<size_t>(k)), q(p.size());
        BuildGoreContours(&input.in, kDevelopmentSurface, p.data(), q.data(), nc, nk);
        const double w = std::tan(std::numbers::pi / c.gores);
        const double d = c.allowance ? c.width / std::sin(std::numbers::pi / c.gores) : 0.0;
        for (int g = 0; g < c.gores; ++g) {
            SCOPED_TRACE("gore " + std::to_string(g));
            const fw::List<fw::Point2>& out = plane.sheet(g).outline;
            ASSERT_EQ(out.count, 2 * k + 1);
            auto at = [&](int i) { return Turn(out.items[i], -g * 2 * std::numbers::pi / c.gores); };
            // From the apex (edge index k - 1) back to the rim (index 0).
            double s = 0;
            for (int j = k - 1; j >= 0; --j) {
                if (j < k - 1) s += std::hypot(p[size_t(j)].x - p[size_t(j) + 1].x, p[size_t(j)].z - p[size_t(j) + 1].z);
                const fw::Point2 a = at(j), b = at(2 * k - 1 - j);
                EXPECT_NEAR(a.y, b.y, 1e-6) << j;
                EXPECT_NEAR((a.x + b.x) / 2, 0, 1e-6) << j;
                EXPECT_NEAR(std::fabs(a.x - b.x), 2 * p[size_t(j)].x * w, 1e-6) << j;
                EXPECT_NEAR(a.y, -(v.a + d) - s, 1e-6) << j;
            }
        }
    }
}

// Body g is body 0 turned by g 2 pi / n about the axis; each body has its
// four walls and the closed rim end.
TEST(DishedHeadSpace, BodiesTurnedIntoARing) {
    HeadValues v;
    v.n = 6;
    Input input = MakeHeadInput(v);
    Space space;
    Head::Space(&input.in, &space.result);
    ASSERT_EQ(space.result.bodies.count, 6);
    const int m = 5 + 3 + 1;
    for (int g = 0; g < 6; ++g) {
        const fw::SpaceBody& body = space.result.bodies.items[g];
        ASSERT_EQ(body.surfaces.count, 5);
        EXPECT_EQ(body.surfaces.items[0].triangles.count, 2 * m);
        EXPECT_EQ(body.surfaces.items[4].triangles.count, 2);
        const double a = g * 2 * std::numbers::pi / 6;
        for (int s = 0; s < 5; ++s) {
            const fw::Triangle& t0 = space.result.bodies.items[0].surfaces.items[s].triangles.items[0];
            const fw::Triangle& t = body.surfaces.items[s].triangles.items[0];
            EXPECT_NEAR(t.a.x, t0.a.x * std::cos(a) - t0.a.y * std::sin(a), 1e-9);
            EXPECT_NEAR(t.a.y, t0.a.x * std::sin(a) + t0.a.y * std::cos(a), 1e-9);
            EXPECT_EQ(t.a.z, t0.a.z);
        }
    }
    // The closed rim end spans the wall between the outer and inner rim
    // edges at the top of the rim.
    const fw::Triangle& rim = space.result.bodies.items[0].surfaces.items[4].triangles.items[0];
    EXPECT_NEAR(rim.a.z, v.H - v.e, 1e-9);
    EXPECT_NEAR(rim.c.z, v.H - v.e, 1e-9);
    EXPECT_NEAR(std::hypot(rim.a.x, rim.a.y) * std::cos(std::numbers::pi / 6), v.D / 2, 1e-9);
    EXPECT_NEAR(std::hypot(rim.c.x, rim.c.y) * std::cos(std::numbers::pi / 6), v.D / 2 - v.t, 1e-9);
}

// ---- three-part form ------------------------------------------------------------

struct PlaneSpan {
    double minX, maxX, minY, maxY;
};
PlaneSpan SpanOf(const fw::PlaneSheet& s) {
    return {fw::GetPlaneSheetMinX(&s), fw::GetPlaneSheetMaxX(&s), fw::GetPlaneSheetMinY(&s),
            fw::GetPlaneSheetMaxY(&s)};
}

using PlaneFn = int (*)(fw::CalcInput*, fw::PlaneResult*);
using SpaceFn = int (*)(fw::CalcInput*, fw::SpaceResult*);
struct ThreePartBinding {
    const ThreePartFigure* fig;
    PlaneFn plane;
    SpaceFn space;
};
const ThreePartBinding kThreeParts[] = {
    {&special::k091000, &Part091000::Plane, &Part091000::Space},
    {&special::k091100, &Part091100::Plane, &Part091100::Space},
};

// Back piece, front piece, band: the pieces left of the y axis, the back one
// above the x axis and the front one below, 2 % of their heights away; the
// band right of the y axis, centred on the x axis.
TEST(ThreePartPlane, ThreeSheetsInPlace) {
    for (const ThreePartBinding& b : kThreeParts) {
        for (int divisions : {1, 3}) {
            SCOPED_TRACE(std::string(b.fig->code) + " divisions " + std::to_string(divisions));
            Input input = MakeThreePartInput(*b.fig);
            input.Divisions(divisions);
            Plane plane;
            EXPECT_EQ(b.plane(&input.in, &plane.result), 0);
            ASSERT_EQ(plane.result.sheets.count, 3);
            const int q = 4 * divisions;
            EXPECT_EQ(plane.sheet(0).outline.count, 2 * q + 3);
            EXPECT_EQ(plane.sheet(1).outline.count, 2 * q + 3);
            EXPECT_EQ(plane.sheet(2).outline.count, 2 * (q + 2) + 3);
            const PlaneSpan back = SpanOf(plane.sheet(0)), front = SpanOf(plane.sheet(1)),
                            band = SpanOf(plane.sheet(2));
            EXPECT_NEAR(back.maxX, 0, 1e-9);
            EXPECT_NEAR(back.minY, 0.02 * (back.maxY - back.minY), 1e-9);
            EXPECT_NEAR(front.maxX, 0, 1e-9);
            EXPECT_NEAR(front.maxY, -0.02 * (front.maxY - front.minY), 1e-9);
            EXPECT_NEAR(band.minX, 0, 1e-9);
            EXPECT_NEAR(band.minY + band.maxY, 0, 1e-9);
        }
    }
}

// The side pieces are plane: their development is their true shape, every
// distance between two outline points as in space.  The band is a cylinder
// along y: its generators develop parallel, spaced by the profile's chords,
// each as long as the band between the faces there.
TEST(ThreePartPlane, TrueShapeOfThePiecesAndTheBandUnrolled) {
    const ThreePartValues cases[] = {{}, {600, 400, 400, 2, 500, 60, 40}, {600, 250, 400, 2, 500, 0, 0}};
    for (const ThreePartBinding& b : kThreeParts) {
        for (const ThreePartValues& v : cases) {
            SCOPED_TRACE(std::string(b.fig->code) + " W " + std::to_string(v.W));
            Input input = MakeThreePartInput(*b.fig, v);
            Plane plane;
            b.plane(&input.in, &plane.result);
            ASSERT_EQ(plane.result.sheets.count, 3);
            const int q = 8;
            for (int s = 0; s < 2; ++s) {
                Points top(size_t(q) + 1), arc(top.size());
                BuildSidePieceContours(*b.fig, &input.in, 0, top.data(), arc.data(), q,
                                       s == 0 ? SidePiece::kBack : SidePiece::kFront);
                std::vector<fw::Point3> ring;  // in outline order
                for (int j = 0; j <= q; ++j) ring.push_back(top[size_t(j)]);
                for (int j = q; j >= 0; --j) ring.push_back(arc[size_t(j)]);
                const fw::List<fw::Point2>& out = plane.sheet(s).outline;
                ASSERT_EQ(out.count, int(ring.size()) + 1);
                double worst = 0;
                for (size_t i = 0; i < ring.size(); ++i)
                    for (size_t j = i + 1; j < ring.size(); ++j)
                        worst = std::max(worst, std::fabs(Dist(out.items[i], out.items[j]) - Dist(ring[i], ring[j])));
                EXPECT_LT(worst, 1e-6) << "sheet " << s;
            }
            Points front(size_t(q) + 3), back(front.size());
            BuildBandContours(*b.fig, &input.in, 0, front.data(), back.data(), q);
            const fw::List<fw::Point2>& out = plane.sheet(2).outline;
            const int n = q + 2;
            ASSERT_EQ(out.count, 2 * n + 3);
            auto gen = [&](int j) {
                const fw::Point2 a = out.items[j], c = out.items[2 * n + 1 - j];
                return fw::Point2{c.x - a.x, c.y - a.y};
            };
            const fw::Point2 g0 = gen(0);
            const double len0 = std::hypot(g0.x, g0.y);
            for (int j = 0; j <= n; ++j) {
                const fw::Point2 g = gen(j);
                const double len = std::hypot(g.x, g.y);
                EXPECT_NEAR(len, front[size_t(j)].y - back[size_t(j)].y, 1e-6) << j;
                EXPECT_NEAR((g.x * g0.y - g.y * g0.x) / (len * len0), 0, 1e-9) << "parallel " << j;
                if (j == 0) continue;
                // Spacing of generator lines j - 1 and j: the chord of the profile.
                const fw::Point2 a = out.items[j - 1], c = out.items[j];
                const double spacing = std::fabs((c.x - a.x) * g0.y - (c.y - a.y) * g0.x) / len0;
                EXPECT_NEAR(spacing,
                            std::hypot(front[size_t(j)].x - front[size_t(j) - 1].x,
                                       front[size_t(j)].z - front[size_t(j) - 1].z),
                            1e-6)
                    << j;
            }
        }
    }
}

TEST(ThreePartSpace, ThreeClosedBodies) {
    for (const ThreePartBinding& b : kThreeParts) {
        SCOPED_TRACE(b.fig->code);
        const ThreePartValues v;
        Input input = MakeThreePartInput(*b.fig, v);
        Space space;
        EXPECT_EQ(b.space(&input.in, &space.result), 0);
        ASSERT_EQ(space.result.bodies.count, 3);
        const int q = 8;
        for (int i = 0; i < 3; ++i) {
            const fw::SpaceBody& body = space.result.bodies.items[i];
            ASSERT_EQ(body.surfaces.count, 5);
            const int segments = i < 2 ? q : q + 2;
            for (int s = 0; s < 4; ++s) EXPECT_EQ(body.surfaces.items[s].triangles.count, 2 * segments) << i;
            EXPECT_EQ(body.surfaces.items[4].triangles.count, 4);
            double minY = 1e30, maxY = -1e30;
            for (int s = 0; s < 5; ++s)
                for (int t = 0; t < body.surfaces.items[s].triangles.count; ++t)
                    for (const fw::Point3& p : {body.surfaces.items[s].triangles.items[t].a,
                                                body.surfaces.items[s].triangles.items[t].b,
                                                body.surfaces.items[s].triangles.items[t].c}) {
                        minY = std::min(minY, p.y);
                        maxY = std::max(maxY, p.y);
                    }
            // The pieces' outer faces lie at the ends of the length.
            if (i == 0) {
                EXPECT_NEAR(minY, -v.Lt / 2, 1e-9);
            } else if (i == 1) {
                EXPECT_NEAR(maxY, v.Lt / 2, 1e-9);
            } else {
                EXPECT_NEAR(maxY - minY, v.Lt, 1e-9);
            }
        }
    }
}

// ---- helical flight ----------------------------------------------------------------

// The flat ring of a helicoid as the textbook gives it: the developed inner
// and outer helix Li = sqrt((2 pi ri)^2 + P^2), La likewise, the width
// b = ra - ri, outer radius Ro = b La / (La - Li), inner radius Ro - b.  The
// developed outline lies on two concentric circles whose radii differ from
// those by less than the facet error of the division.
TEST(FlightPlane, DevelopsIntoTheTextbookRing) {
    struct Case {
        double P, Da, Di;
        int divisions;
    } cases[] = {{300, 400, 100, 2}, {300, 400, 100, 4}, {300, 400, 100, 16}, {80, 500, 300, 4}, {900, 300, 60, 8}};
    double lastError = 1e30;
    for (const Case& c : cases) {
        SCOPED_TRACE("P " + std::to_string(c.P) + " divisions " + std::to_string(c.divisions));
        FlightValues v;
        v.P = c.P, v.Da = c.Da, v.Di0 = c.Di;
        Input input = MakeFlightInput(special::k092000, v);
        input.Divisions(c.divisions).OuterSurface(1);
        Plane plane;
        EXPECT_EQ(Flight092000::Plane(&input.in, &plane.result), 0);
        ASSERT_EQ(plane.result.sheets.count, 1);
        const int m = 4 * c.divisions;
        const fw::List<fw::Point2>& out = plane.sheet(0).outline;
        ASSERT_EQ(out.count, 2 * m + 3);

        const double ri = c.Di / 2, ra = c.Da / 2, b = ra - ri;
        const double Li = std::hypot(2 * std::numbers::pi * ri, c.P), La = std::hypot(2 * std::numbers::pi * ra, c.P);
        const double Ro = b * La / (La - Li), Ri = Ro - b;
        // The facet error: how far the same construction moves when the
        // helices are replaced by the m chords the development lays flat.
        auto chords = [&](double r) { return m * std::hypot(2 * r * std::sin(std::numbers::pi / m), c.P / m); };
        const double facetError = std::fabs(b * chords(ra) / (chords(ra) - chords(ri)) - Ro);

        // The centre: of the circle through the first, middle and last
        // outer points.
        const fw::Point2 p1 = out.items[2 * m + 1], p2 = out.items[3 * m / 2 + 1], p3 = out.items[m + 1];
        const double d = 2 * (p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y));
        auto sq = [](fw::Point2 p) { return p.x * p.x + p.y * p.y; };
        const fw::Point2 centre{(sq(p1) * (p2.y - p3.y) + sq(p2) * (p3.y - p1.y) + sq(p3) * (p1.y - p2.y)) / d,
                                (sq(p1) * (p3.x - p2.x) + sq(p2) * (p1.x - p3.x) + sq(p3) * (p2.x - p1.x)) / d};
        const double ri0 = Dist(centre, out.items[0]), ro0 = Dist(centre, out.items[2 * m + 1]);
        for (int j = 0; j <= m; ++j) {
            EXPECT_NEAR(Dist(centre, out.items[j]), ri0, 1e-6) << "inner " << j;
            EXPECT_NEAR(Dist(centre, out.items[2 * m + 1 - j]), ro0, 1e-6) << "outer " << j;
        }
        EXPECT_LT(std::fabs(ro0 - Ro), facetError);
        EXPECT_LT(std::fabs(ri0 - Ri), facetError);
        if (c.P == 300 && c.Da == 400) {
            EXPECT_LT(std::fabs(ro0 - Ro), lastError) << "finer divisions come closer";
            lastError = std::fabs(ro0 - Ro);
        }
    }
}

TEST(FlightSpace, OneClosedBodyThroughTheThickness) {
    for (auto [fig, space] : {std::pair{&special::k092000, &Flight092000::Space}, std::pair{&special::k092100, &Flight092100::Space}}) {
        SCOPED_TRACE(fig->code);
        const FlightValues v;
        Input input = MakeFlightInput(*fig, v);
        input.Divisions(1);
        Space out;
        EXPECT_EQ(space(&input.in, &out.result), 0);
        ASSERT_EQ(out.result.bodies.count, 1);
        const fw::SpaceBody& body = out.result.bodies.items[0];
        ASSERT_EQ(body.surfaces.count, 5);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(body.surfaces.items[s].triangles.count, 8);
        ASSERT_EQ(body.surfaces.items[4].triangles.count, 4);
        double minZ = 1e30, maxZ = -1e30;
        for (int s = 0; s < 5; ++s)
            for (int t = 0; t < body.surfaces.items[s].triangles.count; ++t)
                for (const fw::Point3& p : {body.surfaces.items[s].triangles.items[t].a,
                                            body.surfaces.items[s].triangles.items[t].b,
                                            body.surfaces.items[s].triangles.items[t].c}) {
                    minZ = std::min(minZ, p.z);
                    maxZ = std::max(maxZ, p.z);
                }
        EXPECT_NEAR(minZ, -v.P / 2 - v.t / 2, 1e-9);
        EXPECT_NEAR(maxZ, v.P / 2 + v.t / 2, 1e-9);
        // The end of the turn closes between the four corners at +180 degrees.
        const fw::Triangle& end = body.surfaces.items[4].triangles.items[2];
        EXPECT_NEAR(end.a.z, v.P / 2 + v.t / 2, 1e-9);
        EXPECT_NEAR(end.c.z, v.P / 2 - v.t / 2, 1e-9);
    }
}

// The gore form of the bend-line callback: a + 1 crown and b + 1 knuckle
// divisions of the development gore, a + b + 4 points from the rim: the
// knuckle's b + 2 points with both its ends on generators 1 to b + 2, the
// crown's a inner points after them, the apex last.
TEST(SpecialBendLineContours, GoreFormFromTheRim) {
    const HeadValues v;
    Input input = MakeHeadInput(v);
    for (auto [a, b] : {std::pair{2, 1}, std::pair{0, 0}, std::pair{4, 3}}) {
        SCOPED_TRACE("a " + std::to_string(a) + " b " + std::to_string(b));
        std::vector<fw::Point3> p(size_t(a + b + 5), fw::Point3{9, 9, 9}), q(p.size());
        fw::Point3* pp = p.data();
        fw::Point3* pq = q.data();
        Head::BendLineContours(&input.in, &pp, &pq, a, b);
        EXPECT_EQ(p[size_t(a + b + 4)].x, 9) << "a + b + 4 points";
        const double h = (v.D - v.t) / 2, rs = v.r + v.t;
        EXPECT_NEAR(p[0].z, (v.H - v.t) - (v.e - v.t), 1e-9) << "rim";
        for (int i = 1; i <= b + 2; ++i) EXPECT_NEAR(DistXZ(p[size_t(i)], h - rs, 0), rs, 1e-9) << "knuckle " << i;
        EXPECT_NEAR(p[1].x, h, 1e-9);
        EXPECT_NEAR(p[1].z, 0, 1e-9);
        EXPECT_NEAR(p[size_t(a + b + 3)].x, 0, 1e-12) << "apex";
        for (int i = b + 3; i <= a + b + 2; ++i) EXPECT_GT(p[size_t(i)].x, 0) << "crown " << i;
    }
}

// The bend-line callbacks: the round form over the band (k + 4 points, its
// arc on points 1 to k + 2) and over the helices (k + 2 points).
TEST(SpecialBendLineContours, RoundFormsOverTheBandAndTheHelices) {
    for (int k : {0, 3}) {
        Input input = MakeThreePartInput(special::k091100);
        std::vector<fw::Point3> a(size_t(k) + 4), b(a.size());
        fw::Point3* pa = a.data();
        fw::Point3* pb = b.data();
        Part091100::BendLineContours(&input.in, &pa, &pb, k);
        std::vector<fw::Point3> front(a.size()), back(a.size());
        BuildBandContours(special::k091100, &input.in, 0, front.data(), back.data(), k + 1);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].x, front[i].x);
            EXPECT_EQ(b[i].y, back[i].y);
        }
        const double R = (400 - 2) / 2.0;
        EXPECT_NEAR(std::hypot(a[1].x, a[1].z), R, 1e-9);
        EXPECT_NEAR(std::hypot(a[size_t(k) + 2].x, a[size_t(k) + 2].z), R, 1e-9);

        Input flight = MakeFlightInput(special::k092100);
        std::vector<fw::Point3> c(size_t(k) + 2), d(c.size());
        fw::Point3* pc = c.data();
        fw::Point3* pd = d.data();
        Flight092100::BendLineContours(&flight.in, &pc, &pd, k);
        EXPECT_NEAR(c[0].z, -150, 1e-9);
        EXPECT_NEAR(c[size_t(k) + 1].z, 150, 1e-9);
        EXPECT_NEAR(std::hypot(d[1].x, d[1].y), 200, 1e-9);
    }
}

}  // namespace
}  // namespace fig::test
