// The condition frame's staging: plain checks all flagged, afterAll behind
// the first failure, gated ones only when every plain one holds (each on its
// own), a stop that ends the check, and hints that do not decide the result; the condition of values in range
// after the figure's own, and the check with out-of-range values read as NaN.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "figures/common/conditions.h"

namespace {

struct Values {
    double a, b, c;
};

bool APositive(const Values& v) { return v.a > 0; }
bool BPositive(const Values& v) { return v.b > 0; }
bool CPositive(const Values& v) { return v.c > 0; }
bool AAboveB(const Values& v) { return v.a > v.b; }
bool SumBelowTen(const Values& v) { return v.a + v.b + v.c < 10; }

std::string Flags(const std::vector<fw::ConditionRecord>& records) {
    std::string out;
    for (const fw::ConditionRecord& r : records) out += r.ok ? '1' : '0';
    return out;
}

template <size_t N>
std::string RunFrame(const std::array<fig::Check<Values>, N>& checks, const Values& v, int& result) {
    std::vector<fw::ConditionRecord> records(N + 1);
    for (fw::ConditionRecord& r : records) r.ok = 1;  // stale flags are cleared first
    fw::CalcInput input{};
    input.conditionCount = int(N);
    input.conditions = records.data();
    result = fig::RunChecks<Values>(&input, v, checks);
    return Flags(records);
}

TEST(ConditionFrame, StagesFlagWhatTheirOrderAllows) {
    using C = fig::Check<Values>;
    const std::array<C, 4> plainAndAfterAll{{{"a", APositive}, {"b", BPositive}, {.name = "ab",
                                                                                  .holds = AAboveB,
                                                                                  .afterAll = true}, {"c", CPositive}}};
    const std::array<C, 4> gatedInTheMiddle{
        {{"a", APositive}, {.name = "ab",
                            .holds = AAboveB,
                            .gated = true}, {.name = "sum",
                                                          .holds = SumBelowTen,
                                                          .gated = true}, {"c", CPositive}}};
    const std::array<C, 3> stopBeforeLast{{{"a", APositive}, {"b", BPositive}, {.name = "c",
                                                                                .holds = CPositive,
                                                                                .stopUnless = &APositive}}};
    const std::array<C, 3> hintThenAfterAll{
        {{"a", APositive}, {.name = "ab", .holds = AAboveB, .hint = true}, {.name = "sum",
                                                                          .holds = SumBelowTen,
                                                                          .afterAll = true}}};
    struct Case {
        const char* why;
        int which;
        Values v;
        const char* flags;
        int result;
    };
    const Case cases[] = {
        {"every plain check is flagged", 0, {2, 1, 1}, "11111", 1},
        {"a failure does not hide the later plain ones", 0, {2, -1, 1}, "10011", 0},
        {"afterAll waits for every earlier check", 0, {2, -1, 1}, "10011", 0},
        {"afterAll tested when all before hold", 0, {1, 2, 1}, "11011", 0},
        {"gated ones are tested on their own", 1, {2, 1, 9}, "11011", 0},
        {"a failing gated one does not hide the next", 1, {1, 2, 1}, "10111", 0},
        {"gated ones wait for a plain one after them", 1, {2, 1, -1}, "10001", 0},
        {"all hold", 1, {2, 1, 1}, "11111", 1},
        {"a stop ends the check", 2, {-1, 1, 1}, "0101", 0},
        {"a passed stop goes on", 2, {1, 1, 1}, "1111", 1},
        {"a failing hint is flagged, the result and afterAll go on", 3, {1, 2, 1}, "1011", 1},
        {"a hint that holds", 3, {2, 1, 1}, "1111", 1},
        {"a result check fails beside a hint", 3, {2, 1, 9}, "1101", 0},
    };
    for (const Case& c : cases) {
        int result = -1;
        const std::string flags = c.which == 0   ? RunFrame(plainAndAfterAll, c.v, result)
                                  : c.which == 1 ? RunFrame(gatedInTheMiddle, c.v, result)
                                  : c.which == 2 ? RunFrame(stopBeforeLast, c.v, result)
                                                 : RunFrame(hintThenAfterAll, c.v, result);
        EXPECT_EQ(flags, c.flags) << c.why;
        EXPECT_EQ(result, c.result) << c.why;
    }
}

// A figure of three parameters read as the families read them: a length L
// with a condition of its own, a width W bound by twice the thickness t, and
// an offset e with none; option 0 is a value no condition reads.
struct Figure {
    double L, W, t, e;
};
const std::array<fig::Check<Figure>, 3> kFigureChecks{{
    {"length", [](const Figure& v) { return v.L > 0; }},
    {"thickness", [](const Figure& v) { return v.t > 0; }},
    {"width", [](const Figure& v) { return v.W > 2 * v.t; }},
}};
int CheckFigure(fw::CalcInput* in) {
    const Figure v{fw::ParamValue(in, 0), fw::ParamValue(in, 1), fw::ParamValue(in, 2), fw::ParamValue(in, 3)};
    return fig::RunChecks<Figure>(in, v, kFigureChecks);
}

TEST(ConditionFrame, AValueOutOfRangeFailsItsOwnConditionsElseTheFramesRow) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* why;
        int at;  // parameter 0..3, or 4: option 0
        double value;
        const char* flags;  // length, thickness, width, values in range
    };
    const Case cases[] = {
        {"sound values", 0, 500, "1111"},
        {"+inf passes no greater-than-0", 0, inf, "0110"},
        {"1e300 is out of range as well", 0, 1e300, "0110"},
        {"-inf", 0, -inf, "0110"},
        {"just above the bound", 0, 1.000001e9, "0110"},
        {"the bound itself is a value", 0, 1e9, "1111"},
        {"-1e9 fails only its own condition", 0, -1e9, "0111"},
        {"a tiny value is in range", 0, 1e-300, "1111"},
        {"an infinite thickness fails both conditions that read it", 2, inf, "1000"},
        {"an infinite width", 1, inf, "1100"},
        {"NaN in a value without a condition: the row alone", 3, nan, "1110"},
        {"+inf offset", 3, inf, "1110"},
        {"an option value", 4, -1e300, "1110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<fw::ParameterRecord> params(4);
        std::vector<fw::OptionRecord> options(1);
        std::vector<fw::ConditionRecord> records(4);
        const double sound[4] = {500, 200, 1, 10};
        for (int k = 0; k < 4; ++k) params[size_t(k)].value = sound[k];
        if (c.at < 4)
            params[size_t(c.at)].value = c.value;
        else
            options[0].value = c.value;
        fw::CalcInput input{};
        input.parameterCount = 4;
        input.parameters = params.data();
        input.optionCount = 1;
        input.options = options.data();
        input.conditionCount = 4;
        input.conditions = records.data();
        const int result = fig::CheckValuesInRange(&input, &CheckFigure);
        EXPECT_EQ(Flags(records), c.flags);
        EXPECT_EQ(result, std::string(c.flags) == "1111" ? 1 : 0);
        // The check read copies: the input keeps its values.
        EXPECT_EQ(std::memcmp(c.at < 4 ? &params[size_t(c.at)].value : &options[0].value, &c.value, sizeof(double)),
                  0);
        // Without the binding's reading a plain check still fails on the row.
        EXPECT_EQ(CheckFigure(&input), result);
        EXPECT_EQ(Flags(records).back(), c.flags[3]);
    }
}

}  // namespace
