// A calculation input built in code, records set by position, for the
// families' tests of their plug-ins' drivers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calc_input.h"
#include "result_owners.h"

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
    // The records of an input read elsewhere, its texts shared.
    explicit Input(const fw::CalcInput& base)
        : params(base.parameters, base.parameters + (base.parameters ? base.parameterCount : 0)),
          options(base.options, base.options + (base.options ? base.optionCount : 0)),
          conditions(base.conditions, base.conditions + (base.conditions ? base.conditionCount : 0)), in(base) {
        Sync();
    }
    // A copy's blocks are exactly as long as its tables.
    Input(const Input& o) : params(o.params), options(o.options), conditions(o.conditions), in(o.in) { Sync(); }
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

// A parameter layout written as its names in order ("L Y X t r": L at 0,
// Y at 1 and so on): the position of each name and the number of names.
struct Layout {
    std::map<std::string, int> at;
    int count = 0;
};
inline Layout ParseLayout(const std::string& names) {
    Layout layout;
    std::istringstream words(names);
    for (std::string w; words >> w; ++layout.count) layout.at[w] = layout.count;
    return layout;
}

// The plane, technology and space exports of a figure run on an input
// without records, as from a description file that gives fewer records than
// the figure reads: each succeeds; the results stay for the family's checks.
struct NoRecordsRun {
    Input input{0, 0, 0};
    Plane plane;
    Space space;
    fw::TechResult tech{};

    NoRecordsRun() = default;
    NoRecordsRun(const NoRecordsRun&) = delete;
    ~NoRecordsRun() { fw::FreeTechResult(&tech); }

    template <typename Exports>
    void Run(const Exports& ex) {
        EXPECT_EQ(ex.plane(&input.in, &plane.result), 0);
        EXPECT_EQ(ex.tech(&input.in, &plane.result, &tech), 0);
        EXPECT_EQ(ex.space(&input.in, &space.result), 0);
    }
};

// Runs a condition check on `input` with every ok flag set before (the
// check clears each first): the figure's `count` conditions give `flags`,
// the frame's condition after them (where the input has its record) holds,
// as the cases' values are all in range, the records after it are 0, and the
// check gives 1 only when every flag is 1.
template <typename Check>
void ExpectConditionFlags(Input& input, Check check, int count, const std::string& flags) {
    for (auto& r : input.conditions) r.ok = 1;
    const int result = check(&input.in);
    ASSERT_EQ(int(flags.size()), count);
    std::string expected = flags;
    if (expected.size() < input.conditions.size()) expected += '1';
    expected += std::string(input.conditions.size() - expected.size(), '0');
    EXPECT_EQ(input.Flags(), expected);
    EXPECT_EQ(result, flags.find('0') == std::string::npos ? 1 : 0);
}

}  // namespace fig::test
