// Condition checks of the rectangle-to-round transitions with rounded
// corners: the order of the conditions, their strict bounds, the largest of
// four corner radii and the sampled test of the round end tilted about two
// axes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "figures/rectround/tests/rounded_fixture.h"

namespace fig::rectround::test {
namespace {

struct RoundedConditionCase {
    const char* why;
    const RoundedFigure* figure;
    RoundedValues values;
    std::string flags;
};

RoundedValues Set(void (*change)(RoundedValues&)) {
    RoundedValues v;
    change(v);
    return v;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RoundedConditions, OrderAndBounds) {
    const RoundedConditionCase cases[] = {
        {"defaults", &k016000, {}, "111111111"},
        {"defaults", &k016100, {}, "111111111"},
        {"defaults", &k016200, {}, "111111111111"},
        {"defaults", &k016210, {}, "111111111111"},
        {"defaults", &k016211, {}, "111111111111"},
        {"defaults", &k016212, {}, "11111111111111"},
        {"no height", &k016000, Set([](RoundedValues& v) { v.H = 0; }), "011111111"},
        {"a corner radius of 0 is kept", &k016100, Set([](RoundedValues& v) { v.radius = 0; }), "111111111"},
        {"a negative radius", &k016100, Set([](RoundedValues& v) { v.radius = -0.5; }), "101111111"},
        {"no thickness", &k016000, Set([](RoundedValues& v) { v.t = 0; }), "110111111"},
        {"thickness read from position 6", &k016210, Set([](RoundedValues& v) { v.t = -2; }), "110111111111"},
        {"side along x exactly twice radius and thickness", &k016000, Set([](RoundedValues& v) { v.A = 44; }),
         "111111011"},
        {"side along x just above", &k016000, Set([](RoundedValues& v) { v.A = 44.001; }), "111111111"},
        {"side along y exactly twice radius and thickness", &k016200, Set([](RoundedValues& v) { v.B = 44; }),
         "111111101111"},
        {"diameter exactly twice the thickness", &k016100, Set([](RoundedValues& v) { v.D = 4; }), "111111110"},
        {"negative diameter", &k016000, Set([](RoundedValues& v) { v.D = -300; }), "111110110"},
        {"tilt 90", &k016200, Set([](RoundedValues& v) { v.alpha = 90; }), "111111111011"},
        {"tilt -90, height above half the diameter", &k016210, Set([](RoundedValues& v) { v.alpha = -90; }),
         "111111111101"},
        {"tilt -90, height below half the diameter", &k016211,
         Set([](RoundedValues& v) { v.alpha = -90, v.H = 149.9; }), "111111111100"},
        // D 200 tilted 30 degrees: the lowest outer round point lies at H - 50.
        {"tilt 30, height 100", &k016210, Set([](RoundedValues& v) { v.D = 200, v.H = 100; }), "111111111111"},
        {"tilt 30, height 49.999", &k016210, Set([](RoundedValues& v) { v.D = 200, v.H = 49.999; }),
         "111111111110"},
        {"the turn is not tested", &k016211, Set([](RoundedValues& v) { v.beta = 1000; }), "111111111111"},
        {"a negative radius at one corner only", &k016212, Set([](RoundedValues& v) { v.radii[1] = -1; }),
         "10111111111111"},
        // The sides against the largest radius, 40 (at -x -y).
        {"side along x twice the largest radius and the thickness", &k016212,
         Set([](RoundedValues& v) { v.A = 84; }), "11111101111111"},
        {"side along y just above twice the largest radius and thickness", &k016212,
         Set([](RoundedValues& v) { v.B = 84.001; }), "11111111111111"},
        {"tilt 90", &k016212, Set([](RoundedValues& v) { v.alpha = 90, v.H = 900; }), "11111111101111"},
        {"second tilt 90", &k016212, Set([](RoundedValues& v) { v.beta = 90, v.H = 900; }), "11111111111011"},
        {"second tilt -90", &k016212, Set([](RoundedValues& v) { v.beta = -90, v.H = 900; }), "11111111111101"},
        // D 200 tilted 30 degrees about x only: the lowest outer round point
        // is the -y side middle's, at H - 50.
        {"second tilt, high enough", &k016212,
         Set([](RoundedValues& v) { v.D = 200, v.alpha = 0, v.beta = 30, v.H = 100; }), "11111111111111"},
        {"second tilt, too low", &k016212,
         Set([](RoundedValues& v) { v.D = 200, v.alpha = 0, v.beta = 30, v.H = 40; }), "11111111111110"},
    };
    for (const RoundedConditionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figure->code << ": " << c.why);
        Input input = MakeRounded(*c.figure, c.values);
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(*c.figure, in); }, ConditionCount(*c.figure),
            c.flags);
    }
}

// A value that is not a number fails the conditions that compare it (and
// the frame's row of values in range); a round end at a height that is not
// a number is not above the rectangle either.
TEST(RoundedConditions, ValuesThatAreNotNumbers) {
    const RoundedConditionCase cases[] = {
        {"a side", &k016100, Set([](RoundedValues& v) { v.B = kNaN; }), "111101101"},
        {"a corner radius", &k016200, Set([](RoundedValues& v) { v.radius = kNaN; }), "101111001111"},
        {"the height", &k016212, Set([](RoundedValues& v) { v.H = kNaN; }), "01111111111110"},
    };
    for (const RoundedConditionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figure->code << ": " << c.why);
        Input input = MakeRounded(*c.figure, c.values);
        EXPECT_EQ(CheckConditions(*c.figure, &input.in), 0);
        EXPECT_EQ(input.Flags(), c.flags + "0" + std::string(input.conditions.size() - c.flags.size() - 1, '0'));
    }
}

// A height equal to the lowest point of the tilted round end fails; the
// next double above it holds.
TEST(RoundedConditions, AHeightEqualToTheLowestPointFails) {
    for (const RoundedFigure* f : {&k016200, &k016210, &k016211}) {
        RoundedValues v;
        v.alpha = 37;
        v.H = std::fabs(std::sin(v.alpha * 3.141592653589793 / 180)) * (v.D * 0.5);
        Input input = MakeRounded(*f, v);
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(*f, in); }, 12, "111111111110");
        v.H = std::nextafter(v.H, 1e9);
        Input above = MakeRounded(*f, v);
        EXPECT_EQ(CheckConditions(*f, &above.in), 1) << f->code;
    }
}

// The outline test of 016212 looks at the outline points at the drivers'
// division count: a circle tilted 45 degrees about both axes dips between
// them.  D 200, H chosen between the lowest sampled point at one and at a
// finer division.
TEST(RoundedConditions, TheOutlineTestSamplesTheDrivenDivisions) {
    auto lowest = [](int divisions) {
        RoundedValues v;
        v.D = 200, v.H = 0, v.alpha = 45, v.beta = 45, v.divisions = divisions;
        const Input input = MakeRounded(k016212, v);
        const RoundedOutlines o = BuildRoundedWhole(k016212, input, recttrans::kOuterSurface,
                                                    fw::ClampLoopCount(divisions));
        double low = 1e9;
        for (const fw::Point3& q : o.round) low = std::min(low, q.z);
        return low;
    };
    const double coarse = lowest(1), fine = lowest(7);
    ASSERT_LT(fine, coarse);
    RoundedValues v;
    v.D = 200, v.alpha = 45, v.beta = 45;
    v.H = -(coarse + fine) / 2;  // above the plane at one division, below at seven
    for (const auto& [divisions, holds] : {std::pair{1, true}, std::pair{0, true}, std::pair{-4, true},
                                          std::pair{7, false}}) {
        v.divisions = divisions;
        Input input = MakeRounded(k016212, v);
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(k016212, in); }, 14,
            holds ? "11111111111111" : "11111111111110");
    }
}

TEST(RoundedConditions, NamedInTheirOrder) {
    const std::string names[] = {"height", "radius", "thickness", "A", "B", "D", "Aradius", "Bradius",
                                 "Dwall", "alphabelow", "alphaabove"};
    for (const RoundedFigure* f : FiguresOf<RoundedFigure>(kFigures)) {
        const auto checks = Conditions(*f);
        ASSERT_EQ(int(checks.size()), ConditionCount(*f));
        for (size_t i = 0; i < std::min(checks.size(), std::size(names)); ++i)
            EXPECT_EQ(checks[i].name, names[i]) << f->code;
    }
    EXPECT_EQ(ConditionCount(k016000), 9);
    EXPECT_EQ(ConditionCount(k016100), 9);
    EXPECT_EQ(ConditionCount(k016200), 12);
    EXPECT_EQ(ConditionCount(k016211), 12);
    EXPECT_EQ(ConditionCount(k016212), 14);
}

}  // namespace
}  // namespace fig::rectround::test
