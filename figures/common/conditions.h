// The condition frame of a figure's check: the figure lists its conditions
// as named checks in the order of its description file's condition records;
// the number of conditions is the list's size.  The name is the key the
// figure's data table gives the condition, so that a test can compare the
// two condition by condition.
//
// After the figure's own conditions the frame writes one more: every value of
// the input is a finite number of magnitude at most kValueLimit.  The
// generated description files carry its record after the figure's.  The
// plug-in binding runs the check with every value out of that range read as
// NaN (CheckValuesInRange), so the conditions whose tests read such a value
// fail as well, as every comparison with NaN does.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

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
    // A hint: its flag is set as it holds, but it does not decide the
    // check's result (nor, for afterAll, the conditions after it).
    bool hint = false;
};

template <typename V>
using Checks = std::span<const Check<V>>;

// The bound of every value (the framework's, which the host names too).
inline constexpr double kValueLimit = fw::kValueLimit;
// The name of the condition the frame adds after the figure's own.
inline constexpr const char* kValuesInRangeName = "finite";

// A finite number of magnitude at most kValueLimit (NaN is not).
inline bool InRange(double v) { return v >= -kValueLimit && v <= kValueLimit; }
// Every parameter's and option's value is in range.
bool ValuesInRange(const fw::CalcInput* input);

// Writes the frame's condition as flag `count`, after a figure's `count` own
// (the flags cleared before), and returns whether it holds.
inline bool SetValuesInRange(fw::CalcInput* input, int count) {
    return fw::SetCondition(input, count, ValuesInRange(input));
}

// The number of condition records of a figure with these checks: its own and
// the one the frame adds.
template <typename List>
constexpr int ConditionRecords(const List& checks) {
    return int(std::size(checks)) + 1;
}

// The input a check reads when some value is out of range: copies of the
// parameter and option records with each such value NaN, the condition
// records the input's own.
class InRangeInput {
public:
    explicit InRangeInput(const fw::CalcInput& input);
    fw::CalcInput* Get() { return &input_; }

private:
    std::vector<fw::ParameterRecord> parameters_;
    std::vector<fw::OptionRecord> options_;
    fw::CalcInput input_;
};

// Runs `check` on the input, or, when a value is out of range, on an
// InRangeInput of it: the conditions whose tests read that value fail, and
// the flags land in the input's condition records.
template <typename CheckFn>
int CheckValuesInRange(fw::CalcInput* input, CheckFn check) {
    if (ValuesInRange(input)) return check(input);
    InRangeInput nan(*input);
    return check(nan.Get());
}

// Clears every condition flag, then sets flag k when checks[k] holds.  Every
// condition is tested and flagged, whatever the earlier ones gave, except
// those marked afterAll or gated and those behind a stop that failed; a
// hint's flag does not count towards the result.  The
// flag after them is that of ValuesInRange, written first (a stop does not
// hide it; afterAll does not wait for it).  1 when every condition holds,
// else 0.
template <typename V>
int RunChecks(fw::CalcInput* input, const V& values, Checks<V> checks) {
    fw::ClearConditions(input);
    const bool inRange = SetValuesInRange(input, int(checks.size()));
    bool all = true;
    bool hasGated = false;
    for (size_t k = 0; k < checks.size(); ++k) {
        if (checks[k].stopUnless && !checks[k].stopUnless(values)) return 0;
        if (checks[k].gated) {
            hasGated = true;
            continue;
        }
        if (checks[k].afterAll && !all) continue;
        const bool holds = fw::SetCondition(input, int(k), checks[k].holds(values));
        if (!checks[k].hint) all = holds && all;
    }
    if (hasGated && all)
        for (size_t k = 0; k < checks.size(); ++k)
            if (checks[k].gated) {
                const bool holds = fw::SetCondition(input, int(k), checks[k].holds(values));
                if (!checks[k].hint) all = holds && all;
            }
    return all && inRange ? 1 : 0;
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
