/*
 * Tests an input's values against the range and builds the copy in which each offending value is
 * NaN, leaving the caller's records unchanged.
 */
#include "figures/common/conditions.h"

#include <limits>

#include "plugin_input.h"

namespace fig {

bool ValuesInRange(const fw::CalcInput* input) {
    for (int k = 0; k < input->parameterCount; ++k)
        if (!InRange(fw::ParamValue(input, k))) return false;
    for (int k = 0; k < input->optionCount; ++k)
        if (!InRange(fw::OptionValue(input, k))) return false;
    return true;
}

namespace {

template <typename Record>
std::vector<Record> WithNaNs(const Record* records, int count) {
    std::vector<Record> out;
    // Null records or a count of zero give an empty vector, which the constructor turns into count
    // 0 and a null pointer.
    if (!records || count <= 0) return out;
    out.assign(records, records + count);
    for (Record& r : out)
        if (!InRange(r.value)) r.value = std::numeric_limits<double>::quiet_NaN();
    return out;
}

}  // namespace

InRangeInput::InRangeInput(const fw::CalcInput& input)
    : parameters_(WithNaNs(input.parameters, input.parameterCount)),
      options_(WithNaNs(input.options, input.optionCount)),
      input_(input) {
    // input_ still points at the caller's records here; without this redirection the check would
    // read the out-of-range values.
    input_.parameterCount = int32_t(parameters_.size());
    input_.parameters = parameters_.empty() ? nullptr : parameters_.data();
    input_.optionCount = int32_t(options_.size());
    input_.options = options_.empty() ? nullptr : options_.data();
}

}  // namespace fig
