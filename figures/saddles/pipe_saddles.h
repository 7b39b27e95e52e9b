// The saddles whose cut curves on the round pipe are computed from their
// dimensions: the box (052000, 052200), the vertical saddles (053000,
// 053200) and the special saddle (055000).  A figure is its row below; its
// binding gives the exports its builders, checks and bend-line callbacks,
// and runs the branch-on-body technology export over its sheets.
#pragma once

#include "binding.h"
#include "box.h"
#include "branch_on_body.h"
#include "branch_on_body_technology.h"
#include "part_variants.h"
#include "saddle_plugin.h"
#include "special_saddle.h"
#include "technology_pass.h"
#include "vertical_saddle.h"

namespace fig::saddles {

// The pipe passes of the box and of the vertical saddle: the hole's quarter
// marks at its geometric quarter points, where the branch pass marks the
// foot, at hole vertices h/4 and 3h/4 with h = 6p + 8 (the middles of the
// end curves) and h = 8p (the middles of the half circles).
constexpr tech::TechnologyVariant WithHoleQuarters(tech::TechnologyVariant v, tech::Linear quarterCount) {
    v.hole.quarterCount = quarterCount;
    return v;
}
inline constexpr tech::TechnologyVariant kBodyBox = WithHoleQuarters(tech::kBodyRound, {6, 8});
inline constexpr tech::TechnologyVariant kBodyVerticalSaddle = WithHoleQuarters(tech::kBodyRound, {8, 0});

// ---- the figures ------------------------------------------------------------------
//                                           D  s  d  L  p  v  l  w  H  t
inline constexpr BoxFigure k052000{"052000", {0, 1, 2, 3, 4, -1, 5, 6, 7, 8}, TopWiderThan::kFoot, kBoxChecks,
                                   tech::kBranchBox, kBodyBox};
inline constexpr BoxFigure k052200{"052200", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, TopWiderThan::kPipe, kBoxChecks,
                                   tech::kBranchBox, kBodyBox};
//                                                       D  t  d  L  p  Z   W  X  T  F
inline constexpr VerticalSaddleFigure k053000{"053000", {0, 1, 2, 3, 4, -1, 5, 6, 7, 8}, kVerticalSaddleChecks,
                                              tech::kBranchVerticalSaddle, kBodyVerticalSaddle};
inline constexpr VerticalSaddleFigure k053200{"053200", {0, 1, 2, 3, 5, 4, 6, 7, 8, 9}, kVerticalSaddleChecks,
                                              tech::kBranchVerticalSaddle, kBodyVerticalSaddle};
//                                                     D  t  d  L  p  a  b  H  l  T
inline constexpr SpecialSaddleFigure k055000{"055000", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, kSpecialSaddleChecks,
                                             tech::kBranchSpecialFirst, tech::kBranchSpecialSecond,
                                             tech::kBodySpecial};

// ---- the exports of each plug-in, bound to its row ---------------------------------

// What the three forms share: the code, the pipe pass's callback (the
// whole pipe with one division more) and the export over the pipe sheet and
// the branch sheets.  Form gives PipeRings, Check, Plane, Space and the
// callbacks of its branch sheets.
template <typename Form, const auto& F>
struct PipeSaddlePlugin {
    static constexpr const char* kCode = F.code;
    static void PipeBendLineContours(const fw::CalcInput* in, fw::Point3** a, fw::Point3** b, int n) {
        if (a && b) Form::PipeRings(in, kDevelopmentSurface, *a, *b, n + 1);
    }
    // The first branch sheet's bend lines.
    static void BendLineContours(const fw::CalcInput* in, fw::Point3** a, fw::Point3** b, int n) {
        Form::BendLineContours(in, a, b, n);
    }
    static int Check(fw::CalcInput* input) { return Form::Check(input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return Form::Plane(input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return Form::Space(input, space); }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        static constexpr tech::TechnologyVariant kBody = tech::WithCallback(F.bodyVariant, &PipeBendLineContours);
        static constexpr tech::TechnologyVariant kBranch = tech::WithCallback(F.variant, &BendLineContours);
        if constexpr (requires { F.secondVariant; }) {
            static constexpr tech::TechnologyVariant kSecond =
                tech::WithCallback(F.secondVariant, &Form::SecondBendLineContours);
            return roundbodies::RunBranchOnBodyTechnology({kBody, kBranch, -1, &kSecond}, input, plane, result);
        } else {
            return roundbodies::RunBranchOnBodyTechnology({kBody, kBranch}, input, plane, result);
        }
    }
};

template <const BoxFigure& F>
struct BoxForm {
    static void PipeRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildBoxPipeRings(F, in, side, a, b, n);
    }
    static void BendLineContours(const fw::CalcInput* in, fw::Point3** a, fw::Point3** b, int n) {
        BoxBendLineContours(F, in, a, b, n);
    }
    static int Check(fw::CalcInput* input) { return CheckBox(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return DevelopBox(F, input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshBox(F, input, space); }
};

template <const VerticalSaddleFigure& F>
struct VerticalSaddleForm {
    static void PipeRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildVerticalSaddlePipeRings(F, in, side, a, b, n);
    }
    static void BendLineContours(const fw::CalcInput* in, fw::Point3** a, fw::Point3** b, int n) {
        VerticalSaddleBendLineContours(F, in, a, b, n);
    }
    static int Check(fw::CalcInput* input) { return CheckVerticalSaddle(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return DevelopVerticalSaddle(F, input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshVerticalSaddle(F, input, space); }
};

template <const SpecialSaddleFigure& F>
struct SpecialSaddleForm {
    static void PipeRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildSpecialPipeRings(F, in, side, a, b, n);
    }
    static void BendLineContours(const fw::CalcInput* in, fw::Point3** a, fw::Point3** b, int n) {
        UpperBendLineContours(F, in, a, b, n);
    }
    static void SecondBendLineContours(const fw::CalcInput* in, fw::Point3** a, fw::Point3** b, int n) {
        LowerBendLineContours(F, in, a, b, n);
    }
    static int Check(fw::CalcInput* input) { return CheckSpecialSaddle(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return DevelopSpecialSaddle(F, input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshSpecialSaddle(F, input, space); }
};

template <const BoxFigure& F>
struct Plugin<F> : PipeSaddlePlugin<BoxForm<F>, F> {};
template <const VerticalSaddleFigure& F>
struct Plugin<F> : PipeSaddlePlugin<VerticalSaddleForm<F>, F> {};
template <const SpecialSaddleFigure& F>
struct Plugin<F> : PipeSaddlePlugin<SpecialSaddleForm<F>, F> {};

}  // namespace fig::saddles
