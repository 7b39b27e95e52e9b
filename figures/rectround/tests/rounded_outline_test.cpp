// Outline builders of the rectangle-to-round transitions with rounded
// corners: parameter positions, the worked ring, the sizes of each surface,
// seams, pieces and the reversal, the placement of the round end in each
// figure and the radius of each corner.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "figures/rectround/tests/rounded_fixture.h"

namespace fig::rectround::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::kInnerSurface;
using recttrans::kOuterSurface;

// The point lies at (x, y, z) to four decimals.
testing::AssertionResult Near4(const fw::Point3& p, double x, double y, double z) {
    if (std::fabs(p.x - x) < 5e-5 && std::fabs(p.y - y) < 5e-5 && std::fabs(p.z - z) < 5e-5)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not (" << x << ", "
                                       << y << ", " << z << ")";
}
#define EXPECT_AT(p, x, y, z) EXPECT_TRUE(Near4(p, x, y, z))

// The same point up to rounding.
testing::AssertionResult Same(const fw::Point3& a, const fw::Point3& b) {
    if (Span(a, b) < 1e-9) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") and (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// The parameter layout of every figure, one symbol per position, "-" for a
// position the figure does not read; rN is the radius of arc CN.
const std::map<std::string, std::string> kRoundedLayouts = {
    {"016000", "D H B A t r - Seam"},
    {"016100", "D H B A yc xc t r - Seam"},
    {"016200", "D H B A t r al - Seam"},
    {"016210", "D H B A yc xc t r al - Seam"},
    {"016211", "D H B A yc xc t r al be - Seam"},
    {"016212", "D H B A yc xc t r2 r3 r0 r1 al be - Seam"},
};

TEST(RoundedTables, PositionsFollowTheParameterLayouts) {
    ASSERT_EQ(std::size(FiguresOf<RoundedFigure>(kFigures)), kRoundedLayouts.size());
    for (const RoundedFigure* f : FiguresOf<RoundedFigure>(kFigures)) {
        SCOPED_TRACE(f->code);
        const fig::test::Layout layout = fig::test::ParseLayout(kRoundedLayouts.at(f->code));
        auto pos = [&](const char* s) { return layout.at.count(s) ? layout.at.at(s) : -1; };
        const RoundedPositions& at = f->at;
        const std::pair<int, const char*> fields[] = {
            {at.D, "D"}, {at.H, "H"}, {at.B, "B"}, {at.A, "A"}, {at.yc, "yc"}, {at.xc, "xc"},
            {at.t, "t"}, {at.alpha, "al"}, {at.beta, "be"}, {at.seam, "Seam"},
        };
        for (const auto& [position, symbol] : fields) EXPECT_EQ(position, pos(symbol)) << symbol;
        const char* radii[4] = {"r0", "r1", "r2", "r3"};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(at.r[k], FourRadii(*f) ? pos(radii[k]) : pos("r")) << k;
        EXPECT_EQ(ParameterCount(*f), layout.count);
    }
}

// The worked ring: 016000 with D 300, H 250, B 400, A 500, t 2, r 20, n = 2
// on the development surface.
TEST(RoundedRing, WorkedExampleToFourDecimals) {
    RoundedValues v;
    v.D = 300, v.H = 250, v.B = 400, v.A = 500, v.t = 2, v.radius = 20;
    const Input input = MakeRounded(k016000, v);
    const RoundedOutlines o = BuildRoundedWhole(k016000, input, kDevelopmentSurface, 2);
    const double ring[17][6] = {
        {-249, 0, 0, -149, 0, 250},
        {-249, -178, 0, -149, 0, 250},
        {-242.8492, -192.8492, 0, -105.3589, -105.3589, 250},
        {-228, -199, 0, 0, -149, 250},
        {0, -199, 0, 0, -149, 250},
        {228, -199, 0, 0, -149, 250},
        {242.8492, -192.8492, 0, 105.3589, -105.3589, 250},
        {249, -178, 0, 149, 0, 250},
        {249, 0, 0, 149, 0, 250},
        {249, 178, 0, 149, 0, 250},
        {242.8492, 192.8492, 0, 105.3589, 105.3589, 250},
        {228, 199, 0, 0, 149, 250},
        {0, 199, 0, 0, 149, 250},
        {-228, 199, 0, 0, 149, 250},
        {-242.8492, 192.8492, 0, -105.3589, 105.3589, 250},
        {-249, 178, 0, -149, 0, 250},
        {-249, 0, 0, -149, 0, 250},
    };
    ASSERT_EQ(o.rect.size(), 17u);
    for (size_t i = 0; i < 17; ++i) {
        SCOPED_TRACE(testing::Message() << "index " << i);
        EXPECT_AT(o.rect[i], ring[i][0], ring[i][1], ring[i][2]);
        EXPECT_AT(o.round[i], ring[i][3], ring[i][4], ring[i][5]);
    }
}

// Half sides L, W, corner radius r and round radius R on each surface, for
// sides 600 x 400, D 300, t 2 and an inner radius of 20 (or 0).
struct SurfaceCase {
    int side;
    double radius;
    double L, W, r, R;
};

TEST(RoundedRing, SizesOfEachSurface) {
    const SurfaceCase cases[] = {
        {kInnerSurface, 20, 298, 198, 20, 148},
        {kDevelopmentSurface, 20, 299, 199, 21, 149},
        {kOuterSurface, 20, 300, 200, 22, 150},
        {-5, 20, 298, 198, 20, 148},  // any negative side is the inner surface
        {7, 20, 300, 200, 22, 150},   // any positive one the outer
        {kInnerSurface, 0, 298, 198, 0, 148},
        {kDevelopmentSurface, 0, 299, 199, 1, 149},
        {kOuterSurface, 0, 300, 200, 2, 150},
    };
    const double c45 = std::cos(45 * kDegree);
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " radius " << c.radius);
        RoundedValues v;
        v.radius = c.radius, v.xc = 0, v.yc = 0;
        const Input input = MakeRounded(k016000, v);
        const RoundedOutlines o = BuildRoundedWhole(k016000, input, c.side, 2);
        EXPECT_AT(o.rect[0], -c.L, 0, 0);
        EXPECT_AT(o.rect[1], -c.L, -c.W + c.r, 0);
        EXPECT_AT(o.rect[2], -c.L + c.r - c.r * c45, -c.W + c.r - c.r * c45, 0);
        EXPECT_AT(o.rect[3], -c.L + c.r, -c.W, 0);
        EXPECT_AT(o.round[0], -c.R, 0, 500);
        EXPECT_AT(o.round[2], -c.R * c45, -c.R * c45, 500);
        if (c.r == 0) {  // a sharp inner corner: the fan's rectangle points coincide
            for (int i : {1, 2, 3}) EXPECT_AT(o.rect[size_t(i)], -c.L, -c.W, 0);
        }
    }
}

// The last point of a fan, the side middle after it and the first point of
// the next fan share one round point (up to rounding), on every side and
// across the closing, whatever the placement: each side is a flat triangle.
TEST(RoundedRing, EachSideMiddleSharesTheRoundPointOfItsNeighbours) {
    for (const RoundedFigure* f : FiguresOf<RoundedFigure>(kFigures))
        for (int n : {1, 2, 5}) {
            SCOPED_TRACE(testing::Message() << f->code << " n " << n);
            const Input input = MakeRounded(*f);
            const RoundedOutlines o = BuildRoundedWhole(*f, input, kOuterSurface, n);
            ASSERT_EQ(int(o.rect.size()), 4 * n + 9);
            for (int k = 0; k < 4; ++k) {
                const int m = recttrans::SideMiddle(k, n);
                const int before = m == 0 ? 4 * n + 7 : m - 1;
                EXPECT_TRUE(Same(o.round[size_t(m)], o.round[size_t(m + 1)])) << "side " << k;
                EXPECT_TRUE(Same(o.round[size_t(m)], o.round[size_t(before)])) << "side " << k;
                // The three rectangle points lie on one straight side.
                const fw::Point3 &a = o.rect[size_t(before)], &b = o.rect[size_t(m)], &c = o.rect[size_t(m + 1)];
                EXPECT_NEAR((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0, 1e-9);
            }
            EXPECT_TRUE(Same(o.rect.back(), o.rect.front()));
            EXPECT_TRUE(Same(o.round.back(), o.round.front()));
        }
}

// A start point of each SeamPosition value's first piece and the piece's
// size; the halves and quarters take any other piece index as their first
// (quarters) or second (halves) piece.
struct PieceCase {
    int seam, piece;
    SeamLayout layout;
    int points;
    double x0, y0;  // the piece's first rectangle point
    double xl, yl;  // its last
};

TEST(RoundedPieces, SeamsHalvesAndQuarters) {
    const int n = 2;  // ring of 17
    const PieceCase cases[] = {
        {0, 0, SeamLayout::kWhole, 17, 299, 0, 299, 0},
        {1, 0, SeamLayout::kWhole, 17, 0, 199, 0, 199},
        {2, 0, SeamLayout::kWhole, 17, -299, 0, -299, 0},
        {3, 0, SeamLayout::kWhole, 17, 0, -199, 0, -199},
        {4, 0, SeamLayout::kHalves, 9, -299, 0, 299, 0},
        {4, 1, SeamLayout::kHalves, 9, 299, 0, -299, 0},
        {4, 3, SeamLayout::kHalves, 9, 299, 0, -299, 0},
        {5, 0, SeamLayout::kHalves, 9, 0, -199, 0, 199},
        {5, 1, SeamLayout::kHalves, 9, 0, 199, 0, -199},
        {6, 0, SeamLayout::kCornerQuarters, 5, -299, 0, 0, -199},
        {6, 1, SeamLayout::kCornerQuarters, 5, 0, -199, 299, 0},
        {6, 2, SeamLayout::kCornerQuarters, 5, 299, 0, 0, 199},
        {6, 3, SeamLayout::kCornerQuarters, 5, 0, 199, -299, 0},
        {6, 9, SeamLayout::kCornerQuarters, 5, -299, 0, 0, -199},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "seam " << c.seam << " piece " << c.piece);
        RoundedValues v;
        v.seam = c.seam, v.xc = 0, v.yc = 0;
        const Input input = MakeRounded(k016000, v);
        ASSERT_EQ(RoundedLayoutOf(c.seam), c.layout);
        const RoundedOutlines o = BuildRoundedPiece(k016000, input, c.layout, c.piece, kDevelopmentSurface, n);
        ASSERT_EQ(int(o.rect.size()), c.points);
        EXPECT_AT(o.rect.front(), c.x0, c.y0, 0);
        EXPECT_AT(o.rect.back(), c.xl, c.yl, 0);
        // Each rectangle point pairs with the round point in its direction
        // (the figure is concentric): a side middle's round point lies on
        // the round end in the middle's direction.
        const double angle = std::atan2(o.rect.front().y, o.rect.front().x);
        EXPECT_AT(o.round.front(), 149 * std::cos(angle), 149 * std::sin(angle), 500);
    }
}

// Option 7 reverses the development outlines over the piece's points, after
// the seam rotation and the cut; the other surfaces never.
TEST(RoundedPieces, TheOtherFaceReversesTheDevelopmentOnly) {
    for (const int seam : {0, 5, 6}) {
        SCOPED_TRACE(testing::Message() << "seam " << seam);
        RoundedValues v;
        v.seam = seam;
        const Input plain = MakeRounded(k016210, v);
        Input reversed = MakeRounded(k016210, v);
        reversed.OuterSurface(1);
        const SeamLayout layout = RoundedLayoutOf(seam);
        for (int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
            const RoundedOutlines a = BuildRoundedPiece(k016210, plain, layout, 1, side, 3);
            const RoundedOutlines b = BuildRoundedPiece(k016210, reversed, layout, 1, side, 3);
            ASSERT_EQ(a.rect.size(), b.rect.size());
            const size_t last = a.rect.size() - 1;
            for (size_t i = 0; i <= last; ++i) {
                const size_t j = side == kDevelopmentSurface ? last - i : i;
                EXPECT_EQ(b.rect[i].x, a.rect[j].x);
                EXPECT_EQ(b.round[i].z, a.round[j].z);
            }
        }
    }
}

// ---- placement of the round end -------------------------------------------------------

// Figures that must give the same ring: the special case of a figure and
// the figure it reduces to, on every surface.
struct SameRingCase {
    const char* why;
    const RoundedFigure* figure;
    RoundedValues values;
    const RoundedFigure* other;
    RoundedValues otherValues;
};

RoundedValues With(void (*change)(RoundedValues&)) {
    RoundedValues v;
    change(v);
    return v;
}

TEST(RoundedPlacement, SpecialCasesReduceToTheSimplerFigure) {
    const SameRingCase cases[] = {
        {"016100 without offsets", &k016100, With([](RoundedValues& v) { v.xc = v.yc = 0; }), &k016000, {}},
        {"016200 untilted", &k016200, With([](RoundedValues& v) { v.alpha = 0; }), &k016000, {}},
        {"016210 untilted", &k016210, With([](RoundedValues& v) { v.alpha = 0; }), &k016100, {}},
        {"016211 unturned", &k016211, With([](RoundedValues& v) { v.beta = 0; }), &k016210, {}},
        {"016211 untilted, whatever the turn", &k016211, With([](RoundedValues& v) { v.alpha = 0, v.beta = 75; }),
         &k016100, {}},
        {"016212 with equal radii and no second tilt", &k016212,
         With([](RoundedValues& v) {
             v.beta = 0;
             for (double& r : v.radii) r = 20;
         }),
         &k016210, {}},
    };
    for (const SameRingCase& c : cases) {
        SCOPED_TRACE(c.why);
        const Input a = MakeRounded(*c.figure, c.values), b = MakeRounded(*c.other, c.otherValues);
        for (int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
            const RoundedOutlines p = BuildRoundedWhole(*c.figure, a, side, 3);
            const RoundedOutlines q = BuildRoundedWhole(*c.other, b, side, 3);
            ASSERT_EQ(p.rect.size(), q.rect.size());
            for (size_t i = 0; i < p.rect.size(); ++i) {
                EXPECT_TRUE(Same(p.rect[i], q.rect[i])) << "side " << side << " index " << i;
                EXPECT_TRUE(Same(p.round[i], q.round[i])) << "side " << side << " index " << i;
            }
        }
    }
}

// The round points of the four side middles M0 .. M3 (ring indexes 0,
// n + 2, 2n + 4, 3n + 6) on the outer surface, D 200 (R = 100), centre
// (dx, dy, H) = (50, -30, 100), to four decimals.
struct MiddleCase {
    const char* why;
    const RoundedFigure* figure;
    double alpha, beta;
    double middles[4][3];
};

TEST(RoundedPlacement, RoundPointsOfTheSideMiddles) {
    const double c30 = 100 * std::cos(30 * kDegree);  // R cos 30
    const double g120 = std::atan2(std::cos(30 * kDegree) * std::sin(120 * kDegree), std::cos(120 * kDegree));
    const double x120 = 100 * (std::cos(g120) * std::cos(30 * kDegree) * std::cos(120 * kDegree) +
                               std::sin(g120) * std::sin(120 * kDegree));
    const MiddleCase cases[] = {
        {"tilted 30: the +x side middle lowered, the -x one raised, the y ones kept", &k016210, 30, 0,
         {{50 - c30, -30, 150}, {50, -130, 100}, {50 + c30, -30, 50}, {50, 70, 100}}},
        {"a negative tilt lowers the -x side", &k016210, -30, 0,
         {{50 - c30, -30, 50}, {50, -130, 100}, {50 + c30, -30, 150}, {50, 70, 100}}},
        {"turned 90: the x side middles level, the tilt lowers the +y one", &k016211, 30, 90,
         {{-50, -30, 100}, {50, -30 - c30, 150}, {150, -30, 100}, {50, -30 + c30, 50}}},
        {"turned 120: index 0 stays on the -x side, on the line y = dy", &k016211, 30, 120,
         {{50 - x120, -30, 100 + 50 * std::cos(g120)}, {NAN, NAN, NAN}, {50 + x120, -30, 100 - 50 * std::cos(g120)},
          {NAN, NAN, NAN}}},
        {"tilted 30 about x only: the -y side lowered, the +y one raised", &k016212, 0, 30,
         {{-50, -30, 100}, {50, -30 - c30, 50}, {150, -30, 100}, {50, -30 + c30, 150}}},
        {"tilted about both axes", &k016212, 30, 30,
         {{50 - c30, -30, 150},
          {50 - 100 * 0.5 * 0.5, -30 - c30, 100 - 50 * std::cos(30 * kDegree)},
          {50 + c30, -30, 50},
          {50 + 100 * 0.5 * 0.5, -30 + c30, 100 + 50 * std::cos(30 * kDegree)}}},
    };
    const int n = 3;
    for (const MiddleCase& c : cases) {
        SCOPED_TRACE(c.why);
        RoundedValues v;
        v.D = 200, v.H = 100, v.alpha = c.alpha, v.beta = c.beta;
        const Input input = MakeRounded(*c.figure, v);
        const RoundedOutlines o = BuildRoundedWhole(*c.figure, input, kOuterSurface, n);
        for (int k = 0; k < 4; ++k) {
            if (std::isnan(c.middles[k][0])) continue;
            EXPECT_AT(o.round[size_t(recttrans::SideMiddle(k, n))], c.middles[k][0], c.middles[k][1],
                      c.middles[k][2])
                << "M" << k;
        }
    }
}

// Every round point lies on the circle of radius R about the centre, in the
// plane the figure's tilts give it, and in the order of the ring.
TEST(RoundedPlacement, RoundPointsOnTheTiltedCircle) {
    for (const RoundedFigure* f : FiguresOf<RoundedFigure>(kFigures)) {
        SCOPED_TRACE(f->code);
        RoundedValues v;
        v.alpha = 25, v.beta = 35;
        const Input input = MakeRounded(*f, v);
        const RoundedParams p = ReadParams(*f, &input.in);
        const RoundedOutlines o = BuildRoundedWhole(*f, input, kOuterSurface, 4);
        const fw::Point3 centre{p.xc, p.yc, p.H};
        // The circle's normal from two points a quarter turn apart.
        auto minus = [](fw::Point3 a, fw::Point3 b) { return fw::Point3{a.x - b.x, a.y - b.y, a.z - b.z}; };
        const fw::Point3 u = minus(o.round[0], centre), w = minus(o.round[size_t(recttrans::SideMiddle(1, 4))], centre);
        const fw::Point3 normal{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        for (size_t i = 0; i < o.round.size(); ++i) {
            const fw::Point3 d = minus(o.round[i], centre);
            EXPECT_NEAR(Span(o.round[i], centre), 150, 1e-9) << i;
            EXPECT_NEAR((d.x * normal.x + d.y * normal.y + d.z * normal.z) / (150 * 150), 0, 1e-12) << i;
        }
    }
}

// 016212: each fan takes the radius of its own corner (parameters 9, 10, 7
// and 8 for the corners at -x -y, +x -y, +x +y and -x +y), on every surface
// grown as the single radius is; a radius of 0 makes a sharp inner corner
// at that corner only.
TEST(RoundedPlacement, EachCornerItsOwnRadius) {
    RoundedValues v;
    v.radii[0] = 0, v.radii[1] = 10, v.radii[2] = 20, v.radii[3] = 30;
    const Input input = MakeRounded(k016212, v);
    EXPECT_EQ(input.params[9].value, 0);
    EXPECT_EQ(input.params[7].value, 20);
    const int n = 4;
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (const auto& [side, grow, half] : {std::tuple{kInnerSurface, 0.0, 298.0}, std::tuple{kDevelopmentSurface, 1.0, 299.0},
                                          std::tuple{kOuterSurface, 2.0, 300.0}}) {
        const RoundedOutlines o = BuildRoundedWhole(k016212, input, side, n);
        const double halfB = half - 100;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "side " << side << " corner " << k);
            const double r = v.radii[k] + grow;
            const double cx = sx[k] * (half - r), cy = sy[k] * (halfB - r);
            for (int j = 0; j <= n; ++j) {
                const fw::Point3& p = o.rect[size_t(k * (n + 2) + 1 + j)];
                EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), r, 1e-9) << j;
            }
            // The fan's middle point lies on the corner's diagonal.
            const fw::Point3& mid = o.rect[size_t(k * (n + 2) + 1 + n / 2)];
            EXPECT_NEAR(std::fabs(mid.x - cx), std::fabs(mid.y - cy), 1e-9);
            EXPECT_NEAR(std::hypot(mid.x - sx[k] * half, mid.y - sy[k] * halfB), r * (std::sqrt(2.0) - 1), 1e-9);
        }
    }
}

}  // namespace
}  // namespace fig::rectround::test
