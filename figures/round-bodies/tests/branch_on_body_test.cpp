#include <numbers>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "branch_on_body.h"
#include "mesh.h"
#include "plugin_input.h"
#include "results.h"

namespace fig::roundbodies {
namespace {


// A right-angled tee keeping the ring rules: the body about the z axis from
// z = -P4 to P3 - P4, the branch about the x axis from x = 0 to x = P6.
// P0 body outer diameter, P1 branch wall, P2 branch outer diameter, P3 body
// length, P4 branch axis from the body's start, P6 branch length, P7 body wall.
double SideFactor(int side) { return side == kOuterSurface ? 0 : side == kDevelopmentSurface ? 1 : 2; }

struct Tee {
    static void BuildBodyRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b,
                               int n) {
        const double rho = (fw::ParamValue(in, 0) - SideFactor(side) * fw::ParamValue(in, 7)) / 2;
        const double start = -std::numbers::pi + fw::OptionValue(in, kOptionBodySeamAngle) * std::numbers::pi / 180;
        for (int i = 0; i < n; ++i) {
            const double t = 2 * std::numbers::pi * i / n + start;
            a[i] = {rho * std::cos(t), rho * std::sin(t), -fw::ParamValue(in, 4)};
            b[i] = {a[i].x, a[i].y, fw::ParamValue(in, 3) - fw::ParamValue(in, 4)};
        }
        a[n] = a[0];
        b[n] = b[0];
        ApplyOuterSurfaceRule(in, side, a, b, n);
    }
    static void BuildBranchRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b,
                                 int n) {
        const double r = (fw::ParamValue(in, 2) - SideFactor(side) * fw::ParamValue(in, 1)) / 2;
        const double start = -std::numbers::pi / 2 + fw::OptionValue(in, kOptionBranchSeamAngle) * std::numbers::pi / 180;
        for (int i = 0; i < n; ++i) {
            const double t = 2 * std::numbers::pi * i / n + start;
            a[i] = {0, r * std::sin(t), -r * std::cos(t)};
            b[i] = {fw::ParamValue(in, 6), a[i].y, a[i].z};
        }
        a[n] = a[0];
        b[n] = b[0];
        ApplyOuterSurfaceRule(in, side, a, b, n);
    }
    static int IsOnBranchSide(const fw::CalcInput* in, const fw::Point3* p) {
        return IsOnRoundBodyBranchSide(in, p);
    }
};

struct Case {
    const char* name;
    double bodyDiameter;
    double branchDiameter;
    int bodyQuarters;    // option 17
    int branchQuarters;  // option 18
    int reversed;        // option 7
    double bodySeam;     // option 20
};

struct Input {
    explicit Input(const Case& c) : params(8), options(22) {
        const double values[8] = {c.bodyDiameter, 2, c.branchDiameter, 600, 250, 0, 300, 2};
        for (int k = 0; k < 8; ++k) params[size_t(k)].value = values[k];
        options[kOptionBodyDivisions].intValue = c.bodyQuarters;
        options[kOptionBranchDivisions].intValue = c.branchQuarters;
        options[kOptionOuterSurface].choiceIndex = c.reversed;
        options[kOptionBodySeamAngle].value = c.bodySeam;
        in.parameterCount = int32_t(params.size());
        in.parameters = params.data();
        in.optionCount = int32_t(options.size());
        in.options = options.data();
    }
    std::vector<fw::ParameterRecord> params;
    std::vector<fw::OptionRecord> options;
    fw::CalcInput in{};
    double Param(int k) const { return params[size_t(k)].value; }
};

struct Extent {
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    void Add(const fw::Point2& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
};

// The body's development-surface polygon (seam at -pi, n sides): where the
// line y = v meets it on the branch side, as x and as the developed
// distance from the seam along the polygon.
struct BodyPolygon {
    double rho;
    int n;
    fw::Point2 Vertex(int k) const {
        const double t = -std::numbers::pi + 2 * std::numbers::pi * k / n;
        return {rho * std::cos(t), rho * std::sin(t)};
    }
    // {x, developed distance}
    std::pair<double, double> Meet(double v) const {
        double walked = 0;
        for (int k = 0; k < n; ++k) {
            const fw::Point2 p = Vertex(k), q = Vertex(k + 1);
            const double side = std::hypot(q.x - p.x, q.y - p.y);
            const bool up = q.y > p.y;
            if ((p.x + q.x) > 0 && up && v >= p.y - 1e-12 && v <= q.y + 1e-12) {
                const double f = std::clamp((v - p.y) / (q.y - p.y), 0.0, 1.0);
                return {p.x + f * (q.x - p.x), walked + f * side};
            }
            walked += side;
        }
        return {0, 0};
    }
    double Perimeter() const { return n * 2 * rho * std::sin(std::numbers::pi / n); }
};

class TeeDevelopment : public testing::TestWithParam<Case> {};

// The body sheet is the pipe's rectangle with the hole where the branch
// stands; the branch sheet's generators are the tee's intersection lengths.
TEST_P(TeeDevelopment, HasTheTextbookTee) {
    const Case c = GetParam();
    Input input(c);
    fw::PlaneResult plane{};
    ASSERT_EQ(PlaneGeometry<Tee>(&input.in, &plane), 0);
    ASSERT_EQ(plane.sheets.count, 2);
    const int nB = 4 * std::clamp(c.bodyQuarters, 1, 180);
    const int nR = 4 * std::clamp(c.branchQuarters, 1, 180);
    const BodyPolygon body{(input.Param(0) - input.Param(7)) / 2, nB};
    const double r = (input.Param(2) - input.Param(1)) / 2;
    const double length = input.Param(6);

    // Body: the rectangle of the body's length by its circumference.
    const fw::PlaneSheet& bodySheet = plane.sheets.items[0];
    ASSERT_EQ(bodySheet.outline.count, 2 * nB + 3);
    Extent outline;
    for (int32_t k = 0; k < bodySheet.outline.count; ++k) outline.Add(bodySheet.outline.items[k]);
    EXPECT_NEAR(outline.minX, 0, 1e-9);
    EXPECT_NEAR(outline.minY, 0, 1e-9);
    EXPECT_NEAR(outline.maxX, input.Param(3), 1e-9);
    EXPECT_NEAR(outline.maxY, body.Perimeter(), 1e-9);

    // Hole: the branch's diameter along the body, the developed width of
    // the intersection around it, about the branch's axis.
    const int groups = c.bodySeam == 0 ? 1 : 2;  // turned by half a turn the seam cuts the hole
    ASSERT_EQ(bodySheet.groups.count, groups);
    Extent hole;
    for (int32_t g = 0; g < bodySheet.groups.count; ++g) {
        const auto& points = bodySheet.groups.items[g].points;
        for (int32_t k = 0; k < points.count; ++k) hole.Add(points.items[k]);
    }
    const double trim = groups == 1 ? 1e-9 : .011;
    EXPECT_NEAR(hole.minX, input.Param(4) - r, trim);
    EXPECT_NEAR(hole.maxX, input.Param(4) + r, trim);
    const double low = body.Meet(-r).second, high = body.Meet(r).second;
    if (groups == 1) {
        // Mirrored, the development runs the other way round the body.  (A
        // point on a corner of the strip is placed through a flat triangle,
        // to a few millionths.)
        const double p = body.Perimeter();
        EXPECT_NEAR(hole.minY, c.reversed ? p - high : low, 1e-5);
        EXPECT_NEAR(hole.maxY, c.reversed ? p - low : high, 1e-5);
    } else {
        // The hole's two halves lie at both long edges of the sheet.
        EXPECT_NEAR(hole.maxY - hole.minY, body.Perimeter(), .025);
    }

    // Branch: generator i from the curve to the far end has the length of
    // the tee's intersection: the branch length less x = sqrt(R^2 - y^2),
    // exactly on the faceted body, within the facets' depth on the round one.
    const fw::PlaneSheet& branchSheet = plane.sheets.items[1];
    ASSERT_EQ(branchSheet.outline.count, 2 * nR + 3);
    for (int i = 0; i <= nR; ++i) {
        const fw::Point2& p = branchSheet.outline.items[i];
        const fw::Point2& q = branchSheet.outline.items[2 * nR + 1 - i];
        const int j = c.reversed ? nR - i : i;
        const double y = r * std::sin(2 * std::numbers::pi * j / nR - std::numbers::pi / 2);
        const double developed = std::hypot(q.x - p.x, q.y - p.y);
        EXPECT_NEAR(developed, length - body.Meet(y).first, 1e-9) << i;
        const double radius = std::hypot(length - developed, y);
        EXPECT_GE(radius, body.rho * std::cos(std::numbers::pi / nB) - 1e-9) << i;
        EXPECT_LE(radius, body.rho + 1e-9) << i;
    }
    fw::FreePlaneResult(&plane);
}

INSTANTIATE_TEST_SUITE_P(
    Tees, TeeDevelopment,
    testing::Values(Case{"different", 200, 100, 9, 9, 0, 0},
                    Case{"equal", 200, 200, 9, 9, 0, 0},
                    Case{"countsDiffer", 200, 120, 12, 5, 0, 0},
                    Case{"countsClamped", 200, 120, 0, 400, 0, 0},
                    Case{"reversed", 200, 100, 9, 9, 1, 0},
                    Case{"seamAtTheBranch", 200, 100, 9, 9, 0, 180}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

int32_t TriangleCount(const fw::SpaceBody& body, int surface) {
    return body.surfaces.items[surface].triangles.count;
}

// The model: the hole cut out of both walls on the branch side only, the
// branch standing on the two curves, every strip complete.
TEST(TeeModel, CutsTheHoleAndStandsTheBranchOnIt) {
    const Case c{"model", 200, 100, 12, 10, 1, 0};
    Input input(c);
    fw::SpaceResult space{};
    ASSERT_EQ(SpaceGeometry<Tee>(&input.in, &space), 0);
    ASSERT_EQ(space.bodies.count, 2);
    const fw::SpaceBody& body = space.bodies.items[0];
    const fw::SpaceBody& branch = space.bodies.items[1];
    ASSERT_EQ(body.surfaces.count, 5);
    ASSERT_EQ(branch.surfaces.count, 4);
    const int nB = 48, nR = 40;
    EXPECT_EQ(TriangleCount(body, 2), 2 * nB);
    EXPECT_EQ(TriangleCount(body, 3), 2 * nB);
    EXPECT_EQ(TriangleCount(body, 4), 2 * nR);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(TriangleCount(branch, s), 2 * nR) << s;

    const double length = input.Param(3);
    for (int wall = 0; wall < 2; ++wall) {
        const int side = wall == 0 ? kOuterSurface : kInnerSurface;
        const double rho = (input.Param(0) - SideFactor(side) * input.Param(7)) / 2;
        const double r = (input.Param(2) - SideFactor(side) * input.Param(1)) / 2;
        const fw::SpaceSurface& cut = body.surfaces.items[wall];
        // The far half keeps its whole area; the near half loses the hole.
        double near = 0, far = 0;
        for (int32_t k = 0; k < cut.triangles.count; ++k) {
            const fw::Triangle& t = cut.triangles.items[k];
            const double a = fw::TriangleArea(&t);
            ((t.a.x + t.b.x + t.c.x) > 0 ? near : far) += a;
        }
        const double half = nB * rho * std::sin(std::numbers::pi / nB) * length;
        EXPECT_NEAR(far / half, 1, 1e-9) << wall;
        // The hole is larger than the disc it projects onto across the
        // branch's axis, and not by much for a branch of half the size.
        EXPECT_GT(half - near, std::numbers::pi * r * r * .98) << wall;
        EXPECT_LT(half - near, std::numbers::pi * r * r * 1.2) << wall;
        // The branch's wall starts on the hole's border: on the cut wall.
        const fw::SpaceSurface& branchWall = branch.surfaces.items[wall];
        for (int32_t k = 0; k < branchWall.triangles.count; k += 2)
            EXPECT_LT(fw::DistanceToSurface3D(&branchWall.triangles.items[k].a, &cut), 1e-6) << k;
    }
    fw::FreeSpaceResult(&space);
}

}  // namespace
}  // namespace fig::roundbodies
