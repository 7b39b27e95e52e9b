// Part drivers and bend-line callbacks over the test ring: sheets and bodies
// per layout, point counts by driver set and division option, placement of
// the developed pieces, the order of the four surfaces, the generators the
// callbacks leave, and the exports' refusal of values outside the table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "extents.h"
#include "records.h"
#include "ring_fixture.h"

namespace recttrans::test {
namespace {

using fig::test::Plane;
using fig::test::Space;

// One run of both geometry drivers. The point count is for one end of one piece, so it shrinks as
// the layout gets more pieces.
struct CountCase {
    const RectTransitionBinding* binding;
    int value;
    int divisions;  // option 17
    int sheets;
    int pointsPerEnd;
};

// The expected counts follow from PiecePoints. In set S1, n = 2 gives 17, 9 or 5 points for one,
// two or four pieces, and n = 10 gives 49, 25 or 13. In set S2 an entry of 1 gives 13, 7 or 4, and
// the row with 0 expects the same 7 points as n = 1.
TEST(PartDrivers, SheetsAndBodiesPerLayoutAndDivisions) {
    const CountCase cases[] = {
        // Set S1, option 17 of 1 or less: q = 1, n = 2.
        {&kTestBinding, 4, 1, 1, 17},  {&kTestBinding, 7, 0, 1, 17},  {&kTestBinding, 8, -4, 2, 9},
        {&kTestBinding, 9, 1, 2, 9},   {&kTestBinding, 12, 1, 4, 5},  {&kTestBinding, 13, 1, 4, 5},
        // Option 17 of 5: n = 10, 49 points per end, the arc middles at 12k + 6.
        {&kTestBinding, 0, 5, 1, 49},  {&kTestBinding, 1, 5, 1, 49},  {&kTestBinding, 10, 5, 2, 25},
        {&kTestBinding, 11, 5, 2, 25}, {&kTestBinding, 12, 5, 4, 13}, {&kTestBinding, 13, 5, 4, 13},
        // Set S2: the division count as entered.
        {&kTestBindingS2, 4, 1, 1, 13}, {&kTestBindingS2, 8, 0, 2, 7}, {&kTestBindingS2, 12, 1, 4, 4},
        {&kTestBindingS2, 2, 3, 1, 21},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " option 17 " << c.divisions
                                        << (c.binding == &kTestBindingS2 ? " S2" : " S1"));
        fig::test::Input input = MakeInput(c.value, c.divisions);
        Plane plane;
        EXPECT_EQ(PlaneGeometry(*c.binding, &input.in, &plane.result), 0);
        // Fatal on a mismatch, because the loop below reads the sheets by index.
        ASSERT_EQ(plane.result.sheets.count, c.sheets);
        for (int s = 0; s < c.sheets; ++s) {
            const fw::PlaneSheet& sheet = plane.sheet(s);
            // This is one point more than both ends hold together: 17 points per end make an
            // outline of 35.
            EXPECT_EQ(sheet.outline.count, 2 * (c.pointsPerEnd - 1) + 3);
            // Each sheet is measured by itself, so every developed piece has to be moved to the
            // origin, not only the first. The lower bound on the width rules out a collapsed
            // sheet.
            EXPECT_NEAR(fw::GetPlaneSheetMinX(&sheet), 0.0, 1e-9);
            EXPECT_NEAR(fw::GetPlaneSheetMinY(&sheet), 0.0, 1e-9);
            EXPECT_GT(fw::GetPlaneSheetMaxX(&sheet), 100.0);
        }
        Space space;
        EXPECT_EQ(SpaceGeometry(*c.binding, &input.in, &space.result), 0);
        ASSERT_EQ(space.result.bodies.count, c.sheets);
        for (int b = 0; b < c.sheets; ++b) {
            const fw::SpaceBody& body = space.result.bodies.items[b];
            // Checked before indexing. The test after this one pins down which surface stands at
            // which index.
            ASSERT_EQ(body.surfaces.count, 4);
            for (int s = 0; s < 4; ++s) EXPECT_GT(body.surfaces.items[s].triangles.count, 0);
        }
    }
}

// Identifies each surface by its reach from the z axis and its height range, which differ between
// walls and rims. No triangle order is assumed, so a different triangulation of the same surface
// still passes.
TEST(PartDrivers, SurfacesComeInnerWallOuterWallFirstRimSecondRim) {
    fig::test::Input input = MakeInput(8);
    Space space;
    SpaceGeometry(kTestBinding, &input.in, &space.result);
    ASSERT_EQ(space.result.bodies.count, 2);
    // The second half runs from M2 over corners C2 and C3 back to M0, so it contains full
    // rectangle corners, the points farthest from the axis.
    const fw::SpaceBody& body = space.result.bodies.items[1];
    // Largest distance of a triangle corner from the z axis, and the z range.
    auto reach = [](const fw::SpaceSurface& s) {
        // The height limits start far outside the figure, so the first triangle corner replaces
        // both.
        double r = 0, z0 = 1e30, z1 = -1e30;
        for (int i = 0; i < s.triangles.count; ++i)
            for (const fw::Point3& p : {s.triangles.items[i].a, s.triangles.items[i].b, s.triangles.items[i].c}) {
                r = std::max(r, std::hypot(p.x, p.y));
                z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
            }
        return std::vector<double>{r, z0, z1};
    };
    // The fixture moves the outer face out by 2 and the inner face in by 2, which turns the half
    // sides 300 and 200 into 302 and 202 or 298 and 198.
    const double inner = std::hypot(298, 198), outer = std::hypot(302, 202);
    // Exact comparison works here because the fixture writes the rectangle corners and both
    // heights as plain constants, without trigonometry.
    EXPECT_EQ(reach(body.surfaces.items[0]), (std::vector<double>{inner, 0, 500}));
    EXPECT_EQ(reach(body.surfaces.items[1]), (std::vector<double>{outer, 0, 500}));
    EXPECT_EQ(reach(body.surfaces.items[2]), (std::vector<double>{outer, 0, 0}));
    // The round rim's outer radius is 150 + 2. Its points come from cos and sin, hence the
    // tolerance.
    EXPECT_NEAR(reach(body.surfaces.items[3])[0], 152, 1e-9);
    EXPECT_EQ(reach(body.surfaces.items[3])[1], 500);
}

// Two ways to end up with nothing: a value the table refuses, and value 1 on the S2 binding, which
// the table accepts as a corner seam but whose builder slot is null. The exports still return 0 in
// both, so only the empty results and the untouched counter show it.
TEST(Exports, ValuesOutsideTheTableOrWithoutABuilderBuildNothing) {
    struct Case {
        const RectTransitionBinding* binding;
        int value;
    };
    for (const Case& c : {Case{&kTestBinding, 14}, Case{&kTestBinding, -1},
                          Case{&kTestBinding, 1000}, Case{&kTestBindingS2, 1}}) {
        SCOPED_TRACE(c.value);
        fig::test::Input input = MakeInput(c.value);
        Plane plane;
        Space space;
        fw::TechResult tech{};
        // Static so that the lambda can reach it without a capture; a capturing lambda would not
        // convert to the plain function pointer a pass needs.
        static int calls = 0;
        const TechnologyPass counting = [](fw::CalcInput*, fw::PlaneResult*, fw::TechResult*) {
            ++calls;
            return 0;
        };
        // Every slot counts, so a pass started for any layout would be noticed.
        const TechnologyPass passes[kLayoutCount] = {counting, counting, counting,
                                                     counting, counting, counting};
        // The static is initialised only once, so it is cleared for each case; otherwise one
        // failing case would spoil the next.
        calls = 0;
        EXPECT_EQ(PlaneGeometry(*c.binding, &input.in, &plane.result), 0);
        EXPECT_EQ(SpaceGeometry(*c.binding, &input.in, &space.result), 0);
        EXPECT_EQ(PlaneTechnology(*c.binding, passes, &input.in, &plane.result, &tech), 0);
        EXPECT_EQ(plane.result.sheets.count, 0);
        EXPECT_EQ(space.result.bodies.count, 0);
        EXPECT_EQ(calls, 0);
    }
}

TEST(Exports, TechnologyRunsThePassOfTheSelectedLayout) {
    // Static for the same reason as the counter above: the passes must stay free of captures.
    static SeamLayout ran;
    // The slots follow the order of the SeamLayout enumerators, and each pass records the layout
    // its slot stands for.
    const TechnologyPass passes[kLayoutCount] = {
        [](fw::CalcInput*, fw::PlaneResult*, fw::TechResult*) { ran = SeamLayout::kWhole; return 0; },
        [](fw::CalcInput*, fw::PlaneResult*, fw::TechResult*) { ran = SeamLayout::kCornerSeam; return 0; },
        [](fw::CalcInput*, fw::PlaneResult*, fw::TechResult*) { ran = SeamLayout::kHalves; return 0; },
        [](fw::CalcInput*, fw::PlaneResult*, fw::TechResult*) { ran = SeamLayout::kDiagonalHalves; return 0; },
        [](fw::CalcInput*, fw::PlaneResult*, fw::TechResult*) { ran = SeamLayout::kCornerQuarters; return 0; },
        [](fw::CalcInput*, fw::PlaneResult*, fw::TechResult*) { ran = SeamLayout::kSideQuarters; return 0; },
    };
    for (int v = 0; v < 14; ++v) {
        fig::test::Input input = MakeInput(v);
        fw::TechResult tech{};
        // No enumerator has this number, so a run in which no pass is called cannot match by
        // accident or through the previous round's result.
        ran = SeamLayout(-1);
        PlaneTechnology(kTestBinding, passes, &input.in, nullptr, &tech);
        EXPECT_EQ(ran, SeamChoiceOf(SeamTable::kAllSeams, v)->layout) << v;
    }
}

// ---- bend-line callbacks ------------------------------------------------------------

// Rectangle points of the test ring sit on a side middle or on one of the
// four corners: -1 for a side middle, the corner's number otherwise.
int CornerOf(const fw::Point3& p) {
    // The limits lie just under the nominal half sides 300 and 200. They fit nominal and outer
    // points; an inner corner at 298, 198 would be taken for a side middle.
    if (std::fabs(p.x) < 299 || std::fabs(p.y) < 199) return -1;
    // Numbers the corners as the ring meets them: C0 at -x -y, C1 at +x -y, C2 at +x +y, C3 at -x
    // +y.
    return p.x < 0 ? (p.y < 0 ? 0 : 3) : (p.y < 0 ? 1 : 2);
}

struct CallbackCase {
    int value;
    int piece;
    int k;
    std::vector<int> fans;  // bend lines per fan, in order
};

// The side middles between the seams are dropped and the two seams kept. For value 4 with k = 1, a
// ring of 17 points loses M1, M2 and M3 and leaves 14 generators: four fans of 3 and the seam at
// either end. A seam inside an arc is itself a corner point, so its half fan counts only the lines
// beyond it.
TEST(BendLineCallbacks, OneGeneratorPerBendLineBetweenTheSeams) {
    // k = 2m + 1: m = 0 and m = 2.  A whole fan has k + 2 lines, a half fan
    // (k + 1) / 2.
    const CallbackCase cases[] = {
        {4, 0, 1, {3, 3, 3, 3}},    {0, 0, 5, {7, 7, 7, 7}},
        {7, 0, 1, {1, 3, 3, 3, 1}}, {1, 0, 5, {3, 7, 7, 7, 3}},
        {8, 1, 1, {3, 3}},          {10, 0, 5, {7, 7}},
        {9, 0, 1, {1, 3, 1}},       {11, 1, 5, {3, 7, 3}},
        {12, 2, 1, {3}},            {12, 3, 5, {7}},
        {13, 0, 1, {1, 1}},         {13, 3, 5, {3, 3}},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " piece " << c.piece << " k " << c.k);
        const SeamLayout layout = SeamChoiceOf(SeamTable::kAllSeams, c.value)->layout;
        fig::test::Input input = MakeInput(c.value);
        // Room for a whole ring of k + 1 divisions, since 4(k + 1) + 9 = 4k + 13, although fewer
        // generators remain at the end.
        const int size = 4 * c.k + 13;
        auto* first = static_cast<fw::Point3*>(fw::AllocArray(size, sizeof(fw::Point3)));
        auto* second = static_cast<fw::Point3*>(fw::AllocArray(size, sizeof(fw::Point3)));
        const int left = BuildBendLineContours(kTestBinding.builders[int(layout)], layout, c.piece,
                                               &input.in, &first, &second, c.k);
        int lines = 0;
        for (int f : c.fans) lines += f;
        ASSERT_EQ(left, lines + 2);
        EXPECT_EQ(left, BendLineGenerators(layout, c.k));
        // The seams at both ends; in between only corner generators, fan by
        // fan, each fan on one corner and fanning round the circle.
        const bool arcSeams = layout == SeamLayout::kCornerSeam ||
                              layout == SeamLayout::kDiagonalHalves ||
                              layout == SeamLayout::kSideQuarters;
        // A seam inside an arc starts at a rectangle corner, a seam at a side middle does not.
        // This tells the two kinds of layout apart at both ends of the piece.
        EXPECT_EQ(CornerOf(first[0]) >= 0, arcSeams);
        EXPECT_EQ(CornerOf(first[left - 1]) >= 0, arcSeams);
        // Index 0 is the first seam, so the fans begin at 1. The walk has to stop exactly on the
        // last seam, which the check after the loop confirms.
        int at = 1;
        for (int f : c.fans) {
            // The first line of a fan fixes the corner that all its other lines must share.
            const int corner = CornerOf(first[at]);
            ASSERT_GE(corner, 0) << at;
            for (int i = 0; i < f; ++i, ++at) {
                EXPECT_EQ(CornerOf(first[at]), corner) << at;
                EXPECT_EQ(second[at].z, 500);
            }
        }
        EXPECT_EQ(at, left - 1);
        fw::ReleaseArray(first);
        fw::ReleaseArray(second);
    }
}

TEST(BendLineCallbacks, ANegativeCountBuildsNothing) {
    fig::test::Input input = MakeInput(4);
    auto* first = static_cast<fw::Point3*>(fw::AllocArray(9, sizeof(fw::Point3)));
    auto* second = static_cast<fw::Point3*>(fw::AllocArray(9, sizeof(fw::Point3)));
    // Kept to show that the call does not replace the caller's array.
    fw::Point3* const before = first;
    EXPECT_EQ(BuildBendLineContours(kTestBinding.builders[0], SeamLayout::kWhole, 0, &input.in,
                                    &first, &second, -1),
              0);
    EXPECT_EQ(first, before);
    // Any build for value 4 would put M0 here, whose x is negative, so 0 means that nothing was
    // written.
    EXPECT_EQ(first[0].x, 0.0);
    fw::ReleaseArray(first);
    fw::ReleaseArray(second);
}

}  // namespace
}  // namespace recttrans::test
