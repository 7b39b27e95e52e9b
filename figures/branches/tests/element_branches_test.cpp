// The branch pipes on an element: conditions by cases (the hit test among
// them), the dividing plane, and an element of equal ends standing in for
// the round pipe.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "branches.h"
#include "calc_input_builder.h"
#include "result_owners.h"
#include "results.h"

namespace fig::branches {
namespace {

using test::Input;

Input ElementInput(const ElementBranchFigure& f) {
    Input in(ParameterCount(f), 185, int(f.conditions.size()));
    const ElementPositions& p = f.at;
    in.Param(p.lowerDiameter, 400).Param(p.upperDiameter, 300).Param(p.branchDiameter, 150);
    in.Param(p.elementWall, 2).Param(p.branchWall, 2).Param(p.height, 600).Param(p.depth, 300);
    in.Param(p.branchLength, 400).Param(p.beta, 60).Param(p.gamma, 10).Param(p.coneAngle, 10);
    in.Param(p.upperOffset, 50).Param(p.offset, 40);
    in.options[17].intValue = 8;
    in.options[18].intValue = 8;
    return in;
}

template <const ElementBranchFigure& F>
int Check(fw::CalcInput* in) {
    return Plugin<F>::Check(in);
}

struct ElementCase {
    const char* name;
    const ElementBranchFigure& figure;
    int (*check)(fw::CalcInput*);
    std::function<void(Input&, const ElementPositions&)> change;
    const char* flags;
};
void PrintTo(const ElementCase& c, std::ostream* out) { *out << c.name; }

class ElementConditions : public testing::TestWithParam<ElementCase> {};

TEST_P(ElementConditions, FollowTheFigure) {
    const ElementCase& c = GetParam();
    Input in = ElementInput(c.figure);
    if (c.change) c.change(in, c.figure.at);
    test::ExpectConditionFlags(in, c.check, int(c.figure.conditions.size()), c.flags);
}

using P = const ElementPositions&;
void ExpectSameSheets(const fw::PlaneResult& x, const fw::PlaneResult& y) {
    ASSERT_EQ(x.sheets.count, y.sheets.count);
    for (int32_t s = 0; s < x.sheets.count; ++s) {
        const fw::PlaneSheet &p = x.sheets.items[s], &q = y.sheets.items[s];
        ASSERT_EQ(p.outline.count, q.outline.count) << s;
        for (int32_t k = 0; k < p.outline.count; ++k) {
            EXPECT_NEAR(p.outline.items[k].x, q.outline.items[k].x, 1e-9) << s << " " << k;
            EXPECT_NEAR(p.outline.items[k].y, q.outline.items[k].y, 1e-9) << s << " " << k;
        }
        ASSERT_EQ(p.groups.count, q.groups.count) << s;
        for (int32_t g = 0; g < p.groups.count; ++g) {
            ASSERT_EQ(p.groups.items[g].points.count, q.groups.items[g].points.count);
            for (int32_t k = 0; k < p.groups.items[g].points.count; ++k) {
                EXPECT_NEAR(p.groups.items[g].points.items[k].x, q.groups.items[g].points.items[k].x, 1e-9);
                EXPECT_NEAR(p.groups.items[g].points.items[k].y, q.groups.items[g].points.items[k].y, 1e-9);
            }
        }
    }
}

// A vertical element of equal ends, the branch at right angles to it.
void Upright(Input& in, P p) {
    in.Param(p.upperDiameter, 400).Param(p.gamma, 0).Param(p.upperOffset, 0).Param(p.beta, 90).Param(p.offset, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BranchPipes, ElementConditions,
    testing::Values(
        ElementCase{"defaults040000", k040000, &Check<k040000>, nullptr, "111111111111111"},
        ElementCase{"defaults040100", k040100, &Check<k040100>, nullptr, "111111111111111"},
        ElementCase{"defaults041000", k041000, &Check<k041000>, nullptr, "111111111111111111"},
        ElementCase{"defaults041100", k041100, &Check<k041100>, nullptr, "111111111111111111"},
        // A failing bound leaves the hit test unevaluated in 040000, while
        // 040100 still shows its outcome.
        ElementCase{"boundGates", k040000, &Check<k040000>, [](Input& in, P p) { in.Param(p.gamma, 91); },
                    "111111111111100"},
        ElementCase{"boundShowsTheHit", k040100, &Check<k040100>, [](Input& in, P p) { in.Param(p.gamma, 91); },
                    "111111111111101"},
        // An axial branch (sin beta 0) ends 040100's check before the hit test.
        ElementCase{"axialStops", k040100, &Check<k040100>, [](Input& in, P p) { in.Param(p.beta, 0); },
                    "111111111101110"},
        // Shifted beside the element: generators miss it.
        ElementCase{"besideTheElement", k040100, &Check<k040100>, [](Input& in, P p) { in.Param(p.offset, 150); },
                    "111111111111110"},
        // Wider than the element: the cone bound and the hit test refuse it.
        ElementCase{"tooWide", k041000, &Check<k041000>,
                    [](Input& in, P p) { in.Param(p.branchDiameter, 420).Param(p.coneAngle, 0); },
                    "111111111111111100"},
        ElementCase{"coneGates", k041100, &Check<k041100>, [](Input& in, P p) { in.Param(p.coneAngle, -5); },
                    "111111111111110100"},
        // The offset of the upper end narrows what the shifted cone may take
        // (the centred one does not count it).
        ElementCase{"upperOffsetNarrows", k041100, &Check<k041100>,
                    [](Input& in, P p) { in.Param(p.upperOffset, 80).Param(p.branchDiameter, 205).Param(p.offset, 0); },
                    "111111111111111101"},
        ElementCase{"upperOffsetLeftOut", k041000, &Check<k041000>,
                    [](Input& in, P p) { in.Param(p.upperOffset, 80).Param(p.branchDiameter, 205); },
                    "111111111111111111"},
        // A branch as wide as an upright element of equal ends: its side
        // lines touch the element where they start, and meet it.
        ElementCase{"asWideAsThePipe", k040000, &Check<k040000>,
                    [](Input& in, P p) {
                        Upright(in, p);
                        in.Param(p.branchDiameter, 400);
                    },
                    "111111111111111"},
        ElementCase{"defaults100000", k100000, &Check<k100000>, nullptr, "1111111111111111"},
        ElementCase{"defaults100100", k100100, &Check<k100100>, nullptr, "111111111111111111"},
        // Placed so low that the footprint passes the cone's lower end: the
        // generators there miss the cone.
        ElementCase{"belowTheCone", k100000, &Check<k100000>,
                    [](Input& in, P p) { in.Param(p.depth, 40).Param(p.beta, 90); }, "1111111111110110"},
        // Wider than the cone at the axis point: its sides pass beside the
        // cone, its footprint past the upper end.
        ElementCase{"widerThanTheCone", k100000, &Check<k100000>,
                    [](Input& in, P p) { in.Param(p.branchDiameter, 380); }, "1111111111111010"},
        ElementCase{"boundGatesTheCone", k100000, &Check<k100000>, [](Input& in, P p) { in.Param(p.beta, 95); },
                    "1111111111100000"},
        // The shifted branch's placement rows show their own outcome after a
        // failing offset row; an axial branch ends the check before them.
        ElementCase{"besideTheCone", k100100, &Check<k100100>, [](Input& in, P p) { in.Param(p.offset, 140); },
                    "111111111111001110"},
        ElementCase{"axialStopsTheCone", k100100, &Check<k100100>, [](Input& in, P p) { in.Param(p.beta, 0); },
                    "111111111101110000"},
        // A cylinder as wide as the branch: the side lines touch it.
        ElementCase{"asWideAsTheCylinder", k100000, &Check<k100000>,
                    [](Input& in, P p) {
                        in.Param(p.upperDiameter, 400).Param(p.branchDiameter, 400).Param(p.beta, 90);
                    },
                    "1111111111111111"}),
    [](const testing::TestParamInfo<ElementCase>& info) { return std::string(info.param.name); });

// The dividing plane through both end centres: a point on it is not on the
// branch side.
// Without a shift the shifted cone figure gives the centred one's flags and
// sheets.
TEST(ElementBranch, ConeWithoutShiftIsTheCentredCone) {
    Input centred = ElementInput(k100000), shifted = ElementInput(k100100);
    shifted.Param(k100100.at.offset, 0);
    EXPECT_EQ(Plugin<k100000>::Check(&centred.in), 1);
    EXPECT_EQ(Plugin<k100100>::Check(&shifted.in), 1);
    test::Plane a, b;
    ASSERT_EQ(Plugin<k100000>::Plane(&centred.in, &a.result), 0);
    ASSERT_EQ(Plugin<k100100>::Plane(&shifted.in, &b.result), 0);
    ExpectSameSheets(a.result, b.result);
}

TEST(ElementBranch, DividingPlaneSide) {
    Input in = ElementInput(k040000);
    // H x - e (z + a) = 0 with H 600, e 50, a 300.
    const fw::Point3 on{25, 7, 0}, beyond{25.001, 0, 0}, before{24.999, 0, 0};
    EXPECT_EQ(Plugin<k040000>::IsOnBranchSide(&in.in, &on), -1);
    EXPECT_EQ(Plugin<k040000>::IsOnBranchSide(&in.in, &beyond), 1);
    EXPECT_EQ(Plugin<k040000>::IsOnBranchSide(&in.in, &before), -1);
    // The branch's base ring lies in it.
    std::vector<fw::Point3> a(33), b(33);
    Plugin<k040000>::BuildBranchRings(&in.in, kOuterSurface, a.data(), b.data(), 32);
    for (const fw::Point3& q : a) EXPECT_NEAR(600 * q.x - 50 * (q.z + 300), 0, 1e-9);
}

// An upright element of equal ends, and a cone of equal ends, is the round
// pipe: both sheets are those
// of the branch pipe on a round pipe of the same sizes, and a cone angle of
// 0 is the cylindrical branch.
TEST(ElementBranch, EqualEndsGiveTheRoundPipe) {
    Input element = ElementInput(k040000);
    Upright(element, k040000.at);
    Input pipe(8, 185, 14);
    //            D    td d    L    z    beta l    tD
    for (int k = 0; const double v : {400.0, 2.0, 150.0, 600.0, 300.0, 90.0, 400.0, 2.0}) pipe.Param(k++, v);
    pipe.options[17].intValue = 8;
    pipe.options[18].intValue = 8;
    for (int face : {0, 1}) {
        element.options[7].choiceIndex = pipe.options[7].choiceIndex = face;
        test::Plane a, b;
        ASSERT_EQ(Plugin<k040000>::Plane(&element.in, &a.result), 0);
        ASSERT_EQ(Plugin<k030000>::Plane(&pipe.in, &b.result), 0);
        ExpectSameSheets(a.result, b.result);
    }
    // A cone of equal ends is the round pipe too.
    Input cylinder = ElementInput(k100000);
    cylinder.Param(k100000.at.upperDiameter, 400).Param(k100000.at.beta, 90);
    for (int face : {0, 1}) {
        cylinder.options[7].choiceIndex = pipe.options[7].choiceIndex = face;
        test::Plane a, b;
        ASSERT_EQ(Plugin<k100000>::Plane(&cylinder.in, &a.result), 0);
        ASSERT_EQ(Plugin<k030000>::Plane(&pipe.in, &b.result), 0);
        ExpectSameSheets(a.result, b.result);
    }
    Input cone = ElementInput(k041000);
    Input straight = ElementInput(k040000);
    cone.Param(k041000.at.coneAngle, 0);
    test::Plane c, s;
    ASSERT_EQ(Plugin<k041000>::Plane(&cone.in, &c.result), 0);
    ASSERT_EQ(Plugin<k040000>::Plane(&straight.in, &s.result), 0);
    ExpectSameSheets(c.result, s.result);
}

}  // namespace
}  // namespace fig::branches
