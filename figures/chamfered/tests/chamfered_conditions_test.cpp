// The condition checks of the chamfered transitions: which record each
// entered value fails, strict limits failing at the limit, and the frame's
// row of values in range after the figure's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chamfered_fixture.h"

namespace fig::chamfered::test {
namespace {

// The check's flags for the values (one character per record).
std::string FlagsOf(const ChamferedFigure& f, const Values& v) {
    Input input = MakeInput(f, v);
    // One record beyond the figure's own conditions, for the frame's row of values in range, which
    // follows them.
    input.conditions.resize(size_t(ConditionCount(f) + 1));
    input.Sync();
    const int all = CheckConditions(f, &input.in);
    const std::string flags = input.Flags();
    // The return value must agree with the flags: 1 exactly when no record holds '0', the frame's
    // row included.
    EXPECT_EQ(all, flags.find('0') == std::string::npos ? 1 : 0);
    return flags;
}

// The flags with only record k cleared.
std::string Failing(const ChamferedFigure& f, int k) {
    std::string s(size_t(ConditionCount(f) + 1), '1');
    // With k = -1 every record stays '1', the expectation for values that pass.
    if (k >= 0) s[size_t(k)] = '0';
    return s;
}

struct Case {
    const char* what;
    std::function<void(Values&)> change;
    int failing;  // the one record that fails; -1 none
};

void ExpectCases(const ChamferedFigure& f, const Values& base, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the base, so one change can't carry over into the
        // next case.
        Values v = base;
        c.change(v);
        EXPECT_EQ(FlagsOf(f, v), Failing(f, c.failing)) << f.code << ": " << c.what;
    }
}

Values RoundBase() {
    Values v;
    v.X1 = 500, v.Y1 = 300, v.C1 = 60, v.R1 = 5, v.D = 300, v.H = 400, v.t = 2;
    return v;
}

TEST(ChamferedConditions, RoundEndFigures) {
    for (const ChamferedFigure* f : {&k020000, &k020100}) {
        // 6 sizes, 5 walls and the chamfer wall. The records follow the joined order, so the D
        // wall is 6 + 2 = 8 and c > t is 11. R1 has no position here: 2.001 passes as c although
        // the base has R1 = 5.
        EXPECT_EQ(ConditionCount(*f), 12);
        ExpectCases(*f, RoundBase(),
                    {{"defaults", [](Values&) {}, -1},
                     {"height 0", [](Values& v) { v.H = 0; }, 0},
                     {"t 0", [](Values& v) { v.t = 0; }, 1},
                     {"D 4 = 2t", [](Values& v) { v.D = 4; }, 8},
                     {"X = 2c", [](Values& v) { v.X1 = 120; }, 9},
                     {"Y = 2c", [](Values& v) { v.Y1 = 120; }, 10},
                     {"c = t", [](Values& v) { v.C1 = 2; }, 11},
                     {"c just above t", [](Values& v) { v.C1 = 2.001; }, -1},
                     {"offsets of any size", [](Values& v) { v.xc = 1e5, v.yc = -1e5; }, -1}});
    }
    // The radius record comes in at 6 and moves the walls up by one: the D wall is 9 here, not 8.
    // The last record compares c with r + t: 60 > 58 + 2 fails, 60 > 57.999 + 2 holds.
    EXPECT_EQ(ConditionCount(k020110), 13);
    ExpectCases(k020110, RoundBase(),
                {{"defaults", [](Values&) {}, -1},
                 {"r 0", [](Values& v) { v.R1 = 0; }, 6},
                 {"D = 2t", [](Values& v) { v.D = 4; }, 9},
                 {"Y = 2c", [](Values& v) { v.Y1 = 120; }, 11},
                 {"r = c - t", [](Values& v) { v.R1 = 58; }, 12},
                 {"r just below c - t", [](Values& v) { v.R1 = 57.999; }, -1}});
}

// X 0 fails X > 0, X > 2t and X > 2c together.
TEST(ChamferedConditions, OneValueCanFailSeveralRecords) {
    Values v = RoundBase();
    v.X1 = 0;
    // Records 2, 6 and 9 are cleared; the thirteenth character is the frame's row, which still
    // holds.
    EXPECT_EQ(FlagsOf(k020000, v), "1101110110111");
    v = RoundBase();
    v.C1 = -1;  // c > 0 fails, and c > t
    // A negative c leaves X > 2c and Y > 2c true, so only records 5 and 11 are cleared.
    EXPECT_EQ(FlagsOf(k020100, v), "1111101111101");
}

Values RectBase() {
    // H and t keep the fixture's defaults; the limit cases below (C1 = 2, and C1 = 7 with R1 = 5)
    // need that t to be 2.
    Values v;
    v.X1 = 500, v.Y1 = 300, v.X2 = 300, v.Y2 = 200, v.C1 = 60, v.C2 = 40, v.R1 = 5, v.R2 = 5;
    return v;
}

TEST(ChamferedConditions, RectangleFigures) {
    for (const ChamferedFigure* f : {&k021000, &k021100}) {
        // 2 + 1 + 13 + 2 conditions: C2 is record 2, the thirteen sizes are 3 to 15 and the
        // chamfer walls 16 and 17.
        EXPECT_EQ(ConditionCount(*f), 18);
        ExpectCases(*f, RectBase(),
                    {{"defaults", [](Values&) {}, -1},
                     {"height 0", [](Values& v) { v.H = 0; }, 0},
                     {"Y1 = 2 C1", [](Values& v) { v.Y1 = 120; }, 13},
                     {"X2 = 2 C2", [](Values& v) { v.X2 = 80; }, 14},
                     {"Y2 = 2 C2", [](Values& v) { v.Y2 = 80; }, 15},
                     {"C1 = t", [](Values& v) { v.C1 = 2; }, 16},
                     {"C2 = t", [](Values& v) { v.C2 = 2; }, 17},
                     {"second end beside the first", [](Values& v) { v.xc = 2000; }, -1}});
    }
    // R1 enters at 2 and R2 at 4, so the sizes start at 5 and the radius conditions are 18 and 19.
    // Unlike r of 020110, a radius of 0 passes.
    EXPECT_EQ(ConditionCount(k021110), 20);
    ExpectCases(k021110, RectBase(),
                {{"defaults", [](Values&) {}, -1},
                 {"R1 0", [](Values& v) { v.R1 = 0; }, -1},
                 {"R2 0", [](Values& v) { v.R2 = 0; }, -1},
                 {"R1 negative", [](Values& v) { v.R1 = -0.001; }, 2},
                 {"R2 negative", [](Values& v) { v.R2 = -1; }, 4},
                 {"t 0", [](Values& v) { v.t = 0; }, 5},
                 {"X1 = 2 C1", [](Values& v) { v.X1 = 120; }, 14},
                 {"Y2 = 2 C2", [](Values& v) { v.Y2 = 80; }, 17},
                 {"C1 = R1 + t", [](Values& v) { v.C1 = 7; }, 18},
                 {"C2 = R2 + t", [](Values& v) { v.C2 = 7; }, 19}});
}

}  // namespace
}  // namespace fig::chamfered::test
