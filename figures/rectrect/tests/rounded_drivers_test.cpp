// The rounded figures' pieces through the tilted frame's drivers: sheets
// and point counts of every SeamPosition value, nothing outside the table,
// developed generators as long as in 3D, and the generators the bend-line
// callbacks leave.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "extents.h"
#include "result_owners.h"
#include "figure_walk.h"
#include "figures/rectrect/tests/rounded_fixture.h"

namespace fig::rectrect::test {
namespace {

using fig::test::Plane;
using fig::test::Space;
using recttrans::kDevelopmentSurface;

using Callback = void (*)(int32_t, const fw::CalcInput*, fw::Point3**, fw::Point3**, int);
struct RoundedExports {
    const RoundedRectFigure* figure;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
    Callback callbacks[3];  // Whole, Halves, CornerQuarters
    const recttrans::TiltedTransitionBinding* binding;
};
template <const RoundedRectFigure& F>
RoundedExports ExportsOf() {
    using E = typename Plugin<F>::Exports;
    return {&F,
            &Plugin<F>::Plane,
            &Plugin<F>::Space,
            {&E::template BendLineContours<SeamLayout::kWhole>, &E::template BendLineContours<SeamLayout::kHalves>,
             &E::template BendLineContours<SeamLayout::kCornerQuarters>},
            &Plugin<F>::kBinding};
}
// Every rounded figure of the family's declaration with the tilted frame.
const std::vector<RoundedExports> kRounded = [] {
    std::vector<RoundedExports> out;
    fig::test::ForEachRow<kFigures>([&]<const auto& F>() {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(F)>, RoundedRectFigure>)
            if constexpr (TiltedFrame(F)) out.push_back(ExportsOf<F>());
    });
    return out;
}();

SeamLayout LayoutOfValue(int seam) {
    return recttrans::SeamChoiceOf(recttrans::SeamTable::kSideMiddleSeams, seam)->layout;
}

// Values 0 to 3 one sheet of 4n + 11 points per end, 4 and 5 two of
// 2n + 7, 6 four of n + 5; each sheet at min x = min y = 0 and a body of
// four surfaces per piece.  Value 7 (the side quarters of the sharp
// figures), -1 and 1000 build nothing.
TEST(RoundedDrivers, EverySeamPositionGivesItsSheetsAndPoints) {
    const int sheets[7] = {1, 1, 1, 1, 2, 2, 4};
    for (const RoundedExports& e : kRounded) {
        for (const int divisions : {0, 1, 3})
            for (int seam = 0; seam < 7; ++seam) {
                SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam << " option 17 " << divisions);
                const int n = std::max(divisions, 1);
                const int points[7] = {4 * n + 11, 4 * n + 11, 4 * n + 11, 4 * n + 11, 2 * n + 7, 2 * n + 7, n + 5};
                RoundedValues v;
                v.seam = seam, v.divisions = divisions, v.faceDiagonal = seam % 3;
                Input input = MakeInput(*e.figure, v);
                Plane plane;
                Space space;
                EXPECT_EQ(e.plane(&input.in, &plane.result), 0);
                EXPECT_EQ(e.space(&input.in, &space.result), 0);
                ASSERT_EQ(plane.result.sheets.count, sheets[seam]);
                ASSERT_EQ(space.result.bodies.count, sheets[seam]);
                for (int s = 0; s < sheets[seam]; ++s) {
                    EXPECT_EQ(plane.sheet(s).outline.count, 2 * points[seam] + 1);
                    EXPECT_NEAR(fw::GetPlaneSheetMinX(&plane.sheet(s)), 0, 1e-9);
                    EXPECT_NEAR(fw::GetPlaneSheetMinY(&plane.sheet(s)), 0, 1e-9);
                    ASSERT_EQ(space.result.bodies.items[s].surfaces.count, 4);
                }
            }
        for (const int seam : {7, -1, 1000}) {
            RoundedValues v;
            v.seam = seam;
            Input input = MakeInput(*e.figure, v);
            Plane plane;
            Space space;
            EXPECT_EQ(e.plane(&input.in, &plane.result), 0);
            EXPECT_EQ(e.space(&input.in, &space.result), 0);
            EXPECT_EQ(plane.result.sheets.count, 0) << e.figure->code << " " << seam;
            EXPECT_EQ(space.result.bodies.count, 0) << e.figure->code << " " << seam;
        }
    }
}

// Every generator of every piece develops to its length in space, with or
// without face diagonals, radii different per corner included.
TEST(RoundedDrivers, DevelopedGeneratorsAreAsLongAsIn3D) {
    for (const RoundedExports& e : kRounded)
        for (int seam = 0; seam < 7; ++seam)
            for (const int diagonal : {0, 1, 2}) {
                SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam << " diagonal " << diagonal);
                RoundedValues v;
                v.seam = seam, v.divisions = 3, v.faceDiagonal = diagonal;
                const double r1[4] = {5, 0, 30, 12}, r2[4] = {0, 22, 7, 15};
                for (int c = 0; c < 4; ++c) v.r1[c] = r1[c], v.r2[c] = r2[c];
                Input input = MakeInput(*e.figure, v);
                Plane plane;
                e.plane(&input.in, &plane.result);
                const SeamLayout layout = LayoutOfValue(seam);
                ASSERT_EQ(plane.result.sheets.count, recttrans::PieceCount(layout));
                for (int piece = 0; piece < plane.result.sheets.count; ++piece)
                    ExpectDevelopedAsIn3D(plane.sheet(piece),
                                          BuildPiece(*e.figure, input, layout, piece, kDevelopmentSurface, 3));
            }
}

// ---- bend-line callbacks ------------------------------------------------------------

// With k lines per fan the callback builds the piece with k + 1 divisions
// (k + 2 generators per arc); without face diagonals it leaves the seam,
// the arcs and the seam (4k + 10, 2k + 6, k + 4 generators), with them every
// generator of the piece (4k + 15, 2k + 9, k + 6).  Option 49 at 2 or 3 and
// a diagonal outside the listing count as none.
TEST(RoundedCallbacks, WholeFansAndTheSideGeneratorsWithDiagonals) {
    struct Case {
        int layout, faceDiagonal, bendForm, k;
        std::vector<int> kept;  // indexes of the builder's piece at k + 1 divisions
    };
    const Case cases[] = {
        {0, 0, 0, 0, {0, 2, 3, 5, 6, 8, 9, 11, 12, 14}},
        {0, 1, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {0, 2, 2, 0, {0, 2, 3, 5, 6, 8, 9, 11, 12, 14}},
        {0, 3, 0, 0, {0, 2, 3, 5, 6, 8, 9, 11, 12, 14}},
        {0, 0, 0, 1, {0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15, 16, 18}},
        {1, 0, 0, 2, {0, 2, 3, 4, 5, 7, 8, 9, 10, 12}},
        {1, 2, 1, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {2, 0, 0, 1, {0, 2, 3, 4, 6}},
        {2, 1, 3, 1, {0, 2, 3, 4, 6}},
        {2, 1, 0, 1, {0, 1, 2, 3, 4, 5, 6}},
    };
    const SeamLayout layouts[3] = {SeamLayout::kWhole, SeamLayout::kHalves, SeamLayout::kCornerQuarters};
    for (const RoundedExports& e : kRounded)
        for (const Case& c : cases)
            for (const int piece : {0, 1, 3}) {
                SCOPED_TRACE(testing::Message() << e.figure->code << " layout " << c.layout << " diagonal "
                                                << c.faceDiagonal << " option 49 " << c.bendForm << " k " << c.k
                                                << " piece " << piece);
                RoundedValues v;
                v.faceDiagonal = c.faceDiagonal, v.bendForm = c.bendForm, v.seam = c.layout == 1 ? 5 : 1;
                Input input = MakeInput(*e.figure, v);
                const Outlines whole =
                    BuildPiece(*e.figure, input, layouts[c.layout], piece, kDevelopmentSurface, c.k + 1);
                recttrans::OutlineBlocks blocks(4 * c.k + 13);
                e.callbacks[c.layout](piece, &input.in, &blocks.first, &blocks.second, c.k);
                recttrans::OutlineBlocks counted(4 * c.k + 13);
                EXPECT_EQ(recttrans::BuildBendLineContours(*e.binding, layouts[c.layout], piece, &input.in,
                                                           &counted.first, &counted.second, c.k),
                          int(c.kept.size()));
                for (size_t i = 0; i < c.kept.size(); ++i) {
                    EXPECT_EQ(Distance(blocks.first[i], whole.first[size_t(c.kept[i])]), 0) << i;
                    EXPECT_EQ(Distance(blocks.second[i], whole.second[size_t(c.kept[i])]), 0) << i;
                }
            }
}

// ---- the straight figures ------------------------------------------------------------

// By value, set S2: 4n + 9, 2n + 5 or n + 3 points per end and piece, every
// generator developed to its length in space; the callbacks remove only
// the side middles inside the piece (4k + 10, 2k + 6, k + 4 left).
TEST(RoundedStraight, PiecesGeneratorsAndCallbacks) {
    using Plane0 = Plugin<k019000>;
    using Plane1 = Plugin<k019100>;
    const std::pair<const RoundedRectFigure*, const recttrans::RectTransitionBinding*> figures[] = {
        {&k019000, &Plane0::kBinding}, {&k019100, &Plane1::kBinding}};
    for (const auto& [f, binding] : figures)
        for (int seam = -1; seam < 8; ++seam)
            for (const int n : {1, 3}) {
                SCOPED_TRACE(testing::Message() << f->code << " seam " << seam << " n " << n);
                RoundedValues v;
                v.seam = seam, v.divisions = n;
                const double r1[4] = {5, 0, 30, 12};
                v.r1[3] = r1[seam & 3], v.r2[3] = r1[(seam + 1) & 3];
                Input input = MakeInput(*f, v);
                Plane plane;
                Space space;
                recttrans::PlaneGeometry(*binding, &input.in, &plane.result);
                recttrans::SpaceGeometry(*binding, &input.in, &space.result);
                if (seam < 0 || seam > 6) {
                    EXPECT_EQ(plane.result.sheets.count, 0);
                    EXPECT_EQ(space.result.bodies.count, 0);
                    continue;
                }
                const SeamLayout layout = LayoutOfValue(seam);
                const int pieces = recttrans::PieceCount(layout);
                ASSERT_EQ(plane.result.sheets.count, pieces);
                ASSERT_EQ(space.result.bodies.count, pieces);
                for (int piece = 0; piece < pieces; ++piece) {
                    const Outlines o = BuildPiece(*f, input, layout, piece, kDevelopmentSurface, n);
                    ASSERT_EQ(int(o.first.size()), recttrans::PiecePoints(layout, n));
                    ExpectDevelopedAsIn3D(plane.sheet(piece), o);
                    EXPECT_EQ(space.result.bodies.items[piece].surfaces.count, 4);
                    for (const int k2 : {0, 2}) {
                        recttrans::OutlineBlocks blocks(4 * k2 + 13);
                        const int left = recttrans::BuildBendLineContours(*binding, layout, piece, &input.in,
                                                                          &blocks.first, &blocks.second, k2);
                        const int expected[3] = {4 * k2 + 10, 2 * k2 + 6, k2 + 4};
                        EXPECT_EQ(left, expected[layout == SeamLayout::kWhole ? 0 : layout == SeamLayout::kHalves ? 1 : 2]);
                        // What is left: the seam, the arcs of k + 2 points, the seam.
                        const Outlines whole = BuildPiece(*f, input, layout, piece, kDevelopmentSurface, k2 + 1);
                        for (int i = 0; i < left; ++i) {
                            const int arc = i == 0 ? 0 : (i - 1) / (k2 + 2), ring = i == 0 ? 0 : i + arc;
                            const int at = i == left - 1 ? int(whole.first.size()) - 1 : ring;
                            EXPECT_EQ(Distance(blocks.first[i], whole.first[size_t(at)]), 0) << i;
                            EXPECT_EQ(Distance(blocks.second[i], whole.second[size_t(at)]), 0) << i;
                        }
                    }
                }
            }
}

}  // namespace
}  // namespace fig::rectrect::test
