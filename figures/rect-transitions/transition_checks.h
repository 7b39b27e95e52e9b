// The conditions of the rectangle transitions, in the figures' condition
// frame (common/conditions.h): each figure lists named checks over its row
// and parameter view, in the order of its condition records; the count is
// the list's size.
#pragma once

#include "figures/common/conditions.h"

namespace recttrans {

// What a transition's conditions read: its row and the parameter view read
// from the input.
template <typename Figure, typename Params>
struct TransitionValues {
    const Figure* figure;
    Params p;
};

}  // namespace recttrans
