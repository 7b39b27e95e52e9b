// Outline builders of the sharp-cornered rectangle-to-rectangle
// transitions: parameter positions, the worked examples of the tilted
// figures, the pieces of every layout, the face diagonals and split points,
// the untilted tilted figure against the straight one, and the reversal for
// the other face.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "figure_facts.h"
#include "rectrect_fixture.h"

namespace fig::rectrect::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::kInnerSurface;
using recttrans::kOuterSurface;

// Compares the position table compiled into each figure with its listed layout, symbol by symbol.
// MakeInput writes through the same table, so a wrong position would feed a value into the wrong
// slot in the other tests too.
TEST(RectRectTables, PositionsFollowTheParameterLayouts) {
    // The layout of each figure as its data table gives it: one key per
    // position, "-" for a position the figure does not read.
    for (const RectRectFigure* f : FiguresOf<RectRectFigure>(kFigures)) {
        SCOPED_TRACE(f->code);
        const fig::test::Layout layout = fig::test::LayoutOf(f->code);
        // Stops at an empty layout, where each lookup would give -1 and the comparisons below
        // would say nothing useful.
        ASSERT_GT(layout.count, 0);
        // Gives -1 for a key the layout lacks, which is also what the figure's table must hold for
        // a parameter it does not read. One comparison therefore covers present and absent
        // parameters alike.
        auto pos = [&](const char* s) { return layout.at.count(s) ? layout.at.at(s) : -1; };
        const RectRectPositions& at = f->at;
        // The second angle is listed under one of two keys but has a single field. A layout with
        // neither key falls through to "tilt2", looks up -1 and so expects beta to be unread.
        const char* beta = pos("turn") >= 0 ? "turn" : "tilt2";
        const std::pair<int, const char*> fields[] = {
            {at.A1, "A1"},     {at.B1, "B1"},     {at.A2, "A2"},           {at.B2, "B2"},
            {at.H, "H"},       {at.xc, "xc"},     {at.yc, "yc"},           {at.t, "t"},
            {at.tilt, "tilt"}, {at.beta, beta},   {at.seam, "Seam"},       {at.faceDiagonal, "Fd"},
            {at.fibreFirst, "F1"}, {at.fibreSecond, "F2"},
        };
        for (const auto& [position, symbol] : fields) EXPECT_EQ(position, pos(symbol)) << symbol;
        EXPECT_EQ(ParameterCount(*f), layout.count);
        // A face diagonal in the layout must go together with the tilted frame, the predicate by
        // which BuildPiece chooses between the two builders.
        EXPECT_EQ(TiltedFrame(*f), pos("Fd") >= 0);
    }
}

// ---- worked examples ----------------------------------------------------------------

struct Expected {
    char end;  // 'P' the first end, 'Q' the second
    int index;
    // Rounded to four decimals; At accepts a difference below 5e-5 in each coordinate.
    double x, y, z;
};
// One builder call with selected points of its result. The layout is passed to the builder
// directly, while seam goes in as a parameter and sets where the ring starts: in the rows below, 2
// starts at the -x side and 0 at the +x side.
struct ExampleCase {
    const char* why;
    const RectRectFigure* figure;
    SeamLayout layout;
    // Here d is the number of divisions per corner arc handed to the builder; the input's own
    // divisions keep their default.
    int piece, side, seam, faceDiagonal, fibreFirst, fibreSecond, d;
    int count;
    std::vector<Expected> points;
};

// Parameters 0 to 9 as 400, 300, 200, 150, 500, 10, -20, 2, 30, 20 (the
// figures read the ones they have).
const std::vector<Expected> kFirstEndOuter = {
    {'P', 0, -200, 0, 0},   {'P', 1, -200, -74, 0}, {'P', 2, -200, -148, 0},
    {'P', 3, -199.4142, -149.4142, 0}, {'P', 4, -198, -150, 0}, {'P', 5, 0, -150, 0},
    {'P', 9, 200, 0, 0},    {'P', 13, 0, 150, 0},   {'P', 17, -200, 74, 0}, {'P', 18, -200, 0, 0},
};
// Takes the first list by value, so the shared first-end points stay unchanged and can be extended
// again for the next row.
std::vector<Expected> With(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With A2 = 200, xc = 10, H = 500 and a tilt of 30 degrees, the -x side middle of the second end
// lies at x = 10 - 100 cos 30 = -76.6025 and z = 500 + 100 sin 30 = 550. A whole ring at d = 2 has
// four arcs of 3 points, five side middles (the first repeated at the end) and two split points,
// which makes 19.
const ExampleCase kExamples[] = {
    {"two tilts, outer surface, unrotated", &k022212, SeamLayout::kWhole, 0, kOuterSurface, 2, 0, 1, 1, 2, 19,
     With(kFirstEndOuter,
          {{'Q', 0, -76.6025, -20, 550}, {'Q', 1, -82.8444, -54.2988, 539.1888},
           {'Q', 2, -89.0863, -88.5976, 528.3775}, {'Q', 5, -2.8258, -90.4769, 477.7851},
           {'Q', 9, 96.6025, -20, 450}, {'Q', 13, 22.8258, 50.4769, 522.2149}, {'Q', 18, -76.6025, -20, 550}})},
    {"two tilts, fibres 1 and 2, seam at +x, diagonal 1", &k022212, SeamLayout::kWhole, 0, kDevelopmentSurface,
     0, 1, 1, 2, 2, 19,
     {{'P', 0, 199, 0, 0}, {'P', 1, 199, 0, 0}, {'P', 2, 199, 148, 0}, {'Q', 0, 96.6025, -20, 450},
      {'Q', 1, 109.0863, 48.5976, 471.6225}, {'Q', 2, 109.0863, 48.5976, 471.6225},
      {'P', 4, 198, 149, 0}, {'P', 5, 198, 149, 0}, {'Q', 5, -62.0447, 50.4769, 571.2149},
      {'Q', 6, -62.0447, 50.4769, 571.2149}, {'P', 16, 199, -148, 0}, {'P', 17, 199, -148, 0},
      {'Q', 17, 96.6025, -20, 450}, {'Q', 18, 96.6025, -20, 450}}},
    {"one tilt, outer surface, unrotated", &k022210, SeamLayout::kWhole, 0, kOuterSurface, 2, 0, 1, 1, 2, 19,
     With(kFirstEndOuter,
          {{'Q', 0, -76.6025, -20, 550}, {'Q', 1, -76.6025, -56.5, 550}, {'Q', 2, -76.6025, -93, 550},
           {'Q', 3, -76.0952, -94.4142, 549.7071}, {'Q', 4, -74.8705, -95, 549}, {'Q', 5, 10, -95, 500},
           {'Q', 9, 96.6025, -20, 450}, {'Q', 13, 10, 55, 500}, {'Q', 17, -76.6025, 16.5, 550},
           {'Q', 18, -76.6025, -20, 550}})},
    {"one tilt, fibres 1 and 2, seam at +x, diagonal 1", &k022210, SeamLayout::kWhole, 0, kDevelopmentSurface,
     0, 1, 1, 2, 2, 19,
     {{'P', 0, 199, 0, 0}, {'P', 1, 199, 0, 0}, {'P', 2, 199, 148, 0}, {'Q', 0, 96.6025, -20, 450},
      {'Q', 1, 96.6025, 53, 450}, {'Q', 2, 96.6025, 53, 450}, {'P', 4, 198, 149, 0}, {'P', 5, 198, 149, 0},
      {'Q', 4, 94.8705, 55, 451}, {'Q', 5, -74.8705, 55, 549}, {'Q', 6, -74.8705, 55, 549},
      {'P', 16, 199, -148, 0}, {'P', 17, 199, -148, 0}, {'Q', 17, 96.6025, -20, 450},
      {'Q', 18, 96.6025, -20, 450}}},
    {"one tilt, side quarter 1, diagonal 2", &k022210, SeamLayout::kSideQuarters, 1, kOuterSurface, 7, 2, 1, 1, 2, 7,
     {{'P', 0, 199.4142, -149.4142, 0}, {'Q', 0, 96.0952, -94.4142, 450.2929}, {'P', 1, 200, -148, 0},
      {'Q', 1, 96.6025, -93, 450}, {'P', 2, 200, 0, 0}, {'P', 3, 200, 0, 0}, {'Q', 2, 96.6025, -93, 450},
      {'Q', 3, 96.6025, -20, 450}, {'P', 4, 200, 148, 0}, {'P', 5, 200, 148, 0}, {'Q', 4, 96.6025, -20, 450},
      {'Q', 5, 96.6025, 53, 450}, {'P', 6, 199.4142, 149.4142, 0}, {'Q', 6, 96.0952, 54.4142, 450.2929}}},
    {"tilt and turn, outer surface, unrotated", &k022211, SeamLayout::kWhole, 0, kOuterSurface, 2, 0, 1, 1, 2, 19,
     With(kFirstEndOuter,
          {{'Q', 0, -71.3798, -49.6198, 550}, {'Q', 1, -58.8960, -83.9186, 550},
           {'Q', 2, -46.4123, -118.2174, 550}, {'Q', 3, -45.4519, -119.3728, 549.7071},
           {'Q', 4, -44.1007, -119.5044, 549}, {'Q', 5, 35.6515, -90.4769, 500},
           {'Q', 9, 91.3798, 9.6198, 450}, {'Q', 13, -15.6515, 50.4769, 500},
           {'Q', 17, -83.8635, -15.3210, 550}, {'Q', 18, -71.3798, -49.6198, 550}})},
    {"tilt and turn, fibres 1 and 2, seam at +x, diagonal 1", &k022211, SeamLayout::kWhole, 0,
     kDevelopmentSurface, 0, 1, 1, 2, 2, 19,
     {{'P', 0, 199, 0, 0}, {'P', 1, 199, 0, 0}, {'P', 2, 199, 148, 0}, {'Q', 0, 91.3798, 9.6198, 450},
      {'Q', 1, 66.4123, 78.2174, 450}, {'Q', 2, 66.4123, 78.2174, 450}, {'P', 4, 198, 149, 0},
      {'P', 5, 198, 149, 0}, {'Q', 4, 64.1007, 79.5044, 451}, {'Q', 5, -95.4037, 21.4495, 549},
      {'Q', 6, -95.4037, 21.4495, 549}, {'P', 16, 199, -148, 0}, {'P', 17, 199, -148, 0},
      {'Q', 16, 116.3472, -58.9777, 450}, {'Q', 17, 91.3798, 9.6198, 450}, {'Q', 18, 91.3798, 9.6198, 450}}},
    {"tilt and turn, side quarter 1, diagonal 2", &k022211, SeamLayout::kSideQuarters, 1, kOuterSurface, 7, 2, 1,
     1, 2, 7,
     {{'P', 0, 199.4142, -149.4142, 0}, {'P', 1, 200, -148, 0}, {'P', 2, 200, 0, 0}, {'P', 3, 200, 0, 0},
      {'P', 4, 200, 148, 0}, {'P', 5, 200, 148, 0}, {'P', 6, 199.4142, 149.4142, 0},
      {'Q', 0, 116.3542, -60.4802, 450.2929}, {'Q', 1, 116.3472, -58.9777, 450},
      {'Q', 2, 116.3472, -58.9777, 450}, {'Q', 3, 91.3798, 9.6198, 450}, {'Q', 4, 91.3798, 9.6198, 450},
      {'Q', 5, 66.4123, 78.2174, 450}, {'Q', 6, 65.4519, 79.3728, 450.2929}}},
};

TEST(RectRectRing, WorkedExamplesOfTheTiltedFigures) {
    for (const ExampleCase& c : kExamples) {
        SCOPED_TRACE(testing::Message() << c.figure->code << ": " << c.why);
        Values v;
        // Parameters not named in the row keep the defaults of Values, from which the expected
        // coordinates were computed.
        v.seam = c.seam, v.faceDiagonal = c.faceDiagonal;
        v.fibreFirst = c.fibreFirst, v.fibreSecond = c.fibreSecond;
        const Input input = MakeInput(*c.figure, v);
        const Outlines o = BuildPiece(*c.figure, input, c.layout, c.piece, c.side, c.d);
        // Must hold before the loop indexes the outlines, since an index past a shorter outline
        // would read out of bounds.
        ASSERT_EQ(int(o.first.size()), c.count);
        for (const Expected& e : c.points) {
            const fw::Point3& p = (e.end == 'P' ? o.first : o.second)[size_t(e.index)];
            EXPECT_TRUE(At(p, e.x, e.y, e.z)) << e.end << "[" << e.index << "]";
        }
    }
}

// ---- sizes and pieces --------------------------------------------------------------

struct SizeCase {
    // Expected full side lengths a, b and corner radius r, with suffix 1 for the first end and 2
    // for the second.
    int side, fibreFirst, fibreSecond;
    double a1, b1, r1, a2, b2, r2;
};

TEST(RectRectRing, SizesOfEachSurfaceAndFibre) {
    // The inner surface loses t = 2 on both sides, 400 - 4 = 396, and has sharp corners; the outer
    // keeps 400 with radius 2. Both ignore the fibres. On the development surface the fibre
    // decides, separately for each end: 0 gives the inner size, 1 gives 400 - 2 = 398 with radius
    // 1, 2 gives the outer size, and 3 or -1 gives the full size with sharp corners.
    const SizeCase cases[] = {
        {kInnerSurface, 1, 2, 396, 296, 0, 196, 146, 0},
        {kOuterSurface, 0, 0, 400, 300, 2, 200, 150, 2},
        {kDevelopmentSurface, 0, 0, 396, 296, 0, 196, 146, 0},
        {kDevelopmentSurface, 1, 2, 398, 298, 1, 200, 150, 2},
        {kDevelopmentSurface, 3, -1, 400, 300, 0, 200, 150, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " fibres " << c.fibreFirst << " " << c.fibreSecond);
        Values v;
        // Zero offsets centre the second end over the first, so both ends can be checked against
        // plain half lengths.
        v.xc = v.yc = 0, v.fibreFirst = c.fibreFirst, v.fibreSecond = c.fibreSecond;
        const Input input = MakeInput(k022100, v);
        const Outlines o = BuildPiece(k022100, input, SeamLayout::kWhole, 0, c.side, 2);
        ASSERT_EQ(o.first.size(), 17u);
        // At d = 2 the straight ring has side middles at 0, 4, 8, 12 and 16, with three arc points
        // between neighbours. Indices 1 and 3 are thus the two ends of the first arc; with radius
        // 0 they fall together on the sharp corner.
        EXPECT_TRUE(At(o.first[0], -c.a1 / 2, 0, 0));
        EXPECT_TRUE(At(o.first[1], -c.a1 / 2, -c.b1 / 2 + c.r1, 0));
        EXPECT_TRUE(At(o.first[3], -c.a1 / 2 + c.r1, -c.b1 / 2, 0));
        EXPECT_TRUE(At(o.second[1], -c.a2 / 2, -c.b2 / 2 + c.r2, 500));
        EXPECT_TRUE(At(o.second[8], c.a2 / 2, 0, 500));
        // The arcs' ends meet the sides exactly: the side faces are flat.
        EXPECT_EQ(o.first[3].y, o.first[4].y);
        // Compared exactly, without tolerance: index 4 is the middle of the -y side and index 5
        // the start of the next arc, so a rounding difference in y would tip the face out of its
        // plane.
        EXPECT_EQ(o.second[5].y, o.second[4].y);
    }
}

// Index 0 is the middle of the -x side and index 12 that of the +y side. The second end's middles
// move to x = 10 - 100 = -90 and y = -20 + 75 = 55, while the first end stays centred on the
// origin.
TEST(RectRectRing, OffsetsMoveOnlyTheSecondEnd) {
    const Input input = MakeInput(k022100);  // offsets 10 and -20
    const Outlines o = BuildPiece(k022100, input, SeamLayout::kWhole, 0, kOuterSurface, 2);
    EXPECT_TRUE(At(o.first[0], -200, 0, 0));
    EXPECT_TRUE(At(o.second[0], 10 - 100, -20, 500));
    EXPECT_TRUE(At(o.second[12], 10, -20 + 75, 500));
}

// The straight figures' pieces, n = 2 (SideQuarters 4): start point, end
// point and count by value.
struct PieceCase {
    // The seam value selects the layout and the start; piece is the index within that layout,
    // counted from 0.
    int seam, piece;
    double x0, y0, x1, y1;  // first and last point of the first end
    int count;
};

// Seams 0 to 3 keep the ring whole and start it at the +x, +y, -x and -y side in turn; 4 and 5
// give halves, 6 corner quarters and 7 side quarters. A last piece ends where piece 0 starts, as
// with seam 6, where piece 3 returns to (-198, 0).
TEST(RectRectPieces, EverySeamValueCutsWhereItSays) {
    // Development surface, fibre 0: a rectangle 396 x 296 with sharp corners.
    const PieceCase cases[] = {
        {0, 0, 198, 0, 198, 0, 17},     {1, 0, 0, 148, 0, 148, 17},     {2, 0, -198, 0, -198, 0, 17},
        {3, 0, 0, -148, 0, -148, 17},   {4, 0, -198, 0, 198, 0, 9},     {4, 1, 198, 0, -198, 0, 9},
        {5, 0, 0, -148, 0, 148, 9},     {5, 1, 0, 148, 0, -148, 9},     {6, 0, -198, 0, 0, -148, 5},
        {6, 3, 0, 148, -198, 0, 5},     {7, 0, -198, -148, 198, -148, 7}, {7, 3, -198, 148, -198, -148, 7},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "seam " << c.seam << " piece " << c.piece);
        Values v;
        v.seam = c.seam, v.fibreFirst = v.fibreSecond = 0;
        const Input input = MakeInput(k022000, v);
        const SeamLayout layout = recttrans::SeamChoiceOf(recttrans::SeamTable::kRectRectSeams, c.seam)->layout;
        // A side quarter holds only half of the arc at either end, so its arc divisions must be
        // even. With d = 4 it has 3 + 1 + 3 = 7 points.
        const int d = layout == SeamLayout::kSideQuarters ? 4 : 2;
        const Outlines o = BuildPiece(k022000, input, layout, c.piece, kDevelopmentSurface, d);
        ASSERT_EQ(int(o.first.size()), c.count);
        EXPECT_TRUE(At(o.first.front(), c.x0, c.y0, 0));
        EXPECT_TRUE(At(o.first.back(), c.x1, c.y1, 0));
        // Checked exactly, because the straight figure's second end lies flat at H = 500.
        EXPECT_EQ(o.second.front().z, 500);
    }
}

TEST(RectRectPieces, ASideQuarterRunsFromArcMiddleOverItsSideToArcMiddle) {
    // Option 17 of 1: n = 2 for SideQuarters, five points.
    Values v;
    // The fibres are set but have no effect here, as the piece is built on the outer surface. Zero
    // offsets are likewise immaterial to the first end checked below.
    v.seam = 7, v.fibreFirst = v.fibreSecond = 2, v.xc = v.yc = 0;
    const Input input = MakeInput(k022100, v);
    const Outlines o = BuildPiece(k022100, input, SeamLayout::kSideQuarters, 2, kOuterSurface, 2);
    ASSERT_EQ(o.first.size(), 5u);
    // The arc's centre is 2 in from both sides and its middle lies at 45 degrees, so the inset is
    // 2 - 2 cos 45 = 0.5858, giving the corner point (199.4142, 149.4142).
    const double h = 2 - std::sqrt(2.0);  // the arc middle's inset from the sharp corner
    EXPECT_TRUE(At(o.first[0], 200 - h, 150 - h, 0));
    EXPECT_TRUE(At(o.first[1], 198, 150, 0));
    EXPECT_TRUE(At(o.first[2], 0, 150, 0));
    EXPECT_TRUE(At(o.first[3], -198, 150, 0));
    EXPECT_TRUE(At(o.first[4], -200 + h, 150 - h, 0));
}

// ---- the tilted frame ----------------------------------------------------------------

// Where the split points of a piece of the tilted frame sit (d divisions).
std::vector<int> SplitIndexes(SeamLayout layout, int d) {
    // A tilted piece has two points more than the straight one. In the layouts that begin and end
    // at a side middle they are the second and the last but one: for a whole ring at d = 3, 23
    // points, indices 1 and 21.
    const int count = recttrans::TiltedPiecePoints(layout, d);
    // A side quarter begins with d / 2 + 1 points of a half arc, so the split points sit on either
    // side of the side middle at d / 2 + 2. For d = 6 they are 4 and 6, around the middle at 5.
    if (layout == SeamLayout::kSideQuarters) return {d / 2 + 1, d / 2 + 3};
    return {1, count - 2};
}

TEST(RectRectTilted, UntiltedEqualsTheStraightFigureApartFromItsSplitPoints) {
    for (int seam = 0; seam < 8; ++seam)
        for (int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
            SCOPED_TRACE(testing::Message() << "seam " << seam << " side " << side);
            const SeamLayout layout = recttrans::SeamChoiceOf(recttrans::SeamTable::kRectRectSeams, seam)->layout;
            // Six divisions for the side quarters make three per half arc; three would not halve
            // evenly.
            const int d = layout == SeamLayout::kSideQuarters ? 6 : 3;
            Values v;
            // Fibres 0 and 2 give the two ends different sizes and radii on the development
            // surface, so ends mixed up with each other would show.
            v.tilt = 0, v.seam = seam, v.fibreFirst = 0, v.fibreSecond = 2;
            const Input tilted = MakeInput(k022200, v), straight = MakeInput(k022000, v);
            for (int piece = 0; piece < recttrans::PieceCount(layout); ++piece) {
                Outlines a = BuildPiece(k022200, tilted, layout, piece, side, d);
                const Outlines b = BuildPiece(k022000, straight, layout, piece, side, d);
                ASSERT_EQ(a.first.size(), b.first.size() + 2);
                const std::vector<int> split = SplitIndexes(layout, d);
                for (std::vector<fw::Point3>* o : {&a.first, &a.second}) {
                    // Each split point halfway between its neighbours.
                    for (int i : split) {
                        const fw::Point3& p = (*o)[size_t(i)];
                        const fw::Point3 &l = (*o)[size_t(i - 1)], &r = (*o)[size_t(i + 1)];
                        EXPECT_NEAR(Distance(p, l), Distance(p, r), 1e-9);
                        // Equal distances alone would also hold for a point off to the side;
                        // together with the full length being twice the half they pin the point to
                        // the midpoint.
                        EXPECT_NEAR(Distance(l, r), 2 * Distance(p, l), 1e-9);
                    }
                    // The higher index goes first: erasing index 1 before 21 would move the second
                    // split point to 20 and remove a real outline point instead.
                    o->erase(o->begin() + split[1]);
                    o->erase(o->begin() + split[0]);
                }
                for (size_t i = 0; i < b.first.size(); ++i) {
                    // The first end is not tilted and must match to the last bit. The second
                    // passes through the tilted frame even at angle 0, so rounding up to 1e-12 is
                    // allowed there.
                    EXPECT_EQ(a.first[i].x, b.first[i].x) << i;
                    EXPECT_EQ(a.first[i].y, b.first[i].y) << i;
                    EXPECT_NEAR(Distance(a.second[i], b.second[i]), 0, 1e-12) << i;
                }
            }
        }
}

TEST(RectRectTilted, APositiveTiltLowersThePlusXSide) {
    for (double tilt : {30.0, -30.0}) {
        Values v;
        v.tilt = tilt;
        const Input input = MakeInput(k022200, v);
        const Outlines o = BuildPiece(k022200, input, SeamLayout::kWhole, 0, kOuterSurface, 2);
        // Half of A2 = 200 times the sine of the tilt: 50 for 30 degrees, which puts the +x side
        // at 450 and the -x side at 550. For -30 the drop is -50 and the two heights change
        // places.
        const double drop = 100 * std::sin(tilt * 3.141592653589793 / 180);
        // The +x side middle and the whole +x side at one height.
        EXPECT_NEAR(o.second[9].z, 500 - drop, 1e-9);
        // The arc ends on either side of the middle at index 9. They lie on the +x edge itself, so
        // they share its height exactly, unlike the arc points further round.
        for (int i : {8, 10}) EXPECT_NEAR(o.second[size_t(i)].z, 500 - drop, 1e-9) << i;
        EXPECT_NEAR(o.second[0].z, 500 + drop, 1e-9);
        // Index 5 is the middle of the -y side, on the axis of the tilt, so its height stays at H
        // for both angles.
        EXPECT_NEAR(o.second[5].z, 500, 1e-9);
        // This figure applies no y offset: with the -20 from Values the point would be at -95.
        EXPECT_NEAR(o.second[5].y, -75, 1e-9);
    }
}

TEST(RectRectTilted, ATurnChangesNoHeightAndNoTurnIsTheOneTilt) {
    Values v;
    v.seam = 0, v.faceDiagonal = 1;
    const Input turned = MakeInput(k022211, v);
    // Changed after the turned input was built, so only the two inputs made next have a zero
    // angle.
    v.beta = 0;
    const Input unturned = MakeInput(k022211, v), oneTilt = MakeInput(k022210, v);
    for (SeamLayout layout : {SeamLayout::kWhole, SeamLayout::kHalves, SeamLayout::kCornerQuarters}) {
        const Outlines a = BuildPiece(k022211, turned, layout, 1, kOuterSurface, 3);
        const Outlines b = BuildPiece(k022211, unturned, layout, 1, kOuterSurface, 3);
        const Outlines c = BuildPiece(k022210, oneTilt, layout, 1, kOuterSurface, 3);
        ASSERT_EQ(a.second.size(), c.second.size());
        for (size_t i = 0; i < a.second.size(); ++i) {
            // The turn is about the vertical direction, so x and y move but z must agree with the
            // figure that has no turn.
            EXPECT_NEAR(a.second[i].z, c.second[i].z, 1e-9) << i;
            EXPECT_NEAR(Distance(b.second[i], c.second[i]), 0, 1e-9) << i;
        }
    }
}

// FaceDiagonal 1 in the Whole piece: the first split point's generator runs
// from the seam's first-end point to the next second-end point.
bool HasDiagonal(const RectRectFigure& f, const Input& input) {
    const Outlines o = BuildPiece(f, input, SeamLayout::kWhole, 0, kDevelopmentSurface, 2);
    // Both coincidences are needed. Without a diagonal the split point lies halfway to the arc and
    // neither distance is 0; with diagonal 1 in the worked example, P1 equals P0 at (199, 0, 0)
    // and Q1 equals Q2 at (96.6025, 53, 450).
    return Distance(o.first[1], o.first[0]) == 0 && Distance(o.second[1], o.second[2]) == 0;
}

TEST(RectRectTilted, FaceDiagonalIsReadFromTheFiguresOwnPosition) {
    for (const RectRectFigure* f : {&k022200, &k022210, &k022211, &k022212}) {
        SCOPED_TRACE(f->code);
        const int at = f->at.faceDiagonal;
        // The default input has no face diagonal, so the choice set next is what produces one.
        Input own = MakeInput(*f);
        own.Choice(at, 1);
        EXPECT_TRUE(HasDiagonal(*f, own));
        // The same choice one position before or after does nothing.
        for (int other : {at - 1, at + 1}) {
            // Starts from a fresh input so that the figure's own position still holds 0 and only
            // the neighbouring one is set.
            Input elsewhere = MakeInput(*f);
            elsewhere.Choice(other, 1);
            EXPECT_FALSE(HasDiagonal(*f, elsewhere)) << other;
        }
    }
    // 022210 reads 12, where 022211 and 022212 read 13.
    EXPECT_EQ(k022210.at.faceDiagonal, 12);
    // The two positions are one apart, so a builder using one figure's position for the other
    // would be caught by the neighbour check above.
    EXPECT_EQ(k022211.at.faceDiagonal, 13);
}

TEST(RectRectTilted, FaceDiagonalOutsideOneAndTwoOrWithBendPointsIsNone) {
    struct Case {
        int choice, bendForm;
        bool diagonal;
    };
    // Choices 1 and 2 count only while option 49 is 0 or 1; with 2 or 3 they are dropped. Choices
    // such as -1, 3 and 7 are dropped whatever the option says.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {2, 1, true}, {3, 0, false}, {-1, 0, false},
                          {7, 1, false}, {1, 2, false}, {2, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice << " option 49 " << c.bendForm);
        Values v;
        v.faceDiagonal = c.choice, v.bendForm = c.bendForm, v.seam = 0;
        const Input input = MakeInput(k022212, v);
        // ReadParams already turns a dropped choice into 0, so code that works from its result
        // need not test the option again.
        EXPECT_EQ(ReadParams(k022212, &input.in).faceDiagonal, c.diagonal ? c.choice : 0);
        // Keeps the same option 49, leaving the face diagonal as the sole difference between the
        // two inputs.
        Values none = v;
        none.faceDiagonal = 0;
        const Input plain = MakeInput(k022212, none);
        const Outlines a = BuildPiece(k022212, input, SeamLayout::kWhole, 0, kDevelopmentSurface, 2);
        const Outlines b = BuildPiece(k022212, plain, SeamLayout::kWhole, 0, kDevelopmentSurface, 2);
        bool same = true;
        // The outlines can be walked by one index because layout and divisions are the same; a
        // diagonal moves points but does not add any.
        for (size_t i = 0; i < a.first.size(); ++i)
            same = same && Distance(a.first[i], b.first[i]) == 0 && Distance(a.second[i], b.second[i]) == 0;
        // Checks both directions: a dropped choice must leave the outlines identical to the bit,
        // and an accepted one must really change them.
        EXPECT_EQ(same, !c.diagonal);
    }
}

TEST(RectRectTilted, DiagonalTwoRunsTheOtherWay) {
    Values v;
    v.faceDiagonal = 2;
    const Input input = MakeInput(k022210, v);
    const Outlines o = BuildPiece(k022210, input, SeamLayout::kHalves, 0, kOuterSurface, 2);
    // Two arcs of 3 points, three side middles and two split points.
    ASSERT_EQ(o.first.size(), 11u);
    // Split points at 1 and 9, the side middle inside the half at 5.
    for (int i : {1, 5, 9}) {
        // The first end's point moves forward onto the next one and the second end's back onto the
        // previous one, the mirror of diagonal 1. The side middle at 5 does the same, because it
        // splits the face between the half's two arcs.
        EXPECT_EQ(Distance(o.first[size_t(i)], o.first[size_t(i + 1)]), 0) << i;
        EXPECT_EQ(Distance(o.second[size_t(i)], o.second[size_t(i - 1)]), 0) << i;
    }
}

TEST(RectRectTilted, PiecePointCountsAndTheOtherFace) {
    struct Case {
        SeamLayout layout;
        int d, count;
    };
    // The counts follow from the arcs: 4(d + 1) + 7 for the whole ring, 2(d + 1) + 5 for a half, d
    // + 6 for a corner quarter and d + 5 for a side quarter. At d = 3 the whole ring gives 16 + 7
    // = 23.
    for (const Case& c : {Case{SeamLayout::kWhole, 1, 15}, Case{SeamLayout::kHalves, 1, 9},
                          Case{SeamLayout::kCornerQuarters, 1, 6}, Case{SeamLayout::kSideQuarters, 2, 7},
                          Case{SeamLayout::kWhole, 3, 23}, Case{SeamLayout::kSideQuarters, 6, 11}}) {
        SCOPED_TRACE(testing::Message() << int(c.layout) << " d " << c.d);
        Values v;
        v.faceDiagonal = 1;
        Input input = MakeInput(k022212, v);
        const Outlines plain = BuildPiece(k022212, input, c.layout, 1, kDevelopmentSurface, c.d);
        ASSERT_EQ(int(plain.first.size()), c.count);
        // Input is changed in place between the builds, so the order matters: plain is built
        // before the switch, reversed and outer with it on, and outerPlain after it is off again.
        input.OuterSurface(1);
        const Outlines reversed = BuildPiece(k022212, input, c.layout, 1, kDevelopmentSurface, c.d);
        const Outlines outer = BuildPiece(k022212, input, c.layout, 1, kOuterSurface, c.d);
        input.OuterSurface(0);
        const Outlines outerPlain = BuildPiece(k022212, input, c.layout, 1, kOuterSurface, c.d);
        for (int i = 0; i < c.count; ++i) {
            // Both ends must run backwards together. Reversing one alone would pair each point
            // with the wrong partner and cross the generators.
            EXPECT_EQ(Distance(reversed.first[size_t(i)], plain.first[size_t(c.count - 1 - i)]), 0) << i;
            EXPECT_EQ(Distance(reversed.second[size_t(i)], plain.second[size_t(c.count - 1 - i)]), 0) << i;
            // The switch reverses the development surface alone; the outer surface keeps its
            // order.
            EXPECT_EQ(Distance(outer.second[size_t(i)], outerPlain.second[size_t(i)]), 0) << i;
        }
    }
}

TEST(RectRectTilted, CheckContoursStartAtTheMinusXSideWhateverTheSeam) {
    Values v;
    // Seam 0 starts the ordinary pieces at the +x side, as in the worked examples, so a check
    // contour that followed the seam would fail at index 0.
    v.seam = 0;
    const Input input = MakeInput(k022212, v);
    recttrans::OutlineBlocks blocks(recttrans::RingCount(2));
    ASSERT_EQ(BuildCheckContours(k022212, ReadParams(k022212, &input.in), kOuterSurface, &blocks.first,
                                 &blocks.second, 2),
              19);
    EXPECT_TRUE(At(blocks.first[0], -200, 0, 0));
    // Index 9 is half a ring on from the start, the middle of the +x side: x = 10 + 100 cos 30 =
    // 96.6025 and z = 500 - 50 = 450.
    EXPECT_TRUE(At(blocks.second[9], 96.6025, -20, 450));
}

TEST(RectRectTilted, BuildersGivenNoDivisionsBuildNothing) {
    const Input input = MakeInput(k022210);
    recttrans::OutlineBlocks blocks(9);
    // The tilted builder receives the addresses of the block pointers and could replace them, so
    // the old value is kept to show that a call with no divisions leaves the block in place.
    fw::Point3* const before = blocks.first;
    EXPECT_EQ(BuildTiltedContours(k022210, ReadParams(k022210, &input.in), SeamLayout::kWhole, 0,
                                  kOuterSurface, &blocks.first, &blocks.second, 0),
              0);
    EXPECT_EQ(blocks.first, before);
    // The straight builder takes the pointers by value and cannot exchange them, so its returned
    // count of 0 is all there is to check.
    EXPECT_EQ(BuildContours(k022000, ReadParams(k022000, &input.in), SeamLayout::kWhole, 0, kOuterSurface,
                            blocks.first, blocks.second, 0),
              0);
}

}  // namespace
}  // namespace fig::rectrect::test
