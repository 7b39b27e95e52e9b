// Condition checks of the sharp-cornered rectangle-to-rectangle
// transitions: the order of the conditions, their strict bounds, and the
// sampled test of the second end tilted about two axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rectrect_fixture.h"

namespace fig::rectrect::test {
namespace {

// Feeds the condition check with parameter sets on or just beside a bound and compares the outcome
// with a string of one flag per condition, '1' for held and '0' for failed. Each set starts from
// the fixture's defaults, so a '0' comes from the few values the case changes. The check goes on
// after a failure, which is why a string can hold several zeros; its return value is 1 when all
// conditions hold and 0 otherwise. The strings depend on the order of the conditions, which the
// last test pins by name for the first twelve.
struct ConditionCase {
    const char* why;
    const RectRectFigure* figure;
    Values values;
    std::string flags;
};

// Takes a plain function pointer, so the lambdas in the table must not capture anything. The
// change is applied to a default-built Values, and a row therefore shows just what differs from
// the defaults.
Values Set(void (*change)(Values&)) {
    Values v;
    change(v);
    return v;
}

TEST(RectRectConditions, OrderAndBounds) {
    // Counting from 0, flags 0 to 9 are the height, the thickness, the four end sizes and their
    // four wall tests; 10 and 11 are the tilt below 90 and above -90. From 12 on the figures part:
    // 022200, 022210 and 022211 have the height test there, and 022211 adds its turn bounds at 13
    // and 14, while 022212 has the second tilt's bounds at 12 and 13 and the sampled test at 14.
    // The height of 900 in its 90-degree rows keeps that last test from failing as well.
    const ConditionCase cases[] = {
        {"defaults", &k022000, {}, "1111111111"},
        {"defaults", &k022100, {}, "1111111111"},
        {"defaults", &k022200, {}, "1111111111111"},
        {"defaults", &k022210, {}, "1111111111111"},
        {"defaults", &k022211, {}, "111111111111111"},
        {"defaults", &k022212, {}, "111111111111111"},
        {"no thickness: the twice-thickness tests repeat the positive ones", &k022000,
         Set([](Values& v) { v.t = 0; }), "1011111111"},
        {"thickness read from position 7", &k022100, Set([](Values& v) { v.t = -1; }), "1011111111"},
        {"first end along x of exactly twice the thickness", &k022000, Set([](Values& v) { v.A1 = 4; }),
         "1111110111"},
        {"second end along y negative", &k022210, Set([](Values& v) { v.B2 = -150; }), "1111101110111"},
        {"no height, no tilt", &k022200, Set([](Values& v) { v.H = 0, v.tilt = 0; }), "0111111111110"},
        {"tilt 90", &k022200, Set([](Values& v) { v.tilt = 90; }), "1111111111011"},
        {"tilt -90, height above half the second end", &k022210, Set([](Values& v) { v.tilt = -90; }),
         "1111111111101"},
        {"tilt -90, height 100 for a second end of 200", &k022210,
         Set([](Values& v) { v.tilt = -90, v.H = 100; }), "1111111111100"},
        {"offsets enter no condition", &k022210, Set([](Values& v) { v.xc = 1e4, v.yc = -1e4; }),
         "1111111111111"},
        {"022210 has no second angle", &k022210, Set([](Values& v) { v.beta = 1000; }), "1111111111111"},
        {"turn 45", &k022211, Set([](Values& v) { v.beta = 45; }), "111111111111101"},
        {"turn -45", &k022211, Set([](Values& v) { v.beta = -45; }), "111111111111110"},
        {"turn 44.99", &k022211, Set([](Values& v) { v.beta = 44.99; }), "111111111111111"},
        {"turn does not enter the height test", &k022211,
         Set([](Values& v) { v.beta = 40, v.tilt = 30, v.H = 50.1; }), "111111111111111"},
        {"second tilt 90", &k022212, Set([](Values& v) { v.beta = 90, v.H = 900; }), "111111111111011"},
        {"second tilt -90", &k022212, Set([](Values& v) { v.beta = -90, v.H = 900; }), "111111111111101"},
        {"tilt -90", &k022212, Set([](Values& v) { v.tilt = -90, v.H = 900; }), "111111111110111"},
        // Tilted 30 degrees about its X axis only, the outer second end's
        // lowest points lie on its -Y side, 37.5 below its centre.
        {"second tilt, high enough", &k022212, Set([](Values& v) { v.tilt = 0, v.beta = 30, v.H = 37.6; }),
         "111111111111111"},
        {"second tilt, too low", &k022212, Set([](Values& v) { v.tilt = 0, v.beta = 30, v.H = 37.4; }),
         "111111111111110"},
        {"a second end through the plane fails only the sampled test", &k022212,
         Set([](Values& v) { v.tilt = 45, v.beta = 45, v.H = 60; }), "111111111111110"},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figure->code << ": " << c.why);
        Input input = MakeInput(*c.figure, c.values);
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(*c.figure, in); },
            ConditionCount(*c.figure), c.flags);
    }
}

TEST(RectRectConditions, AHeightEqualToTheLowestSideFails) {
    for (const RectRectFigure* f : {&k022200, &k022210, &k022211}) {
        Values v;
        v.tilt = 37;
        // Half the second end along x times the sine of the tilt, about 60.18 for an end of 200 at
        // 37 degrees. This height has to fail and the next larger double has to pass, which
        // together fix the condition's bound to this very double; rewriting the expression in
        // either place can shift the rounding and break the test. 022212 is left out because its
        // flag 12 is a bound of the second tilt.
        v.H = std::fabs(std::sin(v.tilt * 3.141592653589793 / 180)) * (v.A2 * 0.5);
        Input input = MakeInput(*f, v);
        const std::string flags = "111111111111" + std::string(ConditionCount(*f) - 12, '1');
        std::string expected = flags;
        expected[12] = '0';
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(*f, in); }, ConditionCount(*f), expected);
        v.H = std::nextafter(v.H, 1e9);
        Input above = MakeInput(*f, v);
        EXPECT_EQ(CheckConditions(*f, &above.in), 1) << f->code;
    }
}

TEST(RectRectConditions, TheSampledTestLooksAtTheOutlinePointsOfTheEnteredDivisions) {
    // Tilted 40 degrees about y and 40 about X, the outer second end's lowest
    // point lies about 100.6 below its centre, inside the arc at (+X, -Y):
    // at one division the arc's two points lie 0.4 higher, at eight 0.02.
    Values v;
    v.tilt = 40, v.beta = 40;
    // Returns the lowest outline point relative to the end's centre, a negative number. The 500
    // taken off is the default height, so the lambda has to run before v.H is changed below.
    auto lowest = [&](int divisions) {
        v.divisions = divisions;
        const Input input = MakeInput(k022212, v);
        recttrans::OutlineBlocks blocks(recttrans::RingCount(std::max(divisions, 1)));
        const int count = BuildCheckContours(k022212, ReadParams(k022212, &input.in), recttrans::kOuterSurface,
                                             &blocks.first, &blocks.second, std::max(divisions, 1));
        double z = 1e30;
        for (int i = 0; i < count; ++i) z = std::min(z, blocks.second[i].z - 500);
        return z;
    };
    const double one = lowest(1), many = lowest(8);
    EXPECT_LT(many, one);
    for (int divisions : {1, 8}) {
        const double low = divisions == 1 ? one : many;
        v.divisions = divisions;
        // The bound follows the sampled points, not the true arc: at one division a height near
        // 100.2 passes although the arc itself reaches down to about 100.6. The margin of 1e-6
        // covers the rounding left from sampling at height 500 and subtracting it again.
        v.H = -low + 1e-6;
        Input passes = MakeInput(k022212, v);
        EXPECT_EQ(CheckConditions(k022212, &passes.in), 1) << divisions;
        v.H = -low - 1e-6;
        Input fails = MakeInput(k022212, v);
        EXPECT_EQ(CheckConditions(k022212, &fails.in), 0) << divisions;
    }
    // Divisions below 1 count as 1.
    v.divisions = -3;
    v.H = -one + 1e-6;
    Input clamped = MakeInput(k022212, v);
    EXPECT_EQ(CheckConditions(k022212, &clamped.in), 1);
}

TEST(RectRectConditions, NamedInTheirOrder) {
    const std::string names[] = {"height",
                                 "thickness",
                                 "A1",
                                 "B1",
                                 "A2",
                                 "B2",
                                 "A1wall",
                                 "B1wall",
                                 "A2wall",
                                 "B2wall",
                                 "tiltbelow",
                                 "tiltabove"};
    for (const RectRectFigure* f : FiguresOf<RectRectFigure>(kFigures)) {
        // The straight figures compare their ten names and the tilted ones the first twelve;
        // conditions from the thirteenth on differ between the figures and are covered by the
        // count alone.
        const auto checks = Conditions(*f);
        ASSERT_EQ(int(checks.size()), ConditionCount(*f));
        for (size_t i = 0; i < std::min(checks.size(), std::size(names)); ++i)
            EXPECT_EQ(checks[i].name, names[i]) << f->code;
    }
    EXPECT_EQ(ConditionCount(k022000), 10);
    EXPECT_EQ(ConditionCount(k022100), 10);
    EXPECT_EQ(ConditionCount(k022200), 13);
    EXPECT_EQ(ConditionCount(k022210), 13);
    EXPECT_EQ(ConditionCount(k022211), 15);
    EXPECT_EQ(ConditionCount(k022212), 15);
}

}  // namespace
}  // namespace fig::rectrect::test
