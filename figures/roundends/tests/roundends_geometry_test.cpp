// Outlines, developments and 3D bodies of the round-end transitions: where
// each end lies on each surface, how the ends are paired, the development
// of a cone into its annular sector, the four surfaces of the body and the
// bend-line callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <cmath>
#include <string>
#include <vector>

#include "figure_walk.h"
#include "results.h"
#include "roundends.h"
#include "roundends.h"
#include "roundends_fixture.h"

namespace fig::test {

using namespace fig::roundends;
namespace {

constexpr double kDeg = std::numbers::pi / 180;

// Calls a figure's exports through its binding.
struct Exports {
    void (*build)(const fw::CalcInput*, int, fw::Point3*, fw::Point3*, int);
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
    int (*tech)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
    void (*bendLines)(const fw::CalcInput*, fw::Point3**, fw::Point3**, int);
};

template <const RoundEndFigure& F>
Exports Bind() {
    using P = roundends::Plugin<F>;
    return {&P::Build, &P::Plane, &P::Space, &roundends::Plugin<F>::Technology, &P::BendLineContours};
}

// Every figure of the family's declaration.
const auto kBound = fig::test::EachRowOf<RoundEndFigure, std::pair<const RoundEndFigure*, Exports>, roundends::kFigures>(
    []<const RoundEndFigure& F>() { return std::pair{&F, Bind<F>()}; });

const Exports& ExportsOf(const RoundEndFigure& f) {
    return std::find_if(std::begin(kBound), std::end(kBound), [&](auto& e) { return e.first == &f; })->second;
}

struct Outline {
    std::vector<fw::Point3> first, second;
};

Outline Build(const RoundEndFigure& f, const Input& input, int side, int b) {
    Outline o;
    o.first.resize(size_t(PointCount(FormOf(f), b)));
    o.second.resize(o.first.size());
    BuildRoundEndContours(f, &input.in, side, o.first.data(), o.second.data(), b);
    return o;
}

struct V3 {
    double x, y, z;
};
V3 Sub(const fw::Point3& a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The frame of the second end: its centre and the images of the x and y
// axes under its rotations (inclination about y, turn about z; or about x
// and then about y).
struct Frame {
    V3 centre, e1, e2;
};
Frame SecondEndFrame(const RoundEndFigure& f, const EndValues& v) {
    const double i = v.i1 * kDeg, i2 = v.i2 * kDeg, r = v.r * kDeg;
    const bool shifted = f.at.offsetX >= 0;
    V3 c{shifted ? v.ex : 0.0, f.at.offsetY >= 0 ? v.ey : 0.0, v.H};
    if (f.cone == Cone::kEccentric) c.x = (v.x1 - v.x2) / 2;
    switch (f.placement) {
        case Placement::kTilted: return {c, {std::cos(i), 0, -std::sin(i)}, {0, 1, 0}};
        case Placement::kTurned:
            return {c, {std::cos(r) * std::cos(i), std::sin(r) * std::cos(i), -std::sin(i)},
                    {-std::sin(r), std::cos(r), 0}};
        case Placement::kTwoTilts:
            return {c, {std::cos(i), 0, -std::sin(i)},
                    {std::sin(i2) * std::sin(i), std::cos(i2), std::sin(i2) * std::cos(i)}};
        default: return {c, {1, 0, 0}, {0, 1, 0}};
    }
}

// On every surface the second end is a circle or ellipse of the reduced
// axes in its own inclined plane, and the first end one in z = 0; round
// and elliptic ends pair point i at the parameter angle a_i on both ends.
TEST(RoundEndOutline, EndsLieOnTheirSectionsInTheirPlanes) {
    for (const RoundEndFigure* f : kFigures) {
        if (f->wall != Wall::kPlain) continue;  // the cones' own walls: below
        for (int side : {-1, 0, 1}) {
            SCOPED_TRACE(std::string(f->code) + " side " + std::to_string(side));
            EndValues v;
            Input input = MakeInput(*f, v);
            input.SeamAngle(25);
            const int b = BuilderCount(FormOf(*f), 3);
            const Outline o = Build(*f, input, side, b);
            const double inset = side == 1 ? 0 : side == 0 ? v.t : 2 * v.t;
            const bool round = f->shape == EndShape::kRound, oblong = f->shape == EndShape::kOblong;
            const double a2 = v.x2 / 2 - inset / 2;
            const double b2 = (f->shape == EndShape::kElliptic ? v.y2 : v.x2) / 2 - inset / 2;
            const double a1 = v.x1 / 2 - inset / 2, b1 = (round ? v.x1 : v.y1) / 2 - inset / 2;
            const Frame fr = SecondEndFrame(*f, v);
            const V3 normal = Cross(fr.e1, fr.e2);
            for (size_t i = 0; i < o.first.size(); ++i) {
                const V3 q = Sub(o.second[i], fr.centre);
                const double u = Dot(q, fr.e1), w = Dot(q, fr.e2);
                EXPECT_NEAR(Dot(q, normal), 0, 1e-9) << i;
                EXPECT_NEAR(u * u / (a2 * a2) + w * w / (b2 * b2), 1, 1e-12) << i;
                EXPECT_EQ(o.first[i].z, 0.0);
                if (oblong) continue;
                const double a = 2 * std::numbers::pi * double(i) / b - std::numbers::pi + 25 * kDeg;
                EXPECT_NEAR(o.first[i].x, a1 * std::cos(a), 1e-9) << i;
                EXPECT_NEAR(o.first[i].y, b1 * std::sin(a), 1e-9) << i;
                if (f->placement == Placement::kTurned && round) continue;  // its parameter is shifted
                EXPECT_NEAR(u, a2 * std::cos(a), 1e-9) << i;
                EXPECT_NEAR(w, b2 * std::sin(a), 1e-9) << i;
            }
            EXPECT_EQ(o.first.back().x, o.first.front().x);
            EXPECT_EQ(o.second.back().y, o.second.front().y);
        }
    }
}

// The turned circle's parameter is shifted so that without inclination its
// point i lies at a_i about its centre; the turned ellipse keeps its
// parameter and is turned with it.
TEST(RoundEndOutline, TurnedEndsPairTheirPoints) {
    struct Case {
        const RoundEndFigure* figure;
        double shift;  // angle of second-end point i about its centre, less a_i
    } cases[] = {{&roundends::k011211, 0}, {&roundends::k012211, 30 * kDeg}, {&roundends::k013211, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure->code);
        EndValues v;
        v.i1 = 0;
        v.x2 = v.y2 = 200;  // the ellipse made round
        Input input = MakeInput(*c.figure, v);
        const int b = BuilderCount(FormOf(*c.figure), 2);
        const Outline o = Build(*c.figure, input, 1, b);
        for (size_t i = 0; i < o.first.size(); ++i) {
            const double at = std::atan2(o.second[i].y - v.ey, o.second[i].x - v.ex);
            // The parameter angle a_i (oblong: the angle of its paired circle point).
            double expected;
            if (c.figure->shape == EndShape::kOblong) {
                const Outline square = Build(roundends::k013100, MakeInput(roundends::k013100, v), 1, b);
                expected = std::atan2(square.second[i].y - v.ey, square.second[i].x - v.ex);
            } else {
                expected = 2 * std::numbers::pi * double(i) / b - std::numbers::pi;
            }
            EXPECT_NEAR(std::remainder(at - expected - c.shift, 2 * std::numbers::pi), 0, 1e-9) << i;
            EXPECT_NEAR(o.second[i].z, v.H, 1e-9);
        }
    }
}

// The oblong end and its pairing: with one division the circle points for
// -90, -90, 0, 90, 90, 90, 180, 270 and -90 degrees; the straight sides keep
// the length L - W on every surface.
TEST(RoundEndOutline, OblongPairsSemicirclesWithHalvesOfTheCircle) {
    EndValues v;
    for (int side : {-1, 0, 1}) {
        Input input = MakeInput(roundends::k013000, v);
        const Outline o = Build(roundends::k013000, input, side, 2);
        ASSERT_EQ(o.first.size(), 9u);
        const double rc = v.x2 / 2 - (side == 1 ? 0 : side == 0 ? 1 : 2) * v.t / 2;
        const double angles[] = {-90, -90, 0, 90, 90, 90, 180, 270, -90};
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(o.second[size_t(i)].x, rc * std::cos(angles[i] * kDeg), 1e-9) << i;
            EXPECT_NEAR(o.second[size_t(i)].y, rc * std::sin(angles[i] * kDeg), 1e-9) << i;
        }
        const double rs = v.y1 / 2 - (side == 1 ? 0 : side == 0 ? 1 : 2) * v.t / 2;
        EXPECT_NEAR(o.first[0].y, -rs, 1e-12);
        EXPECT_NEAR(o.first[4].y, rs, 1e-12);
        EXPECT_NEAR(o.first[3].x - o.first[5].x, v.x1 - v.y1, 1e-9);  // the top side
        EXPECT_NEAR(o.first[1].x - o.first[7].x, v.x1 - v.y1, 1e-9);  // the bottom side
    }
}

// Where the cones put their development and inner surfaces.
TEST(RoundEndOutline, ConeWallsFollowTheirOwnRule) {
    const double t = 2;
    struct Case {
        const RoundEndFigure* figure;
        EndValues v;
        int side;
        double r1, r2, z1, z2;  // radii and heights of the two ends at angle a_0
        const char* why;
    };
    EndValues equal;
    equal.x1 = equal.x2 = 300;
    EndValues cone;  // D1 400, D2 200, H 300
    cone.i1 = 0;
    const double a = std::atan2(100.0, 300.0);
    const double b = CorrectedConeAngle(300, 400, 200, t);
    EndValues flat;
    flat.H = 0;
    EndValues cut = cone;
    cut.f1 = cut.f2 = 0;
    const Case cases[] = {
        {&roundends::k010000, equal, 0, 149, 149, 0, 300, "equal ends: b = 0, radii R - t/2"},
        {&roundends::k010000, cone, 1, 200, 100, 0, 300, "outer surface as given"},
        {&roundends::k010000, cone, 0, 200 - t / 2 * std::cos(b), 100 - t / 2 * std::cos(b),
         t / 2 * std::cos(b) * std::tan(b), 300 - t / 2 * std::cos(b) * std::tan(b),
         "wall normal to the cone, ends moved inward"},
        {&roundends::k010000, cone, -1, 200 - t * std::cos(b), 100 - t * std::cos(b),
         t * std::cos(b) * std::tan(b), 300 - t * std::cos(b) * std::tan(b), "inner surface"},
        {&roundends::k011000, cone, 0, 200 - t / 2 / std::cos(a), 100 - t / 2 / std::cos(a), 0, 300,
         "diameters less t / cos a"},
        {&roundends::k011000, cone, -1, 200 - t / std::cos(a), 100 - t / std::cos(a), 0, 300, "and 2t / cos a"},
        {&roundends::k120000, cut, 0, 200 - t / 2 * std::cos(a), 100 - t / 2 * std::cos(a), 0, 300,
         "diameters less t cos a"},
        {&roundends::k120000, cut, 1, 200, 100, 0, 300, "uncut planes: the outer cone"},
        {&roundends::k011100, flat, 0, 200, 100, 0, 0, "a flat figure keeps the outer sizes"},
        {&roundends::k011100, flat, -1, 200, 100, 0, 0, "on every side"},
        {&roundends::k011200, cone, 0, 199, 99, 0, 300, "the others less t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.figure->code) + ": " + c.why);
        Input input = MakeInput(*c.figure, c.v);
        input.SeamAngle(0);
        const Outline o = Build(*c.figure, input, c.side, 8);
        for (size_t i = 0; i < o.first.size(); ++i) {
            const double g = c.figure->cone == Cone::kEccentric ? (c.v.x1 - c.v.x2) / 2 : 0;
            EXPECT_NEAR(std::hypot(o.first[i].x, o.first[i].y), c.r1, 1e-9) << i;
            EXPECT_NEAR(std::hypot(o.second[i].x - g, o.second[i].y), c.r2, 1e-9) << i;
            EXPECT_NEAR(o.first[i].z, c.z1, 1e-9) << i;
            EXPECT_NEAR(o.second[i].z, c.z2, 1e-9) << i;
        }
    }
}

// The eccentric cone's wall is t times the cosine of each generator's
// slope: its generator at angle 0 stands upright and keeps its full t.
TEST(RoundEndOutline, EccentricConeReducesEachGeneratorByItsSlope) {
    EndValues v;
    Input input = MakeInput(roundends::k011100, v);
    input.SeamAngle(180);  // generator 0 at angle 0
    const Outline outer = Build(roundends::k011100, input, 1, 8);
    const Outline dev = Build(roundends::k011100, input, 0, 8);
    EXPECT_NEAR(outer.first[0].x, outer.second[0].x, 1e-9);
    EXPECT_NEAR(dev.first[0].x, 200 - v.t / 2, 1e-9);
    EXPECT_NEAR(dev.second[0].x, 200 - v.t / 2, 1e-9);
    // Generator at 180 degrees: from (-200, 0, 0) to (0, 0, 300) outside.
    const double w = 300 / std::hypot(200.0, 300.0);
    EXPECT_NEAR(dev.first[4].x, -(200 - w * v.t / 2), 1e-9);
    EXPECT_NEAR(dev.second[4].x, 100 - (100 - w * v.t / 2), 1e-9);
}

// A cone cut by inclined planes: every end point lies on the cone and on
// its plane.
TEST(RoundEndOutline, CutConeEndsLieOnConeAndPlanes) {
    EndValues v;
    v.f1 = -25;
    v.f2 = 35;
    for (int side : {-1, 0, 1}) {
        SCOPED_TRACE(side);
        Input input = MakeInput(roundends::k120000, v);
        input.SeamAngle(10);
        const Outline o = Build(roundends::k120000, input, side, 12);
        const double a = std::atan2(v.x1 - v.x2, 2 * v.H);
        const double inset = (side == 1 ? 0 : side == 0 ? 1 : 2) * v.t * std::cos(a);
        const double d1 = v.x1 - inset, e = v.x1 - v.x2;
        for (size_t i = 0; i < o.first.size(); ++i) {
            for (const fw::Point3* p : {&o.first[i], &o.second[i]})
                EXPECT_NEAR(std::hypot(p->x, p->y), (d1 - e * p->z / v.H) / 2, 1e-9) << i;
            EXPECT_NEAR(o.first[i].z, std::tan(v.f1 * kDeg) * o.first[i].x, 1e-9) << i;
            EXPECT_NEAR(o.second[i].z, v.H + std::tan(v.f2 * kDeg) * o.second[i].x, 1e-9) << i;
            // Paired on the cone's generator at the parameter angle.
            const double at = 2 * std::numbers::pi * double(i) / 12 - std::numbers::pi + 10 * kDeg;
            EXPECT_NEAR(std::remainder(std::atan2(o.first[i].y, o.first[i].x) - at, 2 * std::numbers::pi), 0, 1e-9);
            EXPECT_NEAR(std::remainder(std::atan2(o.second[i].y, o.second[i].x) - at, 2 * std::numbers::pi), 0, 1e-9);
        }
    }
}

// The other face reverses the development surface's outlines only.
TEST(RoundEndOutline, OuterSurfaceReversesOnlyTheDevelopment) {
    for (const RoundEndFigure* f : kFigures) {
        SCOPED_TRACE(f->code);
        Input input = MakeInput(*f);
        const int b = BuilderCount(FormOf(*f), 2);
        const Outline dev = Build(*f, input, 0, b), outer = Build(*f, input, 1, b);
        input.OuterSurface(1);
        const Outline rdev = Build(*f, input, 0, b), router = Build(*f, input, 1, b);
        const size_t n = dev.first.size();
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(rdev.first[i].x, dev.first[n - 1 - i].x);
            EXPECT_EQ(rdev.second[i].z, dev.second[n - 1 - i].z);
            EXPECT_EQ(router.second[i].y, outer.second[i].y);
        }
    }
}

// A concentric cone develops into the annular sector of its faceted
// frustum: every development point of an end lies at that end's slant
// distance from the apex, and the sector spans 4n facet angles.
TEST(RoundEndDevelopment, ConcentricConeIsAnAnnularSector) {
    struct Case {
        const RoundEndFigure* figure;
        EndValues v;
        const char* why;
    };
    EndValues cone;
    cone.ex = cone.ey = cone.i1 = cone.i2 = cone.f1 = cone.f2 = 0;
    EndValues widening = cone;
    widening.x1 = 150;
    widening.x2 = widening.y2 = 500;
    EndValues ellipse = cone;
    ellipse.y1 = ellipse.x1;
    ellipse.y2 = ellipse.x2;
    const Case cases[] = {
        {&roundends::k010000, cone, "wall normal to the cone"},
        {&roundends::k011000, cone, "diameters less t / cos a"},
        {&roundends::k011000, widening, "a widening cone"},
        {&roundends::k011110, cone, "no offset"},
        {&roundends::k011200, cone, "no inclination"},
        {&roundends::k011212, widening, "no offsets or inclinations"},
        {&roundends::k120000, cone, "uncut"},
        {&roundends::k012000, ellipse, "round ellipses"},
    };
    for (const Case& c : cases) {
        for (int divisions : {1, 4}) {
            for (int outer : {0, 1}) {
                SCOPED_TRACE(std::string(c.figure->code) + ": " + c.why + ", divisions " +
                             std::to_string(divisions) + ", outer " + std::to_string(outer));
                Input input = MakeInput(*c.figure, c.v);
                input.Divisions(divisions).OuterSurface(outer).SeamAngle(40);
                Plane plane;
                EXPECT_EQ(ExportsOf(*c.figure).plane(&input.in, &plane.result), 0);
                ASSERT_EQ(plane.result.sheets.count, 1);
                const fw::List<fw::Point2>& out = plane.result.sheets.items[0].outline;
                const int m = 4 * divisions;
                ASSERT_EQ(out.count, 2 * m + 3);

                // The development surface's two circles and the apex.
                const Outline o = Build(*c.figure, input, 0, m);
                const double r1 = std::hypot(o.first[0].x, o.first[0].y), z1 = o.first[0].z;
                const double r2 = std::hypot(o.second[0].x, o.second[0].y), z2 = o.second[0].z;
                const double apex = z1 + r1 * (z2 - z1) / (r1 - r2);
                const double s1 = std::hypot(r1, apex - z1), s2 = std::hypot(r2, apex - z2);

                // The apex in the plane: where generators 0 and m/2 meet.
                auto P = [&](int j) { return out.items[j]; };
                auto Q = [&](int j) { return out.items[2 * m + 1 - j]; };
                const fw::Point2 p0 = P(0), q0 = Q(0), p1 = P(m / 2), q1 = Q(m / 2);
                const double dx0 = q0.x - p0.x, dy0 = q0.y - p0.y, dx1 = q1.x - p1.x, dy1 = q1.y - p1.y;
                const double den = dx0 * dy1 - dy0 * dx1;
                const double s = ((p1.x - p0.x) * dy1 - (p1.y - p0.y) * dx1) / den;
                const double ox = p0.x + s * dx0, oy = p0.y + s * dy0;
                for (int j = 0; j <= m; ++j) {
                    EXPECT_NEAR(std::hypot(P(j).x - ox, P(j).y - oy), s1, 1e-9) << j;
                    EXPECT_NEAR(std::hypot(Q(j).x - ox, Q(j).y - oy), s2, 1e-9) << j;
                }
                const double facet = 2 * std::asin(r1 * std::sin(std::numbers::pi / m) / s1);
                const double span = std::acos(((P(0).x - ox) * (P(m).x - ox) + (P(0).y - oy) * (P(m).y - oy)) /
                                              (s1 * s1));
                const double total = m * facet;
                EXPECT_NEAR(span, total <= std::numbers::pi ? total : 2 * std::numbers::pi - total, 1e-9);
                EXPECT_EQ(out.items[2 * m + 2].x, out.items[0].x);
            }
        }
    }
}

// Every figure develops with its generators' true lengths and touches both
// axes from the positive side.
TEST(RoundEndDevelopment, GeneratorsKeepTheirTrueLengths) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        Input input = MakeInput(*f);
        input.Divisions(3).SeamAngle(15);
        Plane plane;
        ex.plane(&input.in, &plane.result);
        ASSERT_EQ(plane.result.sheets.count, 1);
        const fw::List<fw::Point2>& out = plane.result.sheets.items[0].outline;
        const int b = BuilderCount(FormOf(*f), 3);
        const Outline o = Build(*f, input, 0, b);
        const int count = int(o.first.size());
        ASSERT_EQ(out.count, 2 * count + 1);
        double minX = 1e30, minY = 1e30;
        for (int j = 0; j < count; ++j) {
            const fw::Point2 &a = out.items[j], &c = out.items[2 * count - 1 - j];
            const fw::Point3 &p = o.first[size_t(j)], &q = o.second[size_t(j)];
            EXPECT_NEAR(std::hypot(c.x - a.x, c.y - a.y), std::hypot(q.x - p.x, q.y - p.y, q.z - p.z), 1e-9) << j;
            if (j > 0) {
                const fw::Point3& p0 = o.first[size_t(j) - 1];
                const fw::Point2& a0 = out.items[j - 1];
                EXPECT_NEAR(std::hypot(a.x - a0.x, a.y - a0.y),
                            std::hypot(p.x - p0.x, p.y - p0.y, p.z - p0.z), 1e-9) << j;
            }
            for (double x : {a.x, c.x}) minX = std::min(minX, x);
            for (double y : {a.y, c.y}) minY = std::min(minY, y);
        }
        EXPECT_NEAR(minX, 0, 1e-9);
        EXPECT_NEAR(minY, 0, 1e-9);
    }
}

// One body of four surfaces: inner wall, outer wall, first rim, second
// rim.  The oblong's straight sides meet single circle points, so the
// steps along the circle between them make no triangle.
TEST(RoundEndSpace, FourSurfacesOnTheirOwnSides) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        Input input = MakeInput(*f);
        input.Divisions(2);
        Space space;
        EXPECT_EQ(ex.space(&input.in, &space.result), 0);
        ASSERT_EQ(space.result.bodies.count, 1);
        const fw::SpaceBody& body = space.result.bodies.items[0];
        ASSERT_EQ(body.surfaces.count, 4);
        const int steps = PointCount(FormOf(*f), BuilderCount(FormOf(*f), 2)) - 1;
        const int lost = f->shape == EndShape::kOblong ? 4 : 0;  // zero steps of each circle
        EXPECT_EQ(body.surfaces.items[0].triangles.count, 2 * steps - lost);
        EXPECT_EQ(body.surfaces.items[1].triangles.count, 2 * steps - lost);
        EXPECT_EQ(body.surfaces.items[2].triangles.count, 2 * steps);
        EXPECT_EQ(body.surfaces.items[3].triangles.count, 2 * steps - 2 * lost);

        // The walls are the outer and inner surfaces; the other face of the
        // development leaves them unchanged.
        const Outline outer = Build(*f, input, 1, BuilderCount(FormOf(*f), 2));
        EXPECT_EQ(body.surfaces.items[1].triangles.items[0].a.x, outer.first[0].x);
        input.OuterSurface(1);
        Space other;
        ex.space(&input.in, &other.result);
        ExpectSameTriangles(body, other.result.bodies.items[0],
                            [](const fw::Triangle& t) { return t.c.z; });
    }
}

// Bend-line callbacks: the round form fills k + 2 points of the whole end
// outline, the oblong form 2k + 6 (the top side's middle removed); the
// first end lies below the second on every generator.
TEST(RoundEndBendLines, CallbacksLeaveTheGeneratorsOfTheBendLines) {
    for (const auto& [f, ex] : kBound) {
        for (int k : {0, 1, 5}) {
            for (int outer : {0, 1}) {
                SCOPED_TRACE(std::string(f->code) + " k " + std::to_string(k) + " outer " + std::to_string(outer));
                Input input = MakeInput(*f);
                input.OuterSurface(outer);
                const BendLineForm form = BendFormOf(*f);
                const int allocated = form == BendLineForm::kRound ? k + 2 : 2 * k + 7;
                auto* first = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
                auto* second = static_cast<fw::Point3*>(fw::AllocArray(allocated, sizeof(fw::Point3)));
                ex.bendLines(&input.in, &first, &second, k);
                const int left = BendLinePointCount(form, k);
                const Outline o = Build(*f, input, 0, k + 1);
                for (int i = 0, j = 0; i < left; ++i, ++j) {
                    if (form == BendLineForm::kOblong && j == k + 3) ++j;  // the removed top middle
                    EXPECT_EQ(first[i].x, o.first[size_t(j)].x) << i;
                    EXPECT_EQ(second[i].z, o.second[size_t(j)].z) << i;
                    EXPECT_LT(first[i].z, second[i].z) << i;
                }
                fw::ReleaseArray(first);
                fw::ReleaseArray(second);
            }
        }
    }
}

// A description file that gives fewer records than the figure reads: the
// missing values read as 0, nothing is read or written past the lists and
// no coordinate is NaN.
TEST(RoundEndExports, MissingRecordsReadAsZero) {
    for (const auto& [f, ex] : kBound) {
        SCOPED_TRACE(f->code);
        NoRecordsRun run;
        run.Run(ex);
        ASSERT_EQ(run.plane.result.sheets.count, 1);
        const auto& out = run.plane.result.sheets.items[0].outline;
        for (int i = 0; i < out.count; ++i) EXPECT_FALSE(std::isnan(out.items[i].x) || std::isnan(out.items[i].y));
        EXPECT_EQ(CheckRoundEndConditions(*f, &run.input.in), 0);
    }
}

}  // namespace
}  // namespace fig::test
