// The pieces' curves: the worked dimensions of each family, the crotch
// trims and the seams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ypieces_fixture.h"

namespace fig::ypieces::test {
namespace {

constexpr int kSide0 = kDevelopmentSurface;

TEST(ThreeCylinders, TeeAtFourDivisions) {
    // L1 500, h 400, D 200, t 2: R = 99 on the development surface.
    const FigureCase& f = Figure("060000");
    const Input input = MakeInput({500, 600, 400, 2, 200}, 9);
    const Curves branch = f.Build(input, kCylBranch1, kSide0, 4);
    ExpectCurve(branch.p, {{-500, 0, 301}, {-500, 99, 400}, {-500, 0, 499}, {-500, -99, 400}, {-500, 0, 301}}, 1e-9);
    ExpectCurve(branch.q, {{-99, 0, 301}, {0, 99, 400}, {0, 0, 499}, {0, -99, 400}, {-99, 0, 301}}, 1e-9);
    const Curves trunk = f.Build(input, kCylTrunk, kSide0, 4);
    ExpectCurve(trunk.p, {{-99, 0, 0}, {0, -99, 0}, {99, 0, 0}, {0, 99, 0}, {-99, 0, 0}}, 1e-9);
    ExpectCurve(trunk.q, {{-99, 0, 301}, {0, -99, 400}, {99, 0, 301}, {0, 99, 400}, {-99, 0, 301}}, 1e-9);
    // Branch 2 starts at its cut: the mirror image of branch 1's cut.
    const Curves branch2 = f.Build(input, kCylBranch2, kSide0, 4);
    ExpectCurve(branch2.p, {{99, 0, 301}, {0, 99, 400}, {0, 0, 499}, {0, -99, 400}, {99, 0, 301}}, 1e-9);
    EXPECT_POINT_NEAR(branch2.q[1], 600, 99, 400, 1e-9);
}

TEST(ThreeCylinders, SymmetricYAtFortyFiveDegreesFallsByTanOfHalfTheAngle) {
    // s = 2 (H - l): the branch axes lie at 45 degrees.
    const FigureCase& f = Figure("060100");
    const Input input = MakeInput({1000, 800, 2, 300, 300}, 8, 4);
    const Curves trunk = f.Build(input, kCylTrunk, kSide0, 16);
    const double slope = std::tan(kPi / 8);
    for (const fw::Point3& q : trunk.q) EXPECT_NEAR(q.z, -std::fabs(q.x) * slope, 1e-9);
    EXPECT_POINT_NEAR(trunk.p[0], 0, 149, -300, 1e-9);  // seam on +y
    // Branch 1's cut starts on its outer side, at the trunk's mitre.
    const Curves branch = f.Build(input, kCylBranch1, kSide0, 16);
    EXPECT_POINT_NEAR(branch.p[0], -149, 0, -149 * slope, 1e-9);
    // Its end circle is centred on (-s/2, 0, H - l).
    fw::Point3 centre{};
    for (int i = 0; i < 16; ++i) centre = {centre.x + branch.q[i].x / 16, centre.y + branch.q[i].y / 16, centre.z + branch.q[i].z / 16};
    EXPECT_POINT_NEAR(centre, -500, 0, 500, 1e-9);
}

TEST(ThreeCylinders, AsymmetricYWithEqualAnglesCutsOnTheSymmetryPlane) {
    const FigureCase& f = Figure("060110");
    const Input input = MakeInput({35, 35, 600, 500, 300, 2, 250}, 12, 3);
    for (int piece : {kCylBranch1, kCylBranch2}) {
        const Curves c = f.Build(input, piece, kSide0, 12);
        int onPlane = 0;
        for (const fw::Point3& q : c.q) onPlane += std::fabs(q.x) < 1e-9;
        // The inner half of each cut, points 0 to 3 and 9 to 12 (the seam
        // faces the other branch; 3 and 9 lie where the two cuts meet).
        EXPECT_EQ(onPlane, 8) << piece;
        EXPECT_NEAR(c.q[0].x, 0.0, 1e-9);
    }
}

TEST(ThreeCylinders, SeamOptionTurnsTheStartNotTheStrip) {
    const FigureCase& f = Figure("060110");
    Input input = f.MakeDefaultInput(2);
    const Curves plain = f.Build(input, kCylBranch1, kSide0, 8);
    input.options[kOptionSeamBranch1].value = 90;
    const Curves turned = f.Build(input, kCylBranch1, kSide0, 8);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_NEAR(Dist(turned.p[i], plain.p[(i + 2) % 8]), 0.0, 1e-9) << i;
        EXPECT_NEAR(Dist(turned.q[i], plain.q[(i + 2) % 8]), 0.0, 1e-9) << i;
    }
    // The other pieces keep their seams.
    const Curves trunk = f.Build(input, kCylTrunk, kSide0, 8);
    input.options[kOptionSeamBranch1].value = 0;
    EXPECT_NEAR(Dist(trunk.p[0], f.Build(input, kCylTrunk, kSide0, 8).p[0]), 0.0, 1e-12);
}

TEST(TwoCones, ParallelEndsSymmetricAtFourDivisions) {
    // s 1000, H 800, D1 400, t 2, D0 600: R0 = 299, R1 = 199 on the development surface.
    const FigureCase& f = Figure("062000");
    const Input input = MakeInput({1000, 800, 400, 2, 600}, 8);
    const Curves cone = f.Build(input, kCone1, kSide0, 4);
    const double z0 = 800 * 299.0 / 600;  // lambda = 299/600
    ExpectCurve(cone.p, {{0, 0, z0}, {0, 299, 0}, {-299, 0, 0}, {0, -299, 0}, {0, 0, z0}}, 1e-9);
    EXPECT_NEAR(z0, 398.666667, 1e-6);
    ExpectCurve(cone.q, {{-301, 0, 800}, {-500, 199, 800}, {-699, 0, 800}, {-500, -199, 800}, {-301, 0, 800}}, 1e-9);
    // Cone 2 is the mirror image, starting half a turn later.
    const Curves cone2 = f.Build(input, kCone2, kSide0, 4);
    EXPECT_POINT_NEAR(cone2.p[0], 0, 0, z0, 1e-9);
    EXPECT_POINT_NEAR(cone2.q[2], 699, 0, 800, 1e-9);
}

TEST(TwoCones, ParallelEndsWiderThanTheirDistanceStayUntrimmedBeyondTheAxis) {
    // D1 >= s: branch end 1 reaches over x = 0, and its generators that end there keep their start.
    const FigureCase& f = Figure("062000");
    const Input input = MakeInput({300, 800, 400, 2, 600}, 8, 2);
    const Curves cone = f.Build(input, kCone1, kSide0, 8);
    EXPECT_GT(cone.q[0].x, 0.0);
    EXPECT_POINT_NEAR(cone.p[0], 299, 0, 0, 1e-9);
    // The next generator ends on the piece's own side and is trimmed.
    EXPECT_LT(cone.q[1].x, 0.0);
    EXPECT_NEAR(cone.p[1].x, 0.0, 1e-12);
    EXPECT_GT(cone.p[1].z, 0.0);
}

TEST(TwoCones, SquareEndsAsymmetricAtEightDivisions) {
    // D1 300, D2 250, H1 900, H2 700, t 2, D0 400, a1 350, a2 300.
    const FigureCase& f = Figure("061100");
    const Input input = MakeInput({300, 250, 900, 700, 2, 400, 350, 300}, 15, 2);
    const TwoConeValues v = ReadValues(k061100, &input.in);
    const fw::Point3 k = TwoConeCrotchPoint(v, kSide0);
    EXPECT_NEAR(k.x, 17.76, 0.005);
    EXPECT_NEAR(k.z, 421.5815, 1e-4);
    const Curves cone = f.Build(input, kCone1, kSide0, 8);
    const double c = 140.7142;
    ExpectCurve(cone.p, {{-199, 0, 0}, {-c, -c, 0}, {0, -199, 0}, {13.0501, -123.6217, 309.7788}, {k.x, 0, k.z},
                         {13.0501, 123.6217, 309.7788}, {0, 199, 0}, {-c, c, 0}, {-199, 0, 0}},
                1e-4);
    EXPECT_POINT_NEAR(cone.q[4], -211.1313, 0, 954.0045, 1e-4);
    // Point 3 is the midpoint of the two crossings with the crotch plane.
    const fw::Point3 own{12.8725, -129.1992, 305.5633}, other{13.2277, -118.0442, 313.9943};
    EXPECT_POINT_NEAR(cone.p[3], (own.x + other.x) / 2, (own.y + other.y) / 2, (own.z + other.z) / 2, 1e-4);
    // Cone 2's middle point is the crotch point too; its seam is on the outer side.
    const Curves cone2 = f.Build(input, kCone2, kSide0, 8);
    EXPECT_POINT_NEAR(cone2.p[4], k.x, 0, k.z, 1e-9);
    EXPECT_POINT_NEAR(cone2.p[0], 199, 0, 0, 1e-12);
}

TEST(TwoCones, BendLineCurvesTrimTheIndexRangeAsItFalls) {
    // Four bend lines: five steps, so the averaged trim moves point 2 only
    // (floor(5/4) < i < floor(15/4)), though point 3 also lies beyond the plane.
    const Input input = Figure("061100").MakeDefaultInput(2);
    std::vector<fw::Point3> first(7, fw::Point3{1e9, 1e9, 1e9}), second(first);
    fw::Point3* p = first.data();
    fw::Point3* q = second.data();
    FigureBendLineContours(k061100, kCone1, &input.in, &p, &q, 4);
    const double r0 = 199;
    for (int i : {0, 1, 3, 4, 5}) {
        const double phi = -kPi + 2 * kPi * i / 5;
        EXPECT_POINT_NEAR(first[size_t(i)], r0 * std::cos(phi), r0 * std::sin(phi), 0, 1e-9);
    }
    EXPECT_GT(first[2].z, 100.0);
    EXPECT_GT(first[3].x, 0.0);
    EXPECT_EQ(first[6].x, 1e9);  // k + 2 points written, no more
    // A piece the figure does not have writes nothing.
    FigureBendLineContours(k061100, kTwoConePieces, &input.in, &p, &q, 4);
    FigureBendLineContours(k061100, -1, &input.in, &p, &q, 4);
    EXPECT_GT(first[2].z, 100.0);
}

TEST(TwoCones, ParallelEndsAsymmetricCrotchPointIsTheCrossingOfTheInnermostGenerators) {
    const FigureCase& f = Figure("062100");
    const Input input = f.MakeDefaultInput(3);
    const TwoConeValues v = ReadValues(k062100, &input.in);
    for (int side : {1, 0, -1}) {
        const double d0 = SideDiameter(v.D0, v.t, side), d1 = SideDiameter(v.D1, v.t, side);
        const double kz = d0 / (v.a2 / v.H2 + v.a1 / v.H1 - (d1 - d0) / (2 * v.H1) -
                                (SideDiameter(v.D2, v.t, side) - d0) / (2 * v.H2));
        const double kx = d0 / 2 - kz * v.a1 / v.H1 + kz * (d1 - d0) / (2 * v.H1);
        const fw::Point3 k = TwoConeCrotchPoint(v, side);
        EXPECT_NEAR(k.x, kx, 1e-9) << side;
        EXPECT_NEAR(k.z, kz, 1e-9) << side;
        for (int piece : {kCone1, kCone2}) {
            const Curves c = f.Build(input, piece, side, 12);
            EXPECT_POINT_NEAR(c.p[6], k.x, 0, k.z, 1e-9);
        }
    }
}

TEST(TwoCones, EqualBranchesTrimAveragedAsExact) {
    // 061100 with a1 = a2, H1 = H2, D1 = D2 against 061000 with s = 2 a1, H = H1.
    const Input asym = MakeInput({300, 300, 900, 900, 2, 400, 350, 350}, 15, 3);
    const Input sym = MakeInput({700, 900, 300, 2, 400}, 9, 3);
    const TwoConeValues va = ReadValues(k061100, &asym.in);
    EXPECT_NEAR(TwoConeCrotchPoint(va, kSide0).x, 0.0, 1e-9);
    for (int piece : {kCone1, kCone2}) {
        const Curves a = Figure("061100").Build(asym, piece, kSide0, 12);
        const Curves s = Figure("061000").Build(sym, piece, kSide0, 12);
        // The seams lie half a turn apart.
        for (int i = 0; i <= 12; ++i) {
            SCOPED_TRACE(i);
            const int j = (i + 6) % 12;
            EXPECT_NEAR(Dist(a.p[i], s.p[j]), 0.0, 1e-9);
            EXPECT_NEAR(Dist(a.q[i], s.q[j]), 0.0, 1e-9);
        }
    }
}

TEST(TwoCones, SeamsOfSymmetricOnThePlaneOfAsymmetricOnTheOuterSide) {
    struct Case {
        const char* code;
        bool symmetric;
        int d0;  // position of the common end's diameter
    };
    for (const Case c : {Case{"061000", true, 4}, Case{"062000", true, 4}, Case{"061100", false, 5},
                         Case{"062100", false, 5}}) {
        SCOPED_TRACE(c.code);
        const FigureCase& f = Figure(c.code);
        const Input input = f.MakeDefaultInput(2);
        const double r0 = (input.params[size_t(c.d0)].value - 2) / 2;
        for (int piece : {kCone1, kCone2}) {
            const Curves curves = f.Build(input, piece, kSide0, 8);
            if (c.symmetric)
                EXPECT_NEAR(curves.p[0].x, 0.0, 1e-12);
            else
                EXPECT_POINT_NEAR(curves.p[0], piece == kCone1 ? -r0 : r0, 0, 0, 1e-12);
        }
    }
}

TEST(FivePieces, SymmetricAtFourDivisions) {
    // s 1000, H 1500, h 800, D1 300, L 200, t 2, D 500: R = 249, R1 = 149.
    const FigureCase& f = Figure("064000");
    const Input input = MakeInput({1000, 1500, 800, 300, 200, 2, 500}, 13);
    const double m = 71.4123;
    const Curves trunk = f.Build(input, kTrunk, kSide0, 4);
    ExpectCurve(trunk.p, {{0, -249, -700}, {249, 0, -700}, {0, 249, -700}, {-249, 0, -700}, {0, -249, -700}}, 1e-4);
    ExpectCurve(trunk.q, {{0, -249, 0}, {249, 0, -m}, {0, 249, 0}, {-249, 0, -m}, {0, -249, 0}}, 1e-4);
    const Curves body = f.Build(input, kBody1, kSide0, 4);
    ExpectCurve(body.p, {{-249, 0, -m}, {0, -249, 0}, {0, 0, 399.3140}, {0, 249, 0}, {-249, 0, -m}}, 1e-4);
    ExpectCurve(body.q, {{-582.5829, 0, 651}, {-500, -149, 800}, {-417.4171, 0, 949}, {-500, 149, 800},
                         {-582.5829, 0, 651}},
                1e-4);
    const Curves outlet = f.Build(input, kOutlet1, kSide0, 4);
    for (int i = 0; i <= 4; ++i) EXPECT_NEAR(Dist(outlet.p[i], body.q[i]), 0.0, 1e-12);
    ExpectCurve(outlet.q, {{-700, 0, 651}, {-700, -149, 800}, {-700, 0, 949}, {-700, 149, 800}, {-700, 0, 651}}, 1e-4);
}

TEST(FivePieces, OneValuesObjectServesEveryPieceSideAndStepCount) {
    // The values keep the ring angles they were asked for: start angles and
    // step counts asked for in turn must each give the curves of new values.
    const Input input = MakeInput({1000, 1500, 800, 300, 200, 2, 500}, 13);
    const FivePieceValues shared = ReadValues(k064000, &input.in);
    const struct {
        int piece, side, n;
    } cases[] = {{kBody1, kSide0, 16}, {kBody1, kSide0, 8}, {kBody2, kOuterSurface, 8}, {kTrunk, kInnerSurface, 8},
                 {kOutlet2, kSide0, 16}, {kOutlet1, kOuterSurface, 5}, {kBody1, kSide0, 16}};
    for (const auto& c : cases) {
        std::vector<fw::Point3> p(size_t(c.n) + 1), q(p.size()), freshP(p.size()), freshQ(p.size());
        BuildBranchPieceCurves(shared, c.piece, c.side, p.data(), q.data(), c.n);
        BuildBranchPieceCurves(ReadValues(k064000, &input.in), c.piece, c.side, freshP.data(), freshQ.data(), c.n);
        for (size_t i = 0; i < p.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "piece " << c.piece << " n " << c.n << " point " << i);
            EXPECT_EQ(std::memcmp(&p[i], &freshP[i], sizeof p[i]), 0);
            EXPECT_EQ(std::memcmp(&q[i], &freshQ[i], sizeof q[i]), 0);
        }
    }
}

TEST(FivePieces, AsymmetricWithLevelEqualOutletsBuildsTheSymmetricCurves) {
    const Input sym = MakeInput({1000, 1500, 800, 300, 200, 2, 500}, 13, 3);
    const Input asym = MakeInput({200, 200, 0, 0, 1500, 800, 500, 2, 300, 300, 1000}, 24, 3);
    for (int piece = 0; piece < kFivePieces; ++piece) {
        for (int side : {1, 0, -1}) {
            SCOPED_TRACE(std::to_string(piece) + " side " + std::to_string(side));
            const Curves a = Figure("064100").Build(asym, piece, side, 12);
            const Curves s = Figure("064000").Build(sym, piece, side, 12);
            // Outlet 2 starts half a turn later in the asymmetric figure.
            const int shift = piece == kOutlet2 ? 6 : 0;
            for (int i = 0; i <= 12; ++i) {
                EXPECT_NEAR(Dist(a.p[i], s.p[(i + shift) % 12]), 0.0, 1e-9) << i;
                EXPECT_NEAR(Dist(a.q[i], s.q[(i + shift) % 12]), 0.0, 1e-9) << i;
            }
        }
    }
}

TEST(FivePieces, VerticalOutletEndsInAHorizontalCircle) {
    // Outlet 1 at 90 degrees, outlet 2 level.
    const FigureCase& f = Figure("064100");
    const Input input = MakeInput({200, 250, 90, 0, 1500, 800, 500, 2, 300, 250, 1000}, 24, 2);
    const Curves outlet = f.Build(input, kOutlet1, kSide0, 8);
    for (const fw::Point3& q : outlet.q) EXPECT_NEAR(q.z, 800 + 200, 1e-9);
    // Its knee mitre's half angle is -alpha/2: the knee plane rises by
    // tan(alpha/2) towards +x through the knee centre.
    const double alpha = std::atan2(500, 800);
    const Curves body = f.Build(input, kBody1, kSide0, 8);
    for (const fw::Point3& k : body.q) EXPECT_NEAR(k.z - 800, (k.x + 500) * std::tan(alpha / 2), 1e-9);
}

TEST(RoundBranch, StartsAndCrotch) {
    const FigureCase& f = Figure("063000");
    const Input input = f.MakeDefaultInput(2);
    const double rho = (500 - 2) / 2.0;
    const Curves stem = f.Build(input, kStem, kSide0, 8);
    EXPECT_NEAR(stem.p[0].y, -rho, 1e-12);
    EXPECT_NEAR(stem.p[0].z, 800 - 1500, 1e-12);
    for (const fw::Point3& q : stem.q) EXPECT_NEAR(q.z, -std::tan(std::atan2(500, 800) / 2) * std::fabs(q.x), 1e-12);
    const Curves leg1 = f.Build(input, kLeg1, kSide0, 8), leg2 = f.Build(input, kLeg2, kSide0, 8);
    // Both legs start on their inner side, on the crotch, at the same point.
    EXPECT_NEAR(leg1.p[0].x, 0.0, 1e-12);
    EXPECT_NEAR(Dist(leg1.p[0], leg2.p[0]), 0.0, 1e-9);
    // The inner halves lie on x = 0 and meet along the same curve: leg 2 at
    // index n - i mirrors leg 1 at index i.
    for (int i = 0; i <= 8; ++i) {
        const fw::Point3 a = leg1.p[i], b = leg2.p[8 - i];
        EXPECT_NEAR(a.x, -b.x, 1e-9) << i;
        EXPECT_NEAR(a.y, b.y, 1e-9) << i;
        EXPECT_NEAR(a.z, b.z, 1e-9) << i;
    }
    // The outer halves are the stem's mitre points.
    EXPECT_POINT_NEAR(leg1.p[4], -rho, 0, -rho * std::tan(std::atan2(500, 800) / 2), 1e-9);
}

TEST(PieceCurves, DivisionsFaceAndClosure) {
    struct Case {
        int option17;
        int n;
    };
    for (const FigureCase& f : AllFigures()) {
        SCOPED_TRACE(f.code);
        for (const Case c : {Case{0, 4}, Case{1, 4}, Case{-3, 4}, Case{2, 8}}) {
            Input input = f.MakeDefaultInput(c.option17);
            EXPECT_EQ(DivisionCount(&input.in), c.n);
        }
        Input input = f.MakeDefaultInput(3);
        for (int piece = 0; piece < f.pieces; ++piece) {
            for (int side : {1, 0, -1}) {
                const Curves c = f.Build(input, piece, side, 12);
                EXPECT_NEAR(Dist(c.p[12], c.p[0]), 0.0, 1e-12);
                EXPECT_NEAR(Dist(c.q[12], c.q[0]), 0.0, 1e-12);
            }
            // The other face reverses the development surface's curves only.
            const Curves front = f.Build(input, piece, 0, 12), outer = f.Build(input, piece, 1, 12);
            input.OuterSurface(1);
            const Curves back = f.Build(input, piece, 0, 12), outerBack = f.Build(input, piece, 1, 12);
            input.OuterSurface(0);
            for (int i = 0; i <= 12; ++i) {
                EXPECT_EQ(Dist(back.p[i], front.p[12 - i]), 0.0);
                EXPECT_EQ(Dist(back.q[i], front.q[12 - i]), 0.0);
                EXPECT_EQ(Dist(outerBack.p[i], outer.p[i]), 0.0);
            }
        }
    }
}

}  // namespace
}  // namespace fig::ypieces::test
