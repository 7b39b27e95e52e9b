// The chamfered ring and the two ends built on it: the worked examples, the
// arcs about their centres, the ring on each surface, one point per arc,
// and how the builders turn, cut and reverse both ends together.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "chamfered_fixture.h"

namespace fig::chamfered::test {
namespace {

using recttrans::ChamferedRingCount;
using recttrans::kDevelopmentSurface;
using recttrans::kInnerSurface;
using recttrans::kOuterSurface;

std::vector<fw::Point3> Ring(const ChamferedRing& r, int b) {
    std::vector<fw::Point3> p(size_t(ChamferedRingCount(b)));
    SampleChamferedRing(r, b, p.data());
    return p;
}

TEST(ChamferedRing, WorkedExample) {
    const std::vector<fw::Point3> p = Ring({0, 0, 0, 400, 200, 50, 10}, 2);
    ASSERT_EQ(p.size(), 21u);
    EXPECT_TRUE(At(p[0], -200, 0, 0));
    EXPECT_TRUE(At(p[1], -200, -50, 0));
    EXPECT_TRUE(At(p[4], -150, -100, 0));
    EXPECT_TRUE(At(p[5], 0, -100, 0));
    EXPECT_TRUE(At(p[10], 200, 0, 0));
    EXPECT_TRUE(At(p[15], 0, 100, 0));
    EXPECT_TRUE(Same(p[20], p[0]));
}

// Every arc's b points lie on a circle of the radius about its centre, at
// even steps of (pi/4)/(b - 1) from the side's tangent point to the cut (or
// from the cut to the next side); each cut is a straight 45-degree segment.
TEST(ChamferedRing, ArcsTurnAboutTheirCentresInEvenSteps) {
    const double hx = 250, hy = 150, c = 60, R = 7, cx = 30, cy = -20, z = 400;
    const int b = 5;
    const std::vector<fw::Point3> p = Ring({cx, cy, z, 2 * hx, 2 * hy, c, R}, b);
    // Centres of the arc leaving side k and of the arc reaching side k + 1,
    // for the corners (-x,-y), (+x,-y), (+x,+y), (-x,+y).
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    const double step = (std::numbers::pi / 4) / (b - 1);
    for (int k = 0; k < 4; ++k) {
        // Corners 0 and 2 leave an x side, corners 1 and 3 a y side.
        const bool leavesX = k % 2 == 0;
        const double ax = sx[k] * (leavesX ? hx - R : hx - c), ay = sy[k] * (leavesX ? hy - c : hy - R);
        const double bx = sx[k] * (leavesX ? hx - c : hx - R), by = sy[k] * (leavesX ? hy - R : hy - c);
        for (int arc = 0; arc < 2; ++arc) {
            const double ox = cx + (arc ? bx : ax), oy = cy + (arc ? by : ay);
            double last = 0;
            for (int j = 0; j < b; ++j) {
                const fw::Point3& q = p[size_t(k * (2 * b + 1) + 1 + arc * b + j)];
                SCOPED_TRACE(testing::Message() << "corner " << k << " arc " << arc << " point " << j);
                EXPECT_NEAR(std::hypot(q.x - ox, q.y - oy), R, 1e-9);
                EXPECT_EQ(q.z, z);
                const double a = std::atan2(q.y - oy, q.x - ox);
                if (j > 0) {
                    EXPECT_NEAR(std::remainder(a - last, 2 * std::numbers::pi), step, 1e-12);
                }
                last = a;
            }
        }
        // The cut from the first arc's last point to the second arc's first.
        const fw::Point3 &u = p[size_t(k * (2 * b + 1) + b)], &w = p[size_t(k * (2 * b + 1) + b + 1)];
        EXPECT_NEAR(std::fabs(w.x - u.x), std::fabs(w.y - u.y), 1e-9) << k;
        EXPECT_NEAR(std::hypot(w.x - u.x, w.y - u.y), std::sqrt(2.0) * (c - R), 1e-9) << k;
    }
}

// Radius 0: a plain chamfer; each arc's points coincide at one end of the
// cut, and the ring keeps its 8b + 5 points.
TEST(ChamferedRing, RadiusZeroKeepsEveryPointAtTheBreaks) {
    const int b = 4;
    const std::vector<fw::Point3> p = Ring({0, 0, 0, 400, 200, 50, 0}, b);
    ASSERT_EQ(int(p.size()), 8 * b + 5);
    for (int j = 1; j <= b; ++j) EXPECT_TRUE(At(p[size_t(j)], -200, -50, 0)) << j;
    for (int j = b + 1; j <= 2 * b; ++j) EXPECT_TRUE(At(p[size_t(j)], -150, -100, 0)) << j;
}

// One point per arc has no arc step: every arc is its first point (the
// tangent point, or the cut's end), and nothing is NaN.
TEST(ChamferedRing, OnePointPerArcHasStepZero) {
    const std::vector<fw::Point3> p = Ring({0, 0, 0, 400, 200, 50, 10}, 1);
    ASSERT_EQ(p.size(), 13u);
    for (const fw::Point3& q : p) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    EXPECT_TRUE(At(p[1], -200, -50, 0));
    const double h = 10 / std::sqrt(2.0);
    EXPECT_TRUE(At(p[2], -200 + 50 - h, -100 + 10 - h, 0));
    EXPECT_TRUE(At(p[3], 0, -100, 0));
    std::vector<fw::Point3> round(13);
    SampleRoundEnd(0, 0, 500, 150, 1, round.data());
    for (const fw::Point3& q : round) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    EXPECT_TRUE(At(round[1], -150, 0, 500));
    EXPECT_TRUE(At(round[2], -150 * std::sqrt(0.5), -150 * std::sqrt(0.5), 500));
}

// The ring of one end on each surface (outer X 400, Y 200, c 50, r0 3, t 2).
TEST(ChamferedRing, DimensionsPerSurface) {
    struct Case {
        int side, fibre;
        double sideX, chamfer, radius;
    } cases[] = {
        {kInnerSurface, 2, 396, 48, 3},       {kOuterSurface, 0, 400, 50, 5},
        {kDevelopmentSurface, 0, 396, 48, 3}, {kDevelopmentSurface, 1, 398, 49, 4},
        {kDevelopmentSurface, 2, 400, 50, 5}, {kDevelopmentSurface, 3, 400, 50, 3},
    };
    for (const Case& c : cases) {
        const ChamferedRing r = RingOnSurface(400, 200, 50, 3, 2, c.side, c.fibre);
        SCOPED_TRACE(testing::Message() << "side " << c.side << " fibre " << c.fibre);
        EXPECT_DOUBLE_EQ(r.sideX, c.sideX);
        EXPECT_DOUBLE_EQ(r.sideY, c.sideX - 200);
        EXPECT_DOUBLE_EQ(r.chamfer, c.chamfer);
        EXPECT_DOUBLE_EQ(r.radius, c.radius);
    }
    // The surfaces' arcs turn about the same centres: (r0 + t - X/2, c - Y/2).
    for (int side : {kInnerSurface, kOuterSurface}) {
        const ChamferedRing r = RingOnSurface(400, 200, 50, 3, 2, side, 0);
        EXPECT_DOUBLE_EQ(-r.sideX / 2 + r.radius, 5 - 200.0);
        EXPECT_DOUBLE_EQ(-r.sideY / 2 + r.chamfer, 50 - 100.0);
    }
    const double diameters[][3] = {{kInnerSurface, 0, 296}, {kOuterSurface, 0, 300}, {kDevelopmentSurface, 0, 296},
                                   {kDevelopmentSurface, 1, 298}, {kDevelopmentSurface, 2, 300}};
    for (const auto& d : diameters) EXPECT_DOUBLE_EQ(RoundDiameterOnSurface(300, 2, int(d[0]), int(d[1])), d[2]);
}

// calc020000, d 300, H 200, X 400, Y 200, t 1, c 50, b 2, outer surface,
// seam 2: the rectangle is the worked ring with radius t; the round end
// pairs each rectangle point with the circle in its normal's direction.
TEST(ChamferedEnds, RoundEndOfTheWorkedExample) {
    Values v;
    v.D = 300, v.H = 200, v.X1 = 400, v.Y1 = 200, v.t = 1, v.C1 = 50, v.seam = 2;
    const Input input = MakeInput(k020000, v);
    const Outlines o = BuildPiece(k020000, input, SeamLayout::kWhole, 0, kOuterSurface, 2);
    ASSERT_EQ(o.first.size(), 21u);
    const std::vector<fw::Point3> ring = Ring({0, 0, 0, 400, 200, 50, 1}, 2);
    for (size_t i = 0; i < 21; ++i) EXPECT_TRUE(Same(o.first[i], ring[i])) << i;
    EXPECT_TRUE(At(o.second[0], -150, 0, 200));
    EXPECT_TRUE(At(o.second[5], 0, -150, 200));
    EXPECT_TRUE(At(o.second[10], 150, 0, 200));
    EXPECT_TRUE(At(o.second[15], 0, 150, 200));
    const double d = 150 * std::sqrt(0.5);
    EXPECT_TRUE(At(o.second[2], -d, -d, 200));
    EXPECT_TRUE(Same(o.second[2], o.second[3]));
    // The side middle and its tangent points pair with one circle point.
    EXPECT_TRUE(Same(o.second[0], o.second[1]));
    EXPECT_TRUE(Same(o.second[4], o.second[5]));
    EXPECT_TRUE(Same(o.second[5], o.second[6]));
}

// calc021100: first end 400 x 200, second 300 x 150, chamfers 50 and 40,
// t 2, height 500, offsets 30 and -20, seam 2, b 2, outer surface.
TEST(ChamferedEnds, SecondRingOfTheWorkedExample) {
    const Input input = MakeInput(k021100);
    const Outlines o = BuildPiece(k021100, input, SeamLayout::kWhole, 0, kOuterSurface, 2);
    ASSERT_EQ(o.first.size(), 21u);
    EXPECT_TRUE(At(o.first[0], -200, 0, 0));
    EXPECT_TRUE(At(o.first[1], -200, -50, 0));
    EXPECT_TRUE(At(o.first[4], -150, -100, 0));
    EXPECT_TRUE(At(o.first[5], 0, -100, 0));
    EXPECT_TRUE(At(o.first[10], 200, 0, 0));
    EXPECT_TRUE(At(o.second[0], -120, -20, 500));
    EXPECT_TRUE(At(o.second[1], -120, -55, 500));
    EXPECT_TRUE(At(o.second[4], -80, -95, 500));
    EXPECT_TRUE(At(o.second[5], 30, -95, 500));
    EXPECT_TRUE(At(o.second[10], 180, -20, 500));
    EXPECT_TRUE(At(o.first[2], -199.41421, -51.41421, 0));
    EXPECT_TRUE(At(o.second[2], -119.41421, -56.41421, 500));
    EXPECT_TRUE(Same(o.first[20], o.first[0]));
    EXPECT_TRUE(Same(o.second[20], o.second[0]));
}

// Inner surface of 020000 and development on both inner fibres of 021100:
// radius 0 at those ends, so each arc's points coincide at the break, while
// the outer surface keeps arcs of radius t.
TEST(ChamferedEnds, SharpEndsWhereTheRadiusIsZero) {
    const int b = 3;
    Values v;
    v.fibreFirst = 0, v.fibreSecond = 2;
    for (const auto& [f, side, firstSharp, secondSharp] :
         {std::tuple{&k020000, kInnerSurface, true, false}, std::tuple{&k021100, kInnerSurface, true, true},
          std::tuple{&k021100, kOuterSurface, false, false}, std::tuple{&k021100, kDevelopmentSurface, true, false}}) {
        SCOPED_TRACE(testing::Message() << f->code << " side " << side);
        const Outlines o = BuildPiece(*f, MakeInput(*f, v), SeamLayout::kWhole, 0, side, b);
        ASSERT_EQ(int(o.first.size()), 8 * b + 5);
        EXPECT_EQ(Same(o.first[1], o.first[b]), firstSharp);
        if (f->second == SecondEnd::kChamfered) {
            EXPECT_EQ(Same(o.second[1], o.second[b]), secondSharp);
        }
    }
}

// The seam values turn both ends by whole quarters: values 0, 1 and 3 start
// the ring as built (value 2) at 4b + 2, 6b + 3 and 2b + 1, the last point
// repeating the first.
TEST(ChamferedEnds, SeamValuesTurnBothEndsTogether) {
    const int b = 3, period = 8 * b + 4;
    for (const ChamferedFigure* f : kFigures) {
        Values v;
        const Outlines built = BuildPiece(*f, MakeInput(*f, v), SeamLayout::kWhole, 0, kOuterSurface, b);
        for (const auto& [seam, start] : {std::pair{0, 4 * b + 2}, std::pair{1, 6 * b + 3}, std::pair{3, 2 * b + 1}}) {
            v.seam = seam;
            const Outlines o = BuildPiece(*f, MakeInput(*f, v), SeamLayout::kWhole, 0, kOuterSurface, b);
            SCOPED_TRACE(testing::Message() << f->code << " seam " << seam);
            ASSERT_EQ(int(o.first.size()), period + 1);
            for (int i = 0; i <= period; ++i) {
                EXPECT_TRUE(Same(o.first[size_t(i)], built.first[size_t((start + i) % period)])) << i;
                EXPECT_TRUE(Same(o.second[size_t(i)], built.second[size_t((start + i) % period)])) << i;
            }
        }
    }
}

// Halves and quarters cut from the ring as built: value 4 at the +-x side
// middles, value 5 at the +-y ones; quarter k holds corner k; a piece index
// outside the layout gives the second half or the first quarter.
TEST(ChamferedEnds, HalvesAndQuartersCutAtTheSideMiddles) {
    const int b = 2, q = 2 * b + 1, period = 8 * b + 4;
    struct Case {
        SeamLayout layout;
        int seam, piece, start, count;
    } cases[] = {
        {SeamLayout::kHalves, 4, 0, 0, 4 * b + 3},         {SeamLayout::kHalves, 4, 1, 2 * q, 4 * b + 3},
        {SeamLayout::kHalves, 5, 0, q, 4 * b + 3},         {SeamLayout::kHalves, 5, 1, 3 * q, 4 * b + 3},
        {SeamLayout::kHalves, 4, 7, 2 * q, 4 * b + 3},     {SeamLayout::kCornerQuarters, 6, 0, 0, 2 * b + 2},
        {SeamLayout::kCornerQuarters, 6, 2, 2 * q, 2 * b + 2}, {SeamLayout::kCornerQuarters, 6, 3, 3 * q, 2 * b + 2},
        {SeamLayout::kCornerQuarters, 6, -1, 0, 2 * b + 2},
    };
    for (const ChamferedFigure* f : {&k020110, &k021110}) {
        Values v;
        const Outlines built = BuildPiece(*f, MakeInput(*f, v), SeamLayout::kWhole, 0, kOuterSurface, b);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << f->code << " seam " << c.seam << " piece " << c.piece);
            v.seam = c.seam;
            const Outlines o = BuildPiece(*f, MakeInput(*f, v), c.layout, c.piece, kOuterSurface, b);
            ASSERT_EQ(int(o.first.size()), c.count);
            for (int i = 0; i < c.count; ++i) {
                EXPECT_TRUE(Same(o.first[size_t(i)], built.first[size_t((c.start + i) % period)])) << i;
                EXPECT_TRUE(Same(o.second[size_t(i)], built.second[size_t((c.start + i) % period)])) << i;
            }
        }
    }
}

// Option 7 at 1 reverses the development contours of every layout, never
// the 3D ones.
TEST(ChamferedEnds, OptionSevenReversesOnlyTheDevelopment) {
    const int b = 2;
    for (const auto& [layout, seam] : {std::pair{SeamLayout::kWhole, 0}, std::pair{SeamLayout::kHalves, 5},
                                       std::pair{SeamLayout::kCornerQuarters, 6}}) {
        Values v;
        v.seam = seam;
        const Input plain = MakeInput(k021100, v);
        v.outerSurface = 1;
        const Input flipped = MakeInput(k021100, v);
        for (int side : {kDevelopmentSurface, kOuterSurface, kInnerSurface}) {
            const Outlines a = BuildPiece(k021100, plain, layout, 1, side, b);
            const Outlines r = BuildPiece(k021100, flipped, layout, 1, side, b);
            ASSERT_EQ(a.first.size(), r.first.size());
            const size_t k = a.first.size();
            for (size_t i = 0; i < k; ++i) {
                const size_t j = side == kDevelopmentSurface ? k - 1 - i : i;
                EXPECT_TRUE(Same(r.first[i], a.first[j])) << side << " " << i;
                EXPECT_TRUE(Same(r.second[i], a.second[j])) << side << " " << i;
            }
        }
    }
}

}  // namespace
}  // namespace fig::chamfered::test
