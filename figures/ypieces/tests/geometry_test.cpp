// The developed sheets and the 3D bodies of every figure: counts and
// placement, true generator lengths, the crotch of cylindrical legs, the
// pieces meeting at their mitres, and the trunk's area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "extents.h"
#include "orient.h"
#include "result_owners.h"
#include "ypieces_fixture.h"

namespace fig::ypieces::test {
namespace {

using fig::test::Plane;
using fig::test::Space;

TEST(Drivers, OneSheetAndOneBodyPerPiecePlaced) {
    for (const FigureCase& f : AllFigures()) {
        SCOPED_TRACE(f.code);
        const Input input = f.MakeDefaultInput(2);
        Plane plane;
        EXPECT_EQ(f.develop(&input.in, &plane.result), 0);
        ASSERT_EQ(plane.result.sheets.count, f.pieces);
        const bool centred = f.code == "063000" || f.code.rfind("064", 0) == 0;
        for (int k = 0; k < f.pieces; ++k) {
            const fw::PlaneSheet& s = plane.sheet(k);
            EXPECT_EQ(s.outline.count, 2 * 8 + 3);
            EXPECT_NEAR(fw::GetPlaneSheetMinX(&s), 0.0, 1e-9);
            if (centred)
                EXPECT_NEAR(fw::GetPlaneSheetMinY(&s) + fw::GetPlaneSheetMaxY(&s), 0.0, 1e-9);
            else
                EXPECT_NEAR(fw::GetPlaneSheetMinY(&s), 0.0, 1e-9);
        }
        Space space, reversed;
        EXPECT_EQ(f.mesh(&input.in, &space.result), 0);
        ASSERT_EQ(space.result.bodies.count, f.pieces);
        for (int k = 0; k < f.pieces; ++k) EXPECT_EQ(space.result.bodies.items[k].surfaces.count, 4);
        // The other face changes the development only, never the 3D model.
        Input back = f.MakeDefaultInput(2);
        back.OuterSurface(1);
        EXPECT_EQ(f.mesh(&back.in, &reversed.result), 0);
        for (int k = 0; k < f.pieces; ++k)
            fig::test::ExpectSameTriangles(space.result.bodies.items[k], reversed.result.bodies.items[k],
                                           [](const fw::Triangle& t) { return t.a.x + 3 * t.b.y + 7 * t.c.z; });
    }
}

TEST(Drivers, MeshWallsFromOuterAndInnerSurfaces) {
    // The outer wall of each body is the outer surface's strip: its first
    // triangle starts at the outer first curve's point 0.
    for (const FigureCase& f : AllFigures()) {
        SCOPED_TRACE(f.code);
        const Input input = f.MakeDefaultInput(1);
        Space space;
        f.mesh(&input.in, &space.result);
        for (int k = 0; k < f.pieces; ++k) {
            const Curves outer = f.Build(input, k, kOuterSurface, 4), inner = f.Build(input, k, kInnerSurface, 4);
            const fw::SpaceBody& body = space.result.bodies.items[k];
            ASSERT_GT(body.surfaces.items[0].triangles.count, 0);
            ASSERT_GT(body.surfaces.items[1].triangles.count, 0);
            EXPECT_EQ(Dist(body.surfaces.items[0].triangles.items[0].a, inner.p[0]), 0.0);
            EXPECT_EQ(Dist(body.surfaces.items[1].triangles.items[0].a, outer.p[0]), 0.0);
        }
    }
}

// Every generator of every developed sheet keeps its 3D length, whatever
// the figure, the face and the divisions.
TEST(Development, GeneratorsKeepTheirTrueLength) {
    for (const FigureCase& f : AllFigures()) {
        for (int divisions : {1, 5}) {
            for (int face : {0, 1}) {
                SCOPED_TRACE(f.code + " divisions " + std::to_string(divisions) + " face " + std::to_string(face));
                Input input = f.MakeDefaultInput(divisions);
                input.OuterSurface(face);
                const int n = DivisionCount(&input.in);
                Plane plane;
                f.develop(&input.in, &plane.result);
                ASSERT_EQ(plane.result.sheets.count, f.pieces);
                for (int k = 0; k < f.pieces; ++k) {
                    const Curves c = f.Build(input, k, kDevelopmentSurface, n);
                    const fw::List<fw::Point2>& outline = plane.sheet(k).outline;
                    ASSERT_EQ(outline.count, 2 * n + 3);
                    double worst = 0;
                    for (int j = 0; j <= n; ++j)
                        worst = std::max(worst, std::fabs(Dist(outline.items[j], outline.items[2 * n + 1 - j]) -
                                                          Dist(c.p[size_t(j)], c.q[size_t(j)])));
                    EXPECT_LT(worst, 1e-9) << "piece " << k;
                }
            }
        }
    }
}

// Legs of the same diameter as the trunk are cylinders: the crotch points
// (the inner halves of the legs' cuts) lie on the plane of symmetry and on
// the other leg's cylinder.
TEST(Crotch, CylindricalLegsMeetOnThePlaneOfSymmetry) {
    struct Case {
        const char* code;
        std::vector<double> params;
        int leg;        // the piece whose crotch is tested
        bool firstCurve;  // the crotch lies on its first curve (else the last)
        double d, t;
        fw::Point3 otherBase, otherAxis;  // the other leg's axis
    };
    const double a060100 = std::atan2(500, 600), a063000 = std::atan2(500, 800);
    const std::vector<Case> cases = {
        {"060000", {500, 600, 400, 2, 200}, kCylBranch1, false, 200, 2, {0, 0, 400}, {1, 0, 0}},
        {"060100", {1000, 900, 2, 300, 300}, kCylBranch1, true, 300, 2, {0, 0, 0}, {std::sin(a060100), 0, std::cos(a060100)}},
        {"060110", {30, 30, 600, 600, 300, 2, 250}, kCylBranch1, false, 250, 2, {0, 0, 0}, {std::sin(kPi / 6), 0, std::cos(kPi / 6)}},
        {"063000", {1000, 1500, 800, 500, 2, 500}, kLeg1, true, 500, 2, {0, 0, 0}, {std::sin(a063000), 0, std::cos(a063000)}},
        {"064000", {1000, 1500, 800, 500, 200, 2, 500}, kBody1, true, 500, 2, {0, 0, 0}, {std::sin(a063000), 0, std::cos(a063000)}},
        {"064100", {200, 200, 0, 0, 1500, 800, 500, 2, 500, 500, 1000}, kBody1, true, 500, 2, {0, 0, 0},
         {std::sin(a063000), 0, std::cos(a063000)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const FigureCase& f = Figure(c.code);
        const Input input = MakeInput(c.params, f.conditions, 3);
        for (int side : {1, 0, -1}) {
            const Curves curves = f.Build(input, c.leg, side, 12);
            const std::vector<fw::Point3>& cut = c.firstCurve ? curves.p : curves.q;
            int onPlane = 0;
            for (const fw::Point3& p : cut) {
                if (std::fabs(p.x) > 1e-9) continue;
                ++onPlane;
                EXPECT_NEAR(DistanceFromAxis(p, c.otherBase, c.otherAxis), SideDiameter(c.d, c.t, side) / 2, 1e-9);
            }
            EXPECT_GE(onPlane, 5) << side;  // at least the inner half of 12 steps
        }
    }
}

TEST(Crotch, EqualBranchesOfTheAveragedFormsTrimOntoTheCrotchPlane) {
    const std::vector<std::pair<const char*, std::vector<double>>> cases = {
        {"061100", {300, 300, 900, 900, 2, 400, 350, 350}},
        {"062100", {300, 300, 900, 900, 2, 400, 350, 350}},
        {"064100", {200, 200, 20, 20, 1500, 800, 500, 2, 300, 300, 1000}},
    };
    for (const auto& [code, params] : cases) {
        SCOPED_TRACE(code);
        const FigureCase& f = Figure(code);
        const Input input = MakeInput(params, f.conditions, 4);
        const int body = std::string(code) == "064100" ? int(kBody1) : int(kCone1);
        const Curves c = f.Build(input, body, kDevelopmentSurface, 16);
        for (int i = 5; i <= 11; ++i) EXPECT_NEAR(c.p[size_t(i)].x, 0.0, 1e-9) << i;
        EXPECT_LT(c.p[3].x, -1.0);  // untrimmed on the piece's own side
    }
}

// The trunk's cut points are points of the branches' cuts: the pieces meet
// without a gap at every mitre.
TEST(Crotch, TrunkMitresLieOnTheBranchCuts) {
    struct Case {
        const char* code;
        int trunk;
        std::vector<int> branches;  // with the branch's curve that meets the trunk
        std::vector<bool> first;
    };
    const std::vector<Case> cases = {
        {"060000", kCylTrunk, {kCylBranch1, kCylBranch2}, {false, true}},
        {"060100", kCylTrunk, {kCylBranch1, kCylBranch2}, {true, true}},
        {"060110", kCylTrunk, {kCylBranch1, kCylBranch2}, {false, false}},
        {"063000", kStem, {kLeg1, kLeg2}, {true, true}},
        {"064000", kTrunk, {kBody1, kBody2}, {true, true}},
        {"064100", kTrunk, {kBody1, kBody2}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const FigureCase& f = Figure(c.code);
        const Input input = f.MakeDefaultInput(3);
        const Curves trunk = f.Build(input, c.trunk, kOuterSurface, 12);
        std::vector<fw::Point3> cuts;
        for (size_t b = 0; b < c.branches.size(); ++b) {
            const Curves branch = f.Build(input, c.branches[b], kOuterSurface, 12);
            const std::vector<fw::Point3>& cut = c.first[b] ? branch.p : branch.q;
            cuts.insert(cuts.end(), cut.begin(), cut.end());
        }
        int met = 0;
        for (const fw::Point3& q : trunk.q) {
            double nearest = 1e30;
            for (const fw::Point3& p : cuts) nearest = std::min(nearest, Dist(p, q));
            // Points on the crotch (x = 0) may lie between the branches' points.
            if (std::fabs(q.x) > 1e-6) {
                EXPECT_LT(nearest, 1e-9) << q.x << " " << q.y << " " << q.z;
                ++met;
            }
        }
        EXPECT_GE(met, 10);
    }
}

// The developed trunk's area approaches the area of the smooth surface as
// the divisions grow.
TEST(Development, TrunkAreaApproachesTheSmoothSurface) {
    struct Case {
        const char* code;
        std::vector<double> params;
        int trunk;
        double area;  // of the development surface
    };
    const double r060 = 99, r124 = 124, r250 = 249;
    const double a060100 = std::atan2(500, 600), a064 = std::atan2(500, 800);
    const std::vector<Case> cases = {
        // 2 pi R h - 4 R^2: two 45-degree mitres.
        {"060000", {500, 600, 400, 2, 200}, kCylTrunk, 2 * kPi * r060 * 400 - 4 * r060 * r060},
        {"060100", {1000, 900, 2, 300, 250}, kCylTrunk, 2 * kPi * r124 * 300 - 4 * r124 * r124 * std::tan(a060100 / 2)},
        {"060110", {40, 30, 600, 500, 300, 2, 250}, kCylTrunk,
         2 * kPi * r124 * 300 - 2 * r124 * r124 * (std::tan(kPi / 9) + std::tan(kPi / 12))},
        {"063000", {1000, 1500, 800, 300, 2, 500}, kStem, 2 * kPi * r250 * 700 - 4 * r250 * r250 * std::tan(a064 / 2)},
        {"064000", {1000, 1500, 800, 300, 200, 2, 500}, kTrunk, 2 * kPi * r250 * 700 - 4 * r250 * r250 * std::tan(a064 / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const FigureCase& f = Figure(c.code);
        double last = 1e30;
        for (int divisions : {1, 4, 16, 64}) {
            const Input input = MakeInput(c.params, f.conditions, divisions);
            Plane plane;
            f.develop(&input.in, &plane.result);
            const fw::List<fw::Point2>& outline = plane.sheet(c.trunk).outline;
            const double error = std::fabs(std::fabs(fw::SignedAreaPoints2D(outline.items, outline.count - 1, 0)) - c.area) / c.area;
            EXPECT_LT(error, last) << divisions;
            last = error;
        }
        EXPECT_LT(last, 1e-4);
    }
}

}  // namespace
}  // namespace fig::ypieces::test
