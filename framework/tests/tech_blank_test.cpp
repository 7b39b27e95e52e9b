#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tech_test_util.h"
#include "technology.h"

namespace fw {
namespace {

using testing::Chain;
using testing::PointsOf;
using testing::SamePoints;
using testing::XY;

constexpr double kDeg = 3.14159265358979323846 / 180;

struct Outputs {
    ~Outputs() {
        ReleaseArray(out1);
        ReleaseArray(out2);
    }
    std::vector<XY> Points1() const { return PointsOf(out1, count1); }
    std::vector<XY> Points2() const { return PointsOf(out2, count2); }
    ContourVertex* out1 = nullptr;
    int32_t count1 = 0;
    ContourVertex* out2 = nullptr;
    int32_t count2 = 0;
};

XY Polar(double r, double degrees) {
    return {r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg)};
}

// Points at radius r from angle `from` to angle `to` in n even steps.
std::vector<XY> Arc(double r, double from, double to, int n) {
    std::vector<XY> out;
    for (int i = 0; i < n; ++i) out.push_back(Polar(r, from + (to - from) * i / (n - 1)));
    return out;
}

// A straight development 100 long and 20 wide; edge 2 runs back as the
// outline holds it.
struct StraightDevelopment {
    Chain edge1{{0, 0}, {50, 0}, {100, 0}};
    Chain edge2{{100, 20}, {50, 20}, {0, 20}};
};

// A cone development about the origin: edge 1 the inner arc (radius 50) and
// edge 2 the outer one (radius 100), counter-clockwise as an outline.
struct ConeDevelopment {
    ConeDevelopment(int n1, int n2) : edge1(Arc(50, 150, 30, n1)), edge2(Arc(100, 30, 150, n2)) {}
    Chain edge1;
    Chain edge2;
};

TEST(BlankEdges, AlignedRectangleFollowsTheSeams) {
    struct Case {
        double side, m1, m2;
        std::vector<XY> out1, out2;
    } cases[] = {
        {0, 0, 0, {{0, 0}, {50, 0}, {100, 0}}, {{100, 20}, {50, 20}, {0, 20}}},
        {5, 2, 3, {{-5, -2}, {50, -2}, {105, -2}}, {{105, 23}, {50, 23}, {-5, 23}}},
    };
    for (const Case& c : cases) {
        StraightDevelopment d;
        Outputs o;
        ASSERT_EQ(BuildBlankEdges(d.edge1.items, 3, 0, d.edge2.items, 3, 1, &o.out1, &o.count1,
                                  &o.out2, &o.count2, c.side, c.m1, c.m2),
                  1);
        EXPECT_TRUE(SamePoints(o.Points1(), c.out1, 1e-9));
        EXPECT_TRUE(SamePoints(o.Points2(), c.out2, 1e-9));
        EXPECT_TRUE(SamePoints(d.edge2.Points(), {{100, 20}, {50, 20}, {0, 20}}));
        EXPECT_EQ(o.out1[0].flags, 0);
    }
}

TEST(BlankEdges, SeamsWithinAHundredthOfARadianCountAsParallel) {
    // A trapezoid whose seams lean outward by half the angle each.
    for (double angle : {0.009, 0.011}) {
        SCOPED_TRACE(angle);
        const double lean = 20 * std::tan(angle / 2);
        Chain edge1{{0, 0}, {50, 0}, {100, 0}};
        Chain edge2{{100 + lean, 20}, {50, 20}, {-lean, 20}};
        Outputs o;
        ASSERT_EQ(BuildBlankEdges(edge1.items, 3, 0, edge2.items, 3, 1, &o.out1, &o.count1,
                                  &o.out2, &o.count2, 0, 0, 0),
                  1);
        // The rectangle has straight sides of 3 points, the sector arcs of 4.
        EXPECT_EQ(o.count1, angle < 0.01 ? 3 : 4);
        EXPECT_EQ(o.count2, o.count1);
    }
}

TEST(BlankEdges, ConeDevelopmentGetsAnAnnularSector) {
    ConeDevelopment d(6, 7);
    Outputs o;
    ASSERT_EQ(BuildBlankEdges(d.edge1.items, 6, 0, d.edge2.items, 7, 1, &o.out1, &o.count1,
                              &o.out2, &o.count2, 0, 3, 4),
              1);
    // Inner arc 3 inside edge 1, outer arc 4 beyond edge 2, each running the
    // way of its own edge.
    EXPECT_TRUE(SamePoints(o.Points1(), Arc(47, 150, 30, 7), 1e-9));
    EXPECT_TRUE(SamePoints(o.Points2(), Arc(104, 30, 150, 7), 1e-9));

    ConeDevelopment small(2, 3);
    ASSERT_EQ(BuildBlankEdges(small.edge1.items, 2, 0, small.edge2.items, 3, 1, &o.out1,
                              &o.count1, &o.out2, &o.count2, 0, 0, 0),
              1);
    EXPECT_EQ(o.count1, 4);
    EXPECT_EQ(o.count2, 4);
}

TEST(BlankEdges, SectorSeamsMoveOutwardBySideMargin) {
    ConeDevelopment d(5, 5);
    Outputs o;
    ASSERT_EQ(BuildBlankEdges(d.edge1.items, 5, 0, d.edge2.items, 5, 1, &o.out1, &o.count1,
                              &o.out2, &o.count2, 2, 0, 0),
              1);
    // The ends of both arcs lie 2 outside the seam lines at 150 and 30
    // degrees (signed distance along the outward normal).
    auto outside150 = [](const ContourVertex& v) {
        return -(v.x * std::sin(150 * kDeg) - v.y * std::cos(150 * kDeg));
    };
    auto outside30 = [](const ContourVertex& v) {
        return v.x * std::sin(30 * kDeg) - v.y * std::cos(30 * kDeg);
    };
    EXPECT_NEAR(outside150(o.out1[0]), 2, 1e-9);
    EXPECT_NEAR(outside30(o.out1[o.count1 - 1]), 2, 1e-9);
    EXPECT_NEAR(outside30(o.out2[0]), 2, 1e-9);
    EXPECT_NEAR(outside150(o.out2[o.count2 - 1]), 2, 1e-9);
}

TEST(BlankEdges, BoxPutsItsTopSideFirstWhicheverEdgeIsOnTop) {
    // Edge 2 folds back on itself, so rays from the seams' crossing meet it
    // more than once: neither rectangle nor sector.
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        Chain edge1{{0, 0}, {50, 0}, {100, 0}};
        Chain edge2{{0, 20 * sign}, {80, 20 * sign}, {20, 40 * sign}, {120, 40 * sign}};
        Outputs o;
        ASSERT_EQ(BuildBlankEdges(edge1.items, 3, 0, edge2.items, 4, 0, &o.out1, &o.count1,
                                  &o.out2, &o.count2, 1, 5, 10),
                  1);
        const double top = (sign > 0 ? 40 : 0) + 10;
        const double bottom = (sign > 0 ? 0 : -40) - 5;
        EXPECT_TRUE(SamePoints(o.Points1(), {{-1, top}, {60, top}, {121, top}}, 1e-9));
        EXPECT_TRUE(SamePoints(o.Points2(), {{121, bottom}, {60, bottom}, {-1, bottom}}, 1e-9));
    }
}

TEST(BlankEdges, Refusals) {
    StraightDevelopment d;
    Outputs o;
    EXPECT_EQ(BuildBlankEdges(nullptr, 3, 0, d.edge2.items, 3, 1, &o.out1, &o.count1, &o.out2,
                              &o.count2, 0, 0, 0),
              -1);
    EXPECT_EQ(BuildBlankEdges(d.edge1.items, 0, 0, d.edge2.items, 3, 1, &o.out1, &o.count1,
                              &o.out2, &o.count2, 0, 0, 0),
              -1);
    // A seam shorter than 1e-6: the reversed edge is put back.
    Chain edge2{{100, 20}, {50, 20}, {0, 0}};
    EXPECT_EQ(BuildBlankEdges(d.edge1.items, 3, 0, edge2.items, 3, 1, &o.out1, &o.count1,
                              &o.out2, &o.count2, 0, 0, 0),
              -1);
    EXPECT_TRUE(SamePoints(edge2.Points(), {{100, 20}, {50, 20}, {0, 0}}));
    EXPECT_EQ(o.count1, 0);
    Chain closedSeam{{0, 0}, {50, 20}, {100, 20}};
    EXPECT_EQ(BuildSectorBlankEdges(d.edge1.items, 3, 0, closedSeam.items, 3, 0, &o.out1,
                                    &o.count1, &o.out2, &o.count2, 0, 0, 0),
              -1);
}

TEST(PieceEdges, AlignedPiecesDivideTheWidenedRectangle) {
    StraightDevelopment d;
    Outputs o;
    const double e = double(0.1f);
    ASSERT_EQ(BuildBlankPieceEdges(d.edge1.items, 3, 0, d.edge2.items, 3, 1, &o.out1, &o.count1,
                                   &o.out2, &o.count2, 1, 2, 0, 2),
              1);
    // Row 1 of 2 across the seams, column 0 of 2 along the edges; the two
    // sides run against each other.
    const double uLow = -e + (20 + 2 * e) / 2;
    const double xNear = 100 + e - (100 + 2 * e) / 2;
    EXPECT_TRUE(SamePoints(o.Points1(), {{xNear, uLow}, {(xNear + 100 + e) / 2, uLow},
                                         {100 + e, uLow}},
                           1e-9));
    EXPECT_TRUE(SamePoints(o.Points2(), {{100 + e, 20 + e}, {(xNear + 100 + e) / 2, 20 + e},
                                         {xNear, 20 + e}},
                           1e-9));
    EXPECT_TRUE(SamePoints(d.edge2.Points(), {{100, 20}, {50, 20}, {0, 20}}));
}

TEST(PieceEdges, SectorRingsOverlapTheirNeighboursByTwo) {
    ConeDevelopment d(5, 5);
    Outputs o;
    ASSERT_EQ(BuildBlankPieceEdges(d.edge1.items, 5, 0, d.edge2.items, 5, 1, &o.out1, &o.count1,
                                   &o.out2, &o.count2, 1, 3, 0, 2),
              1);
    const double ring = (100.1 - 49.9) / 3;
    const double inner = 49.9 + ring - 1;
    const double outer = 49.9 + 2 * ring + 1;
    ASSERT_EQ(o.count1, 5);
    ASSERT_EQ(o.count2, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(std::hypot(o.out1[i].x, o.out1[i].y), inner, 1e-9);
        EXPECT_NEAR(std::hypot(o.out2[i].x, o.out2[i].y), outer, 1e-9);
    }
    // Column 0 of 2 starts on the seam-2 side (30 degrees) and spans 60
    // degrees; the outer arc runs from there, the inner one back.
    EXPECT_TRUE(SamePoints(o.Points2(), Arc(outer, 30, 90, 5), 1e-9));
    EXPECT_TRUE(SamePoints(o.Points1(), Arc(inner, 90, 30, 5), 1e-9));
}

// The innermost ring reaches 1.1 inside the nearest vertex, and where a
// chord of the inner edge passes inside that (30 degree steps: 50 cos 15
// from the apex), 1.1 inside the chord; the outer rings stay as they were.
TEST(PieceEdges, TheInnermostRingReachesInsideTheInnerEdgesChords) {
    const struct {
        int points;
        double inner;
    } cases[] = {{9, 48.9}, {5, 50 * std::cos(15 * kDeg) - 1.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        ConeDevelopment d(c.points, 5);
        Outputs o;
        ASSERT_EQ(BuildBlankPieceEdges(d.edge1.items, c.points, 0, d.edge2.items, 5, 1, &o.out1, &o.count1,
                                       &o.out2, &o.count2, 0, 3, 0, 2),
                  1);
        for (int i = 0; i < o.count1; ++i) EXPECT_NEAR(std::hypot(o.out1[i].x, o.out1[i].y), c.inner, 1e-9);
        for (int i = 0; i < o.count2; ++i)
            EXPECT_NEAR(std::hypot(o.out2[i].x, o.out2[i].y), 49.9 + (100.1 - 49.9) / 3 + 1, 1e-9);
    }
}

TEST(PieceEdges, BoxCellsAndIndexChecks) {
    Chain edge1{{0, 0}, {50, 0}, {100, 0}};
    Chain edge2{{0, 20}, {80, 20}, {20, 40}, {120, 40}};
    Outputs o;
    ASSERT_EQ(BuildBlankPieceEdges(edge1.items, 3, 0, edge2.items, 4, 0, &o.out1, &o.count1,
                                   &o.out2, &o.count2, 1, 2, 2, 3),
              1);
    EXPECT_TRUE(SamePoints(o.Points1(), {{80, 40}, {100, 40}, {120, 40}}, 1e-9));
    EXPECT_TRUE(SamePoints(o.Points2(), {{120, 20}, {100, 20}, {80, 20}}, 1e-9));

    struct Case {
        int32_t row, rows, column, columns;
    } bad[] = {{2, 2, 0, 3}, {0, 2, 3, 3}, {0, 0, 0, 3}, {0, 2, 0, 0}};
    for (const Case& c : bad) {
        EXPECT_EQ(BuildBlankPieceEdges(edge1.items, 3, 0, edge2.items, 4, 0, &o.out1, &o.count1,
                                       &o.out2, &o.count2, c.row, c.rows, c.column, c.columns),
                  -1);
        EXPECT_EQ(BuildBoxPieceEdges(edge1.items, 3, 0, edge2.items, 4, 0, &o.out1, &o.count1,
                                     &o.out2, &o.count2, c.row, c.rows, c.column, c.columns),
                  -1);
    }
    EXPECT_EQ(o.count1, 3);  // refusals leave the outputs as they were
}

// Whether two vertices hold the same bits in every field.
bool SameBits(const ContourVertex& a, const ContourVertex& b) {
    const double fa[] = {a.aux1, a.aux2, a.aux3, a.aux4, a.x, a.y};
    const double fb[] = {b.aux1, b.aux2, b.aux3, b.aux4, b.x, b.y};
    return a.flags == b.flags && std::memcmp(fa, fb, sizeof fa) == 0;
}

// A division's frame builds every piece as the form builds it from the
// edges, to the bit: the three forms (a straight strip, a cone with a
// chord inside the innermost ring, a box of uneven edges) over every cell
// of a few rows, and the refusals of bad indices and outputs.
TEST(PieceEdges, AFramesPiecesAreTheFormsToTheBit) {
    ConeDevelopment cone(5, 7);
    StraightDevelopment strip;
    Chain boxEdge1{{0, 0}, {50, 0}, {100, 0}};
    Chain boxEdge2{{120, 40}, {20, 40}, {80, 20}, {0, 20}};
    // The edges in working order: the second one reversed.
    struct Case {
        const char* name;
        int32_t form;
        Chain* edge1;
        Chain* edge2;
    } cases[] = {{"sector", kPieceFormSector, &cone.edge1, &cone.edge2},
                 {"aligned", kPieceFormAligned, &strip.edge1, &strip.edge2},
                 {"box", kPieceFormBox, &boxEdge1, &boxEdge2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ContourVertex> reversed(c.edge2->items, c.edge2->items + c.edge2->count);
        std::reverse(reversed.begin(), reversed.end());
        const int32_t n1 = c.edge1->count, n2 = int32_t(reversed.size());
        ASSERT_EQ(BlankPieceForm(c.edge1->items, n1, 0, reversed.data(), n2, 0), c.form);
        const PieceFrame frame(c.form, c.edge1->items, n1, reversed.data(), n2);
        for (int32_t rows = 1; rows <= 3; ++rows)
            for (int32_t row = 0; row < rows; ++row)
                for (int32_t column = 0; column < 4; ++column) {
                    Outputs want, got;
                    ASSERT_EQ(BuildBlankPieceEdgesInForm(c.form, c.edge1->items, n1, 0, reversed.data(), n2, 0,
                                                         &want.out1, &want.count1, &want.out2, &want.count2,
                                                         row, rows, column, 4),
                              1);
                    ASSERT_EQ(frame.Build(&got.out1, &got.count1, &got.out2, &got.count2, row, rows, column, 4), 1);
                    ASSERT_EQ(got.count1, want.count1);
                    ASSERT_EQ(got.count2, want.count2);
                    for (int32_t i = 0; i < want.count1; ++i) EXPECT_TRUE(SameBits(got.out1[i], want.out1[i])) << i;
                    for (int32_t i = 0; i < want.count2; ++i) EXPECT_TRUE(SameBits(got.out2[i], want.out2[i])) << i;
                }
        Outputs o;
        EXPECT_EQ(frame.Build(&o.out1, &o.count1, &o.out2, &o.count2, 3, 3, 0, 4), -1);
        EXPECT_EQ(frame.Build(&o.out1, &o.count1, &o.out2, &o.count2, 0, 3, 4, 4), -1);
        EXPECT_EQ(frame.Build(nullptr, &o.count1, &o.out2, &o.count2, 0, 3, 0, 4), -1);
    }
    Outputs o;
    EXPECT_EQ(PieceFrame(kPieceFormBox, nullptr, 0, boxEdge2.items, 4)
                  .Build(&o.out1, &o.count1, &o.out2, &o.count2, 0, 1, 0, 1),
              -1);
    EXPECT_EQ(
        PieceFrame(7, boxEdge1.items, 3, boxEdge2.items, 4).Build(&o.out1, &o.count1, &o.out2, &o.count2, 0, 1, 0, 1),
        -1);
}

}  // namespace
}  // namespace fw
