// The figures' pieces through the shared drivers: sheets and point counts
// of every SeamPosition value, developed generators as long as in 3D, the
// pieces' areas adding up to the whole development, the 3D model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "development_measures.h"
#include "rectround_fixture.h"
#include "figure_walk.h"
#include "mesh.h"
#include "result_owners.h"

namespace fig::rectround::test {
namespace {

using fig::test::Plane;
using fig::test::Space;
using fig::test::OutlineArea;
using fig::test::SheetsArea;
using fig::test::StripArea;
using recttrans::kDevelopmentSurface;

// The exports and bend-line callbacks of each figure.
using Callback = void (*)(int32_t, const fw::CalcInput*, fw::Point3**, fw::Point3**, int);
// Function pointers take the place of the plug-in template here, so one loop can run over figures
// whose exports are different types. The callbacks are indexed by int(SeamLayout), which ties
// their order to that of the enumeration.
struct FigureExports {
    const RectRoundFigure* figure;
    const recttrans::RectTransitionBinding* binding;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
    Callback callbacks[recttrans::kLayoutCount];
};
template <const RectRoundFigure& F>
FigureExports ExportsOf() {
    using E = typename Plugin<F>::Exports;
    // The figure is a reference template argument, so this is the address of the row itself and
    // not of a copy. The callbacks below have to stay in the order of the SeamLayout values, since
    // a swapped pair would still compile and then run the wrong layout.
    return {&F,
            &Plugin<F>::kBinding,
            &E::Plane,
            &E::Space,
            {&E::template BendLineContours<SeamLayout::kWhole>,
             &E::template BendLineContours<SeamLayout::kCornerSeam>,
             &E::template BendLineContours<SeamLayout::kHalves>,
             &E::template BendLineContours<SeamLayout::kDiagonalHalves>,
             &E::template BendLineContours<SeamLayout::kCornerQuarters>,
             &E::template BendLineContours<SeamLayout::kSideQuarters>}};
}
// Every figure of this row type in the family's declaration.
const std::vector<FigureExports> kExports =
    fig::test::EachRowOf<RectRoundFigure, FigureExports, kFigures>([]<const RectRoundFigure& F>() { return ExportsOf<F>(); });

// Values that move every part of the figure: offsets, both tilts.
Values Moved(int seam) {
    // The offsets stay at the fixture's 50 and -30. Divisions of 3 are doubled by the drivers,
    // which is why the tests below build their comparison outlines with n = 6.
    Values v;
    v.alpha = 25, v.beta = 35, v.seam = seam, v.divisions = 3;
    return v;
}


TEST(RectRoundDrivers, EverySeamPositionGivesItsSheetsAndPoints) {
    // Option 17 of 3: n = 6 per arc, 8q + 9, 4q + 5 and 2q + 3 points per end.
    const int sheets[14] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4};
    // Neighbouring pieces repeat the generator at their common seam: two halves have 2 * 17 = 34
    // points, one more than the ring's 33, and four quarters have 4 * 9 = 36, three more.
    const int points[14] = {33, 33, 33, 33, 33, 33, 33, 33, 17, 17, 17, 17, 9, 9};
    for (const FigureExports& e : kExports)
        for (int seam = 0; seam < 14; ++seam) {
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            Input input = MakeInput(*e.figure, Moved(seam));
            Plane plane;
            EXPECT_EQ(e.plane(&input.in, &plane.result), 0);
            // Fatal on a mismatch, because the loop below indexes the sheets up to the expected
            // count.
            ASSERT_EQ(plane.result.sheets.count, sheets[seam]);
            Space space;
            EXPECT_EQ(e.space(&input.in, &space.result), 0);
            ASSERT_EQ(space.result.bodies.count, sheets[seam]);
            for (int s = 0; s < sheets[seam]; ++s) {
                // The outline runs along one end, back along the other and closes on its first
                // point: 2 * 33 + 1 = 67 points for a whole ring, 2 * 9 + 1 = 19 for a quarter.
                EXPECT_EQ(plane.sheet(s).outline.count, 2 * points[seam] + 1);
                EXPECT_EQ(space.result.bodies.items[s].surfaces.count, 4);
            }
        }
}

// Unrolling must keep the distance between the two points of a pair. The test compares each pair
// in the flat outline with the same pair of the builder's 3D outlines, for both settings of option
// 7.
TEST(RectRoundDrivers, DevelopedGeneratorsAsLongAsInSpace) {
    for (const FigureExports& e : kExports)
        for (int seam = 0; seam < 14; ++seam)
            for (int reverse : {0, 1}) {
                SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam << " option 7 " << reverse);
                Input input = MakeInput(*e.figure, Moved(seam));
                input.OuterSurface(reverse);
                Plane plane;
                e.plane(&input.in, &plane.result);
                const SeamLayout layout = *recttrans::LayoutOf(*e.binding, &input.in);
                for (int piece = 0; piece < plane.result.sheets.count; ++piece) {
                    // The builder gets the same input, so the seam and the reversal agree with the
                    // sheet; n = 6 must match the doubled divisions of Moved, or the points would
                    // not pair up.
                    const Outlines o = BuildPiece(*e.figure, input, layout, piece, kDevelopmentSurface, 6);
                    const fw::PlaneSheet& sheet = plane.sheet(piece);
                    const int g = int(o.rect.size()) - 1;
                    ASSERT_EQ(sheet.outline.count, 2 * g + 3);
                    for (int j = 0; j <= g; ++j) {
                        const fw::Point2& p = sheet.outline.items[j];
                        // The second end is stored backwards, so generator j joins items j and 2g
                        // + 1 - j. For a whole ring g = 32: generator 0 joins items 0 and 65,
                        // generator 32 joins items 32 and 33, and item 66 closes the outline.
                        const fw::Point2& q = sheet.outline.items[2 * g + 1 - j];
                        EXPECT_NEAR(std::hypot(p.x - q.x, p.y - q.y), Distance(o.rect[size_t(j)], o.round[size_t(j)]), 1e-9)
                            << "piece " << piece << " generator " << j;
                    }
                }
            }
}

// Two steps: the whole development must have the area of its triangles in space, then the sheets
// of each seam value must add up to that same area. A gap or an overlap between pieces would show
// in the sum even where each sheet looks right by itself.
TEST(RectRoundDrivers, PieceAreasAddUpToTheWholeDevelopment) {
    for (const FigureExports& e : kExports) {
        SCOPED_TRACE(e.figure->code);
        // The whole development and the area of its strip's triangles in 3D.
        Input whole = MakeInput(*e.figure, Moved(4));
        Plane wholePlane;
        e.plane(&whole.in, &wholePlane.result);
        ASSERT_EQ(wholePlane.result.sheets.count, 1);
        // The absolute value makes the comparison independent of the direction in which the
        // outline runs.
        const double area = std::fabs(OutlineArea(wholePlane.sheet(0)));
        const Outlines o = BuildWhole(*e.figure, whole, kDevelopmentSurface, 6);
        const double surface = StripArea(o.rect, o.round);
        // The tolerance is relative, since the areas are large numbers in which an absolute 1e-9
        // would be below the rounding.
        EXPECT_NEAR(area, surface, 1e-9 * surface);
        for (int seam = 0; seam < 14; ++seam) {
            Input input = MakeInput(*e.figure, Moved(seam));
            Plane plane;
            e.plane(&input.in, &plane.result);
            EXPECT_NEAR(SheetsArea(plane.result), area, 1e-9 * area) << "seam " << seam;
        }
    }
}

// Option 7 reverses the development outlines only, so the bodies built with and without it must
// consist of the same triangles.
TEST(RectRoundDrivers, TheOtherFaceLeavesTheModelUnchanged) {
    for (const FigureExports& e : kExports)
        for (int seam : {3, 9, 13}) {
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            Input plain = MakeInput(*e.figure, Moved(seam));
            Input other = MakeInput(*e.figure, Moved(seam));
            other.OuterSurface(1);
            Space a, b;
            e.space(&plain.in, &a.result);
            e.space(&other.in, &b.result);
            ASSERT_EQ(a.result.bodies.count, b.result.bodies.count);
            // The lambda reduces a triangle to one number, taking a differently weighted
            // coordinate from each of its three corners.
            for (int i = 0; i < a.result.bodies.count; ++i)
                fig::test::ExpectSameTriangles(a.result.bodies.items[i], b.result.bodies.items[i],
                                               [](const fw::Triangle& t) { return t.a.x + 2 * t.b.y + 3 * t.c.z; });
        }
}

// The values 14 and -1 lie directly beside the valid range 0 to 13. The exports return 0 here just
// as they do after a full build, so only the counts show that nothing was made.
TEST(RectRoundDrivers, ValuesOutsideTheTableBuildNothing) {
    for (int seam : {14, -1}) {
        Input input = MakeInput(k014211, Moved(seam));
        Plane plane;
        Space space;
        EXPECT_EQ(Plugin<k014211>::Exports::Plane(&input.in, &plane.result), 0);
        EXPECT_EQ(Plugin<k014211>::Exports::Space(&input.in, &space.result), 0);
        EXPECT_EQ(plane.result.sheets.count, 0);
        EXPECT_EQ(space.result.bodies.count, 0);
    }
}

// A rectangle side is one flat triangle, so there is no bend at its middle, and the callback must
// drop that generator unless a seam runs through it.
TEST(RectRoundDrivers, CallbacksLeaveNoSideMiddleBetweenTheSeams) {
    // Option 55 of 1: k = 3, four divisions per arc; the developed fibre has
    // corner radius 0.5, so every arc point lies off the side middles.
    const int k = 3;
    for (const FigureExports& e : kExports)
        for (int seam = 0; seam < 14; ++seam) {
            SCOPED_TRACE(testing::Message() << e.figure->code << " seam " << seam);
            Input input = MakeInput(*e.figure, Moved(seam));
            const SeamLayout layout = *recttrans::LayoutOf(*e.binding, &input.in);
            const EndSizes s = SizesFor(ReadParams(*e.figure, &input.in), kDevelopmentSurface);
            // Compares without a tolerance, which relies on the builder giving the side middles
            // exactly half the side length and exactly 0.
            auto middle = [&](const fw::Point3& p) {
                return (std::fabs(p.x) == s.a / 2 && p.y == 0) || (p.x == 0 && std::fabs(p.y) == s.b / 2);
            };
            for (int piece = 0; piece < recttrans::PieceCount(layout); ++piece) {
                // Room for a ring of k + 1 divisions per arc: 4 * (k + 1) + 9 = 4k + 13, here 25
                // points. The arrays come from the host's allocator because they are given back
                // with ReleaseArray below.
                auto* first = static_cast<fw::Point3*>(fw::AllocArray(4 * k + 13, sizeof(fw::Point3)));
                auto* second = static_cast<fw::Point3*>(fw::AllocArray(4 * k + 13, sizeof(fw::Point3)));
                e.callbacks[int(layout)](piece, &input.in, &first, &second, k);
                // The number of generators that remain after the side middles are dropped; entries
                // from this index on are not looked at.
                const int left = recttrans::BendLineGenerators(layout, k);
                // These three layouts cut at side middles, so their first and last points are side
                // middles. The other layouts cut in the middle of corner arcs, and their ends must
                // not be side middles.
                const bool middleSeams = layout == SeamLayout::kWhole || layout == SeamLayout::kHalves ||
                                         layout == SeamLayout::kCornerQuarters;
                EXPECT_EQ(middle(first[0]), middleSeams);
                EXPECT_EQ(middle(first[left - 1]), middleSeams);
                for (int i = 1; i + 1 < left; ++i) EXPECT_FALSE(middle(first[i])) << "piece " << piece << " at " << i;
                fw::ReleaseArray(first);
                fw::ReleaseArray(second);
            }
        }
}

}  // namespace
}  // namespace fig::rectround::test
