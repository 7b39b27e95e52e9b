// The condition frame of a figure's check: the figure lists its conditions
// as named checks in the order of its description file's condition records;
// the number of conditions is the list's size.  The name is the key the
// figure's data table gives the condition, so that a test can compare the
// two condition by condition.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "calc_input.h"
#include "plugin_input.h"

namespace fig {

// One condition: its name and its test on the figure's values V.
template <typename V>
struct Check {
    const char* name;
    bool (*holds)(const V&);
    // Tested only when every condition before it holds (a test that needs
    // them, such as the end-crossing formulas); otherwise its flag stays 0.
    bool afterAll = false;
    // Tested only when every condition that is not gated holds, each gated
    // one on its own (formulas that need all the plain bounds, wherever they
    // stand in the list); otherwise its flag stays 0.
    bool gated = false;
    // A stop before this condition: when it does not hold, the check ends
    // here with 0 and this and every later flag stay 0 (values for which the
    // later formulas are undefined).
    bool (*stopUnless)(const V&) = nullptr;
};

template <typename V>
using Checks = std::span<const Check<V>>;

// Clears every condition flag, then sets flag k when checks[k] holds.  Every
// condition is tested and flagged, whatever the earlier ones gave, except
// those marked afterAll or gated and those behind a stop that failed.  1 when
// every condition holds, else 0.
template <typename V>
int RunChecks(fw::CalcInput* input, const V& values, Checks<V> checks) {
    fw::ClearConditions(input);
    bool all = true;
    bool hasGated = false;
    for (size_t k = 0; k < checks.size(); ++k) {
        if (checks[k].stopUnless && !checks[k].stopUnless(values)) return 0;
        if (checks[k].gated) {
            hasGated = true;
            continue;
        }
        if (checks[k].afterAll && !all) continue;
        all = fw::SetCondition(input, int(k), checks[k].holds(values)) && all;
    }
    if (!hasGated || !all) return all ? 1 : 0;
    for (size_t k = 0; k < checks.size(); ++k)
        if (checks[k].gated) all = fw::SetCondition(input, int(k), checks[k].holds(values)) && all;
    return all ? 1 : 0;
}

// Two lists of checks as one, the first one's first.
template <typename V, size_t A, size_t B>
constexpr std::array<Check<V>, A + B> Join(const std::array<Check<V>, A>& a, const std::array<Check<V>, B>& b) {
    std::array<Check<V>, A + B> out{};
    for (size_t i = 0; i < A; ++i) out[i] = a[i];
    for (size_t i = 0; i < B; ++i) out[A + i] = b[i];
    return out;
}

}  // namespace fig
