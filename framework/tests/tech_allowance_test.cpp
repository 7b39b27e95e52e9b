/*
 * Checks the operations that turn an edge or a seam into a closed strip of fabric-side points: the
 * edge allowance, the seam and line flanges with and without notches, and the allowance pushed
 * away from an opposite edge. Each test hands an operation its input points and the address of an
 * array and a count, then compares the resulting points with coordinates worked out by hand or by
 * separate geometry. A return of 1 means an output was made and -1 a refusal. One output holder
 * often serves several calls in a row, so the tests also cover how a call replaces what an earlier
 * one left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tech_test_util.h"
#include "technology.h"

namespace fw {
namespace {

using testing::Chain;
using testing::PointsOf;
using testing::SamePoints;
using testing::Vertex;
using testing::XY;

// The output of an operation, released at the end of the test.
struct Out {
    ~Out() { ReleaseArray(items); }
    std::vector<XY> Points() const { return PointsOf(items, count); }
    // Passed by address together with count; between calls the two must describe the same array,
    // because Points() reads count vertices from here.
    ContourVertex* items = nullptr;
    int32_t count = 0;
};

// The crossing of the lines p + s d and q + t e.
XY Cross(XY p, XY d, XY q, XY e) {
    // Zero when the two directions are parallel, so callers must pass lines that really cross;
    // neighbouring edges of the convex hexagon do.
    const double den = d.x * e.y - d.y * e.x;
    const double s = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / den;
    return {p.x + s * d.x, p.y + s * d.y};
}

TEST(EdgeAllowance, MatchesAnIndependentOffsetOfACounterClockwiseOutline) {
    // Five vertices of a convex counter-clockwise hexagon: the strip must lie
    // outside, its corners where the outward-shifted edge lines meet.
    const std::vector<XY> hexagon = {{0, 0}, {10, -2}, {18, 3}, {17, 12}, {8, 15}, {-2, 8}};
    const double w = 1.5;
    // Only five of the six vertices go in, giving an open chain of four edges with two free ends.
    Chain edge(std::vector<XY>(hexagon.begin(), hexagon.begin() + 5));
    Out out;
    ASSERT_EQ(BuildEdgeAllowance(edge.items, edge.count, 0, &out.items, &out.count, w), 1);
    // One offset point for each of the 5 vertices, plus the two original end vertices that close
    // the strip.
    ASSERT_EQ(out.count, 7);

    auto shifted = [&](int i) {  // edge line i..i+1 moved outward by w
        const XY a = hexagon[i];
        const XY b = hexagon[i + 1];
        const XY d{b.x - a.x, b.y - a.y};
        const double l = std::hypot(d.x, d.y);
        // (d.y, -d.x) is d turned to its right, which is outside for a counter-clockwise outline:
        // the first edge (10, -2) is pushed along (-2, -10). The direction stays unscaled so that
        // point plus d is the other end of the shifted edge.
        return std::pair<XY, XY>{{a.x + w * d.y / l, a.y - w * d.x / l}, d};
    };
    std::vector<XY> expected = {hexagon[0]};
    expected.push_back(shifted(0).first);
    for (int j = 1; j < 4; ++j) {
        const auto [p, d] = shifted(j - 1);
        const auto [q, e] = shifted(j);
        expected.push_back(Cross(p, d, q, e));
    }
    const auto [p3, d3] = shifted(3);
    expected.push_back({p3.x + d3.x, p3.y + d3.y});
    expected.push_back(hexagon[4]);
    EXPECT_TRUE(SamePoints(out.Points(), expected, 1e-9));

    // Every offset corner lies on the right-hand (outer) side of the edges
    // it belongs to, at distance w from their lines.
    for (int j = 1; j <= 5; ++j) {
        // Output corner j comes from vertex j - 1, which touches edges j - 2 and j - 1; the two
        // end corners have one edge each, and the range check skips the other.
        for (int i = j - 2; i <= j - 1; ++i) {
            if (i < 0 || i > 3) continue;
            const XY a = hexagon[i];
            const XY b = hexagon[i + 1];
            const double cross =
                (b.x - a.x) * (out.items[j].y - a.y) - (b.y - a.y) * (out.items[j].x - a.x);
            EXPECT_NEAR(cross / std::hypot(b.x - a.x, b.y - a.y), -w, 1e-9)
                << "corner " << j << " against edge " << i;
        }
    }
    EXPECT_TRUE(SamePoints(edge.Points(), std::vector<XY>(hexagon.begin(), hexagon.begin() + 5)));
}

TEST(EdgeAllowance, WorkedCases) {
    // The corner at (10, 0) moves 2 / cos 45 = 2.83 along (1, -1) / r2, which is 2 in x and -2 in
    // y, so it lands on (12, -2). In the closed square the end offsets are (0, -1) and (-1, 0),
    // with the mean (-0.5, -0.5).
    const double r2 = std::sqrt(2.0);
    struct Case {
        const char* why;
        std::vector<XY> edge;
        double w;
        std::vector<XY> expected;
    } cases[] = {
        {"a vertex within 0.01 of the previous one is dropped",
         {{0, 0}, {0.005, 0}, {10, 0}},
         1,
         {{0, 0}, {0, -1}, {10, -1}, {10, 0}}},
        {"a right-angle corner is mitred 2 / cos 45 degrees out on the outer bisector",
         {{0, 0}, {10, 0}, {10, 10}},
         2,
         {{0, 0}, {0, -2}, {10 + r2 * r2, -r2 * r2}, {12, 10}, {10, 10}}},
        {"a closed square becomes a ring closing on the mean of its end offsets",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         1,
         {{-0.5, -0.5}, {11, -1}, {11, 11}, {-1, 11}, {-0.5, -0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Chain edge(c.edge);
        Out out;
        ASSERT_EQ(BuildEdgeAllowance(edge.items, edge.count, 0, &out.items, &out.count, c.w), 1);
        EXPECT_TRUE(SamePoints(out.Points(), c.expected, 1e-9));
    }
}

TEST(EdgeAllowance, ReverseFlagOffsetsTheReversedEdgeAndRestoresIt) {
    Chain edge{{0, 0}, {10, 0}};
    // This vertex is walked last in the reversed edge, so it supplies the last two output points:
    // its offset and itself.
    edge[0].flags = kVertexBendStop;
    Out out;
    ASSERT_EQ(BuildEdgeAllowance(edge.items, edge.count, 1, &out.items, &out.count, 2), 1);
    // Walked from (10, 0) to (0, 0): the right-hand side is +y.
    EXPECT_TRUE(SamePoints(out.Points(), {{10, 0}, {10, 2}, {0, 2}, {0, 0}}));
    EXPECT_TRUE(SamePoints(edge.Points(), {{0, 0}, {10, 0}}));
    // Whole records are copied from the edge: the flagged vertex keeps its flag.
    EXPECT_EQ(out.items[3].flags, kVertexBendStop);
    EXPECT_EQ(out.items[2].flags, kVertexBendStop);
}

TEST(EdgeAllowance, FailuresLeaveTheOutputEmpty) {
    Chain edge{{0, 0}, {10, 0}};
    // The points are 0.005 apart, under the 0.01 limit, so only one vertex remains and there is no
    // direction to offset from.
    Chain tiny{{0, 0}, {0.005, 0}};
    Out out;
    // A previous output is released when the operation replaces it.
    out.items = static_cast<ContourVertex*>(AllocArray(3, sizeof(ContourVertex)));
    out.count = 3;
    EXPECT_EQ(BuildEdgeAllowance(edge.items, edge.count, 0, &out.items, &out.count, 0), -1);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(out.items, nullptr);
    EXPECT_EQ(BuildEdgeAllowance(tiny.items, tiny.count, 0, &out.items, &out.count, 1), -1);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(BuildEdgeAllowance(edge.items, 0, 0, &out.items, &out.count, 1), -1);
    EXPECT_EQ(BuildEdgeAllowance(nullptr, 2, 0, &out.items, &out.count, 1), -1);
}

TEST(SeamFlange, PlainAndNotchedShapes) {
    const ContourVertex a = Vertex(0, 0);
    const ContourVertex b = Vertex(10, 0);
    Out out;
    ASSERT_EQ(BuildSeamFlange(&a, &b, &out.items, &out.count, 3), 1);
    EXPECT_TRUE(SamePoints(out.Points(), {{0, 0}, {0, -3}, {10, -3}, {10, 0}}));
    // The last two arguments are the notch's reach along the seam, 1, and across it, 0.5: at a the
    // outline goes to (1, 0) and back to (0, -0.5) before running out to the full width 3.
    ASSERT_EQ(BuildNotchedSeamFlange(&a, &b, &out.items, &out.count, 3, 1, 0.5), 1);
    EXPECT_TRUE(SamePoints(out.Points(), {{0, 0}, {1, 0}, {0, -0.5}, {0, -3}, {10, -3},
                                          {10, -0.5}, {9, 0}, {10, 0}}));
    for (int32_t i = 0; i < out.count; ++i) EXPECT_EQ(out.items[i].flags, 0);

    // The line forms take the record's two ends.
    LineRecord line{};
    // The flag is set to show that a flange starts from clean records, unlike the edge allowance,
    // which copies its vertices whole.
    line.start = Vertex(0, 0, kVertexBendStop);
    line.end = Vertex(0, 10);
    ASSERT_EQ(BuildLineFlange(&line, &out.items, &out.count, 2), 1);
    EXPECT_TRUE(SamePoints(out.Points(), {{0, 0}, {2, 0}, {2, 10}, {0, 10}}));
    EXPECT_EQ(out.items[0].flags, 0);
    ASSERT_EQ(BuildNotchedLineFlange(&line, &out.items, &out.count, 2, 1, 1), 1);
    EXPECT_EQ(out.count, 8);
}

TEST(SeamFlange, ZeroWidthOrCoincidentEndsGiveNothing) {
    const ContourVertex a = Vertex(0, 0);
    const ContourVertex b = Vertex(10, 0);
    Out out;
    // A successful call first, so that the refusal below has an output to clear.
    ASSERT_EQ(BuildSeamFlange(&a, &b, &out.items, &out.count, 3), 1);
    EXPECT_EQ(BuildSeamFlange(&a, &b, &out.items, &out.count, 0), -1);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(out.items, nullptr);
    EXPECT_EQ(BuildNotchedSeamFlange(&a, &a, &out.items, &out.count, 3, 1, 1), -1);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(BuildLineFlange(nullptr, &out.items, &out.count, 3), -1);
}

TEST(OpposedEdgeAllowance, PushesEachVertexAwayFromTheOtherEdge) {
    Chain edge1{{0, 0}, {10, -1}, {20, 0}};
    Chain edge2{{20, 10}, {0, 10}};  // runs back, taken reversed
    Out out;
    // Edge 2 reversed starts at (0, 10), so vertex 0 moves straight down to (0, -2); the normal of
    // edge 1's first segment would have given about (-0.2, -1.99).
    ASSERT_EQ(BuildOpposedEdgeAllowance(edge1.items, edge1.count, 0, edge2.items, edge2.count, 1,
                                        &out.items, &out.count, 2),
              1);
    // Vertex 1 moves away from the middle of edge 2, (10, 10), not along a
    // normal of edge 1.
    EXPECT_TRUE(SamePoints(out.Points(), {{0, 0}, {0, -2}, {10, -3}, {20, -2}, {20, 0}}));
    EXPECT_TRUE(SamePoints(edge2.Points(), {{20, 10}, {0, 10}}));

    EXPECT_EQ(BuildOpposedEdgeAllowance(edge1.items, 1, 0, edge2.items, edge2.count, 0,
                                        &out.items, &out.count, 2),
              -1);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(BuildOpposedEdgeAllowance(edge1.items, edge1.count, 0, edge2.items, edge2.count, 0,
                                        &out.items, &out.count, 0),
              -1);
    // The width is 1 here, so the refusal comes from the points and not from a zero width as
    // above.
    Chain point1{{1, 1}, {1, 1}};
    Chain point2{{5, 5}};
    EXPECT_EQ(BuildOpposedEdgeAllowance(point1.items, point1.count, 0, point2.items, point2.count,
                                        0, &out.items, &out.count, 1),
              -1);
}

}  // namespace
}  // namespace fw
