// Outline builders of the sharp-cornered rectangle-to-round transitions:
// parameter positions, the sizes of both ends on each surface, the ring, the
// pieces of every layout, the placement of the round end in each figure and
// the reversal for the other face.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "figure_facts.h"
#include "rectround_fixture.h"

namespace fig::rectround::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::kInnerSurface;
using recttrans::kOuterSurface;

// The point lies at (x, y, z) to four decimals.
testing::AssertionResult At(const fw::Point3& p, double x, double y, double z) {
    // Half a unit of the fourth decimal, so expected values can be written rounded to four places.
    // A coordinate that is not a number fails, since comparisons with it are false.
    if (std::fabs(p.x - x) < 5e-5 && std::fabs(p.y - y) < 5e-5 && std::fabs(p.z - z) < 5e-5)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not ("
                                       << x << ", " << y << ", " << z << ")";
}
// A macro and not a function, so that a failure is reported at the line of the test and more text
// can be streamed onto it.
#define EXPECT_AT(p, x, y, z) EXPECT_TRUE(At(p, x, y, z))

TEST(RectRoundTables, PositionsFollowTheParameterLayouts) {
    // The layout of each figure as its data table gives it: one key per
    // position, "-" for a position the figure does not read.
    for (const RectRoundFigure* f : FiguresOf<RectRoundFigure>(kFigures)) {
        SCOPED_TRACE(f->code);
        const fig::test::Layout layout = fig::test::LayoutOf(f->code);
        // Ends the test for an unknown code; with an empty table the lookups below would all give
        // -1.
        ASSERT_GT(layout.count, 0);
        // An absent key gives -1, the same mark that the positions struct uses, so the comparison
        // also proves that a figure reads no position its table lacks.
        auto pos = [&](const char* s) { return layout.at.count(s) ? layout.at.at(s) : -1; };
        const RectRoundPositions& at = f->at;
        // The one field with two names: the turn in 014211 and the second tilt in 014212. Where
        // the table has neither, the lookup of tilt2 gives -1, as the row does.
        const char* beta = pos("turn") >= 0 ? "turn" : "tilt2";
        const std::pair<int, const char*> fields[] = {
            {at.D, "D"},   {at.H, "H"},       {at.B, "B"},     {at.A, "A"},
            {at.t, "t"},   {at.yc, "yc"},     {at.xc, "xc"},   {at.alpha, "al"},
            {at.beta, beta}, {at.seam, "Seam"}, {at.fibreRect, "Fr"}, {at.fibreRound, "Fo"},
        };
        for (const auto& [position, symbol] : fields) EXPECT_EQ(position, pos(symbol)) << symbol;
        EXPECT_EQ(ParameterCount(*f), layout.count);
    }
}

// n = 2, A = 600, B = 400, D = 300, H = 500, t = 2.
Values Example() {
    Values v;
    // Without offsets and angles the round end is centred on the axis, so expected coordinates
    // follow directly from the sizes.
    v.xc = v.yc = v.alpha = v.beta = 0;
    return v;
}

// With n = 2 the ring reads: side middle 0, arc 1 to 3, side middle 4, arc 5 to 7, and so on to
// point 16, which repeats point 0. The outer corner radius equals the thickness, so the first arc
// starts at y = -200 + 2 = -198 and ends at x = -300 + 2 = -298.
TEST(RectRoundRing, OuterSurfaceOfTheConcentricFigure) {
    const Input input = MakeInput(k014000, Example());
    const Outlines o = BuildWhole(k014000, input, kOuterSurface, 2);
    ASSERT_EQ(o.rect.size(), 17u);
    EXPECT_AT(o.rect[0], -300, 0, 0);
    EXPECT_AT(o.rect[1], -300, -198, 0);
    EXPECT_AT(o.rect[3], -298, -200, 0);
    EXPECT_AT(o.rect[4], 0, -200, 0);
    EXPECT_AT(o.round[0], -150, 0, 500);
    EXPECT_AT(o.round[1], -150, 0, 500);
    // The end of one arc, the side middle and the start of the next arc pair with a single round
    // point, which makes the side a flat triangle.
    for (int i : {3, 4, 5}) EXPECT_AT(o.round[size_t(i)], 0, -150, 500);
    EXPECT_AT(o.rect[16], -300, 0, 0);
    // The arc's ends meet the sides exactly: the side triangles are flat.
    EXPECT_EQ(o.rect[3].y, o.rect[4].y);
    EXPECT_EQ(o.round[3].x, o.round[4].x);
}

// A surface and the two fibre choices, with the side lengths, corner radius and round radius they
// must give.
struct SizeCase {
    int side, fibreRect, fibreRound;
    double a, b, r, R;
};

// From A = 600, B = 400, D = 300 and t = 2. The inner surface loses the thickness on both sides,
// 600 - 2 * 2 = 596, and has sharp corners; the outer one keeps the entered sizes with r = 2. On
// the development surface each end follows its own fibre: the middle fibre of the rectangle gives
// 600 - 2 = 598 with r = 1, whatever the round end uses. Fibre values of 3 and above, or below 0,
// fall back to the entered size, for the rectangle with sharp corners.
TEST(RectRoundRing, SizesOfEachSurfaceAndFibre) {
    const SizeCase cases[] = {
        {kInnerSurface, 1, 1, 596, 396, 0, 148},
        {kOuterSurface, 0, 0, 600, 400, 2, 150},
        {kDevelopmentSurface, 0, 0, 596, 396, 0, 148},
        {kDevelopmentSurface, 1, 0, 598, 398, 1, 148},
        {kDevelopmentSurface, 2, 1, 600, 400, 2, 149},
        {kDevelopmentSurface, 3, 2, 600, 400, 0, 150},
        {kDevelopmentSurface, -1, 7, 600, 400, 0, 150},
        {5, 0, 0, 600, 400, 0, 150},  // any other surface: the entered sizes, sharp
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " fibres " << c.fibreRect << " " << c.fibreRound);
        Values v = Example();
        v.fibreRect = c.fibreRect, v.fibreRound = c.fibreRound;
        const Input input = MakeInput(k014000, v);
        const Outlines o = BuildWhole(k014000, input, c.side, 2);
        // Four points are enough to read the sizes back: the side middle gives a, the two ends of
        // the first arc give b and r, and the first round point gives R.
        EXPECT_AT(o.rect[0], -c.a / 2, 0, 0);
        EXPECT_AT(o.rect[1], -c.a / 2, -c.b / 2 + c.r, 0);
        EXPECT_AT(o.rect[3], -c.a / 2 + c.r, -c.b / 2, 0);
        EXPECT_AT(o.round[0], -c.R, 0, 500);
        // A zero radius does not remove points. The arc keeps its n + 1 entries in one place, so
        // the pairing with the quarter of the round end stays the same.
        if (c.r == 0) {  // the three points of each arc on the corner
            for (int i : {1, 2, 3}) EXPECT_AT(o.rect[size_t(i)], -c.a / 2, -c.b / 2, 0);
        }
    }
}

TEST(RectRoundRing, SeamAtTheRightSideAndTheOtherFace) {
    Values v = Example();
    // Value 0 starts the ring at the middle of the +x side, where the fixture's value 4 starts it
    // at the -x side.
    v.seam = 0;
    const Input atRight = MakeInput(k014000, v);
    const Outlines o = BuildWhole(k014000, atRight, kDevelopmentSurface, 2);
    // The middle fibre is set at both ends, so the half sizes are 598 / 2 = 299 and 298 / 2 = 149.
    EXPECT_AT(o.rect[0], 299, 0, 0);
    EXPECT_AT(o.round[0], 149, 0, 500);
    EXPECT_AT(o.rect[16], 299, 0, 0);

    // Option 7 reverses the development surface only.
    Input reversed = MakeInput(k014000, Example());
    reversed.OuterSurface(1);
    const Input plain = MakeInput(k014000, Example());
    const Outlines r = BuildWhole(k014000, reversed, kDevelopmentSurface, 2);
    const Outlines u = BuildWhole(k014000, plain, kDevelopmentSurface, 2);
    // Point i must be point 16 - i of the plain ring at both ends, which keeps the pairs together.
    // The first and last points coincide on a closed ring, so the points between them are what
    // shows the reversal.
    for (size_t i = 0; i < 17; ++i) {
        EXPECT_AT(r.rect[i], u.rect[16 - i].x, u.rect[16 - i].y, 0);
        EXPECT_AT(r.round[i], u.round[16 - i].x, u.round[16 - i].y, 500);
    }
    EXPECT_AT(r.rect[1], u.rect[15].x, u.rect[15].y, 0);
    for (int side : {kInnerSurface, kOuterSurface}) {
        const Outlines a = BuildWhole(k014000, reversed, side, 2), b = BuildWhole(k014000, plain, side, 2);
        for (size_t i = 0; i < 17; ++i) EXPECT_EQ(a.rect[i].x, b.rect[i].x);
    }
}

TEST(RectRoundPieces, SeamsInTheArcsHalvesAndQuarters) {
    const double c45 = std::cos(45 * kDeg);
    // The seam value in the input and the layout passed to BuildPiece have to belong together: the
    // value decides where the ring starts, the layout how many points a piece gets.
    auto with = [](int seam) {
        Values v = Example();
        v.seam = seam;
        return MakeInput(k014000, v);
    };
    // Corner seams: from the middle of arc C0, and of arc C3 (the corner at 135 degrees).
    Outlines o = BuildPiece(k014000, with(7), SeamLayout::kCornerSeam, 0, kOuterSurface, 2);
    ASSERT_EQ(o.rect.size(), 17u);
    // The arc's centre is (-298, -198), and its middle lies 2 * cos 45 = 1.4142 further out along
    // both axes, at (-299.4142, -199.4142). An even n is what puts a ring point there.
    EXPECT_AT(o.rect[0], -298 - 2 * c45, -198 - 2 * c45, 0);
    EXPECT_AT(o.round[0], -150 * c45, -150 * c45, 500);
    EXPECT_AT(o.rect[16], o.rect[0].x, o.rect[0].y, 0);
    o = BuildPiece(k014000, with(1), SeamLayout::kCornerSeam, 0, kOuterSurface, 2);
    EXPECT_AT(o.rect[0], -298 - 2 * c45, 198 + 2 * c45, 0);

    o = BuildPiece(k014000, with(8), SeamLayout::kHalves, 1, kOuterSurface, 2);
    // A half has 2n + 5 points, here 9. Piece 1 starts where piece 0 ends, so it runs from the
    // right side middle over +y back to the left one.
    ASSERT_EQ(o.rect.size(), 9u);
    EXPECT_AT(o.rect[0], 300, 0, 0);
    EXPECT_AT(o.rect[8], -300, 0, 0);
    // The same layout from another start: value 10 cuts at the middles of the sides along x, so
    // piece 0 is the +x half.
    o = BuildPiece(k014000, with(10), SeamLayout::kHalves, 0, kOuterSurface, 2);
    EXPECT_AT(o.rect[0], 0, -200, 0);
    EXPECT_AT(o.rect[8], 0, 200, 0);

    o = BuildPiece(k014000, with(12), SeamLayout::kCornerQuarters, 2, kOuterSurface, 2);
    // A quarter has n + 3 points, here 5: in this layout two side middles with one whole corner
    // arc between them.
    ASSERT_EQ(o.rect.size(), 5u);
    EXPECT_AT(o.rect[0], 300, 0, 0);
    EXPECT_AT(o.rect[1], 300, 198, 0);
    EXPECT_AT(o.rect[2], 298 + 2 * c45, 198 + 2 * c45, 0);
    EXPECT_AT(o.rect[3], 298, 200, 0);
    EXPECT_AT(o.rect[4], 0, 200, 0);
    EXPECT_AT(o.round[0], 150, 0, 500);
    EXPECT_AT(o.round[1], 150, 0, 500);
    EXPECT_AT(o.round[2], 150 * c45, 150 * c45, 500);
    EXPECT_AT(o.round[3], 0, 150, 500);
    EXPECT_AT(o.round[4], 0, 150, 500);

    o = BuildPiece(k014000, with(13), SeamLayout::kSideQuarters, 0, kOuterSurface, 2);
    // Also 5 points, but made of half an arc, the side middle and half of the next arc. The seams
    // lie in the arcs, so the piece holds one full side triangle.
    ASSERT_EQ(o.rect.size(), 5u);
    EXPECT_AT(o.rect[0], -298 - 2 * c45, -198 - 2 * c45, 0);
    EXPECT_AT(o.rect[2], 0, -200, 0);
    EXPECT_AT(o.rect[4], 298 + 2 * c45, -198 - 2 * c45, 0);
    EXPECT_AT(o.round[0], -150 * c45, -150 * c45, 500);
    for (int i : {1, 2, 3}) EXPECT_AT(o.round[size_t(i)], 0, -150, 500);
    EXPECT_AT(o.round[4], 150 * c45, -150 * c45, 500);

    // The other face reverses a half over its own points only.
    Input reversed = with(8);
    reversed.OuterSurface(1);
    o = BuildPiece(k014000, reversed, SeamLayout::kHalves, 0, kDevelopmentSurface, 2);
    // The plain half runs from -299 to 299. Reversing the whole ring before the cut would make the
    // piece start at -299 again, so this point shows that the cut comes first.
    EXPECT_AT(o.rect[0], 299, 0, 0);
    EXPECT_AT(o.rect[8], -299, 0, 0);
}

// ---- placement of the round end -------------------------------------------------------

// Round points of the outer surface, n = 2, SeamPosition 4, to four decimals.
struct PlacementExample {
    // The figure with its offsets and angles, and the round points expected from them. Ring
    // indexes that share one point are listed together; indexes left out of a list are not tested.
    const RectRoundFigure* figure;
    double xc, yc, alpha, beta;
    struct Points {
        std::vector<int> indexes;
        double x, y, z;
    };
    std::vector<Points> round;
};

// For 014210 the first point starts at (-150, 0) on the circle: the tilt of 30 degrees gives x =
// 50 - 150 * cos 30 = -79.9038 and z = 500 + 150 * sin 30 = 575. For 014212 the second tilt moves
// the y side middles too: index 3 gets y = -30 - 150 * cos 20 = -170.9539.
TEST(RectRoundPlacement, WorkedExamples) {
    const PlacementExample examples[] = {
        {&k014210, 50, -30, 30, 0,
         {{{0, 1, 15, 16}, -79.9038, -30, 575},
          {{2}, -41.8559, -136.0660, 553.0330},
          {{3, 4, 5}, 50, -180, 500},
          {{6}, 141.8559, -136.0660, 446.9670},
          {{7, 8, 9}, 179.9038, -30, 425},
          {{11, 12, 13}, 50, 120, 500}}},
        {&k014211, 50, -30, 30, 60,  // the ring angles shifted by atan(1.5)
         {{{0, 1, 15, 16}, -94.1153, -30, 541.6025},
          {{2}, -39.1668, -125.6066, 573.5436},
          {{3, 4, 5}, 68.0144, -165.2082, 562.4038},
          {{7, 8, 9}, 194.1153, -30, 458.3975},
          {{11, 12, 13}, 31.9856, 105.2082, 437.5962}}},
        {&k014212, 50, -30, 30, 20,
         {{{0, 1, 15, 16}, -79.9038, -30, 575},
          {{2}, -59.9942, -129.6695, 521.6165},
          {{3, 4, 5}, 24.3485, -170.9539, 455.5703},
          {{6}, 123.7175, -129.6695, 415.5504},
          {{7, 8, 9}, 179.9038, -30, 425},
          {{10}, 159.9942, 69.6695, 478.3835},
          {{11, 12, 13}, 75.6515, 110.9539, 544.4297},
          {{14}, -23.7175, 69.6695, 584.4496}}},
    };
    for (const PlacementExample& e : examples) {
        SCOPED_TRACE(e.figure->code);
        Values v = Example();
        v.xc = e.xc, v.yc = e.yc, v.alpha = e.alpha, v.beta = e.beta;
        const Outlines o = BuildWhole(*e.figure, MakeInput(*e.figure, v), kOuterSurface, 2);
        for (const auto& points : e.round)
            for (int i : points.indexes) EXPECT_AT(o.round[size_t(i)], points.x, points.y, points.z) << i;
        // The rectangle is that of the concentric figure.
        EXPECT_AT(o.rect[1], -300, -198, 0);
        // Offsets and angles move the round end only.
        EXPECT_AT(o.rect[4], 0, -200, 0);
    }
}

// Figure `a` with values `va` gives the outlines of figure `b` with values
// `vb`, shifted by (dx, dy), for every layout, piece, surface and value.
struct SameCase {
    // The shift applies to the round points alone, since the rectangle stays centred at the origin
    // in both figures.
    const char* why;
    const RectRoundFigure* a;
    Values va;
    const RectRoundFigure* b;
    Values vb;
    double dx, dy;
};

Values With(double xc, double yc, double alpha, double beta) {
    Values v;
    v.xc = xc, v.yc = yc, v.alpha = alpha, v.beta = beta;
    return v;
}

// Checks a figure with more freedom against a simpler one at values where they must agree. A turn
// of 180 degrees is the same as the opposite tilt, and 400 degrees is the same as 40. Without a
// tilt the turn has no effect: it sets the direction of the tilt and does not spin the ring,
// otherwise the seams would wander along the circle.
TEST(RectRoundPlacement, FiguresThatReduceToEachOther) {
    const SameCase cases[] = {
        {"no offset", &k014100, With(0, 0, 0, 0), &k014000, With(0, 0, 0, 0), 0, 0},
        {"offset: y from position 4, x from 5", &k014100, With(40, -70, 0, 0), &k014000, With(0, 0, 0, 0), 40, -70},
        {"no tilt", &k014200, With(0, 0, 0, 0), &k014000, With(0, 0, 0, 0), 0, 0},
        {"no tilt, offset", &k014210, With(15, 25, 0, 0), &k014000, With(0, 0, 0, 0), 15, 25},
        {"no turn", &k014211, With(15, 25, 35, 0), &k014210, With(15, 25, 35, 0), 0, 0},
        {"turned half round", &k014211, With(15, 25, 35, 180), &k014210, With(15, 25, -35, 0), 0, 0},
        {"a whole turn more", &k014211, With(15, 25, 35, 400), &k014211, With(15, 25, 35, 40), 0, 0},
        {"no tilt, any turn", &k014211, With(15, 25, 0, 73), &k014000, With(0, 0, 0, 0), 15, 25},
        {"no second tilt", &k014212, With(15, 25, 35, 0), &k014210, With(15, 25, 35, 0), 0, 0},
        {"no tilts", &k014212, With(15, 25, 0, 0), &k014100, With(15, 25, 0, 0), 0, 0},
        {"tilt only", &k014210, With(0, 0, -25, 0), &k014200, With(0, 0, -25, 0), 0, 0},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.why);
        for (int seam = 0; seam < 14; ++seam) {
            Values va = c.va, vb = c.vb;
            // Both inputs get the same seam, so the points can be compared index by index.
            va.seam = vb.seam = seam;
            const Input ia = MakeInput(*c.a, va), ib = MakeInput(*c.b, vb);
            const SeamLayout layout = recttrans::SeamChoiceOf(recttrans::SeamTable::kAllSeams, seam)->layout;
            for (int piece = 0; piece < recttrans::PieceCount(layout); ++piece)
                for (int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
                    const Outlines oa = BuildPiece(*c.a, ia, layout, piece, side, 4);
                    const Outlines ob = BuildPiece(*c.b, ib, layout, piece, side, 4);
                    ASSERT_EQ(oa.rect.size(), ob.rect.size());
                    for (size_t i = 0; i < oa.rect.size(); ++i) {
                        // Exact, because both figures must obtain the rectangle from the same
                        // sizes; the round points below get a tolerance, since they may come
                        // through different trigonometric terms.
                        EXPECT_EQ(oa.rect[i].x, ob.rect[i].x);
                        EXPECT_EQ(oa.rect[i].y, ob.rect[i].y);
                        EXPECT_NEAR(Distance(oa.round[i], {ob.round[i].x + c.dx, ob.round[i].y + c.dy,
                                                           ob.round[i].z}),
                                    0.0, 1e-9)
                            << "seam " << seam << " piece " << piece << " side " << side << " point " << i;
                    }
                }
        }
    }
}

// The centre and the unit normal of the round end's plane, by figure.
struct Plane {
    fw::Point3 centre, normal;
};
// Works the plane out from the entered values without calling the builders, so it checks them
// independently.
Plane RoundPlane(const RectRoundFigure& f, const Values& v) {
    const double a = v.alpha * kDeg, b = v.beta * kDeg;
    // The fixture's values hold offsets even for figures that have no position for them; there the
    // centre stays on the axis.
    const bool offset = f.at.xc >= 0;
    const fw::Point3 c{offset ? v.xc : 0, offset ? v.yc : 0, v.H};
    switch (f.placement) {
        // The normal leans towards +x for a positive tilt, so the +x half of the round end goes
        // down.
        case Placement::kTilted: return {c, {std::sin(a), 0, std::cos(a)}};
        case Placement::kTurned: return {c, {std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a)}};
        // A positive second tilt leans the normal towards -y and lowers the -y half. The length
        // stays 1: (sin² a + cos² a) * cos² b + sin² b = 1.
        case Placement::kTwoTilts: return {c, {std::sin(a) * std::cos(b), -std::sin(b), std::cos(a) * std::cos(b)}};
        default: return {c, {0, 0, 1}};
    }
}

// Being at distance R from the centre and in the plane through it puts a point on the circle.
// Neither test alone would do: the first allows a whole sphere, the second a wrong radius.
TEST(RectRoundPlacement, EveryRoundPointAtTheRadiusInTheRoundEndsPlane) {
    Values v;
    v.alpha = 35, v.beta = -50;
    for (const RectRoundFigure* f : FiguresOf<RectRoundFigure>(kFigures)) {
        SCOPED_TRACE(f->code);
        const Plane plane = RoundPlane(*f, v);
        for (int fibre : {0, 1, 2})
            for (int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
                Values w = v;
                w.fibreRound = fibre;
                const Input input = MakeInput(*f, w);
                const double R = SizesFor(ReadParams(*f, &input.in), side).R;
                const Outlines o = BuildWhole(*f, input, side, 6);
                for (size_t i = 0; i < o.round.size(); ++i) {
                    const fw::Point3& q = o.round[i];
                    const fw::Point3 d{q.x - plane.centre.x, q.y - plane.centre.y, q.z - plane.centre.z};
                    EXPECT_NEAR(Distance(q, plane.centre), R, 1e-9) << i;
                    EXPECT_NEAR(d.x * plane.normal.x + d.y * plane.normal.y + d.z * plane.normal.z, 0, 1e-9) << i;
                    EXPECT_EQ(o.rect[i].z, 0.0);
                }
            }
    }
}

// The ring's start is shifted along the tilted circle so that the x side middles keep the centre's
// y. Two points of the circle satisfy that, half a turn apart, so the tests on x make sure that
// the left one is chosen for index 0 even for turns beyond 90 degrees.
TEST(RectRoundPlacement, TheTurnedTiltKeepsTheXSideMiddlesOnTheCentreLine) {
    for (double beta : {-170.0, -60.0, 25.0, 90.0, 135.0, 300.0}) {
        SCOPED_TRACE(beta);
        Values v = With(15, 25, 40, beta);
        const Outlines o = BuildWhole(k014211, MakeInput(k014211, v), kOuterSurface, 4);
        EXPECT_NEAR(o.round[0].y, 25, 1e-9);
        EXPECT_LT(o.round[0].x, 15);
        EXPECT_NEAR(o.round[12].y, 25, 1e-9);  // M2 = 2n + 4
        EXPECT_GT(o.round[12].x, 15);
    }
    // With a turn of 90 degrees the tilt is about x: the +y half goes down.
    const Outlines o = BuildWhole(k014211, MakeInput(k014211, With(0, 0, 30, 90)), kOuterSurface, 4);
    // With n = 4 the side middles are at 0, 6, 12 and 18. The +y middle lands at y = 150 * cos 30
    // = 129.9038 and z = 500 - 75 = 425, the -y middle at z = 575.
    EXPECT_AT(o.round[18], 0, 150 * std::cos(30 * kDeg), 500 - 150 * std::sin(30 * kDeg));
    EXPECT_AT(o.round[6], 0, -150 * std::cos(30 * kDeg), 500 + 150 * std::sin(30 * kDeg));
}

// The axis of the tilt runs along y through the centre, so the y side middles do not move. For 30
// degrees the right middle drops to 425 and the left one rises to 575; for -30 they change places.
TEST(RectRoundPlacement, ATiltLowersTheRightHalfAndKeepsTheYMiddles) {
    for (double alpha : {30.0, -30.0}) {
        const Outlines o = BuildWhole(k014200, MakeInput(k014200, With(0, 0, alpha, 0)), kOuterSurface, 2);
        const double s = std::sin(alpha * kDeg), c = std::cos(alpha * kDeg);
        EXPECT_AT(o.round[8], 150 * c, 0, 500 - 150 * s);  // M2
        EXPECT_AT(o.round[0], -150 * c, 0, 500 + 150 * s);  // M0
        EXPECT_AT(o.round[4], 0, -150, 500);
        EXPECT_AT(o.round[12], 0, 150, 500);
    }
}

TEST(RectRoundPlacement, TheThreePointsAroundEachSideMiddleShareOneRoundPoint) {
    Values v;
    v.beta = 60;
    for (const RectRoundFigure* f : FiguresOf<RectRoundFigure>(kFigures))
        for (int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
            const Input input = MakeInput(*f, v);
            std::vector<fw::Point3> p(size_t(recttrans::RingCount(4))), q(p.size());
            // Called directly, so the ring is seen as built, before a layout turns, cuts or
            // reverses it.
            BuildRing(*f, ReadParams(*f, &input.in), side, p.data(), q.data(), 4);
            for (int k = 0; k < 4; ++k) {
                // The ring of 25 points repeats point 0 as point 24, so the neighbour before a
                // side middle is taken modulo 24: for m = 0 it is (0 + 23) % 24 = 23, the end of
                // the last arc.
                const size_t m = size_t(recttrans::SideMiddle(k, 4)), before = (m + 23) % 24;
                for (size_t i : {before, m + 1}) {
                    // Without a tolerance, so the three entries must be the same point in each bit
                    // that counts and not three separately rounded ones.
                    EXPECT_EQ(q[m].x, q[i].x) << f->code << " " << k;
                    EXPECT_EQ(q[m].y, q[i].y) << f->code << " " << k;
                    EXPECT_EQ(q[m].z, q[i].z) << f->code << " " << k;
                }
            }
        }
}

}  // namespace
}  // namespace fig::rectround::test
