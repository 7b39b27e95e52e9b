// The branch through a cone wall: its conditions by cases, the branch
// developed from its free end to the wall, and the model's branch standing
// in the cut wall.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

#include "branches.h"
#include "calc_input_builder.h"
#include "develop.h"
#include "mesh.h"
#include "result_owners.h"
#include "results.h"

namespace fig::branches {
namespace {

using test::Input;
constexpr double kPi = std::numbers::pi;

Input ConeWallInput() {
    Input in(ParameterCount(k101000), 185, int(kConeWallChecks.size()));
    //                               D0     H      h      tb   D2      D1     Df     x0     tc
    for (int k = 0; const double v : {200.0, 600.0, 400.0, 2.0, 1000.0, 300.0, 150.0, 370.0, 2.0}) in.Param(k++, v);
    in.options[17].intValue = 8;
    in.options[18].intValue = 8;
    return in;
}

struct ConeWallCase {
    const char* name;
    std::function<void(Input&)> change;
    const char* flags;
};
void PrintTo(const ConeWallCase& c, std::ostream* out) { *out << c.name; }

class ConeWallConditions : public testing::TestWithParam<ConeWallCase> {};

TEST_P(ConeWallConditions, FollowTheFigure) {
    Input in = ConeWallInput();
    if (GetParam().change) GetParam().change(in);
    test::ExpectConditionFlags(in, &Plugin<k101000>::Check, int(kConeWallChecks.size()), GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(
    BranchPipes, ConeWallConditions,
    testing::Values(ConeWallCase{"defaults", nullptr, "111111111111111111"},
                    // A cone without height ends the check before the later rows.
                    ConeWallCase{"noHeight", [](Input& in) { in.Param(1, 0); }, "111111011111111000"},
                    // A failing bound still lets the placement rows and the hit
                    // test show their outcome: the wider free end reaches into
                    // the cone, whose wall its inner generators never cross.
                    ConeWallCase{"wideningBranch", [](Input& in) { in.Param(6, 210); }, "111111111111110010"},
                    // Beyond the cone's upper end the branch runs beside it.
                    ConeWallCase{"besideTheCone", [](Input& in) { in.Param(7, 600); }, "111111111111111100"},
                    // Too near the axis the free end stays inside the cone, and
                    // generators from there miss the wall.
                    ConeWallCase{"freeEndInside", [](Input& in) { in.Param(7, 300); }, "111111111111111010"}),
    [](const testing::TestParamInfo<ConeWallCase>& info) { return std::string(info.param.name); });

// A cylindrical branch: each developed generator runs from the free end up
// to where the faceted cone's development surface has the generator's
// distance from the axis.
TEST(ConeWallBranch, BranchRunsFromItsFreeEndToTheWall) {
    Input in = ConeWallInput();
    in.Param(0, 150);
    ASSERT_EQ(Plugin<k101000>::Check(&in.in), 1);
    test::Plane plane;
    ASSERT_EQ(Plugin<k101000>::Plane(&in.in, &plane.result), 0);
    ASSERT_EQ(plane.result.sheets.count, 2);
    const fw::PlaneSheet& branch = plane.result.sheets.items[1];
    const int n = 32;
    ASSERT_EQ(branch.outline.count, 2 * n + 3);
    const double r = (150 - 2) / 2.0, r1 = (300 - 2) / 2.0, r2 = (1000 - 2) / 2.0;
    for (int i = 0; i <= n; ++i) {
        const fw::Point2& a = branch.outline.items[i];
        const fw::Point2& b = branch.outline.items[2 * n + 1 - i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double t = 2 * kPi * i / n - kPi;
        const double radial = std::hypot(370 + r * std::cos(t), r * std::sin(t));
        const double z = length - 400;
        const double cone = r2 + (r2 - r1) * z / 600;
        EXPECT_LE(radial, cone + 1e-9) << i;
        EXPECT_GE(radial, cone * std::cos(kPi / n) - 1e-9) << i;
    }
}

// The model: the branch's walls run from the free end into the cone's cut
// walls, its rim on the wall lies in the hole's rim.
TEST(ConeWallBranch, BranchStandsInTheCutWall) {
    Input in = ConeWallInput();
    test::Space space;
    ASSERT_EQ(Plugin<k101000>::Space(&in.in, &space.result), 0);
    ASSERT_EQ(space.result.bodies.count, 2);
    const fw::SpaceBody& cone = space.result.bodies.items[0];
    const fw::SpaceBody& branch = space.result.bodies.items[1];
    ASSERT_EQ(cone.surfaces.count, 5);
    ASSERT_EQ(branch.surfaces.count, 4);
    for (int wall = 0; wall < 2; ++wall) {
        const fw::SpaceSurface& w = branch.surfaces.items[wall];
        ASSERT_GT(w.triangles.count, 0);
        for (int32_t k = 0; k < w.triangles.count; ++k)
            for (const fw::Point3& p : {w.triangles.items[k].a, w.triangles.items[k].b, w.triangles.items[k].c})
                if (std::abs(p.z + 400) > 1e-9) {
                    EXPECT_LT(fw::DistanceToSurface3D(&p, &cone.surfaces.items[wall]), 1e-6) << wall << " " << k;
                }
    }
}

// Both walls at 720 divisions cut along the branch, before the hole is
// removed: the cut keeps the wall's area (thin pieces near the corners of
// the cut lines are part of the surface), and its triangles are the same to
// the bit on every run and thread count (the cut's stored digest).
TEST(ConeWallBranch, WallCutsAtManyDivisionsKeepTheirAreaAndBytes) {
    Input in = ConeWallInput();
    in.options[17].intValue = 180;
    in.options[18].intValue = 180;
    const roundbodies::BranchOnBody method = roundbodies::BranchOnBodyOf<Plugin<k101000>>();
    struct Wall {
        int side;
        uint64_t digest;
    };
    for (const Wall wall : {Wall{roundbodies::kOuterSurface, 15110359684135758809u}, Wall{roundbodies::kInnerSurface, 143035156643379455u}}) {
        fw::Point3 lower[721], upper[721];
        method.buildBodyRings(&in.in, wall.side, lower, upper, 720);
        fw::SpaceSurface uncut{};
        fw::BuildStripMesh(lower, 720, 0, upper, 720, 0, &uncut);
        const double area = fw::SurfaceArea(&uncut);
        fw::FreeSpaceSurface(&uncut);
        fw::SpaceSurface cut{};
        ASSERT_EQ(roundbodies::CutBodyWall(&in.in, method, wall.side, &cut), 1);
        EXPECT_GT(cut.triangles.count, 2 * 720) << wall.side;
        EXPECT_NEAR(fw::SurfaceArea(&cut), area, 1e-9 * area) << wall.side;
        uint64_t digest = 1469598103934665603u;
        const auto* bytes = reinterpret_cast<const unsigned char*>(cut.triangles.items);
        for (size_t k = 0; k < sizeof(fw::Triangle) * size_t(cut.triangles.count); ++k)
            digest = (digest ^ bytes[k]) * 1099511628211u;
        EXPECT_EQ(digest, wall.digest) << wall.side;
        fw::FreeSpaceSurface(&cut);
    }
}

}  // namespace
}  // namespace fig::branches
