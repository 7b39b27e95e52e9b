// The outline builders of the special forms: the gore of the dished head,
// the band and side pieces of the three-part form, the helices of the flight.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "special_fixture.h"

namespace fig::test {

using namespace fig::special;
namespace {

using Points = std::vector<fw::Point3>;

// ---- gore ---------------------------------------------------------------------

// Sizes of a side (outer sizes, the knuckle radius of the inner surface).
struct GoreSide {
    int side;
    double H, e, D, r;
};

// Every gore point lies on the head's profile: the crown sphere through the
// apex, the knuckle torus, the rim cylinder; the crown meets the knuckle
// tangentially; both edges lie in the planes y = +-x tan(pi/n).
TEST(GoreContours, FollowTheProfileOnEverySide) {
    const HeadValues v;
    const double t = v.t;
    const GoreSide sides[] = {
        {+1, v.H, v.e, v.D, v.r + 2 * t},
        {0, v.H - t, v.e - t, v.D - t, v.r + t},
        {-1, v.H - 2 * t, v.e - 2 * t, v.D - 2 * t, v.r},
    };
    for (const GoreSide& s : sides) {
        for (auto [nc, nk] : {std::pair{2, 2}, std::pair{7, 3}}) {
            SCOPED_TRACE("side " + std::to_string(s.side) + " nc " + std::to_string(nc) + " nk " +
                         std::to_string(nk));
            Input input = MakeHeadInput(v);
            const int count = nc + nk + 2;
            Points p(size_t(count) + 1, fw::Point3{7, 7, 7}), q(p.size(), fw::Point3{7, 7, 7});
            BuildGoreContours(&input.in, s.side, p.data(), q.data(), nc, nk);
            EXPECT_EQ(p[size_t(count)].x, 7) << "writes exactly nc + nk + 2 points";
            // The development side runs from the rim to the apex.
            auto at = [&](int i) { return s.side == 0 ? p[size_t(count - 1 - i)] : p[size_t(i)]; };

            const double h = s.D / 2, w = std::tan(std::numbers::pi / v.n);
            const double l = ((h - s.r) * (h - s.r) + s.e * s.e - s.r * s.r) / (2 * (s.e - s.r));
            for (int i = 0; i < count; ++i) {
                const size_t k = size_t(i);
                EXPECT_NEAR(p[k].y, p[k].x * w, 1e-9) << i;
                EXPECT_NEAR(q[k].y, -p[k].x * w, 1e-9) << i;
                EXPECT_EQ(p[k].x, q[k].x);
                EXPECT_EQ(p[k].z, q[k].z);
            }
            EXPECT_NEAR(at(0).x, 0, 1e-12);
            EXPECT_NEAR(at(0).z, -s.e, 1e-9) << "apex";
            for (int i = 0; i <= nc; ++i) EXPECT_NEAR(DistXZ(at(i), 0, l - s.e), l, 1e-9) << "crown " << i;
            for (int i = nc; i <= nc + nk; ++i)
                EXPECT_NEAR(DistXZ(at(i), h - s.r, 0), s.r, 1e-9) << "knuckle " << i;
            // Tangency: the junction lies on the line through both centres.
            const fw::Point3 j = at(nc);
            const double cross = (j.x - 0) * (0 - (l - s.e)) - (j.z - (l - s.e)) * (h - s.r - 0);
            EXPECT_NEAR(cross / (l * (h - s.r)), 0, 1e-12);
            EXPECT_NEAR(at(nc + nk).x, h, 1e-9);
            EXPECT_NEAR(at(nc + nk).z, 0, 1e-9);
            EXPECT_NEAR(at(nc + nk + 1).x, h, 1e-12);
            EXPECT_NEAR(at(nc + nk + 1).z, s.H - s.e, 1e-9) << "rim end";
        }
    }
}

// The development starts at the rim from either face; the other sides are
// never reversed.  A division count below 1 writes nothing.
TEST(GoreContours, OrderIgnoresTheFaceOptionAndZeroDivisionsWriteNothing) {
    Input input = MakeHeadInput();
    Points a(8), b(8), c(8), d(8);
    BuildGoreContours(&input.in, 0, a.data(), b.data(), 3, 3);
    input.OuterSurface(1);
    BuildGoreContours(&input.in, 0, c.data(), d.data(), 3, 3);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(a[i].x, c[i].x);
        EXPECT_EQ(a[i].z, c[i].z);
    }
    EXPECT_NEAR(a[0].x, (1000 - 3) / 2.0, 1e-9) << "rim first";
    EXPECT_NEAR(a[7].x, 0, 1e-12) << "apex last";

    Points e(8, fw::Point3{5, 5, 5}), f(8, fw::Point3{5, 5, 5});
    BuildGoreContours(&input.in, 1, e.data(), f.data(), 0, 3);
    BuildGoreContours(&input.in, 1, e.data(), f.data(), 3, 0);
    EXPECT_EQ(e[0].x, 5);
    EXPECT_EQ(f[0].x, 5);
}

// ---- three-part form -------------------------------------------------------------

struct ThreePartCase {
    const char* why;
    ThreePartValues v;
};
const ThreePartCase kProfiles[] = {
    {"top wider than the circle", {}},
    {"top as wide as the circle: parallel tangents", {600, 400, 400, 2, 500, 60, 40}},
    {"top narrower than the circle", {600, 250, 400, 2, 500, 60, 40}},
    {"vertical faces", {600, 800, 400, 2, 500, 0, 0}},
};

// The band's straight lines are tangent to its circle; corners, arc and the
// faces' insets are where they belong.
TEST(BandContours, TangentLinesCircleAndFaces) {
    for (const ThreePartFigure* fig : {&special::k091000, &special::k091100}) {
        for (const ThreePartCase& c : kProfiles) {
            for (int side : {1, 0, -1}) {
                SCOPED_TRACE(std::string(fig->code) + " " + c.why + " side " + std::to_string(side));
                Input input = MakeThreePartInput(*fig, c.v);
                const int q = 8;
                Points front(size_t(q) + 3), back(front.size());
                BuildBandContours(*fig, &input.in, side, front.data(), back.data(), q);
                const double t = c.v.t;
                const double Hs = side > 0 ? c.v.H : side == 0 ? c.v.H - t / 2 : c.v.H - t;
                const double Ws = side > 0 ? c.v.W : side == 0 ? c.v.W - t : c.v.W - 2 * t;
                const double R = (side > 0 ? c.v.D : side == 0 ? c.v.D - t : c.v.D - 2 * t) / 2;
                const double zc = Hs - R;
                const double g = fig->backInclined ? c.v.g : 0.0;
                EXPECT_NEAR(zc, c.v.H - c.v.D / 2, 1e-9) << "the top edge's height is the same on every face";
                for (const Points* edge : {&front, &back}) {
                    const double y = edge == &front ? c.v.Lt / 2 : -c.v.Lt / 2;
                    const fw::Point3 first = (*edge)[0], last = (*edge)[size_t(q) + 2];
                    EXPECT_NEAR(first.x, -Ws / 2, 1e-9);
                    EXPECT_NEAR(last.x, Ws / 2, 1e-9);
                    EXPECT_NEAR(first.z, zc, 1e-9);
                    EXPECT_NEAR(first.y, y, 1e-9);
                    EXPECT_NEAR(last.y, y, 1e-9);
                    for (int i = 1; i <= q + 1; ++i)
                        EXPECT_NEAR(DistXZ((*edge)[size_t(i)], 0, 0), R, 1e-9) << i;
                    // Tangent: the line from the corner to the tangent point
                    // is normal to the radius there.
                    const fw::Point3 a = (*edge)[1], b = (*edge)[size_t(q) + 1];
                    EXPECT_NEAR((first.x - a.x) * a.x + (first.z - a.z) * a.z, 0, 1e-6);
                    EXPECT_NEAR((last.x - b.x) * b.x + (last.z - b.z) * b.z, 0, 1e-6);
                    EXPECT_NEAR(a.x, -b.x, 1e-9);
                    EXPECT_NEAR((*edge)[size_t(q) / 2 + 1].z, -R, 1e-9) << "the lowest point in the middle";
                }
                // Front and back of each generator at the same x and z; the
                // faces lean inwards by their insets at the centre's height.
                for (int i = 0; i < q + 3; ++i) {
                    const size_t k = size_t(i);
                    EXPECT_EQ(front[k].x, back[k].x);
                    EXPECT_EQ(front[k].z, back[k].z);
                    const double s = 1 - front[k].z / zc;
                    EXPECT_NEAR(front[k].y, c.v.Lt / 2 - c.v.f * s, 1e-9);
                    EXPECT_NEAR(back[k].y, -c.v.Lt / 2 + g * s, 1e-9);
                }
            }
        }
    }
}

// Every generator of a side piece lies on a ray from the tangents' crossing
// point (vertical when the tangents are parallel); the first and last run
// along the tangents to the top corners; the back piece's upper arc and the
// band's lower arc of the same profile close the circle.
TEST(SidePieceContours, GeneratorsFromTheApexAndTheClosedCircle) {
    for (const ThreePartFigure* fig : {&special::k091000, &special::k091100}) {
        for (const ThreePartCase& c : kProfiles) {
            for (int side : {1, 0, -1}) {
                SCOPED_TRACE(std::string(fig->code) + " " + c.why + " side " + std::to_string(side));
                Input input = MakeThreePartInput(*fig, c.v);
                const int q = 8;
                const double t = c.v.t;
                const double Ws = c.v.W - 2 * t, R = c.v.D / 2 - t, zc = c.v.H - c.v.D / 2;
                const double Lt = side > 0 ? c.v.Lt : side == 0 ? c.v.Lt - t : c.v.Lt - 2 * t;
                Points band(size_t(q) + 3), bandBack(band.size());
                BuildBandContours(*fig, &input.in, -1, band.data(), bandBack.data(), q);
                for (SidePiece piece : {SidePiece::kFront, SidePiece::kBack}) {
                    const bool front = piece == SidePiece::kFront;
                    SCOPED_TRACE(front ? "front" : "back");
                    Points top(size_t(q) + 1), arc(top.size());
                    BuildSidePieceContours(*fig, &input.in, side, top.data(), arc.data(), q, piece);
                    const double cornerFirst = front ? -Ws / 2 : Ws / 2;
                    EXPECT_NEAR(top[0].x, cornerFirst, 1e-6);
                    EXPECT_NEAR(top[size_t(q)].x, -cornerFirst, 1e-6);
                    // Tangent points shared with the band's inner profile.
                    const fw::Point3 left = band[1], right = band[size_t(q) + 1];
                    EXPECT_NEAR(arc[0].x, front ? left.x : right.x, 1e-9);
                    EXPECT_NEAR(arc[0].z, front ? left.z : right.z, 1e-9);
                    EXPECT_NEAR(arc[size_t(q)].x, front ? right.x : left.x, 1e-9);
                    EXPECT_NEAR(arc[size_t(q)].z, front ? right.z : left.z, 1e-9);
                    const double gammaCos = -left.z / R;  // cos of the angle from the bottom
                    for (int i = 0; i <= q; ++i) {
                        const size_t k = size_t(i);
                        EXPECT_NEAR(DistXZ(arc[k], 0, 0), R, 1e-9);
                        EXPECT_NEAR(top[k].z, zc, 1e-9);
                        EXPECT_NEAR(top[k].y, front ? Lt / 2 : -Lt / 2, 1e-9);
                        if (front) {
                            EXPECT_NEAR(arc[k].y, Lt / 2 - c.v.f * (1 - arc[k].z / zc), 1e-9);
                        }
                        if (std::fabs(gammaCos) < 1e-9) {
                            EXPECT_NEAR(top[k].x, arc[k].x, 1e-6) << "vertical generator " << i;
                        } else {
                            // Collinear with the apex (0, -R / cos gamma) in x-z.
                            const double za = -R / gammaCos;
                            const double cross = top[k].x * (arc[k].z - za) - (top[k].z - za) * arc[k].x;
                            EXPECT_NEAR(cross / (std::fabs(za) + zc) / R, 0, 1e-9) << i;
                        }
                    }
                    if (!front) {
                        // Evenly spread over the upper arc.
                        auto step = [&](int i) { return DistXZ(arc[size_t(i)], arc[size_t(i) + 1].x, arc[size_t(i) + 1].z); };
                        for (int i = 1; i < q; ++i) EXPECT_NEAR(step(i), step(0), 1e-9);
                    }
                }
            }
        }
    }
}

// ---- helical flight -----------------------------------------------------------------

TEST(FlightContours, HelicesOfOnePitchAndTheThicknessAlongTheAxis) {
    struct Case {
        const FlightFigure* fig;
        int side;
        double shift;
    } cases[] = {
        {&special::k092000, 0, 0}, {&special::k092000, 1, 2}, {&special::k092000, -1, -2},
        {&special::k092100, 0, 0}, {&special::k092100, 1, 2}, {&special::k092100, -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fig->code) + " side " + std::to_string(c.side));
        const FlightValues v;
        Input input = MakeFlightInput(*c.fig, v);
        input.OuterSurface(1);  // never reverses
        const int m = 4;
        Points in(size_t(m) + 1), out(in.size());
        BuildFlightContours(*c.fig, &input.in, c.side, in.data(), out.data(), m);
        const double angles[] = {-180, -90, 0, 90, 180};
        for (int i = 0; i <= m; ++i) {
            const size_t k = size_t(i);
            const double phi = angles[k] * std::numbers::pi / 180;
            const double ri = c.fig->taperedInner ? (v.Di0 + (v.Di1 - v.Di0) * i / m) / 2 : v.Di0 / 2;
            EXPECT_NEAR(in[k].x, ri * std::cos(phi), 1e-9);
            EXPECT_NEAR(in[k].y, ri * std::sin(phi), 1e-9);
            EXPECT_NEAR(out[k].x, v.Da / 2 * std::cos(phi), 1e-9);
            EXPECT_NEAR(out[k].y, v.Da / 2 * std::sin(phi), 1e-9);
            EXPECT_NEAR(in[k].z, -v.P / 2 + v.P * i / m + c.shift, 1e-9);
            EXPECT_EQ(in[k].z, out[k].z);
        }
    }
}

}  // namespace
}  // namespace fig::test
