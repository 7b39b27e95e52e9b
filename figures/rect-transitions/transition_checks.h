// The condition frame of the rectangle transitions: a figure evaluates its
// conditions in their order, each named; record k of the condition list
// reports condition k.
#pragma once

#include <vector>

#include "calc_input.h"
#include "conditions.h"
#include "plugin_input.h"

namespace recttrans {

struct NamedCheck {
    const char* name;
    bool holds;
};

// The condition-check export over the evaluated conditions: clears every
// ok flag, sets flag k when condition k holds, returns 1 when all hold,
// else 0.
inline int ReportConditions(fw::CalcInput* input, const std::vector<NamedCheck>& checks) {
    fw::ClearConditions(input);
    bool all = true;
    int k = 0;
    for (const NamedCheck& c : checks) all = fw::SetCondition(input, k++, c.holds) && all;
    // The row after the figure's own: every value finite and in range.
    return fig::SetValuesInRange(input, k) && all ? 1 : 0;
}

}  // namespace recttrans
