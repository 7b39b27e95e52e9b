/*
 * Checks how sheets are turned into a standard orientation, and the helpers for signed area,
 * reversal, cut direction, chain thinning and removal of covered records. The orientation tests
 * build an outline, turn it and read generators back by index, so the helper that builds the
 * outline and the one that reads it must agree on one layout. Table-driven tests use SCOPED_TRACE
 * to name the failing case. Arrays that an operation may replace are held in an owning wrapper,
 * and long clean-up lists are compared with a plain pairwise reference. Operations that change
 * data are expected to return 1, or -1 for input they refuse.
 */
#include "orient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "develop.h"
#include "plane.h"
#include "plane_fixtures.h"

namespace fw {
namespace {

using testing::L;
using testing::P;
using testing::Store;
using testing::V;

// ---- orientation ------------------------------------------------------------------

// A developed outline in the layout of the strip development: generator k from
// p[k] (index k) to q[k] (index 2n + 1 - k), first point repeated.
std::vector<Point2> Outline(const std::vector<Point2>& p, const std::vector<Point2>& q) {
    // Both polylines need the same number of points, n + 1, for the index pairing to hold. The
    // result then has 2n + 3 points: n + 1 from p, n + 1 from q backwards and the closing repeat.
    std::vector<Point2> o(p);
    // Testing k before decrementing it lets the unsigned counter stop at zero without wrapping, so
    // an empty q adds nothing.
    for (size_t k = q.size(); k-- > 0;) o.push_back(q[k]);
    o.push_back(p[0]);
    return o;
}

// A fan of n + 1 generators on rays from an apex: the first polyline at radius
// rp, the second at rq, angles from phi0 in steps of dphi.
std::vector<Point2> Fan(Point2 apex, double rp, double rq, double phi0, double dphi, int n) {
    std::vector<Point2> p, q;
    // The loop includes n, which gives n + 1 rays and a total spread of n * dphi; 12 steps of 0.05
    // open the fan by 0.6 rad. A negative dphi makes the generators turn clockwise.
    for (int k = 0; k <= n; ++k) {
        const double phi = phi0 + k * dphi;
        p.push_back(P(apex.x + rp * std::cos(phi), apex.y + rp * std::sin(phi)));
        q.push_back(P(apex.x + rq * std::cos(phi), apex.y + rq * std::sin(phi)));
    }
    return Outline(p, q);
}

// One straight line of the developed surface, with a on the first polyline and b on the second.
// That order matters, because the direction runs from a to b and flips by half a turn if the two
// are swapped.
struct Generator {
    Point2 a, b;
    double Direction() const { return std::atan2(b.y - a.y, b.x - a.x); }
};

// Recovers n from the point count, so the outline must have the full 2n + 3 points with its
// closing repeat. For n = 12 the count is 27, and generator 0 joins items 0 and 25 while generator
// 12 joins items 12 and 13.
Generator GeneratorOf(const PlaneSheet& s, int k) {
    const int n = (s.outline.count - 3) / 2;
    return {s.outline.items[k], s.outline.items[2 * n + 1 - k]};
}

TEST(Orient, FanEndsSymmetricAboutAHorizontalLine) {
    struct Case {
        const char* why;
        std::vector<Point2> outline;
        // Tells which polyline has the smaller x after the turn. In the first case the generators
        // start out at directions 0 to 0.6 rad, so a symmetric result has its ends at -0.3 and
        // 0.3. In the second case they point from the larger radius to the smaller, and the sheet
        // must end up with b left of a.
        bool firstPolylineOnLeft;  // after orientation
    } cases[] = {
        // Generators converge towards the first polyline (apex behind it).
        {"fan converging on the first polyline", Fan(P(-30, 0), 30, 80, 0, 0.05, 12), true},
        // Frustum with the first outline the larger circle: the generators
        // converge towards the second polyline and turn clockwise.
        {"fan converging on the second polyline", Fan(P(80, 0), 80, 30, std::numbers::pi, -0.05, 12), false},
        {"odd number of generators", Fan(P(-10, 0), 10, 25, 0, 0.2, 7), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Store st;
        PlaneSheet s{};
        s.outline = st.Make(c.outline);
        ASSERT_EQ(OrientSheet(&s), 1);
        const int n = (s.outline.count - 3) / 2;
        // Sine and cosine are compared instead of the angles, which avoids the jump of atan2 at
        // half a turn. Both checks are needed: opposite sines alone would also accept two
        // directions that differ by exactly half a turn.
        const Generator first = GeneratorOf(s, 0), last = GeneratorOf(s, n);
        // The fan's two end generators mirror each other about the horizontal.
        EXPECT_NEAR(std::sin(first.Direction()), -std::sin(last.Direction()), 1e-9);
        EXPECT_NEAR(std::cos(first.Direction()), std::cos(last.Direction()), 1e-9);
        // The converging end lies on the left.
        const Generator mid = GeneratorOf(s, n / 2);
        EXPECT_EQ(mid.a.x < mid.b.x, c.firstPolylineOnLeft);
        // The repeated first point must stay an exact copy after the turn, hence EXPECT_EQ without
        // a tolerance; otherwise the outline would no longer be closed.
        EXPECT_EQ(s.outline.items[0].x, s.outline.items[s.outline.count - 1].x);
    }
}

// Parallel generators have no converging end to decide the side. Here they already run along +x,
// so the sheet must stay where it is: the ends are compared with their starting coordinates and
// not just with a direction.
TEST(Orient, CylinderKeepsGeneratorsHorizontal) {
    std::vector<Point2> p, q;
    for (int k = 0; k <= 8; ++k) {
        p.push_back(P(0, 3.0 * k));
        q.push_back(P(50, 3.0 * k));
    }
    Store st;
    PlaneSheet s{};
    s.outline = st.Make(Outline(p, q));
    ASSERT_EQ(OrientSheet(&s), 1);
    for (int k = 0; k <= 8; ++k) {
        const Generator g = GeneratorOf(s, k);
        EXPECT_NEAR(g.a.x, 0, 1e-12);
        EXPECT_NEAR(g.b.x, 50, 1e-12);
        EXPECT_NEAR(g.a.y, 3.0 * k, 1e-12);
    }
}

// Real developments: a cylinder and a cone frustum over half a turn, the
// frustum once with its larger circle first and once with it second.
TEST(Orient, DevelopedStripsEndWithTheConvergingEndOnTheLeft) {
    struct Case {
        const char* why;
        double r1, r2;  // radius of the first and of the second circle
        bool firstOnLeft;
    } cases[] = {
        {"cylinder", 30, 30, true},
        {"frustum, larger circle first", 50, 20, false},
        {"frustum, smaller circle first", 20, 50, true},
    };
    const int n = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<Point3> p, q;
        for (int j = 0; j <= n; ++j) {
            // Runs from 0 to half a turn in n equal steps, so each circle gets n + 1 = 17 points.
            // The second circle lies at height 40.
            const double a = std::numbers::pi * j / n;
            p.push_back({c.r1 * std::cos(a), c.r1 * std::sin(a), 0});
            q.push_back({c.r2 * std::cos(a), c.r2 * std::sin(a), 40});
        }
        PlaneSheet s{};
        // The count passed is n = 16 steps although each vector holds 17 points. The outline that
        // comes back has 2 * 16 + 3 = 35 points, the layout GeneratorOf relies on.
        ASSERT_EQ(DevelopStrip(p.data(), n, 0, q.data(), n, 0, &s), 1);
        ASSERT_EQ(s.outline.count, 2 * n + 3);
        ASSERT_EQ(OrientSheet(&s), 1);
        const Generator first = GeneratorOf(s, 0), last = GeneratorOf(s, n);
        const Generator mid = GeneratorOf(s, n / 2);
        EXPECT_NEAR(std::sin(first.Direction()), -std::sin(last.Direction()), 1e-9);
        // With n even, generator 8 lies exactly on the axis of symmetry, so here the middle
        // generator itself must be horizontal. The sine is zero for both +x and -x; the next check
        // tells the two apart.
        EXPECT_NEAR(std::sin(mid.Direction()), 0, 1e-9);
        EXPECT_EQ(mid.a.x < mid.b.x, c.firstOnLeft);
        // DevelopStrip hands its outline array to the caller, so each pass through the loop
        // releases it before the next sheet is made.
        ReleaseArray(s.outline.items);
    }
}

TEST(Orient, TechSheetTurnsLikeItsPlaneSheetAndKeepsItsOutlineOrder) {
    const std::vector<Point2> fan = Fan(P(80, 0), 80, 30, std::numbers::pi, -0.05, 10);
    Store st;
    PlaneSheet ps{};
    ps.outline = st.Make(fan);
    std::vector<ContourVertex> vs;
    // Each vertex carries its own index as flags. After the turn, flags equal to i at place i
    // prove that no vertex was moved within the outline, which coordinates alone would show less
    // directly.
    for (size_t i = 0; i < fan.size(); ++i) vs.push_back(V(fan[i].x, fan[i].y, int(i)));
    TechSheet ts{};
    ts.outline = st.Make(vs);
    ts.points = st.Make(fan);
    ASSERT_EQ(OrientSheet(&ps), 1);
    ASSERT_EQ(OrientTechSheet(&ts), 1);
    for (int i = 0; i < ts.outline.count; ++i) {
        EXPECT_EQ(ts.outline.items[i].flags, i);
        // The plane sheet serves as the reference: the same fan turned through the other entry
        // point must land on the same coordinates, so the two kinds of sheet can be used side by
        // side.
        EXPECT_NEAR(ts.outline.items[i].x, ps.outline.items[i].x, 1e-9);
        EXPECT_NEAR(ts.outline.items[i].y, ps.outline.items[i].y, 1e-9);
    }
}

TEST(Orient, AngleCases) {
    // A first generator at 100 degrees is taken as pointing at -100 degrees.
    const double d = 100 * std::numbers::pi / 180;
    const ContourVertex a[] = {V(0, 0)};
    const ContourVertex b[] = {V(std::cos(d), std::sin(d))};
    // The result is the turn to apply, the negative of the direction taken: -100 degrees gives
    // +100 degrees, about 1.745 rad. The 89 degree case below gives -89 degrees by the same rule.
    EXPECT_NEAR(OrientationAngle(a, 1, 0, b, 1, 0), d, 1e-12);
    // The reverse flags read the chains backwards and leave them as they were.
    const ContourVertex pa[] = {V(0, 2), V(0, 1), V(0, 0)};
    const ContourVertex pb[] = {V(5, 0), V(5, 1), V(5, 2)};
    // Read backwards, pa starts at (0, 0) and pairs with (5, 0), so the generators are horizontal
    // and the angle is 0. Without the flag (0, 2) would pair with (5, 0) and the first direction
    // would slope.
    EXPECT_NEAR(OrientationAngle(pa, 3, 1, pb, 3, 0), 0, 1e-12);
    EXPECT_EQ(pa[0].y, 2);
    // Just below the vertical a generator is turned onto +x.
    const double e = 89 * std::numbers::pi / 180;
    const Point2 qa[] = {P(0, 0)}, qb[] = {P(std::cos(e), std::sin(e))};
    EXPECT_NEAR(OrientationAnglePoints2D(qa, 1, 0, qb, 1, 0), -e, 1e-12);
    // A null chain or a count of zero gives the angle 0. Horizontal generators give 0 as well, so
    // the result does not tell a caller that the input was refused.
    EXPECT_EQ(OrientationAngle(nullptr, 1, 0, b, 1, 0), 0);
    EXPECT_EQ(OrientationAngle(a, 0, 0, b, 1, 0), 0);

    EXPECT_EQ(OrientSheet(nullptr), -1);
    EXPECT_EQ(OrientTechSheet(nullptr), -1);
    // Without an outline there is nothing to orient by, and the rotation
    // refuses a sheet without an outline array.
    PlaneSheet empty{};
    EXPECT_EQ(OrientSheet(&empty), -1);
    // Two points are one generator, turned onto +x; one point stays.
    Store st;
    PlaneSheet two{};
    // The direction from (1, 2) to (3, 5) is atan2(3, 2), about 56 degrees. After the turn both
    // points share one y and the second has the larger x.
    two.outline = st.Make({P(1, 2), P(3, 5)});
    EXPECT_EQ(OrientSheet(&two), 1);
    EXPECT_NEAR(two.outline.items[1].y, two.outline.items[0].y, 1e-12);
    EXPECT_GT(two.outline.items[1].x, two.outline.items[0].x);
    PlaneSheet one{};
    one.outline = st.Make({P(1, 2)});
    EXPECT_EQ(OrientSheet(&one), 1);
    EXPECT_EQ(one.outline.items[0].x, 1);
}

// ---- area and reversal ------------------------------------------------------------------

TEST(Area, SignAndGuards) {
    const ContourVertex ccw[] = {V(0, 0), V(2, 0), V(2, 2), V(0, 2), V(0, 0)};
    const ContourVertex cw[] = {V(0, 0), V(0, 2), V(2, 2), V(2, 0), V(0, 0)};
    // Counter-clockwise chains have positive area. The 2 by 2 square gives 4 with its closing
    // point counted and also without it, because the repeated point only adds an edge of no
    // length.
    EXPECT_DOUBLE_EQ(SignedArea(ccw, 5, 0), 4);
    EXPECT_DOUBLE_EQ(SignedArea(ccw, 4, 0), 4);
    EXPECT_DOUBLE_EQ(SignedArea(cw, 5, 0), -4);
    // Two points enclose nothing, which is a valid result of 0. A null pointer gives 1e30 instead,
    // so that callers can tell it from a real zero area.
    EXPECT_EQ(SignedArea(ccw, 2, 0), 0);
    EXPECT_EQ(SignedArea(nullptr, 5, 0), 1e30);
    const Point2 tri[] = {P(1, 1), P(4, 1), P(1, 5)};
    EXPECT_DOUBLE_EQ(SignedAreaPoints2D(tri, 3, 0), 6);
    EXPECT_EQ(SignedAreaPoints2D(nullptr, 3, 0), 1e30);
}

TEST(Reverse, WholeRecordsInPlace) {
    ContourVertex v[] = {V(1, 0, 1), V(2, 0, 2), V(3, 0, 4)};
    // A marker in a field other than the position and flags. It must arrive at the last place
    // together with flags 1, which shows that whole records are swapped.
    v[0].aux3 = 7;
    EXPECT_EQ(ReverseVertices(v, 3), 1);
    EXPECT_EQ(v[0].flags, 4);
    EXPECT_EQ(v[2].flags, 1);
    EXPECT_EQ(v[2].aux3, 7);
    // A single element is a successful reversal that changes nothing; a count of zero or below and
    // a null pointer are refused with -1.
    EXPECT_EQ(ReverseVertices(v, 1), 1);
    EXPECT_EQ(v[0].flags, 4);
    EXPECT_EQ(ReverseVertices(v, 0), -1);
    EXPECT_EQ(ReverseVertices(nullptr, 3), -1);
    Point3 p[] = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(ReversePoints(p, 2), 1);
    EXPECT_EQ(p[0].z, 6);
    Point2 q[] = {P(1, 1), P(2, 2), P(3, 3), P(4, 4)};
    EXPECT_EQ(ReversePoints2D(q, 4), 1);
    EXPECT_EQ(q[0].x, 4);
    EXPECT_EQ(q[3].x, 1);
    EXPECT_EQ(ReversePoints2D(q, -1), -1);
}

// ---- direction rule ----------------------------------------------------------------------

TEST(Direction, ClosedCutContours) {
    struct Case {
        const char* why;
        // As the labels show, goodSide 1 is left and 2 is right, and a cut has kind 1. Outer cuts,
        // elementClass 1, end on the right and inner cuts, elementClass 0, on the left. Reversal
        // happens only when the stored side is the opposite one; for the values 3, -1 and 0 the
        // side is set and the vertices keep their order.
        int elementClass, kind, goodSide;
        bool closed;
        int wantSide;
        bool reversed;
    } cases[] = {
        {"outer cut, left: reversed to right", 1, 1, 1, true, 2, true},
        {"outer cut, right: kept", 1, 1, 2, true, 2, false},
        {"outer cut, undefined: set without reversing", 1, 1, 3, true, 2, false},
        {"outer cut, free: set without reversing", 1, 1, -1, true, 2, false},
        {"inner cut, right: reversed to left", 0, 1, 2, true, 1, true},
        {"inner cut, unset: set to left", 0, 1, 0, true, 1, false},
        {"open contour untouched", 1, 1, 1, false, 1, false},
        {"powder line untouched", 1, 2, 1, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Store st;
        Contour k{};
        k.elementClass = c.elementClass;
        k.kind = c.kind;
        k.goodSide = c.goodSide;
        // A chain counts as closed when its last vertex repeats the position of the first. The
        // flags number the vertices, so reversing the closed chain of four brings the vertex
        // flagged 2 to place 1, which the check below looks for.
        k.vertices = c.closed ? st.Make({V(0, 0), V(1, 0, 1), V(1, 1, 2), V(0, 0, 3)})
                              : st.Make({V(0, 0), V(1, 0, 1), V(1, 1, 2)});
        // The result is 1 for the open contour and the powder line too: leaving a contour alone is
        // a success, not a refusal.
        EXPECT_EQ(NormaliseContourDirection(&k), 1);
        EXPECT_EQ(k.goodSide, c.wantSide);
        EXPECT_EQ(k.vertices.items[1].flags, c.reversed ? 2 : 1);
    }
    EXPECT_EQ(NormaliseContourDirection(nullptr), -1);
}

TEST(Direction, PartsAndSheetsApplyTheRuleToEveryClosedElement) {
    Store st;
    // Builds a new chain on each call so that no two elements share vertices. A chain shared by
    // two of them would be reversed twice and look untouched.
    auto closed = [&]() { return st.Make({V(0, 0), V(1, 0, 1), V(1, 1, 2), V(0, 0)}); };
    Contour inner{};
    inner.kind = 1;
    inner.goodSide = 2;
    inner.vertices = closed();
    TechPart part{};
    part.kind = 1;
    part.elementClass = 1;
    part.goodSide = 1;
    part.outline = closed();
    part.contours = st.Make({inner});
    TechSheet sheet{};
    sheet.kind = 1;
    sheet.elementClass = 1;
    sheet.goodSide = 1;
    sheet.outline = closed();
    sheet.parts = st.Make({part});
    // Copies the side and kind of the inner contour but gets its own vertices, since the contour
    // inside the part is reversed in the same call.
    Contour sheetInner = inner;
    sheetInner.vertices = closed();
    sheet.contours = st.Make({sheetInner});
    EXPECT_EQ(NormaliseSheetDirections(&sheet), 1);
    EXPECT_EQ(sheet.goodSide, 2);
    EXPECT_EQ(sheet.outline.items[1].flags, 2);
    // The inner contours keep elementClass 0 from their initialisation, so they end on side 1
    // while the sheet and its part, both of class 1, end on side 2. The rule is decided per
    // element, not inherited from the enclosing one.
    EXPECT_EQ(sheet.contours.items[0].goodSide, 1);
    EXPECT_EQ(sheet.parts.items[0].goodSide, 2);
    EXPECT_EQ(sheet.parts.items[0].contours.items[0].goodSide, 1);
    EXPECT_EQ(sheet.parts.items[0].contours.items[0].vertices.items[1].flags, 2);

    // The part is checked once more through its own entry point. It starts again from side 1 with
    // a fresh outline, so the result does not depend on what the sheet call did.
    TechPart alone = part;
    alone.goodSide = 1;
    alone.outline = closed();
    EXPECT_EQ(NormalisePartDirection(&alone), 1);
    EXPECT_EQ(alone.goodSide, 2);
    EXPECT_EQ(NormalisePartDirection(nullptr), -1);
    EXPECT_EQ(NormaliseSheetDirections(nullptr), -1);
}

// ---- thinning --------------------------------------------------------------------------------

// Allocated chains, as the operations replace their arrays.
template <typename T>
struct Owned {
    T* items = nullptr;
    int count = 0;
    explicit Owned(const std::vector<T>& v) {
        count = int(v.size());
        items = static_cast<T*>(AllocArray(count, sizeof(T)));
        for (int i = 0; i < count; ++i) items[i] = v[i];
    }
    ~Owned() { ReleaseArray(items); }
};

TEST(Simplify, ContourCases) {
    struct Case {
        const char* why;
        std::vector<ContourVertex> in;
        // Greatest distance at which points count as equal or as lying on the line. With 0.01 the
        // offsets 0.005 and -0.004 vanish, while 1e-6 only takes out exact repeats and straight
        // runs.
        double t;
        std::vector<ContourVertex> out;
    } cases[] = {
        {"a repeated vertex is merged and its flags OR-ed into the earlier one",
         {V(0, 0), V(5, 1, 0x10), V(5, 1, 0x20), V(10, 0)},
         1e-6,
         {V(0, 0), V(5, 1, 0x30), V(10, 0)}},
        {"a vertex on a straight run is dropped",
         {V(0, 0), V(5, 0), V(10, 0)},
         1e-6,
         {V(0, 0), V(10, 0)}},
        {"a flagged vertex on a straight run survives",
         {V(0, 0), V(5, 0, 0x10), V(10, 0)},
         1e-6,
         {V(0, 0), V(5, 0, 0x10), V(10, 0)}},
        {"a corner survives, the run after it is thinned",
         {V(0, 0), V(4, 0), V(4, 3), V(4, 6)},
         1e-6,
         {V(0, 0), V(4, 0), V(4, 6)}},
        {"small deviations within t are dropped",
         {V(0, 0), V(3, 0.005), V(6, -0.004), V(10, 0)},
         0.01,
         {V(0, 0), V(10, 0)}},
        {"a closed chain gets the union of its end flags at both ends",
         {V(0, 0, 0x20), V(4, 0), V(4, 4), V(0, 0, 0x10)},
         1e-6,
         {V(0, 0, 0x30), V(4, 0), V(4, 4), V(0, 0, 0x30)}},
        {"a collapsing chain ends as two vertices at the last position",
         {V(0, 0, 1), V(0.001, 0), V(0.002, 0.001, 2)},
         0.01,
         {V(0.002, 0.001, 3), V(0.002, 0.001, 3)}},
        {"a single vertex stays", {V(3, 3, 4)}, 1, {V(3, 3, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Owned<ContourVertex> chain(c.in);
        // Thinning works through the pointer and the count, so both must be read again from the
        // wrapper afterwards. Flags are compared along with the positions, since a merge must not
        // lose any of them.
        EXPECT_EQ(SimplifyContour(&chain.items, &chain.count, 0, c.t), 1);
        ASSERT_EQ(chain.count, int(c.out.size()));
        for (int i = 0; i < chain.count; ++i) {
            EXPECT_DOUBLE_EQ(chain.items[i].x, c.out[i].x) << i;
            EXPECT_DOUBLE_EQ(chain.items[i].y, c.out[i].y) << i;
            EXPECT_EQ(chain.items[i].flags, c.out[i].flags) << i;
        }
    }
}

TEST(Simplify, MergedVertexLosesItsDirectionAndGuards) {
    ContourVertex a = V(5, 1, 0x10);
    a.aux1 = 3;
    a.aux2 = 4;
    Owned<ContourVertex> chain({V(0, 0), a, V(5, 1), V(10, 0)});
    ASSERT_EQ(SimplifyContour(&chain.items, &chain.count, 0, 1e-6), 1);
    ASSERT_EQ(chain.count, 3);
    // Only the earlier of the two merged vertices had the direction values 3 and 4, and they are
    // cleared all the same: the merged vertex keeps neither direction.
    EXPECT_EQ(chain.items[1].aux1, 0);
    EXPECT_EQ(chain.items[1].aux2, 0);
    // The unmerged flagged vertex keeps its direction.
    Owned<ContourVertex> kept({V(0, 0), a, V(10, 0)});
    ASSERT_EQ(SimplifyContour(&kept.items, &kept.count, 0, 1e-6), 1);
    EXPECT_EQ(kept.items[1].aux1, 3);

    ContourVertex* none = nullptr;
    int zero = 0;
    EXPECT_EQ(SimplifyContour(&none, &zero, 0, 1), -1);
    Owned<ContourVertex> neg({V(0, 0)});
    // A separate count is passed so that the array itself stays valid and only the negative count
    // can cause the refusal.
    int n = -1;
    EXPECT_EQ(SimplifyContour(&neg.items, &n, 0, 1), -1);
}

TEST(Simplify, PointListsIgnoreFlagsAndClosure) {
    Owned<Point2> pts({P(0, 0), P(5, 0), P(5, 0), P(10, 0), P(10, 5)});
    ASSERT_EQ(SimplifyPoints2D(&pts.items, &pts.count, 0, 1e-6), 1);
    // The repeated (5, 0) is merged and then dropped as part of the straight run, which leaves (0,
    // 0), (10, 0) and (10, 5).
    ASSERT_EQ(pts.count, 3);
    EXPECT_EQ(pts.items[1].x, 10);
    EXPECT_EQ(pts.items[1].y, 0);
    Point2* none = nullptr;
    int zero = 0;
    EXPECT_EQ(SimplifyPoints2D(&none, &zero, 0, 1), -1);
}

// ---- clean-up ---------------------------------------------------------------------------------

TEST(Clean, LineRecordCases) {
    struct Case {
        const char* why;
        std::vector<LineRecord> in;
        std::vector<double> keptValues;  // identify the survivors by value
    } cases[] = {
        {"two equal records keep the first", {L(0, 0, 5, 0, 1), L(0, 0, 5, 0, 2)}, {1}},
        {"a reversed duplicate counts as equal", {L(0, 0, 5, 0, 1), L(5, 0, 0, 0, 2)}, {1}},
        {"a record inside a longer one goes", {L(1, 0, 2, 0, 1), L(0, 0, 5, 0, 2)}, {2}},
        {"records all shorter than 1e-6 leave nothing", {L(0, 0, 0, 0, 1), L(1, 1, 1, 1, 2)}, {}},
        {"separate records stay in order",
         {L(0, 0, 5, 0, 1), L(0, 1, 5, 1, 2), L(0, 2, 5, 2, 3)},
         {1, 2, 3}},
        {"the record moving into a freed place is examined next",
         {L(1, 0, 2, 0, 1), L(0, 0, 3, 0, 2), L(0, 0, 5, 0, 3), L(7, 7, 8, 8, 4)},
         {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Owned<LineRecord> list(c.in);
        EXPECT_EQ(CleanLineRecords(&list.items, &list.count, 0.01), 1);
        ASSERT_EQ(list.count, int(c.keptValues.size()));
        for (int i = 0; i < list.count; ++i) EXPECT_EQ(list.items[i].value, c.keptValues[i]);
        // An emptied list must give up its array as well, leaving a null pointer beside the count
        // of zero.
        if (list.count == 0) {
            EXPECT_EQ(list.items, nullptr);
        }
    }
    LineRecord* none = nullptr;
    int zero = 0;
    EXPECT_EQ(CleanLineRecords(&none, &zero, 0.01), -1);
}

// Long lists are cleaned on the pairs whose boxes meet; the survivors must
// be those of the plain rule, which meets every pair in list order.
std::vector<double> PlainCleanValues(std::vector<LineRecord> work, double t) {
    // Short records leave before the pairs are compared, so that they cannot remove anything.
    // Otherwise one in the middle of a record 0.015 long could cover it, as both ends are only
    // 0.0075 away and t is 0.01.
    std::erase_if(work, [](const LineRecord& r) { return LineRecordLength(&r) < 1e-6; });
    // A record is covered when both of its ends lie closer than t to the other one. The test
    // ignores direction, so a reversed duplicate is covered too.
    auto covered = [&](const LineRecord& a, const LineRecord& b) {
        return DistanceToLineRecord(&a.start, &b) < t && DistanceToLineRecord(&a.end, &b) < t;
    };
    for (size_t i = 0; i < work.size(); ++i) {
        for (size_t j = i + 1; j < work.size();) {
            // The later record is tested first. When two records cover each other, as equal ones
            // do, the earlier one therefore stays. Index j does not advance, because the next
            // record has moved into its place.
            if (covered(work[j], work[i])) {
                work.erase(work.begin() + long(j));
            } else if (covered(work[i], work[j])) {
                work.erase(work.begin() + long(i));
                // A new record now stands at place i, so its comparisons restart with the one
                // right after it.
                j = i + 1;
            } else {
                ++j;
            }
        }
    }
    std::vector<double> values;
    for (const LineRecord& r : work) values.push_back(r.value);
    return values;
}

TEST(Clean, LongListsKeepWhatThePlainRuleKeeps) {
    // Pieces of a few lines, some pieces shifted across their line by less
    // than t (their boxes then miss the line's box of no height), some by
    // more, some reversed, duplicated or shorter than 1e-6, in a scrambled
    // order; each record's value is its place in the list.
    const double t = 0.01;
    auto pieces = [](double ax, double ay, double ux, double uy, int n, unsigned seed) {
        std::vector<LineRecord> out;
        unsigned r = seed;
        // A linear congruential generator on unsigned numbers, where overflow wraps by definition,
        // so a seed gives the same list on each run. The shift drops the low bits, which repeat
        // with short periods.
        auto next = [&] { return (r = r * 1103515245u + 12345u) >> 8; };
        const double shifts[] = {0, 0.004, -0.009, 0.011, 0.02, 1e-9};
        for (int k = 0; k < n; ++k) {
            const double a = double(next() % 1000) / 10, len = double(next() % 300) / 10 + (k % 7 == 0 ? 0 : 0.5);
            const double s = shifts[next() % 6];
            // Starts at distance a along the line and s across it, where (-uy, ux) is the normal.
            // The direction (ux, uy) must have length 1, as (0.6, 0.8) has, or the shifts would no
            // longer compare with t as intended: 0.004 and -0.009 lie within 0.01, while 0.011 and
            // 0.02 do not.
            const double x0 = ax + a * ux - s * uy, y0 = ay + a * uy + s * ux;
            const double x1 = x0 + len * ux, y1 = y0 + len * uy;
            out.push_back(next() % 3 == 0 ? L(x1, y1, x0, y0, 0) : L(x0, y0, x1, y1, 0));
            if (next() % 5 == 0) out.push_back(out.back());
            if (k % 11 == 0) out.push_back(L(x0, y0, x0 + 1e-7, y0, 0));
        }
        return out;
    };
    struct Case {
        const char* why;
        std::vector<LineRecord> in;
    } cases[] = {
        {"pieces along one horizontal line", pieces(0, 0, 1, 0, 120, 1)},
        {"pieces along one vertical line", pieces(5, -3, 0, 1, 120, 2)},
        {"pieces along a slanted line", pieces(0, 0, 0.6, 0.8, 150, 3)},
        {"pieces of three crossing lines", [&] {
             std::vector<LineRecord> all = pieces(0, 0, 1, 0, 60, 4);
             for (const LineRecord& r : pieces(50, -50, 0, 1, 60, 5)) all.push_back(r);
             for (const LineRecord& r : pieces(0, 0, 0.8, 0.6, 60, 6)) all.push_back(r);
             return all;
         }()},
        {"pieces in the box of a far record", [&] {
             std::vector<LineRecord> all = pieces(0, 0, 1, 0, 40, 7);
             // The box of this diagonal contains the boxes of all the pieces, although its line
             // meets the x axis only at the origin. Overlapping boxes must therefore lead to a
             // distance test, not to removal.
             all.insert(all.begin() + 3, L(-1e6, -1e6, 1e6, 1e6, 0));
             return all;
         }()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Numbered here, after the lists are complete, because the far record inserted at place 3
        // shifts the ones behind it. Distinct values let the final comparison identify the
        // survivors.
        for (size_t k = 0; k < c.in.size(); ++k) c.in[k].value = double(k);
        const std::vector<double> plain = PlainCleanValues(c.in, t);
        // Guards the test itself: of 100 records fewer than 75 may survive the plain rule, or the
        // comparison would say little about removal.
        ASSERT_LT(plain.size(), c.in.size() * 3 / 4) << "the case has pieces to clean away";
        Owned<LineRecord> list(c.in);
        ASSERT_EQ(CleanLineRecords(&list.items, &list.count, t), 1);
        std::vector<double> kept;
        for (int i = 0; i < list.count; ++i) kept.push_back(list.items[i].value);
        // Comparing the vectors checks the order of the survivors as well as which ones remain.
        EXPECT_EQ(kept, plain);
    }
}

TEST(Clean, Segments) {
    Owned<Segment> list(
        {Segment{0, 0, 10, 0}, Segment{2, 0.001, 8, 0}, Segment{3, 3, 3, 3}, Segment{0, 1, 10, 1}});
    EXPECT_EQ(CleanSegments(&list.items, &list.count, 0.01), 1);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.items[0].x2, 10);
    EXPECT_EQ(list.items[1].y1, 1);
    Segment* none = nullptr;
    int zero = 0;
    EXPECT_EQ(CleanSegments(&none, &zero, 0.01), -1);
}

}  // namespace
}  // namespace fw
