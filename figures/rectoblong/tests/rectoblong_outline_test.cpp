// Outline builder of the rectangle-to-oblong transitions: parameter
// positions, the sizes of both ends on each surface, the ring layout, the
// placement of the oblong end and the reversal for the other face.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <cmath>
#include <map>
#include <string>

#include "figure_facts.h"
#include "rectoblong_fixture.h"

namespace fig::test {

using namespace fig::rectoblong;
namespace {

TEST(RectOblongTables, PositionsFollowTheParameterLayouts) {
    // The layout of each figure as its data table gives it: one key per
    // position, "-" for a position the figure does not read.
    for (const RectOblongFigure* f : kFigures) {
        SCOPED_TRACE(f->code);
        const Layout layout = LayoutOf(f->code);
        ASSERT_GT(layout.count, 0);
        std::map<std::string, int> at = layout.at;
        const int k = layout.count;
        auto pos = [&](const char* a, const char* b = nullptr) {
            return at.count(a) ? at[a] : b && at.count(b) ? at[b] : -1;
        };
        EXPECT_EQ(f->at.a, pos("a"));
        EXPECT_EQ(f->at.b, pos("b"));
        EXPECT_EQ(f->at.L, pos("L"));
        EXPECT_EQ(f->at.W, pos("W"));
        EXPECT_EQ(f->at.H, pos("H"));
        EXPECT_EQ(f->at.dx, pos("dx"));
        EXPECT_EQ(f->at.dy, pos("dy"));
        EXPECT_EQ(f->at.t, pos("t"));
        EXPECT_EQ(f->at.r[0], pos("r1", "r"));
        EXPECT_EQ(f->at.r[1], pos("r2", "r"));
        EXPECT_EQ(f->at.r[2], pos("r3", "r"));
        EXPECT_EQ(f->at.r[3], pos("r4", "r"));
        EXPECT_EQ(f->at.alpha, pos("al"));
        EXPECT_EQ(f->at.beta, pos("turn", "tilt2"));
        EXPECT_EQ(f->at.fibreRect, pos("Fr"));
        EXPECT_EQ(f->at.fibreOblong, pos("Fo"));
        EXPECT_EQ(ParameterCount(*f), k);
    }
}

TEST(RectOblongOutline, WorkedExampleOfTheRectangleRing) {
    // a = 400, b = 300, t = 2, r = 10 on the middle fibre with n = 2: half
    // sides 199 and 149, corner radius 11.
    for (const RectOblongFigure* f : {&rectoblong::k018000, &rectoblong::k018212}) {
        SCOPED_TRACE(f->code);
        const Rings r = BuildRings(*f, MakeInput(*f), kDevelopmentSurface, 2);
        EXPECT_NEAR(r.rect[2].x, 195.778, 5e-4);
        EXPECT_NEAR(r.rect[2].y, -145.778, 5e-4);
        EXPECT_EQ(r.rect[2].z, 0.0);
        EXPECT_EQ(r.rect[4].x, 199.0);
        EXPECT_EQ(r.rect[8].y, 149.0);
    }
}

// The oblong end's +u tip (point n + 2) and the middle of its +v side
// (point 2n + 4) on the outer surface, L = 500, W = 200, H = 300, dx = 10,
// dy = 20, alpha = 30, beta = 10; the same in both families.
TEST(RectOblongOutline, PlacementOfTheOblongEnd) {
    struct Case {
        const char* variant;  // the code's last three digits
        Placement placement;
        fw::Point3 tip, side;
    } cases[] = {
        {"000", Placement::kOffset, {250, 0, 300}, {0, 100, 300}},
        {"100", Placement::kOffset, {260, 20, 300}, {10, 120, 300}},
        {"200", Placement::kTilted, {216.506, 0, 175}, {0, 100, 300}},
        {"210", Placement::kTilted, {226.506, 20, 175}, {10, 120, 300}},
        {"211", Placement::kTurned, {223.217, 57.596, 175}, {-7.365, 118.481, 300}},
        {"212", Placement::kTwoTilts, {226.506, 20, 175}, {18.682, 118.481, 315.038}},
    };
    for (const RectOblongFigure* f : kFigures) {
        const Case& c = *std::find_if(std::begin(cases), std::end(cases),
                                      [&](const Case& k) { return std::string(f->code).substr(3) == k.variant; });
        ASSERT_EQ(c.placement, f->placement);
        SCOPED_TRACE(f->code);
        const int n = 2;
        const Rings r = BuildRings(*f, MakeInput(*f), kOuterSurface, n);
        for (const auto& [p, want] : {std::pair{r.oblong[n + 2], c.tip}, std::pair{r.oblong[2 * n + 4], c.side}}) {
            EXPECT_NEAR(p.x, want.x, 5e-4);
            EXPECT_NEAR(p.y, want.y, 5e-4);
            EXPECT_NEAR(p.z, want.z, 5e-4);
        }
        // The rectangle end stays in its plane, centred on the axis.
        for (const fw::Point3& p : r.rect) EXPECT_EQ(p.z, 0.0);
        EXPECT_EQ(r.rect[n + 2].x, 200.0);
        EXPECT_EQ(r.rect[3 * n + 6].x, -200.0);
    }
}

// Sizes of both ends on each surface: the rectangle's half sides and
// corner radius, the oblong's half length and half width, a = 400, b = 300,
// L = 500, W = 200, t = 2, r = 10.
TEST(RectOblongOutline, SizesOfBothEndsBySideAndFibre) {
    struct Case {
        const RectOblongFigure* figure;
        int side, fibreRect, fibreOblong;
        double A, B, rho, halfL, halfW;
        const char* why;
    } cases[] = {
        {&rectoblong::k017000, -1, 1, 1, 198, 148, 0, 248, 98, "inner surface: a sharp corner"},
        {&rectoblong::k017000, +1, 0, 0, 200, 150, 2, 250, 100, "outer surface: radius t, fibres unread"},
        {&rectoblong::k017000, -1, 2, 2, 198, 148, 0, 248, 98, "inner surface whatever the fibres"},
        {&rectoblong::k017000, 0, 0, 0, 198, 148, 0, 248, 98, "both ends inner"},
        {&rectoblong::k017000, 0, 1, 1, 199, 149, 1, 249, 99, "both ends middle fibre"},
        {&rectoblong::k017000, 0, 2, 2, 200, 150, 2, 250, 100, "both ends outer"},
        {&rectoblong::k017000, 0, 0, 2, 198, 148, 0, 250, 100, "rectangle inner, oblong outer"},
        {&rectoblong::k017000, 0, 2, 0, 200, 150, 2, 248, 98, "rectangle outer, oblong inner"},
        {&rectoblong::k017000, 0, 3, 7, 200, 150, 0, 250, 100, "other choices: outer sides, sharp corner"},
        {&rectoblong::k018000, -1, 0, 0, 198, 148, 10, 248, 98, "inner surface: radius r"},
        {&rectoblong::k018000, 0, 0, 0, 199, 149, 11, 249, 99, "middle fibre: r + t/2"},
        {&rectoblong::k018000, +1, 0, 0, 200, 150, 12, 250, 100, "outer surface: r + t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RectOblongValues v;
        v.fibreRect = c.fibreRect;
        v.fibreOblong = c.fibreOblong;
        Input input = MakeInput(*c.figure, v);
        if (c.figure->corners == RectCorners::kFolded) input.Param(6, 999);  // never read
        for (int n : {1, 3}) {
            const Rings r = BuildRings(*c.figure, input, c.side, n);
            EXPECT_EQ(r.rect[n + 2].x, c.A);
            EXPECT_EQ(r.rect[2 * n + 4].y, c.B);
            EXPECT_NEAR(c.A - r.rect[1].x, c.rho, 1e-12);
            EXPECT_NEAR(r.oblong[n + 2].x, c.halfL, 1e-12);
            EXPECT_NEAR(r.oblong[2 * n + 4].y, c.halfW, 1e-12);
            EXPECT_NEAR(-r.oblong[0].y, c.halfW, 1e-12);
            EXPECT_EQ(r.oblong[0].z, 300.0);
        }
    }
}

// The ring layout on every surface of every figure: 4n + 9 points, closed
// on the middle of the -y side, each corner an arc about its centre from
// one side to the next, counter-clockwise seen from above; the oblong's tips
// stand three times.
TEST(RectOblongOutline, RingLayout) {
    RectOblongValues v;
    v.r[0] = 3, v.r[1] = 6, v.r[2] = 9, v.r[3] = 12;  // four radii in 018212
    for (const RectOblongFigure* f : kFigures) {
        for (int side : {-1, 0, 1}) {
            for (int n : {1, 2, 5}) {
                SCOPED_TRACE(std::string(f->code) + " side " + std::to_string(side) + " n " + std::to_string(n));
                const Rings r = BuildRings(*f, MakeInput(*f, v), side, n);
                ASSERT_EQ(r.rect.size(), size_t(4 * n + 9));
                const int last = 4 * n + 8;
                for (const auto* ring : {&r.rect, &r.oblong}) {
                    EXPECT_EQ((*ring)[size_t(last)].x, (*ring)[0].x);
                    EXPECT_EQ((*ring)[size_t(last)].y, (*ring)[0].y);
                    EXPECT_EQ((*ring)[size_t(last)].z, (*ring)[0].z);
                }
                for (int tip : {n + 2, 3 * n + 6})
                    for (int k : {tip - 1, tip + 1}) {
                        EXPECT_EQ(r.oblong[size_t(k)].x, r.oblong[size_t(tip)].x) << k;
                        EXPECT_EQ(r.oblong[size_t(k)].y, r.oblong[size_t(tip)].y) << k;
                        EXPECT_EQ(r.oblong[size_t(k)].z, r.oblong[size_t(tip)].z) << k;
                    }
                // Each rectangle corner: an arc of n + 1 points about one
                // centre, from the side before it to the side after it.
                const double A = r.rect[size_t(n + 2)].x, B = r.rect[size_t(2 * n + 4)].y;
                EXPECT_EQ(r.rect[0].x, 0.0);
                EXPECT_EQ(r.rect[0].y, -B);
                const int sx[4] = {1, 1, -1, -1}, sy[4] = {-1, 1, 1, -1};
                double area = 0;
                for (int c = 0; c < 4; ++c) {
                    const int first = 1 + c * (n + 2);
                    const fw::Point3 &p0 = r.rect[size_t(first)], &pn = r.rect[size_t(first + n)];
                    // The arc starts on the side it leaves and ends on the next.
                    if (c % 2 == 0) {
                        EXPECT_EQ(p0.y, sy[c] * B);
                        EXPECT_EQ(pn.x, sx[c] * A);
                    } else {
                        EXPECT_EQ(p0.x, sx[c] * A);
                        EXPECT_EQ(pn.y, sy[c] * B);
                    }
                    const double rho = std::fabs(c % 2 == 0 ? pn.y - p0.y : pn.x - p0.x);
                    const double cx = sx[c] * (A - rho), cy = sy[c] * (B - rho);
                    for (int j = 0; j <= n; ++j) {
                        const fw::Point3& p = r.rect[size_t(first + j)];
                        EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), rho, 1e-9) << c << " " << j;
                    }
                }
                for (int k = 0; k < last; ++k)
                    area += r.rect[size_t(k)].x * r.rect[size_t(k + 1)].y - r.rect[size_t(k + 1)].x * r.rect[size_t(k)].y;
                EXPECT_GT(area, 0.0) << "counter-clockwise";
            }
        }
    }
}

TEST(RectOblongOutline, FourCornerRadiiOfTheLastVariant) {
    // r1 (+x,+y) = 5, r2 (-x,+y) = 10, r3 (-x,-y) = 15, r4 (+x,-y) = 20 on
    // the outer surface (each plus t): the ring's corners 1 to 4 are
    // (+x,-y), (+x,+y), (-x,+y), (-x,-y).
    RectOblongValues v;
    v.r[0] = 5, v.r[1] = 10, v.r[2] = 15, v.r[3] = 20;
    const int n = 3;
    const Rings r = BuildRings(rectoblong::k018212, MakeInput(rectoblong::k018212, v), kOuterSurface, n);
    const double want[4] = {22, 7, 12, 17};
    for (int c = 0; c < 4; ++c) {
        const fw::Point3 &p0 = r.rect[size_t(1 + c * (n + 2))], &pn = r.rect[size_t(1 + c * (n + 2) + n)];
        EXPECT_NEAR(std::fabs(pn.x - p0.x), want[c], 1e-12) << c;
        EXPECT_NEAR(std::fabs(pn.y - p0.y), want[c], 1e-12) << c;
    }
    // The other variants of the family read one radius for all corners.
    const Rings one = BuildRings(rectoblong::k018211, MakeInput(rectoblong::k018211, v), kOuterSurface, n);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(std::fabs(one.rect[size_t(1 + c * (n + 2) + n)].x - one.rect[size_t(1 + c * (n + 2))].x), 7, 1e-12);
}

// The other face of the development reverses both side-0 rings; the inner
// and outer surfaces never change.
TEST(RectOblongOutline, OuterSurfaceReversesTheDevelopmentRingsOnly) {
    for (const RectOblongFigure* f : kFigures) {
        SCOPED_TRACE(f->code);
        Input input = MakeInput(*f);
        Input other = MakeInput(*f);
        other.OuterSurface(1);
        const int n = 2, last = 4 * n + 8;
        for (int side : {-1, 0, 1}) {
            const Rings a = BuildRings(*f, input, side, n), b = BuildRings(*f, other, side, n);
            for (int k = 0; k <= last; ++k) {
                const size_t j = size_t(side == 0 ? last - k : k);
                EXPECT_EQ(a.rect[size_t(k)].x, b.rect[j].x);
                EXPECT_EQ(a.rect[size_t(k)].y, b.rect[j].y);
                EXPECT_EQ(a.oblong[size_t(k)].x, b.oblong[j].x);
                EXPECT_EQ(a.oblong[size_t(k)].z, b.oblong[j].z);
            }
        }
    }
}

}  // namespace
}  // namespace fig::test
