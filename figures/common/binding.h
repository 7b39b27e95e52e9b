// The one way a plug-in binds its figure: FIG_DEFINE_PLUGIN(Binding) with
// the family's binding of one table row, for example
//
//     FIG_DEFINE_PLUGIN(fig::pipes::Plugin<fig::pipes::k001000>)
//
// A binding gives the figure code (taken from its row) and the four
// calculation functions of the exports; its technology export is
// RunTechnology with the row's variant and the figure's bend-line callback.
#pragma once

#include "plugin.h"
#include "technology_pass.h"

namespace fig {

// The technology export of a binding: the row's variant V with the figure's
// bend-line callback (one count or two).
template <const tech::TechnologyVariant& V, auto Callback>
int RunTechnology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
    static constexpr tech::TechnologyVariant kVariant = tech::WithCallback(V, Callback);
    return tech::RunPlaneTechnology(kVariant, input, plane, result);
}

}  // namespace fig

#define FIG_DEFINE_PLUGIN(...)                                                              \
    using FigPluginBinding = __VA_ARGS__;                                                   \
    FW_DEFINE_PLUGIN(FigPluginBinding::kCode, FigPluginBinding::Check, FigPluginBinding::Space, \
                     FigPluginBinding::Plane, FigPluginBinding::Technology)
