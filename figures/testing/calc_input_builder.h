// A calculation input built in code, records set by position, for the
// families' tests of their plug-ins' drivers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc_input.h"

namespace fig::test {

// The records and the input that points at them.
struct Input {
    std::vector<fw::ParameterRecord> params;
    std::vector<fw::OptionRecord> options;
    std::vector<fw::ConditionRecord> conditions;
    fw::CalcInput in{};

    Input(int parameterCount, int optionCount, int conditionCount)
        : params(size_t(parameterCount)), options(size_t(optionCount)),
          conditions(size_t(conditionCount)) {
        Sync();
    }
    Input(const Input& o) : params(o.params), options(o.options), conditions(o.conditions) { Sync(); }
    Input& operator=(const Input&) = delete;

    void Sync() {
        in.parameterCount = int32_t(params.size());
        in.parameters = params.empty() ? nullptr : params.data();
        in.optionCount = int32_t(options.size());
        in.options = options.empty() ? nullptr : options.data();
        in.conditionCount = int32_t(conditions.size());
        in.conditions = conditions.empty() ? nullptr : conditions.data();
    }
    Input& Param(int at, double v) {
        if (at >= 0 && at < int(params.size())) params[size_t(at)].value = v;
        return *this;
    }
    Input& Choice(int at, int c) {
        if (at >= 0 && at < int(params.size())) params[size_t(at)].choiceIndex = c;
        return *this;
    }
    Input& Divisions(int n) {
        options[17].intValue = n;
        return *this;
    }
    Input& OuterSurface(int c) {
        options[7].choiceIndex = c;
        return *this;
    }
    Input& SeamAngle(double degrees) {
        options[19].value = degrees;
        return *this;
    }
    // Ok flags as a string of 0 and 1, one per record.
    std::string Flags() const {
        std::string s;
        for (const auto& c : conditions) s += c.ok ? '1' : '0';
        return s;
    }
};

}  // namespace fig::test
