/*
 * Checks the operations that act on flagged vertices of a path: CutVertexNotches and
 * CutPointNotches replace such a vertex by a V of three points, and BuildMarksAtFlaggedVertices
 * adds a line there. A mask selects the vertices by their flag bits, and a direction stored in
 * aux1 and aux2, or else a normal of the path, says where the V or line points. A vertex that has
 * been handled loses its flags, while one that is skipped for lack of room keeps them. The
 * operations may replace the arrays, so the tests pass the addresses of pointer and count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tech_test_util.h"
#include "technology.h"

namespace fw {
namespace {

using testing::Chain;
using testing::PointsOf;
using testing::SamePoints;
using testing::XY;

// Owns the line array that BuildMarksAtFlaggedVertices fills or replaces; the destructor releases
// whichever block is held last.
struct Lines {
    ~Lines() { ReleaseArray(items); }
    LineRecord* items = nullptr;
    int32_t count = 0;
};

// A notch starts and ends half the width away from the vertex, and its tip is the vertex plus
// direction times depth. In the first case, width 4 gives (8, 0) and (12, 0); the right-hand
// normal (0, -1) times -2 puts the tip at (10, 2). At the corner, walking 2 back from (10, 1) uses
// 1 to reach (10, 0) and 1 more to reach (9, 0), so the corner vertex itself disappears.
TEST(VertexNotches, WorkedCases) {
    struct Case {
        const char* why;
        std::vector<XY> chain;
        int32_t flagged;       // index of the vertex flagged 0x20
        // Both zero means that no direction is stored and the normal of the path is used. A stored
        // (0, 5) is first brought to length 1, so depth 3 gives a tip 3 away, not 15.
        double auxX, auxY;     // its stored direction
        // Bit 0 sets the walking direction and the other bits select flags, so 33 means 32 on the
        // reversed chain.
        int32_t mask;
        double depth, width;
        std::vector<XY> expected;
        // -1 says that the vertex was replaced by a notch; then no vertex may have flags left.
        int32_t flagsAfter;    // flags of the flagged vertex when it survives
    } cases[] = {
        {"fallback direction: the right-hand normal of +x times a negative depth points up",
         {{0, 0}, {10, 0}, {20, 0}}, 1, 0, 0, 32, -2, 4,
         {{0, 0}, {8, 0}, {10, 2}, {12, 0}, {20, 0}}, -1},
        {"a stored direction is used, normalised",
         {{0, 0}, {10, 0}, {20, 0}}, 1, 0, 5, 32, 3, 4,
         {{0, 0}, {8, 0}, {10, 3}, {12, 0}, {20, 0}}, -1},
        {"vertices strictly inside the notch are removed",
         {{0, 0}, {9, 0}, {10, 0}, {11, 0}, {20, 0}}, 2, 0, 0, 32, -2, 4,
         {{0, 0}, {8, 0}, {10, 2}, {12, 0}, {20, 0}}, -1},
        {"a notch reaching round a corner walks along the path",
         {{0, 0}, {10, 0}, {10, 1}, {10, 10}}, 2, 0, 0, 32, 1, 4,
         {{0, 0}, {9, 0}, {11, 1}, {10, 3}, {10, 10}}, -1},
        {"nearer than half the width to the first vertex: kept with its flag",
         {{0, 0}, {1, 0}, {20, 0}}, 1, 0, 0, 32, -2, 4,
         {{0, 0}, {1, 0}, {20, 0}}, kVertexAssemblyStop},
        {"zero depth: nothing changes, flags kept",
         {{0, 0}, {10, 0}, {20, 0}}, 1, 0, 0, 32, 0, 4,
         {{0, 0}, {10, 0}, {20, 0}}, kVertexAssemblyStop},
        {"zero width: nothing changes, flags kept",
         {{0, 0}, {10, 0}, {20, 0}}, 1, 0, 0, 32, -2, 0,
         {{0, 0}, {10, 0}, {20, 0}}, kVertexAssemblyStop},
        {"a mask without the vertex's bit selects nothing",
         {{0, 0}, {10, 0}, {20, 0}}, 1, 0, 0, 16, -2, 4,
         {{0, 0}, {10, 0}, {20, 0}}, kVertexAssemblyStop},
        {"mask bit 0 walks the reversed chain: the right-hand side flips",
         {{0, 0}, {10, 0}, {20, 0}}, 1, 0, 0, 33, -2, 4,
         {{0, 0}, {8, 0}, {10, -2}, {12, 0}, {20, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new chain for each case, because the call changes both the points and the count.
        Chain chain(c.chain);
        chain[c.flagged].flags = kVertexAssemblyStop;
        chain[c.flagged].aux1 = c.auxX;
        chain[c.flagged].aux2 = c.auxY;
        ASSERT_EQ(CutVertexNotches(&chain.items, &chain.count, c.mask, c.depth, c.width), 1);
        EXPECT_TRUE(SamePoints(chain.Points(), c.expected, 1e-9));
        if (c.flagsAfter >= 0) {
            // The old index is still valid here, since these cases leave the chain unchanged.
            EXPECT_EQ(chain[c.flagged].flags, c.flagsAfter);
        } else {
            for (int32_t i = 0; i < chain.count; ++i) {
                EXPECT_EQ(chain[i].flags, 0) << "vertex " << i;
                EXPECT_EQ(chain[i].aux1, 0) << "vertex " << i;
            }
        }
    }
}

// Both flagged vertices carry the bit of mask 16, and the second flag on vertex 3 must not cause
// another notch. Each of the two is replaced by three points: 5 - 2 + 6 = 9. The later notch must
// also land correctly after the earlier one has shifted the indices.
TEST(VertexNotches, EveryFlaggedVertexIsNotchedOnce) {
    Chain chain{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};
    chain[1].flags = kVertexBendStop;
    chain[3].flags = kVertexBendStop | kVertexAssemblyStop;
    ASSERT_EQ(CutVertexNotches(&chain.items, &chain.count, 16, -1, 2), 1);
    EXPECT_TRUE(SamePoints(chain.Points(), {{0, 0}, {9, 0}, {10, 1}, {11, 0}, {20, 0}, {29, 0},
                                            {30, 1}, {31, 0}, {40, 0}}));
}

TEST(VertexNotches, BendPointsBecomeNotchesIntoTheSheet) {
    // Bend points carry the direction from the opposite edge towards them,
    // so a negative depth cuts towards the opposite edge.
    Chain edge1{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};
    // This edge runs from x = 40 back to 0, against edge1, and its mask has bit 0 set where that
    // of edge1 has not.
    Chain edge2{{40, 20}, {30, 20}, {20, 20}, {10, 20}, {0, 20}};
    ASSERT_EQ(MarkChainBendPoints(&edge1.items, &edge1.count, 32, &edge2.items, &edge2.count, 33,
                                  nullptr, nullptr, nullptr, nullptr, 3),
              1);
    // All five vertices are flagged, but only the three inner ones have room for the half width of
    // 1 on both sides: 5 - 3 + 9 = 11 points.
    ASSERT_EQ(CutVertexNotches(&edge1.items, &edge1.count, 16, -2, 2), 1);
    EXPECT_TRUE(SamePoints(edge1.Points(), {{0, 0}, {9, 0}, {10, 2}, {11, 0}, {19, 0}, {20, 2},
                                            {21, 0}, {29, 0}, {30, 2}, {31, 0}, {40, 0}}));
    // The end vertices lie nearer than half the width to a chain end.
    EXPECT_EQ(edge1[0].flags, kVertexBendStop);
    EXPECT_EQ(edge1[edge1.count - 1].flags, kVertexBendStop);
    for (int32_t i = 1; i + 1 < edge1.count; ++i) EXPECT_EQ(edge1[i].flags, 0) << i;
}

TEST(VertexNotches, Failures) {
    // An empty chain has a null pointer and count 0, and is an error rather than a case with
    // nothing to do.
    Chain empty;
    EXPECT_EQ(CutVertexNotches(&empty.items, &empty.count, 32, -2, 4), -1);
    // A segment shorter than 1e-6 within reach of the notch.
    Chain chain{{0, 0}, {10, 0}, {10, 0}, {20, 0}};
    chain[1].flags = kVertexAssemblyStop;
    // Bit 0 makes the call reverse the chain for its walk, so the failing path has to turn it back
    // before it returns.
    EXPECT_EQ(CutVertexNotches(&chain.items, &chain.count, 33, -2, 4), -1);
    // The chain is back in its given direction.
    EXPECT_TRUE(SamePoints(chain.Points(), {{0, 0}, {10, 0}, {10, 0}, {20, 0}}));
}

TEST(PointNotches, TakeTheirFlagsFromASeparateArray) {
    // Allocated with AllocArray because the call may replace the block when the count grows from 3
    // to 5.
    auto* points = static_cast<Point2*>(AllocArray(3, sizeof(Point2)));
    points[0] = {0, 0};
    points[1] = {10, 0};
    points[2] = {20, 0};
    int32_t count = 3;
    const int32_t flags[] = {0, kVertexAssemblyStop, 0};
    ASSERT_EQ(CutPointNotches(&points, &count, flags, 32, -2, 4), 1);
    ASSERT_EQ(count, 5);
    const XY expected[] = {{0, 0}, {8, 0}, {10, 2}, {12, 0}, {20, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-9);
    }
    // The flags array describes the three original points and no longer fits the five there are
    // now. Null flags select nothing, which counts as success.
    EXPECT_EQ(CutPointNotches(&points, &count, nullptr, 32, -2, 4), 1);
    EXPECT_EQ(count, 5);
    ReleaseArray(points);
    Point2* none = nullptr;
    int32_t zero = 0;
    EXPECT_EQ(CutPointNotches(&none, &zero, flags, 32, -2, 4), -1);
}

// The last two arguments are the distances from the vertex at which a mark starts and ends, so 0
// and 5 give (10, 0) to (10, 5). The fallback is the left-hand normal here, whereas the notches
// use the right-hand one.
TEST(FlaggedVertexMarks, RunAlongTheInwardDirection) {
    Chain chain{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    chain[1].flags = kVertexAssemblyStop;
    chain[1].aux1 = 0;
    chain[1].aux2 = 3;  // stored direction
    chain[2].flags = kVertexAssemblyStop;  // fallback: left-hand normal of +x
    chain[3].flags = kVertexAssemblyStop;  // the last vertex gets no mark
    Lines lines;
    // A line already held stays first; the old array is replaced.
    lines.items = static_cast<LineRecord*>(AllocArray(1, sizeof(LineRecord)));
    lines.items[0].value = 7;
    lines.count = 1;
    ASSERT_EQ(BuildMarksAtFlaggedVertices(chain.items, chain.count, 32, &lines.items, &lines.count,
                                          0, 5),
              1);
    // One line was held already and vertices 1 and 2 add one each.
    ASSERT_EQ(lines.count, 3);
    EXPECT_EQ(lines.items[0].value, 7);
    const XY expected[2][2] = {{{10, 0}, {10, 5}}, {{20, 0}, {20, 5}}};
    for (int i = 0; i < 2; ++i) {
        const LineRecord& l = lines.items[i + 1];
        EXPECT_NEAR(l.start.x, expected[i][0].x, 1e-12);
        EXPECT_NEAR(l.start.y, expected[i][0].y, 1e-12);
        EXPECT_NEAR(l.end.x, expected[i][1].x, 1e-12);
        EXPECT_NEAR(l.end.y, expected[i][1].y, 1e-12);
        EXPECT_EQ(l.value, 0);
        EXPECT_EQ(l.start.flags, 0);
    }
    // The flag of the last vertex is cleared as well, although it produced no line.
    for (int32_t i = 0; i < chain.count; ++i) EXPECT_EQ(chain[i].flags, 0) << "vertex " << i;
}

TEST(FlaggedVertexMarks, ClosedChainFirstVertexAndNothingToDo) {
    // On a closed counter-clockwise square the fallback points inside.
    Chain square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    // Only the first of the two coinciding end vertices is flagged, so one mark is expected.
    square[0].flags = kVertexBendStop;
    Lines lines;
    ASSERT_EQ(BuildMarksAtFlaggedVertices(square.items, square.count, 16, &lines.items,
                                          &lines.count, 1, 2),
              1);
    ASSERT_EQ(lines.count, 1);
    // The path arrives at (0, 0) going down and leaves going right. The left-hand normals (1, 0)
    // and (0, 1) average to the diagonal (r, r), so distances 1 and 2 give r and 2r in x.
    const double r = std::sqrt(0.5);
    EXPECT_NEAR(lines.items[0].start.x, r, 1e-12);
    EXPECT_NEAR(lines.items[0].start.y, r, 1e-12);
    EXPECT_NEAR(lines.items[0].end.x, 2 * r, 1e-12);

    // Zero lengths: nothing happens, flags stay.
    square[1].flags = kVertexBendStop;
    EXPECT_EQ(BuildMarksAtFlaggedVertices(square.items, square.count, 16, &lines.items,
                                          &lines.count, 0, 0),
              1);
    EXPECT_EQ(lines.count, 1);
    EXPECT_EQ(square[1].flags, kVertexBendStop);
    EXPECT_EQ(BuildMarksAtFlaggedVertices(nullptr, 3, 16, &lines.items, &lines.count, 0, 5), -1);
}

}  // namespace
}  // namespace fw
