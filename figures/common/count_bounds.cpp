/*
 * Looks for a count above its bound and only then copies the records and lowers the counts in the
 * copy.
 */
#include "count_bounds.h"

#include <algorithm>

namespace fig {

namespace {

// The record a bound reads, or null where the input has none.
int32_t* BoundedValue(fw::CalcInput* in, const CountBound& b) {
    if (b.at < 0 || b.bound <= 0) return nullptr;
    // A position past the last record is treated as absent, like a negative one.
    if (b.option) return b.at < in->optionCount ? &in->options[b.at].intValue : nullptr;
    return b.at < in->parameterCount ? &in->parameters[b.at].intValue : nullptr;
}

}  // namespace

BoundedInput::BoundedInput(fw::CalcInput* input, std::span<const CountBound> bounds) : in_(input) {
    bool above = false;
    for (const CountBound& b : bounds)
        if (const int32_t* v = BoundedValue(input, b)) above = above || *v > b.bound;
    if (!above) return;
    parameters_.assign(input->parameters, input->parameters + input->parameterCount);
    options_.assign(input->options, input->options + input->optionCount);
    copy_ = *input;
    copy_.parameters = parameters_.data();
    copy_.options = options_.data();
    // Switched before the loop, so that BoundedValue finds the copies and the caller's counts stay
    // as they are.
    in_ = &copy_;
    // With a bound of 200, 500 becomes 200 and 150 stays.
    for (const CountBound& b : bounds)
        if (int32_t* v = BoundedValue(in_, b)) *v = std::min(*v, b.bound);
}

}  // namespace fig
