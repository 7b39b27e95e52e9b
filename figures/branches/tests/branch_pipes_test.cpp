// The branch pipes on a round pipe: their conditions by cases, the
// developments of a right-angled tee against the textbook intersection, and
// the technology export's sheets, groups, bridged holes and hole-offset
// contour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "branches.h"
#include "calc_input_builder.h"
#include "extents.h"
#include "result_owners.h"
#include "results.h"

namespace fig::branches {
namespace {

using test::Input;
constexpr double kPi = std::numbers::pi;

// The figure's input at the defaults of its description file.
Input DefaultInput(const PipeBranchFigure& f) {
    Input in(ParameterCount(f), 185, int(f.conditions.size()));
    const PipePositions& p = f.at;
    in.Param(p.bodyDiameter, 400).Param(p.bodyWall, 2).Param(p.bodyLength, 800).Param(p.position, 400);
    in.Param(p.branchDiameter, 200).Param(p.branchWall, 2).Param(p.beta, 60).Param(p.branchLength, 400);
    in.Param(p.coneAngle, 0).Param(p.offset, 50).Param(p.turn, 0).Param(p.tilt, 20).Param(p.holeOffset, 20);
    in.options[17].intValue = 8;
    in.options[18].intValue = 8;
    in.options[19].value = 0.1;
    in.options[23].value = 50;
    in.options[30].value = 2;
    in.options[44].value = 3;
    in.options[51].value = 3;
    return in;
}

template <const PipeBranchFigure& F>
int Check(fw::CalcInput* in) {
    return Plugin<F>::Check(in);
}

struct ConditionCase {
    const char* name;
    const PipeBranchFigure& figure;
    int (*check)(fw::CalcInput*);
    std::function<void(Input&, const PipePositions&)> change;
    const char* flags;
};
void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.name; }

class Conditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, FollowTheFigure) {
    const ConditionCase& c = GetParam();
    Input in = DefaultInput(c.figure);
    if (c.change) c.change(in, c.figure.at);
    test::ExpectConditionFlags(in, c.check, int(c.figure.conditions.size()), c.flags);
}

using P = const PipePositions&;
INSTANTIATE_TEST_SUITE_P(
    BranchPipes, Conditions,
    testing::Values(
        ConditionCase{"defaults030000", k030000, &Check<k030000>, nullptr, "11111111111111"},
        ConditionCase{"defaults030100", k030100, &Check<k030100>, nullptr, "1111111111111111"},
        // A branch as wide as the body stops the check.
        ConditionCase{"asWideStops", k030000, &Check<k030000>, [](Input& in, P p) { in.Param(p.branchDiameter, 400); },
                      "11111111110000"},
        // As wide, the offset's inner row sound: the gate clears the later
        // flags.
        ConditionCase{"asWideGated", k030100, &Check<k030100>,
                      [](Input& in, P p) {
                          in.Param(p.branchDiameter, 400).Param(p.offset, 0).Param(p.branchWall, 5);
                      },
                      "1111111111001000"},
        ConditionCase{"offsetWallStops030100", k030100, &Check<k030100>,
                      [](Input& in, P p) { in.Param(p.offset, 99).Param(p.bodyWall, 5); }, "1111111111110000"},
        ConditionCase{"tooNearTheEnd", k030000, &Check<k030000>,
                      [](Input& in, P p) { in.Param(p.beta, 90).Param(p.position, 750); }, "11111111111101"},
        ConditionCase{"defaults031000", k031000, &Check<k031000>, nullptr, "1111111111111111111"},
        ConditionCase{"defaults031100", k031100, &Check<k031100>, nullptr, "111111111111111111111"},
        ConditionCase{"defaults030212", k030212, &Check<k030212>, nullptr, "111111111111111111"},
        // A cone angle above 90 degrees stops the check; a failing bound
        // before it clears the later flags too.
        ConditionCase{"coneStops", k031000, &Check<k031000>, [](Input& in, P p) { in.Param(p.coneAngle, 91); },
                      "1111111111100000000"},
        ConditionCase{"gate", k031100, &Check<k031100>, [](Input& in, P p) { in.Param(p.beta, 0); },
                      "111111110111000000000"},
        // The hole would reach past the body's start: placed too near it,
        // the branch's generators leave the body and the hit test refuses it.
        ConditionCase{"leavesTheBodyAtItsStart", k031000, &Check<k031000>,
                      [](Input& in, P p) {
                          in.Param(p.beta, 90);
                          in.Param(p.position, 50);
                      },
                      "1111111111110111110"},
        // Offset beside the body: both offset rows and the hit test fail.
        ConditionCase{"besideTheBody", k031100, &Check<k031100>, [](Input& in, P p) { in.Param(p.offset, 130); },
                      "111111111111001111110"},
        // Within the outer bound but not the inner one: the inner
        // surface's side generators pass beside the body's inner wall.
        ConditionCase{"innerWallBeside", k031100, &Check<k031100>,
                      [](Input& in, P p) {
                          in.Param(p.offset, 99);
                          in.Param(p.bodyWall, 5);
                      },
                      "111111111111101111110"},
        // A branch as wide as the body: refused by its bound, while the hit
        // test takes the side generators that touch the body where they
        // start as meeting it.
        ConditionCase{"branchAsWide", k031000, &Check<k031000>, [](Input& in, P p) { in.Param(p.branchDiameter, 400); },
                      "1111111111111111101"},
        // A conical branch narrowing away from the body: where its axis
        // meets the body it is wider than at its far end.
        ConditionCase{"wideningCone", k031000, &Check<k031000>, [](Input& in, P p) { in.Param(p.coneAngle, 20); },
                      "1111111111111111111"},
        ConditionCase{"offsetWallStops", k030212, &Check<k030212>, [](Input& in, P p) { in.Param(p.offset, 150); },
                      "111111111110000000"},
        ConditionCase{"farEndInTheBody", k030212, &Check<k030212>, [](Input& in, P p) { in.Param(p.tilt, 80); },
                      "111111111111111110"},
        ConditionCase{"noHoleOffset", k030212, &Check<k030212>, [](Input& in, P p) { in.Param(p.holeOffset, 0); },
                      "111111111111111101"}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

// A condition table shorter than the figure's list gets only its own flags.
TEST(BranchPipeConditions, ShortTableGetsItsOwnFlags) {
    Input in = DefaultInput(k031000);
    in.conditions.resize(3);
    in.Sync();
    in.Param(k031000.at.position, 50).Param(k031000.at.beta, 90);
    EXPECT_EQ(Plugin<k031000>::Check(&in.in), 0);
    EXPECT_EQ(in.Flags(), "111");
}

// ---- a right-angled tee --------------------------------------------------------------

struct Extent {
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    void Add(const fw::Point2& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
};

struct TeeCase {
    const char* name;
    const PipeBranchFigure& figure;
    int (*check)(fw::CalcInput*);
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    double branchDiameter;
};

class Tee : public testing::TestWithParam<TeeCase> {};

// Body: the rectangle of its length by its development-surface perimeter,
// with the hole the branch's diameter long about the branch's axis; branch:
// each generator from the curve to the far end is the branch length less
// sqrt(R^2 - v^2), R between the body's facets and its circle.
TEST_P(Tee, HasTheTextbookIntersection) {
    const TeeCase& c = GetParam();
    Input in = DefaultInput(c.figure);
    in.Param(c.figure.at.beta, 90).Param(c.figure.at.branchDiameter, c.branchDiameter).Param(c.figure.at.offset, 0);
    ASSERT_EQ(c.check(&in.in), 1);
    test::Plane plane;
    ASSERT_EQ(c.plane(&in.in, &plane.result), 0);
    ASSERT_EQ(plane.result.sheets.count, 2);
    const int n = 32;
    const double rho = (400 - 2) / 2.0, r = (c.branchDiameter - 2) / 2;
    const double perimeter = n * 2 * rho * std::sin(kPi / n);
    const fw::PlaneSheet& body = plane.result.sheets.items[0];
    Extent outline;
    for (int32_t k = 0; k < body.outline.count; ++k) outline.Add(body.outline.items[k]);
    EXPECT_NEAR(outline.maxX - outline.minX, 800, 1e-9);
    EXPECT_NEAR(outline.maxY - outline.minY, perimeter, 1e-9);
    ASSERT_EQ(body.groups.count, 1);
    Extent hole;
    const auto& points = body.groups.items[0].points;
    for (int32_t k = 0; k < points.count; ++k) hole.Add(points.items[k]);
    EXPECT_NEAR(hole.minX, 400 - r, 1e-9);
    EXPECT_NEAR(hole.maxX, 400 + r, 1e-9);
    // Across the body the hole spans the arc of the branch's width, centred
    // on the branch (half the perimeter from the seam).
    const double arc = 2 * rho * std::asin(r / rho);
    const double facets = 2 * rho * (std::asin(r / rho) - std::sin(std::asin(r / rho)));
    EXPECT_NEAR((hole.minY + hole.maxY) / 2, perimeter / 2, 1e-6);
    EXPECT_NEAR(hole.maxY - hole.minY, arc, facets + 1e-3 * rho);

    const fw::PlaneSheet& branch = plane.result.sheets.items[1];
    ASSERT_EQ(branch.outline.count, 2 * n + 3);
    for (int i = 0; i <= n; ++i) {
        const fw::Point2& a = branch.outline.items[i];
        const fw::Point2& b = branch.outline.items[2 * n + 1 - i];
        const double v = r * std::sin(2 * kPi * i / n - kPi / 2);
        const double developed = std::hypot(b.x - a.x, b.y - a.y);
        EXPECT_GE(developed, 400 - std::sqrt(rho * rho - v * v) - 1e-9) << i;
        const double radius = std::hypot(400 - developed, v);
        EXPECT_GE(radius, rho * std::cos(kPi / n) - 1e-9) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    BranchPipes, Tee,
    testing::Values(TeeCase{"cone", k031000, &Check<k031000>, &Plugin<k031000>::Plane, 200},
                    TeeCase{"coneNearlyAsWide", k031000, &Check<k031000>, &Plugin<k031000>::Plane, 380},
                    TeeCase{"pipe", k030000, &Check<k030000>, &Plugin<k030000>::Plane, 200},
                    TeeCase{"offsetPipeOnTheAxis", k030100, &Check<k030100>, &Plugin<k030100>::Plane, 300}),
    [](const testing::TestParamInfo<TeeCase>& info) { return std::string(info.param.name); });

// ---- the technology export ---------------------------------------------------------------

struct Tech {
    Tech() = default;
    Tech(const Tech&) = delete;
    ~Tech() { fw::FreeTechResult(&result); }
    fw::TechResult result{};
};

template <const PipeBranchFigure& F>
void RunTechnology(Input& in, Tech& tech) {
    test::Plane plane;
    ASSERT_EQ(Plugin<F>::Plane(&in.in, &plane.result), 0);
    ASSERT_EQ(Plugin<F>::Technology(&in.in, &plane.result, &tech.result), 0);
}

bool IsDashedOrIntermediate(int32_t kind) {
    return kind == 8 || kind == 9 || kind == 101 || kind == 108 || kind == 109;
}

// Every element's kind, and the contours of the parts of sheet s.
void ExpectNoDashedKinds(const fw::TechResult& r) {
    for (int32_t s = 0; s < r.sheets.count; ++s) {
        const fw::TechSheet& sheet = r.sheets.items[s];
        for (int32_t c = 0; c < sheet.contours.count; ++c) EXPECT_FALSE(IsDashedOrIntermediate(sheet.contours.items[c].kind));
        for (int32_t k = 0; k < sheet.parts.count; ++k) {
            const fw::TechPart& part = sheet.parts.items[k];
            EXPECT_FALSE(IsDashedOrIntermediate(part.kind)) << s << " " << k;
            for (int32_t c = 0; c < part.contours.count; ++c)
                EXPECT_FALSE(IsDashedOrIntermediate(part.contours.items[c].kind)) << s << " " << k;
        }
    }
}

// Body, branch and the hole-offset sheet in that order, each group 4 % of
// the whole width after the last, centred on y = 0; the surface flag from
// option 7.
TEST(BranchPipeTechnology, LaysOutBodyBranchAndHoleOffsetSheet) {
    for (int face : {0, 1}) {
        Input in = DefaultInput(k030212);
        in.options[7].choiceIndex = face;
        Tech tech;
        ASSERT_NO_FATAL_FAILURE(RunTechnology<k030212>(in, tech));
        const fw::TechResult& r = tech.result;
        EXPECT_EQ(r.surface, face);
        ASSERT_EQ(r.sheets.count, 3);
        double gaps[2] = {0, 0};
        for (int32_t s = 0; s < 3; ++s) {
            const fw::TechSheet& sheet = r.sheets.items[s];
            EXPECT_EQ(sheet.group, s + 1);
            EXPECT_NEAR(fw::GetTechSheetMinY(&sheet) + fw::GetTechSheetMaxY(&sheet), 0, 1e-9) << s;
            if (s > 0) gaps[s - 1] = fw::GetTechSheetMinX(&sheet) - fw::GetTechSheetMaxX(&r.sheets.items[s - 1]);
        }
        EXPECT_NEAR(fw::GetTechSheetMinX(&r.sheets.items[0]), 0, 1e-9);
        EXPECT_GT(gaps[0], 0);
        EXPECT_NEAR(gaps[0], gaps[1], 1e-9);
        ExpectNoDashedKinds(r);
    }
}

// The hole-offset sheet: the hole and a closed contour the hole-offset
// parameter away from it all round.
TEST(BranchPipeTechnology, OffsetContourSurroundsTheHole) {
    Input in = DefaultInput(k030212);
    Tech tech;
    ASSERT_NO_FATAL_FAILURE(RunTechnology<k030212>(in, tech));
    ASSERT_EQ(tech.result.sheets.count, 3);
    const fw::TechSheet& sheet = tech.result.sheets.items[2];
    EXPECT_EQ(sheet.outline.count, 0);
    ASSERT_EQ(sheet.parts.count, 2);
    const fw::TechPart *hole = &sheet.parts.items[0], *ring = &sheet.parts.items[1];
    if (fw::GetTechPartMaxX(hole) > fw::GetTechPartMaxX(ring)) std::swap(hole, ring);
    EXPECT_NEAR(fw::GetTechPartMaxX(ring) - fw::GetTechPartMaxX(hole), 20, 0.5);
    EXPECT_NEAR(fw::GetTechPartMinX(hole) - fw::GetTechPartMinX(ring), 20, 0.5);
    EXPECT_NEAR(fw::GetTechPartMaxY(ring) - fw::GetTechPartMaxY(hole), 20, 0.5);
    EXPECT_NEAR(fw::GetTechPartMinY(hole) - fw::GetTechPartMinY(ring), 20, 0.5);
    for (const fw::TechPart* part : {hole, ring}) {
        const auto& o = part->outline;
        ASSERT_GT(o.count, 2);
        EXPECT_NEAR(o.items[0].x, o.items[o.count - 1].x, 1e-6);
        EXPECT_NEAR(o.items[0].y, o.items[o.count - 1].y, 1e-6);
    }
}

// The hole as bridged cuts (option 14 at 3): kind 108 becomes plain cuts
// with leads when option 37 is on, shorter ones without.
TEST(BranchPipeTechnology, BridgedHoleWithAndWithoutLeads) {
    int vertices[2] = {0, 0};
    int dashes[2] = {0, 0};
    for (int leads : {0, 1}) {
        Input in = DefaultInput(k031000);
        in.options[14].choiceIndex = 3;
        in.options[37].choiceIndex = leads;
        Tech tech;
        ASSERT_NO_FATAL_FAILURE(RunTechnology<k031000>(in, tech));
        ASSERT_EQ(tech.result.sheets.count, 2);
        ExpectNoDashedKinds(tech.result);
        const fw::TechSheet& body = tech.result.sheets.items[0];
        for (int32_t k = 0; k < body.parts.count; ++k)
            for (int32_t c = 0; c < body.parts.items[k].contours.count; ++c) {
                ++dashes[leads];
                vertices[leads] += body.parts.items[k].contours.items[c].vertices.count;
            }
        for (int32_t c = 0; c < body.contours.count; ++c) {
            ++dashes[leads];
            vertices[leads] += body.contours.items[c].vertices.count;
        }
    }
    EXPECT_GT(dashes[0], 4);
    EXPECT_EQ(dashes[0], dashes[1]);
    EXPECT_EQ(vertices[1], vertices[0] + 2 * dashes[0]);
}

}  // namespace
}  // namespace fig::branches
