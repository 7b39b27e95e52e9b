// The figures' pieces through the shared drivers: sheets and point counts
// of every SeamPosition value, developed generators as long as in 3D, the
// developed area of a frustum against its inner wall, the straight and the
// untilted tilted figure developed alike, and the generators the bend-line
// callbacks leave.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "development_measures.h"
#include "rectrect_fixture.h"
#include "extents.h"
#include "figure_walk.h"
#include "layout_exports.h"
#include "result_owners.h"
#include "space.h"

namespace fig::rectrect::test {
namespace {

using fig::test::Plane;
using fig::test::Space;
using fig::test::OutlineArea;
using fig::test::TriangleArea;
using recttrans::kDevelopmentSurface;

// The exports and the bend-line callbacks of the Whole, Halves and
// CornerQuarters layouts.
using FigureExports = fig::test::LayoutExports<RectRectFigure, 3>;
// Runs every figure of the family through its plane, space and bend-line exports and measures what
// comes back. The seam value selects a layout, the layout fixes the number of pieces and the
// points on an edge, and each piece becomes one sheet and one body. Several tests build the same
// piece directly and hold the export's result against it, which works only when both use the same
// division count. The callback tests do the same for the generators that remain once the bend
// lines are chosen. The figure is a template argument because the plug-in types are instantiated
// per figure.
template <const RectRectFigure& F>
FigureExports ExportsOf() {
    return fig::test::LayoutExportsOf<Plugin<F>, F, SeamLayout::kWhole, SeamLayout::kHalves,
                                      SeamLayout::kCornerQuarters>();
}
// Every figure of this row type in the family's declaration.
const std::vector<FigureExports> kExports =
    fig::test::EachRowOf<RectRectFigure, FigureExports, kFigures>([]<const RectRectFigure& F>() { return ExportsOf<F>(); });

// The lookup result is dereferenced at once, so the value must be one the seam table holds; the
// callers pass 0 to 7.
SeamLayout LayoutOfValue(int seam) {
    return recttrans::SeamChoiceOf(recttrans::SeamTable::kRectRectSeams, seam)->layout;
}


TEST(RectRectDrivers, EverySeamPositionGivesItsSheetsAndPoints) {
    const int sheets[8] = {1, 1, 1, 1, 2, 2, 4, 4};
    for (const FigureExports& e : kExports)
        for (int divisions : {1, 3})
            for (int seam = 0; seam < 8; ++seam) {
                SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam << " option 17 " << divisions);
                const int n = divisions;
                // By value: 4n + 9, 2n + 5, n + 3 and, with 2n, 2n + 3; the
                // tilted frame two more.
                const int byValue[8] = {4 * n + 9, 4 * n + 9, 4 * n + 9, 4 * n + 9,
                                        2 * n + 5, 2 * n + 5, n + 3,     2 * n + 3};
                // With n = 3 an edge holds 21, 11, 6 or 9 points, and 23, 13, 8 or 11 in the
                // tilted frame, whose two split points are the difference. The face diagonal set
                // below runs through 0, 1 and 2 with the seam value and must not change these
                // counts.
                const int points = byValue[seam] + (TiltedFrame(*e.figure) ? 2 : 0);
                Values v;
                v.seam = seam, v.divisions = divisions, v.faceDiagonal = seam % 3;
                Input input = MakeInput(*e.figure, v);
                Plane plane;
                EXPECT_EQ(e.plane(&input.in, &plane.result), 0);
                ASSERT_EQ(plane.result.sheets.count, sheets[seam]);
                Space space;
                EXPECT_EQ(e.space(&input.in, &space.result), 0);
                ASSERT_EQ(space.result.bodies.count, sheets[seam]);
                for (int s = 0; s < sheets[seam]; ++s) {
                    // The outline runs along edge A, back along edge B and ends on its first point
                    // again, hence twice the edge's points plus one: 43 for the whole straight
                    // piece at n = 3.
                    EXPECT_EQ(plane.sheet(s).outline.count, 2 * points + 1);
                    EXPECT_NEAR(fw::GetPlaneSheetMinX(&plane.sheet(s)), 0, 1e-9);
                    EXPECT_NEAR(fw::GetPlaneSheetMinY(&plane.sheet(s)), 0, 1e-9);
                    ASSERT_EQ(space.result.bodies.items[s].surfaces.count, 4);
                }
            }
}

TEST(RectRectDrivers, OneDivisionOfTheStraightFigure) {
    // Values 4, 6 and 7 at option 17 of 1: two halves of 7 points, four
    // corner quarters of 4, four side quarters of 5 (two divisions).
    const int values[] = {4, 6, 7}, sheets[] = {2, 4, 4}, points[] = {7, 4, 5};
    for (int i = 0; i < 3; ++i) {
        Values v;
        v.seam = values[i], v.divisions = 1;
        Input input = MakeInput(k022000, v);
        Plane plane;
        Plugin<k022000>::Exports::Plane(&input.in, &plane.result);
        ASSERT_EQ(plane.result.sheets.count, sheets[i]) << values[i];
        // The closed outlines hold 15, 9 and 11 points. The side quarters have their seams inside
        // the corner arcs, so even one entered division is doubled to give the arc a point to cut
        // at.
        for (int s = 0; s < sheets[i]; ++s) EXPECT_EQ(plane.sheet(s).outline.count, 2 * points[i] + 1);
    }
}

TEST(RectRectDrivers, ValuesOutsideTheTableBuildNothing) {
    for (const FigureExports& e : kExports)
        for (int seam : {8, -1, 1000}) {
            Values v;
            v.seam = seam;
            Input input = MakeInput(*e.figure, v);
            Plane plane;
            Space space;
            // An unknown seam value is no error: both exports still return 0, and only the empty
            // result shows that nothing was built. The value 8 is the first one past the table.
            EXPECT_EQ(e.plane(&input.in, &plane.result), 0);
            EXPECT_EQ(e.space(&input.in, &space.result), 0);
            EXPECT_EQ(plane.result.sheets.count, 0) << e.figure->code << " " << seam;
            EXPECT_EQ(space.result.bodies.count, 0) << e.figure->code << " " << seam;
        }
}

TEST(RectRectDrivers, DevelopedGeneratorsAreAsLongAsIn3D) {
    for (const FigureExports& e : kExports)
        for (int seam = 0; seam < 8; ++seam) {
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            Values v;
            v.seam = seam, v.divisions = 3, v.faceDiagonal = 1 + seam % 2, v.fibreFirst = 0, v.fibreSecond = 2;
            Input input = MakeInput(*e.figure, v);
            Plane plane;
            e.plane(&input.in, &plane.result);
            const SeamLayout layout = LayoutOfValue(seam);
            // The side quarters are developed with twice the entered 3 divisions. The comparison
            // piece has to be built with the same 6, or its points would not pair up with those of
            // the sheet.
            const int d = layout == SeamLayout::kSideQuarters ? 6 : 3;
            for (int piece = 0; piece < plane.result.sheets.count; ++piece)
                ExpectDevelopedAsIn3D(plane.sheet(piece), BuildPiece(*e.figure, input, layout, piece, kDevelopmentSurface, d));
        }
}

TEST(RectRectDrivers, AFrustumsInnerWallHasTheDevelopedArea) {
    // Developed on the inner surface of both ends, so that the development
    // and the inner wall are the same surface; its faces are plane.
    for (const FigureExports& e : kExports)
        for (int seam : {0, 5, 6, 7}) {
            // The straight figures and the tilted frame without its further faces.
            if (!std::set<std::string>{"022000", "022100", "022200"}.count(e.figure->code)) continue;
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            Values v;
            v.seam = seam, v.tilt = 0, v.fibreFirst = v.fibreSecond = 0, v.divisions = 2;
            Input input = MakeInput(*e.figure, v);
            Plane plane;
            Space space;
            e.plane(&input.in, &plane.result);
            e.space(&input.in, &space.result);
            ASSERT_EQ(plane.result.sheets.count, space.result.bodies.count);
            double developed = 0, wall = 0;
            for (int s = 0; s < plane.result.sheets.count; ++s) {
                // The area is summed over all sheets, as the seams cut the wall without changing
                // its total. The absolute value makes the sum independent of the direction in
                // which an outline runs.
                developed += std::fabs(OutlineArea(plane.sheet(s)));
                const fw::SpaceSurface& inner = space.result.bodies.items[s].surfaces.items[0];
                for (int t = 0; t < inner.triangles.count; ++t) wall += TriangleArea(inner.triangles.items[t]);
            }
            // Without this lower limit two empty results would agree, since 0 equals 0 within a
            // tolerance of 0.
            EXPECT_GT(wall, 1e5);
            EXPECT_NEAR(developed, wall, 1e-9 * wall);
        }
}

TEST(RectRectDrivers, TheUntiltedTiltedFigureDevelopsAsTheStraightOne) {
    for (int seam = 0; seam < 8; ++seam) {
        SCOPED_TRACE(testing::Message() << "seam " << seam);
        Values v;
        v.seam = seam, v.tilt = 0, v.divisions = 2, v.fibreFirst = 2, v.fibreSecond = 0;
        Input straight = MakeInput(k022000, v), tilted = MakeInput(k022200, v);
        Plane a, b;
        Plugin<k022000>::Exports::Plane(&straight.in, &a.result);
        TiltedRectRectPlugin<k022200>::Exports::Plane(&tilted.in, &b.result);
        ASSERT_EQ(a.result.sheets.count, b.result.sheets.count);
        const SeamLayout layout = LayoutOfValue(seam);
        const int d = layout == SeamLayout::kSideQuarters ? 4 : 2;
        const int k = recttrans::PiecePoints(layout, d);
        // The split points' places in the tilted piece.
        const int lo = layout == SeamLayout::kSideQuarters ? d / 2 + 1 : 1;
        // In most layouts the split points are the second and the last but one of the edge, 1 and
        // k out of k + 2. A side quarter has them on either side of its middle: with d = 4 the
        // tilted edge holds 9 points, the middle is 4, and the split points are 3 and 5.
        const int hi = layout == SeamLayout::kSideQuarters ? d / 2 + 3 : k;
        for (int s = 0; s < a.result.sheets.count; ++s) {
            // Edge A then edge B of the tilted outline without the split points.
            std::vector<fw::Point2> kept;
            const fw::PlaneSheet& t = b.sheet(s);
            const int K = k + 2;
            for (int i = 0; i < t.outline.count; ++i) {
                // Turns an outline position into a place on the edge, edge B being stored
                // backwards. For Whole at d = 2, K is 19: positions 0 to 18 are edge A, 19 to 37
                // map to 18 down to 0, and 38 is the closing point, place 0. Dropping places 1 and
                // 17 from both edges leaves 39 - 4 = 35 points, the 2 * 17 + 1 of the straight
                // outline.
                const int ring = i < K ? i : i < 2 * K ? 2 * K - 1 - i : 0;
                if (ring != lo && ring != hi) kept.push_back(t.outline.items[i]);
            }
            const fw::PlaneSheet& u = a.sheet(s);
            ASSERT_EQ(int(kept.size()), u.outline.count);
            for (int i = 0; i < u.outline.count; ++i) {
                EXPECT_NEAR(kept[size_t(i)].x, u.outline.items[i].x, 1e-9) << i;
                EXPECT_NEAR(kept[size_t(i)].y, u.outline.items[i].y, 1e-9) << i;
            }
        }
    }
}

// ---- bend-line callbacks ------------------------------------------------------------

struct CallbackCase {
    int layout;  // 0 Whole, 1 Halves, 2 CornerQuarters
    int faceDiagonal;
    std::vector<int> kept;  // indexes of the builder's piece at two divisions
};

TEST(RectRectCallbacks, OneGeneratorPerBendLineAtOneLinePerCorner) {
    // With k = 1 the builder runs at two divisions: every arc holds three
    // points, its middle the corner's bend line.
    const CallbackCase straight[] = {
        {0, 0, {0, 2, 6, 10, 14, 16}}, {1, 0, {0, 2, 6, 8}}, {2, 0, {0, 2, 4}},
    };
    // For Whole the 19 points are the ends 0 and 18, the side generators 1, 5, 9, 13 and 17, and
    // arcs of three points between them with middles 3, 7, 11 and 15. A face diagonal of 0 keeps
    // ends and middles, 1 or 2 the side generators too.
    const CallbackCase tilted[] = {
        {0, 0, {0, 3, 7, 11, 15, 18}},
        {0, 1, {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 18}},
        {1, 0, {0, 3, 7, 10}},
        {1, 2, {0, 1, 3, 5, 7, 9, 10}},
        {2, 0, {0, 3, 6}},
        {2, 1, {0, 1, 3, 5, 6}},
    };
    const SeamLayout layouts[3] = {SeamLayout::kWhole, SeamLayout::kHalves, SeamLayout::kCornerQuarters};
    for (const FigureExports& e : kExports) {
        const bool isTilted = TiltedFrame(*e.figure);
        // The two tables differ in length and so in type; copying either into a vector gives both
        // branches one type to loop over.
        for (const CallbackCase& c : isTilted ? std::vector<CallbackCase>(std::begin(tilted), std::end(tilted))
                                              : std::vector<CallbackCase>(std::begin(straight), std::end(straight)))
            for (int piece : {0, 1}) {
                SCOPED_TRACE(testing::Message() << e.figure->code << " layout " << c.layout << " diagonal "
                                                << c.faceDiagonal << " piece " << piece);
                Values v;
                v.faceDiagonal = c.faceDiagonal, v.seam = c.layout == 1 ? 5 : 0;
                Input input = MakeInput(*e.figure, v);
                const Outlines whole = BuildPiece(*e.figure, input, layouts[c.layout], piece, kDevelopmentSurface, 2);
                recttrans::OutlineBlocks blocks(17);
                e.callbacks[c.layout](piece, &input.in, &blocks.first, &blocks.second, 1);
                for (size_t i = 0; i < c.kept.size(); ++i) {
                    // A distance of exactly 0 is asked for because the callback is to pick
                    // generators of the built piece, not compute new ones. The number of
                    // generators left is not looked at here but in the next test.
                    EXPECT_EQ(Distance(blocks.first[i], whole.first[size_t(c.kept[i])]), 0) << i;
                    EXPECT_EQ(Distance(blocks.second[i], whole.second[size_t(c.kept[i])]), 0) << i;
                }
            }
    }
}

TEST(RectRectCallbacks, CountsLeftAndOptionFortyNineSwitchesTheFoldsOff) {
    struct Case {
        int layout, faceDiagonal, bendForm, k, left;
    };
    // The count is the two end generators, k per arc and, with the folds on, the side generators:
    // 4k + 2, 2k + 2 or k + 2, plus 5, 3 or 2. Whole with k = 2 and diagonal 1 leaves 8 + 2 + 5 =
    // 15. In these rows the side generators stay for a diagonal of 1 or 2 with option 49 at 0 or
    // 1; a diagonal of 0 or 3, or option 49 at 2 or 3, drops them.
    const Case cases[] = {
        {0, 0, 0, 1, 6},  {0, 1, 0, 1, 11}, {0, 2, 2, 1, 6}, {0, 1, 3, 1, 6}, {0, 3, 0, 1, 6},
        {1, 1, 1, 1, 7},  {1, 0, 0, 1, 4},  {2, 2, 0, 1, 5}, {2, 1, 2, 1, 3},
        {0, 0, 0, 2, 10}, {0, 1, 0, 2, 15}, {1, 1, 0, 3, 11}, {2, 0, 0, 3, 5},
    };
    const SeamLayout layouts[3] = {SeamLayout::kWhole, SeamLayout::kHalves, SeamLayout::kCornerQuarters};
    const auto& binding = TiltedRectRectPlugin<k022210>::kBinding;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " diagonal " << c.faceDiagonal << " option 49 "
                                        << c.bendForm << " k " << c.k);
        Values v;
        v.faceDiagonal = c.faceDiagonal, v.bendForm = c.bendForm;
        Input input = MakeInput(k022210, v);
        recttrans::OutlineBlocks blocks(4 * c.k + 13);
        EXPECT_EQ(recttrans::BuildBendLineContours(binding, layouts[c.layout], 0, &input.in, &blocks.first,
                                                   &blocks.second, c.k),
                  c.left);
    }
    // The straight figures: 4k + 2, 2k + 2, k + 2.
    const auto& straight = Plugin<k022100>::kBinding;
    for (int k : {1, 4}) {
        Input input = MakeInput(k022100);
        const int left[3] = {4 * k + 2, 2 * k + 2, k + 2};
        for (int l = 0; l < 3; ++l) {
            recttrans::OutlineBlocks blocks(4 * k + 13);
            // The builders are indexed by the layout's enum value, not by l, which merely counts
            // the three layouts tested. For k = 4 the counts are 18, 10 and 6.
            EXPECT_EQ(recttrans::BuildArcMiddleBendLineContours(straight.builders[int(layouts[l])], layouts[l], 0,
                                                                &input.in, &blocks.first, &blocks.second, k),
                      left[l])
                << k << " " << l;
        }
    }
}

}  // namespace
}  // namespace fig::rectrect::test
