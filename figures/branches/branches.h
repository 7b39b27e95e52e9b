// The branch pipes: a round branch cut into a round pipe (030000, 030100,
// 031000, 031100, 030212) by the branch-on-body method of round-bodies/.
//
// A figure is its row in the table below: the parameter positions, the
// branch form, the conditions and the technology variants of its body and
// branch sheets.  Its binding gives the method the ring builders and the
// side test.
#pragma once

#include "binding.h"
#include "branch_on_body.h"
#include "branch_on_body_technology.h"
#include "branch_pipes.h"
#include "part_variants.h"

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

inline constexpr const PipeBranchFigure* kAllPipeBranches[] = {&k030000, &k030100, &k031000, &k031100, &k030212};

// ---- the exports of each plug-in, bound to its row ---------------------------------
template <const auto& F>
struct Plugin;

template <const PipeBranchFigure& F>
struct Plugin<F> {
    static constexpr const char* kCode = F.code;
    static void BuildBodyRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildPipeBodyRings(F, in, side, a, b, n);
    }
    static void BuildBranchRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildPipeBranchRings(F, in, side, a, b, n, false);
    }
    static int IsOnBranchSide(const fw::CalcInput* in, const fw::Point3* p) {
        return roundbodies::IsOnRoundBodyBranchSide(in, p);
    }
    static int Check(fw::CalcInput* input) { return CheckPipeBranch(F, roundbodies::BranchOnBodyOf<Plugin>(), input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) {
        return roundbodies::PlaneGeometry<Plugin>(input, plane);
    }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) {
        return roundbodies::SpaceGeometry<Plugin>(input, space);
    }
    // The branch pass's bend lines: the branch's development-surface rings
    // with one division more, their first ring on the plane x = 0.
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int n) {
        if (first && second) BuildPipeBranchRings(F, input, kDevelopmentSurface, *first, *second, n + 1, true);
    }
    static void BodyBendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int n) {
        if (first && second) BuildPipeBodyRings(F, input, kDevelopmentSurface, *first, *second, n + 1);
    }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        static constexpr tech::TechnologyVariant kBody = tech::WithCallback(F.bodyVariant, &BodyBendLineContours);
        static constexpr tech::TechnologyVariant kBranch = tech::WithCallback(F.variant, &BendLineContours);
        return roundbodies::RunBranchOnBodyTechnology({kBody, kBranch, F.at.holeOffset}, input, plane, result);
    }
};

}  // namespace fig::branches
