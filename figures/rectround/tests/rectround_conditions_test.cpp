// Condition checks of the sharp-cornered rectangle-to-round transitions:
// the order of the conditions, their strict bounds, and the sampled test of
// the round end tilted about two axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rectround_fixture.h"

namespace fig::rectround::test {
namespace {

// One input with the flags it must give. The string holds one character per condition in list
// order, 1 where the condition holds, so its length is also the figure's number of conditions: 8
// without a tilt, 11 with one, 13 with two.
struct ConditionCase {
    const char* why;
    const RectRoundFigure* figure;
    Values values;
    std::string flags;
};

// Starts from the fixture's defaults and lets a captureless lambda change single members, so a
// case shows only what differs from a passing input.
Values Set(void (*change)(Values&)) {
    Values v;
    change(v);
    return v;
}

// The bounds are strict, so equality has to clear a flag: with t = 2 a side A = 4 fails 4 > 2 * 2
// and gives 0 in sixth place, while the test A > 0 still holds. One bad value can clear several
// flags: D = -300 fails both D > 0 in fifth and D > 2t in eighth place. The flags are independent,
// so a failure does not stop the later conditions from being reported.
TEST(RectRoundConditions, OrderAndBounds) {
    const ConditionCase cases[] = {
        {"defaults", &k014000, {}, "11111111"},
        {"defaults", &k014100, {}, "11111111"},
        {"defaults", &k014200, {}, "11111111111"},
        {"defaults", &k014210, {}, "11111111111"},
        {"defaults", &k014211, {}, "11111111111"},
        {"defaults", &k014212, {}, "1111111111111"},
        {"no thickness", &k014000, Set([](Values& v) { v.t = 0; }), "10111111"},
        {"thickness read from position 6", &k014100, Set([](Values& v) { v.t = -1; }), "10111111"},
        {"side along x of exactly twice the thickness", &k014000, Set([](Values& v) { v.A = 4; }), "11111011"},
        {"side along y too small", &k014210, Set([](Values& v) { v.B = 3; }), "11111101111"},
        {"no height fails the first and the tilt test", &k014210,
         Set([](Values& v) { v.H = 0, v.alpha = 0; }), "01111111110"},
        {"tilt 90", &k014200, Set([](Values& v) { v.alpha = 90; }), "11111111011"},
        {"tilt -90, height above half the diameter", &k014210, Set([](Values& v) { v.alpha = -90; }),
         "11111111101"},
        {"tilt -90, height below half the diameter", &k014211,
         Set([](Values& v) { v.alpha = -90, v.H = 149.9; }), "11111111100"},
        {"turn is not tested", &k014211, Set([](Values& v) { v.beta = 1000; }), "11111111111"},
        {"negative diameter", &k014212, Set([](Values& v) { v.D = -300; }), "1111011011111"},
        {"second tilt 89.9", &k014212, Set([](Values& v) { v.beta = 89.9, v.H = 900; }), "1111111111111"},
        {"tilt 90", &k014212, Set([](Values& v) { v.alpha = 90, v.H = 900; }), "1111111101111"},
        {"second tilt -90", &k014212, Set([](Values& v) { v.beta = -90, v.H = 900; }), "1111111111101"},
        // D = 200 tilted 30 degrees about x: the lowest outline point is the
        // -y side middle's at H - 50.
        {"second tilt, high enough", &k014212,
         Set([](Values& v) { v.D = 200, v.alpha = 0, v.beta = 30, v.H = 100; }), "1111111111111"},
        {"second tilt, too low", &k014212,
         Set([](Values& v) { v.D = 200, v.alpha = 0, v.beta = 30, v.H = 40; }), "1111111111110"},
        // The circle dips about 0.60 below the plane between outline points;
        // the test looks at the points: with 2 or 4 divisions per arc the
        // lowest lies 0.64 above, with 6 one lies 0.24 below.
        {"two tilts, one division", &k014212,
         Set([](Values& v) { v.D = 200, v.H = 86, v.alpha = 45, v.beta = 45, v.divisions = 1; }), "1111111111111"},
        {"two tilts, two divisions", &k014212,
         Set([](Values& v) { v.D = 200, v.H = 86, v.alpha = 45, v.beta = 45, v.divisions = 2; }), "1111111111111"},
        {"two tilts, three divisions", &k014212,
         Set([](Values& v) { v.D = 200, v.H = 86, v.alpha = 45, v.beta = 45, v.divisions = 3; }), "1111111111110"},
        {"two tilts, divisions below 1 count as 1", &k014212,
         Set([](Values& v) { v.D = 200, v.H = 86, v.alpha = 45, v.beta = 45, v.divisions = -5; }), "1111111111111"},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figure->code << ": " << c.why);
        Input input = MakeInput(*c.figure, c.values);
        // The expected number of conditions is passed beside the string, so a condition added to a
        // figure has to be added to its strings here too.
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(*c.figure, in); },
            ConditionCount(*c.figure), c.flags);
    }
}

// With one tilt the lowest point lies |sin(alpha)| * D / 2 below the centre, here about 0.6018 *
// 150 = 90.27. That height itself must fail, and the next larger double must pass. The two checks
// together pin the bound to the last bit, so rewriting the formula on either side with another
// rounding can break this test.
TEST(RectRoundConditions, AHeightEqualToTheLowestPointFails) {
    for (const RectRoundFigure* f : {&k014200, &k014210, &k014211}) {
        Values v;
        v.alpha = 37;
        v.H = std::fabs(std::sin(v.alpha * 3.141592653589793 / 180)) * (v.D * 0.5);
        Input input = MakeInput(*f, v);
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(*f, in); }, 11, "11111111110");
        // The smallest step upwards that a double can take; a tolerance in the condition would
        // make this height fail as well.
        v.H = std::nextafter(v.H, 1e9);
        Input above = MakeInput(*f, v);
        EXPECT_EQ(CheckConditions(*f, &above.in), 1) << f->code;
    }
}

TEST(RectRoundConditions, NamedInTheirOrder) {
    const std::string names[] = {"height", "thickness", "A", "B", "D", "Awall", "Bwall", "Dwall",
                                 "alphabelow", "alphaabove"};
    for (const RectRoundFigure* f : FiguresOf<RectRoundFigure>(kFigures)) {
        const auto checks = Conditions(*f);
        ASSERT_EQ(int(checks.size()), ConditionCount(*f));
        // The shorter length ends the loop: figures with 8 conditions compare 8 names, the tilted
        // ones the first 10. The names after the tenth are not compared, only their number is.
        for (size_t i = 0; i < std::min(checks.size(), std::size(names)); ++i)
            EXPECT_EQ(checks[i].name, names[i]) << f->code;
    }
    EXPECT_EQ(ConditionCount(k014000), 8);
    EXPECT_EQ(ConditionCount(k014100), 8);
    EXPECT_EQ(ConditionCount(k014211), 11);
    EXPECT_EQ(ConditionCount(k014212), 13);
}

}  // namespace
}  // namespace fig::rectround::test
