// The one way a plug-in binds its figure: FIG_DEFINE_PLUGIN(Binding) with
// the family's binding of one table row, for example
//
//     FIG_DEFINE_PLUGIN(fig::pipes::Plugin<fig::pipes::k001000>)
//
// A binding gives the figure code (taken from its row) and the four
// calculation functions of the exports.
#pragma once

#include "plugin.h"

#define FIG_DEFINE_PLUGIN(...)                                                              \
    using FigPluginBinding = __VA_ARGS__;                                                   \
    FW_DEFINE_PLUGIN(FigPluginBinding::kCode, FigPluginBinding::Check, FigPluginBinding::Space, \
                     FigPluginBinding::Plane, FigPluginBinding::Technology)
