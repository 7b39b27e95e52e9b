// The bends and offsets: the two-piece elbows (070000 to 071000), the
// segmented bends (072000 to 073000), the reducing bend (074000) and the
// round offsets (080000 to 080111).  A figure is its row in the tables of
// bend_figures.h and offset_figures.h; this header binds a row's exports.
#pragma once

#include <array>

#include "bend_figures.h"
#include "binding.h"
#include "offset_figures.h"
#include "technology_pass.h"

namespace fig::bends {

template <const auto& F>
struct Plugin;

// What the bend and offset bindings share: the calculation exports and the
// technology export of the row's two layouts.
template <const auto& F>
struct PipePiecePlugin {
    static constexpr const char* kCode = F.code;
    static constexpr std::array kCountBounds = DivisionsBounds(F.variant, F.divisionsBound);
    static int Check(fw::CalcInput* input) { return CheckConditions(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return Develop(F, input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return Mesh(F, input, space); }
};

template <const BendFigure& F>
struct Plugin<F> : PipePiecePlugin<F> {
    static int32_t CutCurves(const fw::CalcInput* input) { return JointCount(F, input); }
    static void SheetBendLines(int32_t sheet, const fw::CalcInput* input, fw::Point3** first, fw::Point3** second,
                               int m) {
        ReducingBendLineContours(F, sheet, input, first, second, m);
    }
    static constexpr tech::TechnologyVariant kOneSheet =
        tech::WithRowsCap(WithCutCurves(kOneSheetPass, &CutCurves), F.variant.rowsCap);
    static constexpr tech::TechnologyVariant kPieces =
        F.form == BendForm::kReducing ? tech::WithSheetCallback(F.variant, &SheetBendLines) : F.variant;
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        return RunBendTechnology(kOneSheet, kPieces, OneSheetLayout(F, input), input, plane, result);
    }
};

template <const OffsetFigure& F>
struct Plugin<F> : PipePiecePlugin<F> {
    static int32_t CutCurves(const fw::CalcInput*) { return kOffsetPieces - 1; }
    static constexpr tech::TechnologyVariant kOneSheet =
        tech::WithRowsCap(WithCutCurves(kOneSheetPass, &CutCurves), F.variant.rowsCap);
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        return RunBendTechnology(kOneSheet, F.variant, OneSheetLayout(F, input), input, plane, result);
    }
};

// The family's figures: every row of its tables, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::tuple kFigures{
    &k070000, &k070100, &k070110, &k071000, &k072000, &k072100, &k072110, &k072111, &k073000,
    &k074000, &k080000, &k080100, &k080110, &k080111,
};

}  // namespace fig::bends
