// The branch pipes: a round branch cut into a round pipe (030000, 030100,
// 031000, 031100, 030212), into an element (040000 to 041100) or into a
// cone (100000, 100100, and through its wall 101000) by the branch-on-body method of round-bodies/.
//
// A figure is its row in the table below: the parameter positions, the
// branch form, the conditions and the technology variants of its body and
// branch sheets.  Its binding gives the method the ring builders and the
// side test.
#pragma once

#include "bend_branch.h"
#include "binding.h"
#include "cone_wall_branch.h"
#include "branch_on_body.h"
#include "branch_on_body_binding.h"
#include "branch_pipes.h"
#include "element_branches.h"
#include "part_variants.h"
#include "strip_binding.h"
#include "variants.h"

namespace fig::branches {

// ---- the figures ------------------------------------------------------------------
// A cylindrical branch with its far end square to the axis is the cone
// form without a cone angle.
//                                                   D  tD L  z  d  td b  l  a   y   turn tilt off
inline constexpr PipeBranchFigure k030000{"030000", BranchForm::kCone, {0, 7, 3, 4, 2, 1, 5, 6, -1, -1, -1, -1, -1},
                                          kCentredPipeChecks, tech::kBranchRound, tech::kBodyRound};
inline constexpr PipeBranchFigure k030100{"030100", BranchForm::kCone, {0, 8, 3, 4, 2, 1, 5, 6, -1, 7, -1, -1, -1},
                                          kOffsetPipeChecks, tech::kBranchRound, tech::kBodyRound};
inline constexpr PipeBranchFigure k031000{"031000", BranchForm::kCone, {0, 8, 3, 4, 2, 1, 5, 6, 7, -1, -1, -1, -1},
                                          kCentredConeChecks, tech::kBranchRound, tech::kBodyRound};
inline constexpr PipeBranchFigure k031100{"031100", BranchForm::kCone, {0, 9, 3, 4, 2, 1, 5, 6, 7, 8, -1, -1, -1},
                                          kOffsetConeChecks, tech::kBranchRound, tech::kBodyRound};
inline constexpr PipeBranchFigure k030212{"030212", BranchForm::kTiltedEnd, {5, 11, 10, 9, 6, 4, 8, 2, -1, 7, 0, 1, 3},
                                          kTiltedEndChecks, tech::kBranchRound, tech::kBodyRound};

//                                                      D2 g  tb D  H  a  b  L  D1 y0  e  cone te
inline constexpr ElementBranchFigure k040000{"040000", {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9, -1, 10},
                                             kElementPipeChecks, tech::kBranchRound, tech::kBodyRound};
inline constexpr ElementBranchFigure k040100{"040100", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, 11},
                                             kElementOffsetPipeChecks, tech::kBranchRound, tech::kBodyRound};
inline constexpr ElementBranchFigure k041000{"041000", {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9, 10, 11},
                                             kElementConeChecks, tech::kBranchRound, tech::kBodyRound};
inline constexpr ElementBranchFigure k041100{"041100", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                             kElementOffsetConeChecks, tech::kBranchRound, tech::kBodyRound};

// The cone: an element without offset or inclination of its upper end.
inline constexpr ElementBranchFigure k100000{"100000", {7, -1, 0, 1, 2, 3, 4, 5, 6, -1, -1, -1, 8},
                                             kConeBodyChecks, tech::kBranchRound, tech::kBodyCone};
inline constexpr ElementBranchFigure k100100{"100100", {7, -1, 0, 1, 2, 3, 4, 5, 6, 8, -1, -1, 9},
                                             kConeBodyOffsetChecks, tech::kBranchRound, tech::kBodyCone};

// The branch through a cone wall: the cone's pass and the conical branch's.
inline constexpr ConeWallBranchFigure k101000{"101000", kConeWallChecks, tech::kBranchCone, tech::kBodyCone};

// The branch on a segmented bend: one round strip, the round pass.
inline constexpr BendBranchFigure k110000{"110000", kBendBranchChecks, tech::kRoundPass};

// ---- the exports of each plug-in, bound to its row ---------------------------------
template <const auto& F>
struct Plugin;

template <const PipeBranchFigure& F>
struct Plugin<F> : roundbodies::BranchOnBodyExports<Plugin<F>> {
    static constexpr const char* kCode = F.code;
    static constexpr const tech::TechnologyVariant& kBodyVariant = F.bodyVariant;
    static constexpr const tech::TechnologyVariant& kBranchVariant = F.variant;
    static constexpr int kHoleOffsetParameter = F.at.holeOffset;
    static void BuildBodyRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildPipeBodyRings(F, in, side, a, b, n);
    }
    static void BuildBranchRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildPipeBranchRings(F, in, side, a, b, n, false);
    }
    // The branch pass's: the far end square to the axis, the near ring on
    // the plane x = 0.
    static void BuildBranchBendRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildPipeBranchRings(F, in, side, a, b, n, true);
    }
    static int IsOnBranchSide(const fw::CalcInput* in, const fw::Point3* p) {
        return roundbodies::IsOnRoundBodyBranchSide(in, p);
    }
    static int Check(fw::CalcInput* input) { return CheckPipeBranch(F, roundbodies::BranchOnBodyOf<Plugin>(), input); }
};

template <const ElementBranchFigure& F>
struct Plugin<F> : roundbodies::BranchOnBodyExports<Plugin<F>> {
    static constexpr const char* kCode = F.code;
    static constexpr const tech::TechnologyVariant& kBodyVariant = F.bodyVariant;
    static constexpr const tech::TechnologyVariant& kBranchVariant = F.variant;
    static constexpr int kHoleOffsetParameter = -1;
    static void BuildBodyRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildElementBodyRings(F, in, side, a, b, n);
    }
    static void BuildBranchRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildElementBranchRings(F, in, side, a, b, n);
    }
    static void BuildBranchBendRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildElementBranchRings(F, in, side, a, b, n);
    }
    static int IsOnBranchSide(const fw::CalcInput* in, const fw::Point3* p) {
        return IsOnElementBranchSide(F, in, p);
    }
    static int Check(fw::CalcInput* input) {
        return CheckElementBranch(F, roundbodies::BranchOnBodyOf<Plugin>(), input);
    }
};

template <const ConeWallBranchFigure& F>
struct Plugin<F> : roundbodies::BranchOnBodyExports<Plugin<F>> {
    static constexpr const char* kCode = F.code;
    static constexpr const tech::TechnologyVariant& kBodyVariant = F.bodyVariant;
    static constexpr const tech::TechnologyVariant& kBranchVariant = F.variant;
    static constexpr int kHoleOffsetParameter = -1;
    static constexpr roundbodies::BranchPart kBranchPart = roundbodies::BranchPart::kBeforeCurve;
    static void BuildBodyRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildConeWallBodyRings(in, side, a, b, n);
    }
    static void BuildBranchRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildConeWallBranchRings(in, side, a, b, n);
    }
    static void BuildBranchBendRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildConeWallBranchRings(in, side, a, b, n);
    }
    static int IsOnBranchSide(const fw::CalcInput* in, const fw::Point3* p) {
        return roundbodies::IsOnRoundBodyBranchSide(in, p);
    }
    static int Check(fw::CalcInput* input) {
        return CheckConeWallBranch(F, roundbodies::BranchOnBodyOf<Plugin>(), input);
    }
};

struct BendBranchStrip {
    static void Build(const BendBranchFigure&, const fw::CalcInput* in, int side, fw::Point3* first,
                      fw::Point3* second, int b) {
        BuildBendBranchRings(in, side, first, second, b);
    }
    static int Check(const BendBranchFigure& f, fw::CalcInput* in) { return CheckBendBranch(f, in); }
    static constexpr OutlineForm Form(const BendBranchFigure&) { return OutlineForm::kRound; }
    static constexpr BendLineForm BendForm(const BendBranchFigure&) { return BendLineForm::kRound; }
};

template <const BendBranchFigure& F>
struct Plugin<F> : StripPlugin<BendBranchStrip, F> {};

// The family's figures: every row of its tables, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::tuple kFigures{
    &k030000, &k030100, &k031000, &k031100, &k030212, &k040000, &k040100, &k041000, &k041100,
    &k100000, &k100100, &k101000, &k110000,
};

}  // namespace fig::branches
