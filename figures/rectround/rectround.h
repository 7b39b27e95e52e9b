// The rectangle-to-round transitions, each figure group in a header of its
// own: the sharp rectangle corners (014, sharp_corners.h), the rectangle
// end tilted over a round base (015, tilted_base.h) and the rounded corners
// (016, rounded.h).  A figure is its row there, bound by its Plugin
// specialisation.
#pragma once

#include <tuple>

#include "rounded.h"
#include "sharp_corners.h"
#include "tilted_base.h"

namespace fig::rectround {

// The family's figures: every row of its tables, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::tuple kFigures{
    &k014000, &k014100, &k014200, &k014210, &k014211, &k014212, &k015000, &k015100, &k016000,
    &k016100, &k016200, &k016210, &k016211, &k016212,
};

}  // namespace fig::rectround
