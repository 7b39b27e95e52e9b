// The one way a plug-in binds its figure: FIG_DEFINE_PLUGIN(Binding) with
// the family's binding of one table row, for example
//
//     FIG_DEFINE_PLUGIN(fig::pipes::Plugin<fig::pipes::k001000>)
//
// A binding gives the figure code (taken from its row) and the four
// calculation functions of the exports; its technology export is
// RunTechnology with the row's variant and the figure's bend-line callback.
//
// The exports wrap the binding's functions (Exports below): the check runs
// with every value out of range read as NaN, the geometry and technology
// exports deliver the empty result at once for such an input (its formulas
// may run for minutes on it), and a geometry or technology result holding a
// number that is not finite is delivered empty.  A binding with a list
// kCountBounds (count_bounds.h) has every export calculate on its counts
// read as at most their bounds.
#pragma once

#include <span>

#include "count_bounds.h"
#include "figures/common/conditions.h"
#include "figure_rows.h"
#include "finite_results.h"
#include "plugin.h"
#include "result_codes.h"
#include "results.h"
#include "technology_pass.h"

namespace fig {

// The technology export of a binding: the row's variant V with the figure's
// bend-line callback (one count or two).
template <const tech::TechnologyVariant& V, auto Callback>
int RunTechnology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
    static constexpr tech::TechnologyVariant kVariant = tech::WithCallback(V, Callback);
    return tech::RunPlaneTechnology(kVariant, input, plane, result);
}

// The count bounds of a binding B: its list kCountBounds, or none.
template <typename B>
constexpr std::span<const CountBound> CountBoundsOf() {
    if constexpr (requires { std::span<const CountBound>(B::kCountBounds); })
        return std::span<const CountBound>(B::kCountBounds);
    else
        return {};
}

// The four calculation functions of the exports over a binding B.
template <typename B>
struct Exports {
    static constexpr const char* kCode = B::kCode;
    static constexpr std::span<const CountBound> kCountBounds = CountBoundsOf<B>();
    static int Check(fw::CalcInput* input) {
        BoundedInput bounded(input, kCountBounds);
        return CheckValuesInRange(bounded.Get(), &B::Check);
    }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) {
        if (!ValuesInRange(input)) return fw::kExportDone;
        BoundedInput bounded(input, kCountBounds);
        const int r = B::Space(bounded.Get(), space);
        if (!AllFinite(*space)) fw::FreeSpaceResult(space);
        return r;
    }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) {
        if (!ValuesInRange(input)) return fw::kExportDone;
        BoundedInput bounded(input, kCountBounds);
        const int r = B::Plane(bounded.Get(), plane);
        if (!AllFinite(*plane)) fw::FreePlaneResult(plane);
        return r;
    }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        if (!ValuesInRange(input)) return fw::kExportDone;
        BoundedInput bounded(input, kCountBounds);
        const int r = B::Technology(bounded.Get(), plane, result);
        if (!AllFinite(*result)) fw::FreeTechResult(result);
        return r;
    }
};

}  // namespace fig

#define FIG_DEFINE_PLUGIN(...)                                                                   \
    using FigPluginExports = ::fig::Exports<__VA_ARGS__>;                                        \
    FW_DEFINE_PLUGIN(FigPluginExports::kCode, FigPluginExports::Check, FigPluginExports::Space, \
                     FigPluginExports::Plane, FigPluginExports::Technology)
