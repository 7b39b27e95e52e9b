/*
 * Checks how loose pieces are put in order, turned where needed and joined end to end into
 * outlines and contours, and how loops are cut out of a chain. The tests go from a single ordering
 * step, through parts and sheets, to loop removal and the plane records, which follow the same
 * ideas with 2D points. Closed cut pieces become the outline of their part or sheet; when a sheet
 * yields two, each becomes a part and takes the lines inside it. Small helpers fill the lists, and
 * each test releases what it built. Results are mostly compared without assuming where a walk
 * starts or which way it runs.
 */
#include "chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "lists.h"
#include "orient.h"
#include "plane.h"
#include "plane_fixtures.h"
#include "results.h"

namespace fw {
namespace {

using testing::L;
using testing::P;
using testing::V;

struct XY {
    double x, y;
};

void Fill(List<ContourVertex>& l, std::initializer_list<XY> pts) {
    for (const XY& p : pts) AppendVertexXY(l, p.x, p.y);
}

// The returned pointer leads into the owner's block, which a later append may move, so use it
// before adding another contour.
Contour* AddContour(List<Contour>& owner, int kind, int cls, int side,
                    std::initializer_list<XY> pts) {
    Contour* c = detail::AppendOne<Contour>(owner, nullptr);
    c->kind = kind;
    c->elementClass = cls;
    c->goodSide = side;
    Fill(c->vertices, pts);
    return c;
}

// The walk of a closed outline as a cyclic sequence of corners, compared
// without regard to where it starts or which way it runs.
bool SameCycle(const List<ContourVertex>& o, const std::vector<XY>& corners) {
    const int n = int(corners.size());
    // A closed outline repeats its first corner at the end, so n corners need n + 1 vertices. The
    // repeated one is not compared below; a caller that cares must check the closure itself.
    if (o.count != n + 1) return false;
    for (int dir = -1; dir <= 1; dir += 2)
        for (int s = 0; s < n; ++s) {
            bool all = true;
            for (int i = 0; i < n && all; ++i) {
                // The remainder of a negative number is negative in C++, hence the added n: with 4
                // corners, s = 0, dir = -1 and i = 1 the index goes -1, then 3.
                const XY& c = corners[((s + dir * i) % n + n) % n];
                all = std::fabs(o.items[i].x - c.x) < 1e-9 && std::fabs(o.items[i].y - c.y) < 1e-9;
            }
            if (all) return true;
        }
    return false;
}

// ---- greedy step and ordering of line records -------------------------------------------

TEST(ChainOrder, GreedyStepPrefersTheEarlierAndTheStart) {
    // Only the second place is settled by a call, and the distance to the record put there is
    // returned. The third row shows it: record 3 ends at (9, 9), exactly where record 2 ends, yet
    // it stays last and unturned. An entry in the order is a 1-based record number, negative when
    // the record is entered by its end. In the last row the start (2, 0) and the end (0, 0) are
    // both 1 away from (1, 0), and the start wins.
    struct Case {
        const char* why;
        std::vector<XY> starts, ends;
        double gap;
        std::vector<int> order;
    } cases[] = {
        {"nearest start wins", {{0, 0}, {5, 0}, {1.1, 0}}, {{1, 0}, {6, 0}, {2, 0}}, 0.1 + 0 * 1,
         {1, 3, 2}},
        {"entered by its end: negated and turned", {{0, 0}, {9, 0}}, {{1, 0}, {1.2, 0}}, 0.2,
         {1, -2}},
        {"equal distances: the earlier candidate", {{0, 0}, {2, 0}, {0, 0}}, {{1, 0}, {9, 9}, {9, 9}},
         1, {1, 2, 3}},
        {"start over an equally near end", {{0, 0}, {2, 0}}, {{1, 0}, {0, 0}}, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<ContourVertex> st, en;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            st.push_back(V(c.starts[i].x, c.starts[i].y));
            en.push_back(V(c.ends[i].x, c.ends[i].y));
        }
        std::vector<int> order;
        for (size_t i = 0; i < st.size(); ++i) order.push_back(int(i) + 1);
        EXPECT_NEAR(OrderByNearestEnd(st.data(), en.data(), order.data(), int(st.size())), c.gap,
                    1e-12);
        EXPECT_EQ(order, c.order);
    }
    ContourVertex one = V(0, 0);
    int o = 1;
    // A single record has nothing to follow it, so the gap is 0.
    EXPECT_EQ(OrderByNearestEnd(&one, &one, &o, 1), 0);
    Point2 ps[] = {P(0, 0), P(3, 0)}, pe[] = {P(1, 0), P(1.5, 0)};
    int po[] = {1, 2};
    // From (1, 0) the second record's start is 2 away and its end 0.5, so it is entered by its
    // end.
    EXPECT_NEAR(OrderByNearestEndPoints2D(ps, pe, po, 2), 0.5, 1e-12);
    EXPECT_EQ(po[1], -2);
}

TEST(ChainOrder, LineRecordsFollowOnAndKeepTheirSlotsReserved) {
    AnnotationGroup g{};
    // A broken line 0-1-2-3 given scrambled and partly reversed.
    LineRecord recs[] = {L(2, 0, 3, 0, 30), L(1, 0, 0, 0, 10), L(2, 0, 1, 0, 20)};
    for (int i = 0; i < 3; ++i) {
        recs[i].reserved = 100 + i;
        AppendLineRecord(&g, &recs[i]);
    }
    // Starting from the first record as given cannot work: it runs from 2 to 3 and no other record
    // touches 3. The ordering has to turn it or place it elsewhere for the line to be unbroken.
    EXPECT_EQ(OrderLineRecords(&g), 1);
    ASSERT_EQ(g.lines.count, 3);
    for (int i = 0; i + 1 < 3; ++i) {
        EXPECT_EQ(g.lines.items[i].end.x, g.lines.items[i + 1].start.x);
        // The reserved number belongs to the slot, so it stays 100 + i whichever record ends up
        // there.
        EXPECT_EQ(g.lines.items[i].reserved, 100 + i);
    }
    // The values travel with their records.
    for (int i = 0; i < 3; ++i) {
        const LineRecord& r = g.lines.items[i];
        // Each value was chosen from the record's lower x, whichever way it runs: the piece from 1
        // to 2 has 10 * (1 + 1) = 20.
        EXPECT_EQ(r.value, 10 * (std::fmin(r.start.x, r.end.x) + 1));
    }
    FreeAnnotationGroup(&g);

    AnnotationGroup one{};
    LineRecord r = L(5, 5, 1, 1, 7);
    AppendLineRecord(&one, &r);
    EXPECT_EQ(OrderLineRecords(&one), 1);
    EXPECT_EQ(one.lines.items[0].start.x, 5);
    FreeAnnotationGroup(&one);
    AnnotationGroup empty{};
    EXPECT_EQ(OrderLineRecords(&empty), 1);
    EXPECT_EQ(OrderLineRecords(nullptr), -1);
}

// ---- chaining the contours of a part ------------------------------------------------------

TEST(ChainPart, ScrambledPiecesOfARectangleBecomeThePartOutline) {
    TechPart part{};
    // The four sides, out of order and in mixed directions.
    AddContour(part.contours, 1, 1, 3, {{10, 0}, {10, 5}});
    AddContour(part.contours, 1, 1, 3, {{0, 5}, {0, 0}});
    AddContour(part.contours, 1, 1, 3, {{0, 5}, {10, 5}});
    AddContour(part.contours, 1, 1, 3, {{0, 0}, {5, 0}, {10, 0}});
    // A line of another kind stays where it is.
    AddContour(part.contours, 2, 2, 1, {{3, 3}, {7, 3}});

    // Contours of kind 1 leave the list and become the part's outline, and the part takes over
    // their kind, class and good side.
    EXPECT_EQ(ChainContoursOfKind(&part, 1, 0.01), 1);
    ASSERT_EQ(part.contours.count, 1);
    EXPECT_EQ(part.contours.items[0].kind, 2);
    EXPECT_EQ(part.kind, 1);
    EXPECT_EQ(part.elementClass, 1);
    EXPECT_EQ(part.goodSide, 3);
    // Four corners also mean that the vertex (5, 0), in the middle of a straight side, has been
    // thinned out.
    EXPECT_TRUE(SameCycle(part.outline, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
    EXPECT_EQ(part.outline.items[0].x, part.outline.items[part.outline.count - 1].x);
    EXPECT_EQ(part.outline.items[0].y, part.outline.items[part.outline.count - 1].y);
    FreePart(&part);
}

// The first row is exact in binary: 1 + 0.5 is 1.5 without rounding, so it tests the strict
// comparison and not a rounding error.
TEST(ChainPart, JoiningNeedsEndsStrictlyCloserThanT) {
    struct Case {
        const char* why;
        double gap;
        int contours;
    } cases[] = {
        {"exactly t apart", 0.5, 2},
        {"just inside", 0.499, 1},
        {"just outside", 0.501, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TechPart part{};
        AddContour(part.contours, 2, 2, 1, {{0, 0}, {1, 0}});
        AddContour(part.contours, 2, 2, 1, {{1 + c.gap, 0}, {3, 0}});
        EXPECT_EQ(ChainContoursOfKind(&part, 2, 0.5), 1);
        EXPECT_EQ(part.contours.count, c.contours);
        FreePart(&part);
    }
}

// The ends meet exactly here, so only the differing class of the second contour and good side of
// the third keep the three apart.
TEST(ChainPart, ClassAndGoodSideMustMatchToJoin) {
    TechPart part{};
    AddContour(part.contours, 2, 2, 1, {{0, 0}, {1, 0}});
    AddContour(part.contours, 2, 5, 1, {{1, 0}, {2, 0}});
    AddContour(part.contours, 2, 2, 2, {{2, 0}, {3, 0}});
    EXPECT_EQ(ChainContoursOfKind(&part, 2, 0.01), 1);
    EXPECT_EQ(part.contours.count, 3);
    FreePart(&part);
}

TEST(ChainPart, ContourEnteredByItsEndIsReversedKeepingItsGoodSide) {
    TechPart part{};
    // The middle vertex lies about 0.25 off the line between the ends, far more than the
    // tolerance, so thinning keeps it and the count of 3 identifies this contour below.
    AddContour(part.contours, 2, 2, 1, {{5, 0}, {3, 0}, {1, 0.5}});  // runs towards the first
    AddContour(part.contours, 2, 2, 1, {{-4, 0}, {0, 0}});
    EXPECT_EQ(ChainContoursOfKind(&part, 2, 0.01), 1);
    ASSERT_EQ(part.contours.count, 2);
    // Reversed into a run from (1, 0.5) to (5, 0): but its start is 1.1 from
    // (0, 0), so it stays a contour of its own, now running away from it.
    bool found = false;
    // The search goes by vertex count because the order of the two contours in the list is not
    // part of what is tested.
    for (int i = 0; i < 2; ++i) {
        const Contour& c = part.contours.items[i];
        if (c.vertices.count == 3) {
            found = true;
            EXPECT_EQ(c.vertices.items[0].x, 1);
            EXPECT_EQ(c.vertices.items[2].x, 5);
            EXPECT_EQ(c.goodSide, 1);
        }
    }
    EXPECT_TRUE(found);
    FreePart(&part);
}

TEST(ChainPart, NothingOfTheKindLeavesThePartAndNullFails) {
    TechPart part{};
    AddContour(part.contours, 3, 2, 1, {{0, 0}, {1, 0}});
    Fill(part.outline, {{0, 0}, {1, 1}});
    part.kind = 3;
    // Finding no contour of the kind counts as success and must not clear the outline the part
    // already has.
    EXPECT_EQ(ChainContoursOfKind(&part, 2, 0.01), 1);
    EXPECT_EQ(part.contours.count, 1);
    EXPECT_EQ(part.outline.count, 2);
    EXPECT_EQ(ChainContoursOfKind(nullptr, 1, 0.01), -1);
    EXPECT_EQ(ChainPartContours(nullptr, 0.01), -1);
    EXPECT_EQ(ChainSheetContours(nullptr, 0.01), -1);
    EXPECT_EQ(ChainSheetContoursOfKind(nullptr, 1, 0.01), -1);
    FreePart(&part);
}

// The same scrambled input chains to the same result every time.
TEST(ChainPart, Deterministic) {
    auto build = [](TechPart& p) {
        AddContour(p.contours, 1, 0, -1, {{3, 4}, {0, 4}});
        AddContour(p.contours, 1, 0, -1, {{0, 0}, {3, 0}});
        AddContour(p.contours, 1, 0, -1, {{3, 4}, {3, 0}});
        AddContour(p.contours, 1, 0, -1, {{0, 4}, {0, 2}, {0, 0}});
        AddContour(p.contours, 4, 5, -1, {{1, 1}, {2, 2}});
        // This start is about 0.0014 from the previous contour's end, inside the 0.01 allowed, so
        // the two join. Both near ends are kept, which makes 2 + 2 = 4 vertices.
        AddContour(p.contours, 4, 5, -1, {{2.001, 2.001}, {2, 3}});
    };
    TechPart a{}, b{};
    build(a);
    build(b);
    EXPECT_EQ(ChainPartContours(&a, 0.01), 1);
    EXPECT_EQ(ChainPartContours(&b, 0.01), 1);
    ASSERT_EQ(a.outline.count, b.outline.count);
    for (int i = 0; i < a.outline.count; ++i) {
        // The comparison is exact on purpose: equal input has to give the same start, direction
        // and coordinates, not just the same shape.
        EXPECT_EQ(a.outline.items[i].x, b.outline.items[i].x);
        EXPECT_EQ(a.outline.items[i].y, b.outline.items[i].y);
    }
    ASSERT_EQ(a.contours.count, 1);
    ASSERT_EQ(b.contours.count, 1);
    EXPECT_EQ(a.contours.items[0].vertices.count, 4);
    FreePart(&a);
    FreePart(&b);
}

// ---- chaining the contours of a sheet ------------------------------------------------------

TEST(ChainSheet, SingleClosedCutBecomesTheOutline) {
    TechSheet s{};
    AddContour(s.contours, 1, 1, -1, {{0, 0}, {4, 0}, {4, 4}});
    // Both pieces run from (0, 0) to (4, 4), so one of them must be reversed before they can
    // close.
    AddContour(s.contours, 1, 1, -1, {{0, 0}, {0, 4}, {4, 4}});
    EXPECT_EQ(ChainSheetContours(&s, 0.01), 1);
    EXPECT_EQ(s.contours.count, 0);
    // With only one closed contour the sheet itself takes the outline and no part is made.
    EXPECT_EQ(s.parts.count, 0);
    EXPECT_EQ(s.kind, 1);
    EXPECT_TRUE(SameCycle(s.outline, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    FreeTechSheet(&s);
}

TEST(ChainSheet, TwoClosedCutsBecomePartsAndTakeWhatLiesInside) {
    // The marking line from x = -5 to 35 is cut at the two squares, leaving pieces 0 to 10 and 20
    // to 30. The bend line keeps its 10 inside the first square, and the record from x = 12 to 18
    // lies between the squares and goes. What falls outside is dropped, so the sheet's own lists
    // end up empty.
    TechSheet s{};
    AddContour(s.contours, 1, 1, 2, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    AddContour(s.contours, 1, 0, 1, {{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}});
    // A marking line across both and a bend line crossing the first.
    AddContour(s.contours, 2, 2, 1, {{-5, 5}, {35, 5}});
    AnnotationGroup* g = AppendAnnotationGroup(&s);
    g->elementClass = 4;
    g->kind = 3;
    g->goodSide = 0;
    LineRecord bend = L(5, -5, 5, 15, 90);
    AppendLineRecord(g, &bend);
    LineRecord outside = L(12, 0, 18, 0, 45);
    AppendLineRecord(g, &outside);

    EXPECT_EQ(ChainSheetContoursOfKind(&s, 1, 0.01), 1);
    EXPECT_EQ(s.contours.count, 0);
    EXPECT_EQ(s.annotationGroups.count, 0);
    ASSERT_EQ(s.parts.count, 2);
    for (int i = 0; i < 2; ++i) {
        const TechPart& p = s.parts.items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.kind, 1);
        EXPECT_EQ(p.outline.count, 5);
        // The outline's first x tells which square this part came from, so the order of the parts
        // is not assumed.
        const double x0 = p.outline.items[0].x < 15 ? 0 : 20;
        // The marking line's piece inside this part.
        ASSERT_EQ(p.contours.count, 1);
        const Contour& c = p.contours.items[0];
        EXPECT_EQ(c.kind, 2);
        EXPECT_EQ(c.elementClass, 2);
        // The smaller and larger x are taken because a piece may run either way.
        EXPECT_NEAR(std::fmin(c.vertices.items[0].x, c.vertices.items[c.vertices.count - 1].x), x0,
                    1e-9);
        EXPECT_NEAR(std::fmax(c.vertices.items[0].x, c.vertices.items[c.vertices.count - 1].x),
                    x0 + 10, 1e-9);
        if (x0 == 0) {
            EXPECT_EQ(p.elementClass, 1);
            ASSERT_EQ(p.annotationGroups.count, 1);
            const AnnotationGroup& pg = p.annotationGroups.items[0];
            EXPECT_EQ(pg.elementClass, 4);
            EXPECT_EQ(pg.kind, 3);
            ASSERT_EQ(pg.lines.count, 1);
            // A clipped bend line keeps its value; only its length shrinks, from 20 to 10.
            EXPECT_EQ(pg.lines.items[0].value, 90);
            EXPECT_NEAR(std::fabs(pg.lines.items[0].end.y - pg.lines.items[0].start.y), 10, 1e-9);
        } else {
            EXPECT_EQ(p.annotationGroups.count, 0);
        }
    }
    FreeTechSheet(&s);
}

// In a whole chaining, the marking-line pass already turns the two closed cut
// contours into parts; the cut pass still hands the line to them.
TEST(ChainSheet, WholeChainingDistributesAfterAnEarlierPassMadeTheParts) {
    TechSheet s{};
    AddContour(s.contours, 1, 1, 2, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    AddContour(s.contours, 1, 1, 2, {{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}});
    AddContour(s.contours, 2, 2, 1, {{-5, 5}, {35, 5}});
    EXPECT_EQ(ChainSheetContours(&s, 0.01), 1);
    EXPECT_EQ(s.contours.count, 0);
    ASSERT_EQ(s.parts.count, 2);
    for (int i = 0; i < 2; ++i) {
        // One piece, not two: the line must be handed out once although several passes run over
        // the sheet.
        ASSERT_EQ(s.parts.items[i].contours.count, 1);
        EXPECT_EQ(s.parts.items[i].contours.items[0].kind, 2);
        EXPECT_EQ(s.parts.items[i].kind, 1);
    }
    FreeTechSheet(&s);
}

TEST(ChainSheet, PartsAreChainedToo) {
    TechSheet s{};
    TechPart* p = AppendPart(&s);
    AddContour(p->contours, 1, 0, 1, {{0, 0}, {2, 0}, {2, 2}});
    AddContour(p->contours, 1, 0, 1, {{2, 2}, {0, 2}, {0, 0}});
    EXPECT_EQ(ChainSheetContours(&s, 0.01), 1);
    ASSERT_EQ(s.parts.count, 1);
    // The pieces are joined within their own part: its contours are used up and the closed square
    // is its outline.
    EXPECT_EQ(s.parts.items[0].contours.count, 0);
    EXPECT_EQ(s.parts.items[0].outline.count, 5);
    FreeTechSheet(&s);
}

// ---- loops ----------------------------------------------------------------------------

TEST(ChainLoops, CrossingOfTheFourthSegmentWithTheFirstReplacesTheLoop) {
    // The segment from (5, 5) to (5, -5) crosses the first one at (5, 0). Vertices 1 to 3 give way
    // to that one point, so 6 - 3 + 1 = 4 remain. The flag set on vertex 2 goes with the loop, and
    // the new vertex carries none.
    ContourVertex* v = nullptr;
    int n = 0;
    for (XY p : {XY{0, 0}, XY{10, 0}, XY{10, 5}, XY{5, 5}, XY{5, -5}, XY{3, -8}}) {
        AppendVertexXY(&v, &n, p.x, p.y);
    }
    v[2].flags = kVertexBendStop;
    EXPECT_EQ(RemoveSelfIntersections(&v, &n, 0, 1e-6), 1);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(v[0].x, 0);
    EXPECT_NEAR(v[1].x, 5, 1e-12);
    EXPECT_NEAR(v[1].y, 0, 1e-12);
    EXPECT_EQ(v[1].flags, 0);
    EXPECT_EQ(v[2].x, 5);
    EXPECT_EQ(v[2].y, -5);
    EXPECT_EQ(v[3].x, 3);
    ReleaseArray(v);

    // A closed square has no loop: its first and last segments only touch.
    ContourVertex* sq = nullptr;
    int m = 0;
    for (XY p : {XY{0, 0}, XY{4, 0}, XY{4, 4}, XY{0, 4}, XY{0, 0}}) AppendVertexXY(&sq, &m, p.x, p.y);
    EXPECT_EQ(RemoveSelfIntersections(&sq, &m, 0, 1e-6), 1);
    EXPECT_EQ(m, 5);
    ReleaseArray(sq);
    ContourVertex* none = nullptr;
    int zero = 0;
    // An empty chain is refused with -1, unlike a chain in which no loop is found.
    EXPECT_EQ(RemoveSelfIntersections(&none, &zero, 0, 1e-6), -1);

    Point2* pts = nullptr;
    int k = 0;
    for (XY p : {XY{0, 0}, XY{10, 0}, XY{10, 5}, XY{5, 5}, XY{5, -5}}) AppendPoint2XY(&pts, &k, p.x, p.y);
    EXPECT_EQ(RemoveSelfIntersectionsPoints2D(&pts, &k, 0, 1e-6), 1);
    ASSERT_EQ(k, 3);
    EXPECT_NEAR(pts[1].x, 5, 1e-12);
    ReleaseArray(pts);
}

// The end test of a crossing is a length: a loop 1e-4 mm across at the end
// of an edge 1000 mm long (a ten-millionth of it) goes, and a crossing
// 5e-7 mm from the end of an edge 0.1 mm long is a touch and stays.
TEST(ChainLoops, AnEndOfAnEdgeIsWithinOneMillionthOfAMillimetre) {
    struct Case {
        const char* name;
        std::vector<XY> chain;
        int count;  // after the removal
    };
    const double d = 1e-4;
    // A test relative to the edge's length would get both rows wrong if it used the same
    // millionth: 1e-4 of 1000 is 1e-7 and would pass for a touch, while 5e-7 of 0.1 is 5e-6 and
    // would pass for a crossing.
    const std::vector<Case> cases = {
        {"loop at a long edge's end", {{0, 0}, {1000, 0}, {1000 - d, -d}, {1000 - d, 500}}, 3},
        {"touch at a short edge's end",
         {{0, 0}, {0.1, 0}, {0.1 - 5e-7, -0.05}, {0.1 - 5e-7, 0.05}, {0.05, 0.1}},
         5},
    };
    for (const Case& c : cases) {
        ContourVertex* v = nullptr;
        int n = 0;
        for (XY p : c.chain) AppendVertexXY(&v, &n, p.x, p.y);
        EXPECT_EQ(RemoveSelfIntersections(&v, &n, 0, 1e-6), 1) << c.name;
        EXPECT_EQ(n, c.count) << c.name;
        ReleaseArray(v);
    }
}

// A long chain of many loops, some inside others (a curtate curl whose
// loops hold smaller curls): every loop is replaced as the search of every
// later edge against every edge finds it, edge by edge from the first.
TEST(ChainLoops, ALongChainOfNestedLoopsLosesThemAsTheWholeSearchDoes) {
    std::vector<ContourVertex> curl;
    for (int i = 0; i < 4000; ++i) {
        const double t = 0.02 * i;
        curl.push_back(V(t - 2.2 * std::sin(t) + 0.3 * std::sin(7.3 * t), 1 - 2.2 * std::cos(t) + 0.3 * std::cos(7.3 * t)));
    }
    // The search of every later edge, one edge b after the other.
    std::vector<ContourVertex> expected = curl;
    for (size_t b = 0; b + 1 < expected.size(); ++b) {
        // Edge b + 1 is skipped because it shares a vertex with edge b.
        for (size_t i = b + 2; i + 1 < expected.size();) {
            LineRecord e{}, f{};
            e.start = expected[b];
            e.end = expected[b + 1];
            f.start = expected[i];
            f.end = expected[i + 1];
            ContourVertex x{};
            if (IntersectLineRecords(&e, &f, &x) != 1) {
                ++i;
                continue;
            }
            // Vertices b + 1 to i are replaced by the crossing, so edge b now ends there and its
            // search starts afresh. Each replacement shortens the chain by at least one vertex,
            // which guarantees that the loop ends.
            expected.erase(expected.begin() + std::ptrdiff_t(b) + 1, expected.begin() + std::ptrdiff_t(i) + 1);
            expected.insert(expected.begin() + std::ptrdiff_t(b) + 1, x);
            i = b + 2;
        }
    }
    ContourVertex* v = nullptr;
    int n = 0;
    for (const ContourVertex& c : curl) AppendVertexXY(&v, &n, c.x, c.y);
    ASSERT_EQ(RemoveSelfIntersections(&v, &n, 0, 1e-6), 1);
    // The whole search's chain, thinned as the removal thins its own.
    ContourVertex* w = nullptr;
    int m = 0;
    for (const ContourVertex& c : expected) AppendVertexXY(&w, &m, c.x, c.y);
    ASSERT_EQ(SimplifyContour(&w, &m, 0, 1e-6), 1);
    // More than 1000 vertices must have gone, otherwise the curl had too few loops for the
    // comparison to mean much.
    EXPECT_LT(int(expected.size()), 3000);
    ASSERT_EQ(n, m);
    for (int k = 0; k < n; ++k) {
        // Equality is exact, so a faster search has to find the same crossings in the same order
        // and compute them the same way.
        EXPECT_EQ(v[k].x, w[k].x) << k;
        EXPECT_EQ(v[k].y, w[k].y) << k;
    }
    ReleaseArray(v);
    ReleaseArray(w);
}

// ---- plane side ----------------------------------------------------------------------------

void FillPoints(List<Point2>& l, std::initializer_list<XY> pts) {
    for (const XY& p : pts) AppendPoint2XY(l, p.x, p.y);
}

TEST(ChainPlane, GroupPolylinesBecomeItsPointList) {
    PlaneGroup g{};
    // Each polyline is filled before the next is appended, since an append may move the block its
    // pointer leads into.
    FillPoints(AppendGroupPolyline(&g)->points, {{5, 0}, {5, 5}});
    FillPoints(AppendGroupPolyline(&g)->points, {{0, 0}, {5, 0}});
    FillPoints(AppendGroupPolyline(&g)->points, {{0, 0}, {0, 5}, {5, 5}});
    SegmentList* sl = AppendGroupSegmentList(&g);
    // These two segments meet at x = 2 but run towards each other, so one has to be turned for the
    // first to end where the second begins.
    Segment a{1, 1, 2, 1}, b{3, 1, 2, 1};
    AppendSegmentCopy(sl, &a);
    AppendSegmentCopy(sl, &b);
    EXPECT_EQ(ChainPlaneGroup(&g, 0.01), 1);
    EXPECT_EQ(g.polylines.count, 0);
    ASSERT_EQ(g.points.count, 5);
    EXPECT_EQ(g.points.items[0].x, g.points.items[4].x);
    EXPECT_EQ(sl->segments.items[0].x2, sl->segments.items[1].x1);
    FreePlaneGroup(&g);
    EXPECT_EQ(ChainPlaneGroup(nullptr, 0.01), -1);
    EXPECT_EQ(OrderSegments(nullptr), -1);
}

TEST(ChainPlane, SheetWithTwoClosedPolylinesMakesGroups) {
    PlaneSheet s{};
    FillPoints(AppendPolyline(&s)->points, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    FillPoints(AppendPolyline(&s)->points, {{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}});
    FillPoints(AppendPolyline(&s)->points, {{-5, 5}, {35, 5}});
    // The -1 arrives after the chaining itself is done: both closed polylines are already groups,
    // and each has its piece of the line across them. Callers cannot take this result to mean an
    // unchanged sheet.
    EXPECT_EQ(ChainPlaneSheet(&s, 0.01), -1);  // no outline of its own to simplify
    EXPECT_EQ(s.polylines.count, 0);
    ASSERT_EQ(s.groups.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.groups.items[i].points.count, 5);
        EXPECT_EQ(s.groups.items[i].polylines.count, 1);
    }
    FreePlaneSheet(&s);
}

}  // namespace
}  // namespace fw
