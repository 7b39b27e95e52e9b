/*
 * Checks how bend lines are laid between two edges or from an apex to an edge, how their ends are
 * marked on the edges as bend points, and how finished lines are shortened, cut into stubs or
 * removed. The bits that both edge tags share choose which lines of a fan are made, and optional
 * replacement edges move the line ends outward. The operations work on growing arrays passed by
 * address, so later calls in a test build on what earlier ones left. Two tests repeat the same
 * work with one thread and with eight and require equal records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lists.h"
#include "parallel.h"
#include "plane.h"
#include "results.h"
#include "tech_test_util.h"
#include "technology.h"

namespace fw {
namespace {

using testing::Chain;
using testing::SamePoints;
using testing::Vertex;
using testing::XY;

// Owns a list that BuildFanBendLines appends to; lines already in it stay in front and can still
// be extended by a later call. It must not be copied, since both copies would release the same
// array.
struct Lines {
    ~Lines() { ReleaseArray(items); }
    std::vector<std::pair<XY, XY>> Ends() const {
        std::vector<std::pair<XY, XY>> out;
        for (int32_t i = 0; i < count; ++i)
            out.push_back({{items[i].start.x, items[i].start.y}, {items[i].end.x, items[i].end.y}});
        return out;
    }
    LineRecord* items = nullptr;
    int32_t count = 0;
};

::testing::AssertionResult SameLines(const std::vector<std::pair<XY, XY>>& actual,
                                     const std::vector<std::pair<XY, XY>>& expected) {
    // Each line becomes two points in start, end order, so a line drawn the other way round does
    // not count as equal.
    std::vector<XY> a, e;
    for (const auto& [s, t] : actual) {
        a.push_back(s);
        a.push_back(t);
    }
    for (const auto& [s, t] : expected) {
        e.push_back(s);
        e.push_back(t);
    }
    return SamePoints(a, e, 1e-9);
}

// Whether two lists of line records hold the same values, field by field.
bool SameRecords(const std::vector<LineRecord>& a, const std::vector<LineRecord>& b) {
    // Plain == without a tolerance: the threaded runs must give the same values, not merely close
    // ones.
    const auto same = [](const ContourVertex& u, const ContourVertex& v) {
        return u.flags == v.flags && u.aux1 == v.aux1 && u.aux2 == v.aux2 && u.aux3 == v.aux3 && u.aux4 == v.aux4 &&
               u.x == v.x && u.y == v.y;
    };
    // The form with both end iterators also compares the lengths, so a list that is only a prefix
    // of the other is unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const LineRecord& l, const LineRecord& r) {
        return l.value == r.value && l.reserved == r.reserved && same(l.start, r.start) && same(l.end, r.end);
    });
}

LineRecord Line(double x1, double y1, double x2, double y2) {
    // The braces zero value and reserved, so the tests that look at these fields start from 0.
    LineRecord l{};
    l.start = Vertex(x1, y1);
    l.end = Vertex(x2, y2);
    return l;
}

// Edge 1 along y = 0 and edge 2 along y = 20 running back, as in an outline.
struct FiveByFive {
    Chain edge1{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};
    Chain edge2{{40, 20}, {30, 20}, {20, 20}, {10, 20}, {0, 20}};
};

TEST(FanBendLines, TagsSelectTheEndLines) {
    struct Case {
        const char* why;
        // count is the number of interior lines only; end lines come on top, so count 3 with
        // common bit 0x20 gives 5 lines.
        int32_t tag1, tag2, count;
        std::vector<std::pair<XY, XY>> lines;
    } cases[] = {
        {"tags 32 and 33: both end lines and the interior ones on the reversed edge 2", 32, 33, 3,
         {{{0, 20}, {0, 0}}, {{10, 20}, {10, 0}}, {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}},
          {{40, 20}, {40, 0}}}},
        {"common 0x80: the first line only", 0x80, 0x81, 0, {{{0, 20}, {0, 0}}}},
        {"common 0x40: the last line only", 0x40, 0x41, 0, {{{40, 20}, {40, 0}}}},
        {"0x10 and 0x11: interior lines only", 0x10, 0x11, 1, {{{20, 20}, {20, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FiveByFive f;
        Lines lines;
        // Three interior lines sit at 1/4, 1/2 and 3/4 of the edges, which is x = 10, 20 and 30.
        // Lines start on edge 2 and end on edge 1. The second tag is odd in each case, and edge 2
        // is then taken reversed, so that its vertex (0, 20) pairs with (0, 0).
        ASSERT_EQ(BuildFanBendLines(f.edge1.items, f.edge1.count, c.tag1, f.edge2.items,
                                    f.edge2.count, c.tag2, nullptr, 0, nullptr, 0, &lines.items,
                                    &lines.count, c.count),
                  1);
        EXPECT_TRUE(SameLines(lines.Ends(), c.lines));
        for (int32_t i = 0; i < lines.count; ++i) EXPECT_EQ(lines.items[i].value, 0);
        EXPECT_EQ(f.edge2[0].x, 40);  // edge 2 is back in its given order
    }
}

TEST(FanBendLines, EdgesOfDifferentCountsJoinEqualFractions) {
    Chain edge1{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    Chain edge2{{0, 10}, {5, 10}, {10, 10}, {15, 10}, {20, 10}, {25, 10}, {30, 10}};
    Lines lines;
    // Bit 0x40 adds the last line to the two interior ones. The fractions 1/3 and 2/3 fall on
    // vertices 1 and 2 of edge 1 and on vertices 2 and 4 of edge 2. Both tags are even, so edge 2
    // is used in its given order.
    ASSERT_EQ(BuildFanBendLines(edge1.items, edge1.count, 0x40, edge2.items, edge2.count, 0x40,
                                nullptr, 0, nullptr, 0, &lines.items, &lines.count, 2),
              1);
    EXPECT_TRUE(SameLines(lines.Ends(),
                          {{{10, 10}, {10, 0}}, {{20, 10}, {20, 0}}, {{30, 10}, {30, 0}}}));
}

TEST(FanBendLines, EveryLineIsExtendedToTheReplacementEdges) {
    Chain edge1{{-5, 10}, {5, 10}};
    Chain edge2{{-5, 0}, {5, 0}};
    Chain outer1{{-5, 12}, {5, 12}};
    Chain outer2{{-5, -3}, {5, -3}};
    Lines lines;
    // A line already in the list is extended too.
    lines.items = static_cast<LineRecord*>(AllocArray(1, sizeof(LineRecord)));
    // The start lies on edge 2's side and the end on edge 1's, as in a line the fan makes itself;
    // this decides which replacement each end is extended to.
    lines.items[0] = Line(0, 0, 0, 10);
    lines.items[0].value = 45;
    lines.count = 1;
    // Bit 0x10 with a count of 0 makes no new line, so this call only extends the one in the list.
    ASSERT_EQ(BuildFanBendLines(edge1.items, edge1.count, 0x10, edge2.items, edge2.count, 0x10,
                                outer1.items, outer1.count, outer2.items, outer2.count,
                                &lines.items, &lines.count, 0),
              1);
    ASSERT_EQ(lines.count, 1);
    EXPECT_TRUE(SameLines(lines.Ends(), {{{0, -3}, {0, 12}}}));
    EXPECT_EQ(lines.items[0].value, 45);

    // A replacement that the line's ray misses leaves the end where it was.
    Chain aside{{20, 12}, {30, 12}};
    // Edge 2 has no replacement in this call, so the starts stay put: the old line keeps y = -3
    // and the new one starts on edge 2 at y = 0.
    ASSERT_EQ(BuildFanBendLines(edge1.items, edge1.count, 0x10, edge2.items, edge2.count, 0x10,
                                aside.items, aside.count, nullptr, 0, &lines.items, &lines.count,
                                1),
              1);
    EXPECT_TRUE(SameLines(lines.Ends(), {{{0, -3}, {0, 12}}, {{0, 0}, {0, 10}}}));
}

// Fans of many lines are made and extended in ranges side by side, and a
// second fan grows the list in place: on any number of threads the list is
// the one a single thread makes, the first fan's lines in front.
TEST(FanBendLines, ManyLinesOnThreadsAsOnOne) {
    Chain edge1{{-50, 10}, {-20, 10.5}, {10, 10}, {50, 11}};
    Chain edge2{{-50, 0}, {0, -0.5}, {50, 0}};
    Chain outer1{{-60, 12}, {0, 13}, {60, 12}};
    Chain outer2{{-60, -3}, {60, -2}};
    constexpr int32_t kLines = 30000;
    std::vector<std::vector<LineRecord>> made;
    for (int threads : {1, 8}) {
        SetMostThreads(threads);
        Lines lines;
        for (int32_t fan : {0, 1}) {
            // The first fan gets no replacement for edge 1, so its ends reach the outer edge only
            // when the second fan extends the whole list. The second fan has one interior line
            // more, so the two differ.
            ASSERT_EQ(BuildFanBendLines(edge1.items, edge1.count, 0x20, edge2.items, edge2.count, 0x20,
                                        fan ? outer1.items : nullptr, fan ? outer1.count : 0, outer2.items,
                                        outer2.count, &lines.items, &lines.count, kLines + fan),
                      1);
        }
        // 30000 and 30001 interior lines, and two end lines for each fan.
        ASSERT_EQ(lines.count, 2 * kLines + 1 + 4);
        // The first fan's first line, extended by both fans to the outer edges.
        EXPECT_NEAR(lines.items[0].start.y, -3 + 1.0 / 12, 1e-9);
        // The line stands at x = -50, 10 past the corner at x = -60. The first outer edge rises 1
        // over 60 there, which gives 12 + 10 / 60; the other rises 1 over 120, which gives -3 + 10
        // / 120.
        EXPECT_NEAR(lines.items[0].end.y, 12 + 1.0 / 6, 1e-9);
        // Copied out here because the list is released at the end of this pass.
        made.emplace_back(lines.items, lines.items + lines.count);
    }
    // The thread limit outlasts the test, so it is set back before the comparison.
    SetMostThreads(0);
    EXPECT_TRUE(SameRecords(made[0], made[1]));
}

TEST(FanBendLines, Refusals) {
    FiveByFive f;
    Lines lines;
    // Both tags share 0x08, but that bit selects no lines, so sharing a bit is not enough by
    // itself.
    EXPECT_EQ(BuildFanBendLines(f.edge1.items, f.edge1.count, 0x08, f.edge2.items, f.edge2.count,
                                0x08, nullptr, 0, nullptr, 0, &lines.items, &lines.count, 3),
              -1);
    EXPECT_EQ(BuildFanBendLines(f.edge1.items, 0, 0x20, f.edge2.items, f.edge2.count, 0x20,
                                nullptr, 0, nullptr, 0, &lines.items, &lines.count, 3),
              -1);
    EXPECT_EQ(BuildFanBendLines(nullptr, 5, 0x20, f.edge2.items, f.edge2.count, 0x20, nullptr, 0,
                                nullptr, 0, &lines.items, &lines.count, 3),
              -1);
    EXPECT_EQ(lines.count, 0);
}

TEST(BendPoints, FlagTheEdgeVerticesWithTheLineDirections) {
    FiveByFive f;
    // The five lines fall on the five vertices of each edge, so nothing is inserted and both
    // counts stay 5. With no replacement edges the marks go into the edges themselves.
    ASSERT_EQ(MarkChainBendPoints(&f.edge1.items, &f.edge1.count, 32, &f.edge2.items,
                                  &f.edge2.count, 33, nullptr, nullptr, nullptr, nullptr, 3),
              1);
    ASSERT_EQ(f.edge1.count, 5);
    ASSERT_EQ(f.edge2.count, 5);
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Edge 1: from the line's start on edge 2 towards this vertex.
        EXPECT_EQ(f.edge1[i].flags, kVertexBendStop);
        EXPECT_NEAR(f.edge1[i].aux1, 0, 1e-12);
        // Vertex (0, 0) minus the line's start (0, 20) is (0, -20); aux1 holds the x part and aux2
        // the y part.
        EXPECT_NEAR(f.edge1[i].aux2, -20, 1e-12);
        // Edge 2: from the line's end on edge 1 towards this vertex.
        EXPECT_EQ(f.edge2[i].flags, kVertexBendStop);
        EXPECT_NEAR(f.edge2[i].aux2, 20, 1e-12);
    }
    EXPECT_TRUE(SamePoints(f.edge2.Points(), {{40, 20}, {30, 20}, {20, 20}, {10, 20}, {0, 20}}));

    // A second bend line at the same vertices keeps the flags and clears the
    // directions.
    ASSERT_EQ(MarkFanBendPoints(&f.edge1.items, &f.edge1.count, 32, 1, 3, &f.edge2.items,
                                &f.edge2.count, 33, 1, 3, nullptr, nullptr, nullptr, nullptr, 1),
              1);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(f.edge1[i].flags, kVertexBendStop);
        EXPECT_EQ(f.edge1[i].aux1, 0);
        EXPECT_EQ(f.edge1[i].aux2, 0);
        // Ranges count along the reversed edge 2, so working index i is index 4 - i in the given
        // order.
        EXPECT_EQ(f.edge2[4 - i].aux2, 0);
    }
    // Vertex 0 is outside the range of the second call and keeps the direction from the first.
    EXPECT_EQ(f.edge1[0].aux2, -20);
}

TEST(BendPoints, PointsBetweenVerticesAreInsertedIntoTheReplacements) {
    Chain edge1{{0, 0}, {10, 0}};
    Chain edge2{{10, 5}, {0, 5}};
    Chain outer1{{0, -3}, {10, -3}};
    Chain outer2;  // empty: the bend points go into edge 2 itself
    ASSERT_EQ(MarkFanBendPoints(&edge1.items, &edge1.count, 0x10, 0, 1, &edge2.items,
                                &edge2.count, 0x11, 0, 1, &outer1.items, &outer1.count,
                                &outer2.items, &outer2.count, 1),
              1);
    // The interior line runs from (5, 5) to (5, 0) and is extended to y = -3.
    EXPECT_TRUE(SamePoints(edge1.Points(), {{0, 0}, {10, 0}}));
    EXPECT_TRUE(SamePoints(outer1.Points(), {{0, -3}, {5, -3}, {10, -3}}));
    EXPECT_EQ(outer1[1].flags, kVertexBendStop);
    // Directions are taken after the extension: from (5, 5) to (5, -3) is -8, and seen from the
    // other end it is 8, not the 5 between the original edges.
    EXPECT_NEAR(outer1[1].aux2, -8, 1e-12);
    EXPECT_TRUE(SamePoints(edge2.Points(), {{10, 5}, {5, 5}, {0, 5}}));
    EXPECT_EQ(edge2[1].flags, kVertexBendStop);
    EXPECT_NEAR(edge2[1].aux2, 8, 1e-12);
    // Bit 0x10 leaves out the end lines, so the edge's own ends are not marked.
    EXPECT_EQ(edge2[0].flags, 0);
}

// Points of an arc of radius r about the origin, from angle a0 to a1 degrees.
std::vector<XY> Arc(double r, double a0, double a1, int n) {
    std::vector<XY> points;
    for (int i = 0; i < n; ++i) {
        // Both end angles are included, so n must be at least 2; with n = 1 the step would divide
        // by zero.
        const double a = (a0 + (a1 - a0) * i / (n - 1)) * 3.141592653589793 / 180;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

// A cone development about the origin whose inner edge doubles its first
// vertex, as a circle end does at its seam point: the fan's first end line
// runs slanted into that corner, so its extension may pass beside the
// replacement's end (out through a sector blank's side).  An end that does not
// reach the replacement is no point of it and gets no bend point there; the
// other edge keeps both of its points.
TEST(BendPoints, AnEndThatMissesTheReplacementIsNotInserted) {
    const double c45 = 10 * std::cos(3.141592653589793 / 4);
    struct Case {
        const char* why;
        std::vector<XY> outer1;
        int32_t flagged;
    } cases[] = {
        {"the slanted line passes inside the arc's radius", Arc(5, 0, 100, 6), 1},
        {"a wider arc that both lines reach", Arc(8, -40, 100, 8), 2},
        {"an arc that neither line reaches", Arc(5, 0, 80, 5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The range starts at vertex 1, the second of the doubled pair. Its line comes from
        // (25.98, 15) through (10, 0) and stays about 6.8 from the origin, so an arc of radius 5
        // is out of its reach while one of radius 8 is crossed near -16 degrees. The last line
        // runs down x = 0 and needs an arc that extends past 90 degrees, as those ending at 100
        // do.
        Chain edge1{{10, 0}, {10, 0}, {c45, c45}, {0, 10}};
        Chain edge2(Arc(30, 90, 0, 4));  // runs back, as in an outline
        Chain outer1(c.outer1);
        Chain outer2;
        ASSERT_EQ(MarkFanBendPoints(&edge1.items, &edge1.count, 0x20, 1, 3, &edge2.items,
                                    &edge2.count, 0x21, 1, 3, &outer1.items, &outer1.count,
                                    &outer2.items, &outer2.count, 0),
                  1);
        // The crossings lie between the arc's points, so each one adds a vertex.
        EXPECT_EQ(outer1.count, int32_t(c.outer1.size()) + c.flagged);
        // An untouched copy of the replacement, against which the inserted points are measured:
        // they must lie on its chords.
        const Chain arc(c.outer1);
        int32_t flagged = 0;
        for (int32_t i = 0; i < outer1.count; ++i) {
            EXPECT_LT(DistanceToChain(&outer1[i], arc.items, arc.count), 1e-9) << i;
            if (outer1[i].flags & kVertexBendStop) ++flagged;
        }
        EXPECT_EQ(flagged, c.flagged);
        ASSERT_EQ(edge2.count, 4);
        // Edge 2 is walked reversed, so its working vertices 1 and 3 are 2 and 0 here; both are
        // marked even when the matching point on the other side is dropped.
        for (int32_t i : {0, 2}) EXPECT_EQ(edge2[i].flags, kVertexBendStop) << i;
        EXPECT_EQ(edge1.count, 4);
    }
}

TEST(BendPoints, ApexFans) {
    Chain chain{{0, 0}, {10, 0}, {20, 0}};
    ContourVertex apex = Vertex(10, 10);
    ASSERT_EQ(MarkApexChainBendPoints(&apex, &chain.items, &chain.count, 0x20, nullptr, nullptr,
                                      1),
              1);
    EXPECT_EQ(apex.flags, kVertexBendStop);
    ASSERT_EQ(chain.count, 3);
    // Each direction is the chain vertex minus the apex: (0, 0) minus (10, 10) is (-10, -10).
    const XY dirs[] = {{-10, -10}, {0, -10}, {10, -10}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chain[i].flags, kVertexBendStop);
        EXPECT_NEAR(chain[i].aux1, dirs[i].x, 1e-12);
        EXPECT_NEAR(chain[i].aux2, dirs[i].y, 1e-12);
    }
    // Interior lines only, one between each pair: two inserted bend points.
    Chain chain2{{0, 0}, {20, 0}};
    ContourVertex apex2 = Vertex(10, 10);
    // Three interior lines split the single segment of 20 into quarters, so points go in at x = 5,
    // 10 and 15.
    ASSERT_EQ(MarkApexBendPoints(&apex2, &chain2.items, &chain2.count, 0x10, 0, 1, nullptr,
                                 nullptr, 3),
              1);
    EXPECT_TRUE(SamePoints(chain2.Points(), {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}}));
    EXPECT_EQ(chain2[0].flags, 0);
    EXPECT_EQ(chain2[2].flags, kVertexBendStop);
}

TEST(BendPoints, RefusalsChangeNothing) {
    FiveByFive f;
    struct Case {
        const char* why;
        int32_t tag1, a0, a1, b0, b1;
    } cases[] = {
        {"no common bit of 0x30", 0x40, 0, 4, 0, 4},
        {"a0 negative", 0x20, -1, 4, 0, 4},
        {"a1 beyond the edge", 0x20, 0, 5, 0, 4},
        {"empty range", 0x20, 2, 2, 0, 4},
        {"b range reversed", 0x20, 0, 4, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The second tag is 0x61, so the first case shares only 0x40, which this call does not
        // accept although BuildFanBendLines does. The ranges need 0 <= a0 < a1 <= 4. The cases
        // share the same edges, so a mark left by any one of them would show in the check after
        // the loop.
        EXPECT_EQ(MarkFanBendPoints(&f.edge1.items, &f.edge1.count, c.tag1, c.a0, c.a1,
                                    &f.edge2.items, &f.edge2.count, 0x61, c.b0, c.b1, nullptr,
                                    nullptr, nullptr, nullptr, 1),
                  -1);
    }
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(f.edge1[i].flags, 0);
    // Each edge has all its vertices at one place and so has no length to divide.
    Chain flat{{0, 0}, {0, 0}};
    Chain flat2{{1, 1}, {1, 1}};
    EXPECT_EQ(MarkChainBendPoints(&flat.items, &flat.count, 0x20, &flat2.items, &flat2.count,
                                  0x20, nullptr, nullptr, nullptr, nullptr, 1),
              -1);
    ContourVertex apex = Vertex(0, 5);
    EXPECT_EQ(MarkApexChainBendPoints(&apex, &flat.items, &flat.count, 0x20, nullptr, nullptr, 1),
              -1);
    EXPECT_EQ(MarkApexChainBendPoints(nullptr, &f.edge1.items, &f.edge1.count, 0x20, nullptr,
                                      nullptr, 1),
              -1);
    EXPECT_EQ(apex.flags, 0);
}

TEST(VertexInsertPosition, NearestVertexOrSegment) {
    Chain chain{{0, 0}, {10, 0}, {10, 10}};
    struct Case {
        XY point;
        int32_t first, second;
    } cases[] = {
        {{10.005, 0}, 1, 1},  // within 0.01 of a vertex
        {{4, 1}, 0, 1},
        {{11, 6}, 1, 2},
    };
    for (const Case& c : cases) {
        const ContourVertex p = Vertex(c.point.x, c.point.y);
        int32_t i = -1, j = -1;
        // Equal indices mean that the point belongs to an existing vertex; otherwise it goes
        // between the two. (4, 1) is 1 away from the first segment, and (11, 6) is 1 away from the
        // second, which runs along x = 10.
        EXPECT_EQ(FindVertexInsertPosition(chain.items, chain.count, 0, &p, &i, &j), 1);
        EXPECT_EQ(i, c.first);
        EXPECT_EQ(j, c.second);
    }
    Chain one{{0, 0}};
    const ContourVertex p = Vertex(5, 5);
    int32_t i = -1, j = -1;
    EXPECT_EQ(FindVertexInsertPosition(one.items, one.count, 0, &p, &i, &j), 1);
    EXPECT_EQ(i, 0);
    // With a single vertex the second index equals the count, so it marks a place after the end
    // and must not be used to read the chain.
    EXPECT_EQ(j, 1);
}

// Builds a group from temporary records for the length of a test. The member is zeroed by its
// initializer before the constructor body appends to it. Copying a Group would free the same
// arrays twice.
struct Group {
    Group(std::initializer_list<LineRecord> lines) {
        for (const LineRecord& l : lines) AppendLineRecord(&group, &l);
    }
    ~Group() { FreeAnnotationGroup(&group); }
    AnnotationGroup group{};
};

double LengthOf(const LineRecord& l) {
    return std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
}

TEST(LineStyle, LongLinesAreShortenedAndShortOnesKept) {
    Group g{Line(0, 0, 100, 0), Line(0, 5, 3, 5), Line(0, 10, 0, 110)};
    // The value and the end flag are set on a line that gets shortened, to show that its
    // replacement carries them over.
    g.group.lines.items[0].value = 30;
    g.group.lines.items[0].end.flags = kVertexBendStop;
    // The two 2s are cut from the start and the end: 100 becomes 96, running from 2 to 98. The
    // line of length 3 is no longer than the 4 to be cut, so it is kept whole.
    ASSERT_EQ(ApplyLineStyle(&g.group, kLineStyleLong, 2, 2, 0), 1);
    ASSERT_EQ(g.group.lines.count, 3);
    // The unchanged line comes first, the restyled ones follow in order.
    EXPECT_DOUBLE_EQ(LengthOf(g.group.lines.items[0]), 3);
    EXPECT_NEAR(LengthOf(g.group.lines.items[1]), 96, 1e-12);
    EXPECT_NEAR(g.group.lines.items[1].start.x, 2, 1e-12);
    EXPECT_EQ(g.group.lines.items[1].value, 30);
    EXPECT_EQ(g.group.lines.items[1].end.flags, kVertexBendStop);
    EXPECT_NEAR(g.group.lines.items[2].start.y, 12, 1e-12);
    EXPECT_NEAR(g.group.lines.items[2].end.y, 108, 1e-12);
}

TEST(LineStyle, StubsAndTheirFallback) {
    struct Case {
        const char* why;
        double length;
        int32_t style;
        std::vector<std::pair<double, double>> pieces;  // along x
    } cases[] = {
        {"two stubs of length c, a from the start and b from the end", 100, kLineStyleStubs,
         {{2, 7}, {92, 97}}},
        {"too short for stubs (2c + a + b >= d): shortened instead", 12, kLineStyleStubs,
         {{2, 9}}},
        {"both styles on a long line: the shortened line and both stubs",
         100, kLineStyleLong | kLineStyleStubs, {{2, 97}, {2, 7}, {92, 97}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Group g{Line(0, 0, c.length, 0)};
        // With a = 2, b = 3 and c = 5 stubs need more than 2 * 5 + 2 + 3 = 15. A line of 100 gives
        // 2 to 7 and 92 to 97; a line of 12 falls short and is cut to 2 to 9.
        ASSERT_EQ(ApplyLineStyle(&g.group, c.style, 2, 3, 5), 1);
        ASSERT_EQ(g.group.lines.count, int32_t(c.pieces.size()));
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_NEAR(g.group.lines.items[i].start.x, c.pieces[i].first, 1e-12);
            EXPECT_NEAR(g.group.lines.items[i].end.x, c.pieces[i].second, 1e-12);
        }
    }
    Group g{Line(0, 0, 12, 0)};
    // A style with neither bit set is refused, not treated as a request to leave the lines alone.
    EXPECT_EQ(ApplyLineStyle(&g.group, 0, 2, 2, 5), -1);
    EXPECT_EQ(ApplyLineStyle(nullptr, kLineStyleLong, 2, 2, 5), -1);
}

// Many lines are counted and restyled in chunks side by side: the kept
// lines still come first and the pieces follow in the lines' order, on any
// number of threads.
TEST(LineStyle, ManyLinesOnThreadsKeepTheOrderOfOnePass) {
    constexpr int32_t kLines = 40000;
    const double lengths[] = {4, 12, 100};  // kept, shortened, two stubs (a 2, b 3, c 5)
    const auto lengthOf = [&](int32_t i) { return lengths[(i * 7 + i / 5) % 3]; };
    std::vector<std::vector<LineRecord>> made;
    for (int threads : {1, 8}) {
        SetMostThreads(threads);
        // Empty braces call the list constructor with no lines, as Group has no default
        // constructor.
        Group g{};
        for (int32_t i = 0; i < kLines; ++i) {
            // The line's index is stored as its y, which the styling of a horizontal line leaves
            // alone, so the order can be read back from the results.
            const LineRecord l = Line(0, i, lengthOf(i), i);
            AppendLineRecord(&g.group, &l);
        }
        ASSERT_EQ(ApplyLineStyle(&g.group, kLineStyleStubs, 2, 3, 5), 1);
        made.emplace_back(g.group.lines.items, g.group.lines.items + g.group.lines.count);
    }
    SetMostThreads(0);
    EXPECT_TRUE(SameRecords(made[0], made[1]));
    // The kept lines in order, then each restyled line's pieces in order.
    std::vector<double> kept, styled;
    // Rebuilds the expected order without the styling code: one entry for a kept or shortened line
    // and two for a line cut into stubs.
    for (int32_t i = 0; i < kLines; ++i) {
        const double d = lengthOf(i);
        if (d == 4)
            kept.push_back(i);
        else if (d == 12)
            styled.push_back(i);
        else
            styled.insert(styled.end(), {double(i), double(i)});
    }
    // Must stop the test on a mismatch, since the loop below indexes both lists by this size.
    ASSERT_EQ(made[1].size(), kept.size() + styled.size());
    for (size_t k = 0; k < made[1].size(); ++k) {
        const double expected = k < kept.size() ? kept[k] : styled[k - kept.size()];
        ASSERT_EQ(made[1][k].start.y, expected) << k;
    }
}

TEST(LineStyle, RemoveLineRecord) {
    Group g{Line(0, 0, 1, 0), Line(0, 1, 1, 1), Line(0, 2, 1, 2)};
    // Valid indices run from 0 to count - 1, so 3 is already one too far for three lines.
    EXPECT_EQ(RemoveLineRecord(&g.group, 3), -1);
    EXPECT_EQ(RemoveLineRecord(&g.group, -1), -1);
    ASSERT_EQ(RemoveLineRecord(&g.group, 1), 1);
    ASSERT_EQ(g.group.lines.count, 2);
    // The line behind the removed one moves down, so an index held past that place no longer names
    // the same line.
    EXPECT_EQ(g.group.lines.items[1].start.y, 2);
    ASSERT_EQ(RemoveLineRecord(&g.group, 0), 1);
    ASSERT_EQ(RemoveLineRecord(&g.group, 0), 1);
    EXPECT_EQ(g.group.lines.count, 0);
    // Removing the last line also gives up the array, leaving the same empty state as a new group.
    EXPECT_EQ(g.group.lines.items, nullptr);
    EXPECT_EQ(RemoveLineRecord(&g.group, 0), -1);
    EXPECT_EQ(RemoveLineRecord(nullptr, 0), -1);

    SegmentList segments{};
    for (double y : {0.0, 1.0}) {
        const Segment s{0, y, 1, y};
        AppendSegmentCopy(&segments, &s);
    }
    // Segments follow the same rules as line records: an index equal to the count is refused,
    // later entries move down, and the array goes with the last one.
    EXPECT_EQ(RemoveSegment(&segments, 2), -1);
    ASSERT_EQ(RemoveSegment(&segments, 0), 1);
    ASSERT_EQ(segments.segments.count, 1);
    EXPECT_EQ(segments.segments.items[0].y1, 1);
    ASSERT_EQ(RemoveSegment(&segments, 0), 1);
    EXPECT_EQ(segments.segments.items, nullptr);
}

}  // namespace
}  // namespace fw
