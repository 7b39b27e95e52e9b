// The saddles and boxes on a round pipe, each figure group in a header of
// its own; a figure is its row there, bound to the branch-on-body method of
// round-bodies/ by its Plugin specialisation.
#pragma once

#include <tuple>

#include "saddle_plugin.h"
#include "horizontal_saddle.h"
#include "pipe_saddles.h"

namespace fig::saddles {

// The family's figures: every row of its tables, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::tuple kFigures{
    &k050000, &k050100, &k050200, &k051000, &k051100, &k051200, &k052000, &k052200, &k053000, &k053200,
    &k055000,
};

}  // namespace fig::saddles
