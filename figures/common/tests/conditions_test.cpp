// The condition frame's staging: plain checks all flagged, afterAll behind
// the first failure, gated ones only when every plain one holds (each on its
// own), and a stop that ends the check.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "conditions.h"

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
    std::vector<fw::ConditionRecord> records(N);
    for (fw::ConditionRecord& r : records) r.ok = 1;  // stale flags are cleared first
    fw::CalcInput input{};
    input.conditionCount = int(N);
    input.conditions = records.data();
    result = fig::RunChecks<Values>(&input, v, checks);
    return Flags(records);
}

TEST(ConditionFrame, StagesFlagWhatTheirOrderAllows) {
    using C = fig::Check<Values>;
    const std::array<C, 4> plainAndAfterAll{{{"a", APositive}, {"b", BPositive}, {"ab", AAboveB, true}, {"c", CPositive}}};
    const std::array<C, 4> gatedInTheMiddle{
        {{"a", APositive}, {"ab", AAboveB, false, true}, {"sum", SumBelowTen, false, true}, {"c", CPositive}}};
    const std::array<C, 3> stopBeforeLast{{{"a", APositive}, {"b", BPositive}, {"c", CPositive, false, false, &APositive}}};
    struct Case {
        const char* why;
        int which;
        Values v;
        const char* flags;
        int result;
    };
    const Case cases[] = {
        {"every plain check is flagged", 0, {2, 1, 1}, "1111", 1},
        {"a failure does not hide the later plain ones", 0, {2, -1, 1}, "1001", 0},
        {"afterAll waits for every earlier check", 0, {2, -1, 1}, "1001", 0},
        {"afterAll tested when all before hold", 0, {1, 2, 1}, "1101", 0},
        {"gated ones are tested on their own", 1, {2, 1, 9}, "1101", 0},
        {"a failing gated one does not hide the next", 1, {1, 2, 1}, "1011", 0},
        {"gated ones wait for a plain one after them", 1, {2, 1, -1}, "1000", 0},
        {"all hold", 1, {2, 1, 1}, "1111", 1},
        {"a stop ends the check", 2, {-1, 1, 1}, "010", 0},
        {"a passed stop goes on", 2, {1, 1, 1}, "111", 1},
    };
    for (const Case& c : cases) {
        int result = -1;
        const std::string flags = c.which == 0   ? RunFrame(plainAndAfterAll, c.v, result)
                                  : c.which == 1 ? RunFrame(gatedInTheMiddle, c.v, result)
                                                 : RunFrame(stopBeforeLast, c.v, result);
        EXPECT_EQ(flags, c.flags) << c.why;
        EXPECT_EQ(result, c.result) << c.why;
    }
}

}  // namespace
