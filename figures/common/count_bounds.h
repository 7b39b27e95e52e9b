// A figure's own bounds of its counts: below the shared clamp bound
// fw::kMaxLoopCount where that many divisions (or gores) with every switch on
// would not calculate in seconds within 1 GB, since every sheet carries a
// piece of every division.  The exports read such a count as at most its
// bound, in the check and in every geometry and technology export alike, so
// a figure above its bound calculates exactly as at the bound.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "calc_input.h"
#include "technology_pass.h"

namespace fig {

// The integer option (or parameter) at `at` is read as at most `bound`;
// none where `at` is negative or `bound` is 0.
struct CountBound {
    bool option;
    int32_t at;
    int32_t bound;
};

// The bound of the divisions of a figure whose pass is `v`: the option of
// its divisions slot (and of the second division value where it has one).
constexpr std::array<CountBound, 2> DivisionsBounds(const tech::TechnologyVariant& v, int32_t bound) {
    return {{{true, v.options.index[tech::kDivisions], bound},
             {true, v.options.index[tech::kKnuckleDivisions], bound}}};
}

// The input the exports calculate on: the input itself while every bounded
// count is within its bound, otherwise copies of its parameter and option
// records with each such count at its bound (the condition records the
// input's own, so the check's flags land there).
class BoundedInput {
public:
    BoundedInput(fw::CalcInput* input, std::span<const CountBound> bounds);
    fw::CalcInput* Get() { return in_; }

private:
    std::vector<fw::ParameterRecord> parameters_;
    std::vector<fw::OptionRecord> options_;
    fw::CalcInput copy_{};
    fw::CalcInput* in_;
};

}  // namespace fig
