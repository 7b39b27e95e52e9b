// The binding of a ruled-strip figure's table row to the plug-in exports:
// the row's own builder and check, the drivers of its outline form, its
// bend-line contours and its technology variant (a field of the row) with
// that bend-line callback.  A family gives its traits S:
//
//     S::Build(row, input, side, first, second, b)   the outline pair
//     S::Check(row, input)                           the condition check
//     S::Form(row), S::BendForm(row)                 outline and bend-line forms
//
// and its rows carry `code` and `variant`.
#pragma once

#include "bend_lines.h"
#include "binding.h"
#include "pieces.h"
#include "technology_pass.h"

namespace fig {

template <typename S, const auto& F>
struct StripPlugin {
    static constexpr const char* kCode = F.code;
    static void Build(const fw::CalcInput* input, int side, fw::Point3* first, fw::Point3* second, int b) {
        S::Build(F, input, side, first, second, b);
    }
    static int Check(fw::CalcInput* input) { return S::Check(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) {
        return DevelopFigure(input, plane, S::Form(F), &Build);
    }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) {
        return MeshFigure(input, space, S::Form(F), &Build);
    }
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int k) {
        BuildBendLineContours(S::BendForm(F), &Build, input, first, second, k);
    }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        return RunTechnology<F.variant, &BendLineContours>(input, plane, result);
    }
};

}  // namespace fig
