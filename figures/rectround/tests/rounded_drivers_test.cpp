// The rounded-corner figures' pieces through the shared drivers of set S2:
// sheets and point counts of every SeamPosition value, developed edges and
// generators as long as in space, flat faces developed to their own area,
// the pieces adding up to the whole development, the 3D model, and the
// bend-line callbacks' generators.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "development_measures.h"
#include "mesh.h"
#include "result_owners.h"
#include "figures/rectround/tests/rounded_fixture.h"

namespace fig::rectround::test {
namespace {

using fig::test::Plane;
using fig::test::Space;
using fig::test::Cross;
using fig::test::Minus;
using fig::test::Norm;
using fig::test::OutlineArea;
using fig::test::SheetsArea;
using fig::test::StripArea;
using fig::test::TriangleArea;
using recttrans::kDevelopmentSurface;

// Values that move every part of the figure: offsets, both tilts, four
// different radii.
RoundedValues Moved(int seam) {
    RoundedValues v;
    v.alpha = 25, v.beta = 35, v.seam = seam, v.divisions = 3;
    return v;
}


TEST(RoundedDrivers, EverySeamPositionGivesItsSheetsAndPoints) {
    // Option 17 of 3, as entered: 4q + 9, 2q + 5 and q + 3 points per end.
    const int sheets[7] = {1, 1, 1, 1, 2, 2, 4};
    const int points[7] = {21, 21, 21, 21, 11, 11, 6};
    for (const RoundedExports& e : kRoundedExports)
        for (int seam = 0; seam < 7; ++seam) {
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            Input input = MakeRounded(*e.figure, Moved(seam));
            Plane plane;
            EXPECT_EQ(e.plane(&input.in, &plane.result), 0);
            ASSERT_EQ(plane.result.sheets.count, sheets[seam]);
            Space space;
            EXPECT_EQ(e.space(&input.in, &space.result), 0);
            ASSERT_EQ(space.result.bodies.count, sheets[seam]);
            for (int s = 0; s < sheets[seam]; ++s) {
                EXPECT_EQ(plane.sheet(s).outline.count, 2 * points[seam] + 1);
                EXPECT_EQ(space.result.bodies.items[s].surfaces.count, 4);
            }
        }
}

TEST(RoundedDrivers, ValuesOutsideTheTableBuildNothing) {
    for (const RoundedExports& e : kRoundedExports)
        for (int seam : {7, 13, -1}) {
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            Input input = MakeRounded(*e.figure, Moved(seam));
            Plane plane;
            Space space;
            fw::TechResult tech{};
            EXPECT_EQ(e.plane(&input.in, &plane.result), 0);
            EXPECT_EQ(e.tech(&input.in, &plane.result, &tech), 0);
            EXPECT_EQ(e.space(&input.in, &space.result), 0);
            EXPECT_EQ(plane.result.sheets.count, 0);
            EXPECT_EQ(tech.sheets.count, 0);
            EXPECT_EQ(space.result.bodies.count, 0);
            fw::FreeTechResult(&tech);
        }
}

// Every developed generator and every developed edge segment is as long as
// in space, on both faces.
TEST(RoundedDrivers, DevelopedLengthsAsInSpace) {
    for (const RoundedExports& e : kRoundedExports)
        for (int seam = 0; seam < 7; ++seam)
            for (int reverse : {0, 1}) {
                SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam << " option 7 " << reverse);
                Input input = MakeRounded(*e.figure, Moved(seam));
                input.OuterSurface(reverse);
                Plane plane;
                e.plane(&input.in, &plane.result);
                const SeamLayout layout = RoundedLayoutOf(seam);
                for (int piece = 0; piece < plane.result.sheets.count; ++piece) {
                    const RoundedOutlines o = BuildRoundedPiece(*e.figure, input, layout, piece, kDevelopmentSurface, 3);
                    const fw::PlaneSheet& sheet = plane.sheet(piece);
                    const int g = int(o.rect.size()) - 1;
                    ASSERT_EQ(sheet.outline.count, 2 * g + 3);
                    auto at = [&](int i) { return sheet.outline.items[i]; };
                    auto flat = [](fw::Point2 a, fw::Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
                    for (int j = 0; j <= g; ++j) {
                        EXPECT_NEAR(flat(at(j), at(2 * g + 1 - j)), Span(o.rect[size_t(j)], o.round[size_t(j)]), 1e-9)
                            << "piece " << piece << " generator " << j;
                        if (j == g) continue;
                        EXPECT_NEAR(flat(at(j), at(j + 1)), Span(o.rect[size_t(j)], o.rect[size_t(j + 1)]), 1e-9);
                        EXPECT_NEAR(flat(at(2 * g + 1 - j), at(2 * g - j)),
                                    Span(o.round[size_t(j)], o.round[size_t(j + 1)]), 1e-9);
                    }
                }
            }
}

// The faces of the developed strip between neighbouring generators: each
// side is a flat triangle (its round points one), and with the round end
// parallel to the rectangle every corner quad is planar (both chords turn
// alike); every planar face develops to its own area.  The tilted figures'
// corner quads are warped: only their triangles keep their areas.
TEST(RoundedDrivers, PlanarFacesDevelopToTheirArea) {
    struct Case {
        const RoundedFigure* figure;
        double alpha, beta;
        bool planarQuads;
    };
    const Case cases[] = {{&k016000, 0, 0, true},  {&k016100, 0, 0, true},  {&k016200, 0, 0, true},
                          {&k016211, 0, 60, true}, {&k016212, 0, 0, true},  {&k016200, 30, 0, false},
                          {&k016211, 25, 35, false}, {&k016212, 25, 35, false}};
    for (const Case& c : cases)
        for (int seam : {0, 4, 6}) {
            SCOPED_TRACE(testing::Message() << c.figure->code << " tilts " << c.alpha << " " << c.beta << " seam "
                                            << seam);
            RoundedValues v = Moved(seam);
            v.alpha = c.alpha, v.beta = c.beta, v.divisions = 4;
            Input input = MakeRounded(*c.figure, v);
            Plane plane;
            for (const RoundedExports& e : kRoundedExports)
                if (e.figure == c.figure) e.plane(&input.in, &plane.result);
            const SeamLayout layout = RoundedLayoutOf(seam);
            int triangles = 0, quads = 0;
            for (int piece = 0; piece < plane.result.sheets.count; ++piece) {
                const RoundedOutlines o = BuildRoundedPiece(*c.figure, input, layout, piece, kDevelopmentSurface, 4);
                const fw::PlaneSheet& sheet = plane.sheet(piece);
                const int g = int(o.rect.size()) - 1;
                auto flat = [&](int i) { return fw::Point3{sheet.outline.items[i].x, sheet.outline.items[i].y, 0}; };
                for (int j = 0; j < g; ++j) {
                    const fw::Point3 &p0 = o.rect[size_t(j)], &p1 = o.rect[size_t(j + 1)];
                    const fw::Point3 &q0 = o.round[size_t(j)], &q1 = o.round[size_t(j + 1)];
                    const fw::Point3 d0 = flat(j), d1 = flat(j + 1), e1 = flat(2 * g - j), e0 = flat(2 * g + 1 - j);
                    // The developed face as the quad (p0, p1, q1, q0).
                    const double developed = Norm(Cross(Minus(e1, d0), Minus(e0, d1))) / 2;
                    if (Span(q0, q1) < 1e-9) {
                        ++triangles;
                        EXPECT_NEAR(developed, TriangleArea(p0, p1, q1), 1e-9 * (1 + developed)) << j;
                        continue;
                    }
                    const fw::Point3 normal = Cross(Minus(p1, p0), Minus(q0, p0));
                    const double off = std::fabs((Minus(q1, p0).x * normal.x + Minus(q1, p0).y * normal.y +
                                                  Minus(q1, p0).z * normal.z) / Norm(normal));
                    if (!c.planarQuads) {
                        EXPECT_GT(off, 1e-6) << "a warped quad " << j;
                        continue;
                    }
                    ++quads;
                    EXPECT_LT(off, 1e-9) << "quad " << j;
                    EXPECT_NEAR(developed, Norm(Cross(Minus(q1, p0), Minus(q0, p1))) / 2, 1e-9 * developed) << j;
                }
            }
            EXPECT_EQ(triangles, 8);  // two halves of each side's triangle
            if (c.planarQuads) {
                EXPECT_EQ(quads, 16);  // four per corner
            }
        }
}

TEST(RoundedDrivers, PieceAreasAddUpToTheWholeDevelopment) {
    for (const RoundedExports& e : kRoundedExports) {
        SCOPED_TRACE(e.figure->code);
        Input whole = MakeRounded(*e.figure, Moved(2));
        Plane wholePlane;
        e.plane(&whole.in, &wholePlane.result);
        ASSERT_EQ(wholePlane.result.sheets.count, 1);
        const double area = std::fabs(OutlineArea(wholePlane.sheet(0)));
        const RoundedOutlines o = BuildRoundedWhole(*e.figure, whole, kDevelopmentSurface, 3);
        const double surface = StripArea(o.rect, o.round);
        EXPECT_NEAR(area, surface, 1e-9 * surface);
        for (int seam = 0; seam < 7; ++seam) {
            Input input = MakeRounded(*e.figure, Moved(seam));
            Plane plane;
            e.plane(&input.in, &plane.result);
            EXPECT_NEAR(SheetsArea(plane.result), area, 1e-9 * area) << "seam " << seam;
        }
    }
}

// The model: four surfaces per piece, inner wall, outer wall, rim of the
// rectangle end (at z = 0), rim of the round end; the other face of the
// development leaves it unchanged.
TEST(RoundedDrivers, TheModelAndTheOtherFace) {
    for (const RoundedExports& e : kRoundedExports)
        for (int seam : {1, 5, 6}) {
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            Input plain = MakeRounded(*e.figure, Moved(seam));
            Input other = MakeRounded(*e.figure, Moved(seam));
            other.OuterSurface(1);
            Space a, b;
            e.space(&plain.in, &a.result);
            e.space(&other.in, &b.result);
            ASSERT_EQ(a.result.bodies.count, b.result.bodies.count);
            for (int i = 0; i < a.result.bodies.count; ++i) {
                const fw::SpaceSurface& rim = a.result.bodies.items[i].surfaces.items[2];
                ASSERT_GT(rim.triangles.count, 0);
                for (int t = 0; t < rim.triangles.count; ++t) EXPECT_EQ(rim.triangles.items[t].a.z, 0.0);
                fig::test::ExpectSameTriangles(a.result.bodies.items[i], b.result.bodies.items[i],
                                               [](const fw::Triangle& t) { return t.a.x + 2 * t.b.y + 3 * t.c.z; });
            }
        }
}

// The callbacks of the three layouts build with k + 1 divisions and leave
// the seam, the corners' k + 2 generators each, and the last seam: 4k + 10,
// 2k + 6 or k + 4 points, no side middle between the seams.
TEST(RoundedDrivers, CallbacksLeaveTheCornerGenerators) {
    for (const RoundedExports& e : kRoundedExports)
        for (int seam = 0; seam < 7; ++seam)
            for (int k : {0, 3}) {
                SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam << " k " << k);
                Input input = MakeRounded(*e.figure, Moved(seam));
                const SeamLayout layout = RoundedLayoutOf(seam);
                const CornerRing ring = RingFor(*e.figure, ReadParams(*e.figure, &input.in), kDevelopmentSurface);
                auto middle = [&](const fw::Point3& p) {
                    return (std::fabs(p.x) == ring.ha && p.y == 0) || (p.x == 0 && std::fabs(p.y) == ring.hb);
                };
                for (int piece = 0; piece < recttrans::PieceCount(layout); ++piece) {
                    auto* first = static_cast<fw::Point3*>(fw::AllocArray(4 * k + 13, sizeof(fw::Point3)));
                    auto* second = static_cast<fw::Point3*>(fw::AllocArray(4 * k + 13, sizeof(fw::Point3)));
                    e.callbacks[int(layout)](piece, &input.in, &first, &second, k);
                    const int left = recttrans::BendLineGenerators(layout, k);
                    EXPECT_EQ(left, (4 / recttrans::PieceCount(layout)) * (k + 2) + 2);
                    // The same generators as the piece built with k + 1 divisions, side middles left out.
                    const RoundedOutlines o = BuildRoundedPiece(*e.figure, input, layout, piece, kDevelopmentSurface, k + 1);
                    EXPECT_TRUE(middle(first[0]));
                    EXPECT_TRUE(middle(first[left - 1]));
                    for (int i = 1; i + 1 < left; ++i) {
                        EXPECT_FALSE(middle(first[i])) << "piece " << piece << " at " << i;
                        const size_t at = size_t(i + (i - 1) / (k + 2));  // past the side middles before it
                        EXPECT_EQ(first[i].x, o.rect[at].x) << i;
                        EXPECT_EQ(second[i].z, o.round[at].z) << i;
                    }
                    fw::ReleaseArray(first);
                    fw::ReleaseArray(second);
                }
            }
}

}  // namespace
}  // namespace fig::rectround::test
