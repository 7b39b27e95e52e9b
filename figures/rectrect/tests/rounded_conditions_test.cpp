// Condition checks of the rounded-corner rectangle-to-rectangle
// transitions: one table of cases per figure, each the ok flags it gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "figures/rectrect/tests/rounded_fixture.h"

namespace fig::rectrect::test {
namespace {

// Each test hands a figure and a table of cases to ExpectCases, which applies one change to the
// default values, builds an input from them and compares the figure's condition results with a
// string of ones and zeros. TiltedCases holds the shared table of 15 flags per case; other tests
// cut it to 12 or extend it to 17, while 019212 has a table of its own. No case depends on
// another, so their order is free.
struct ConditionCase {
    // Also searched for "tilt" and "height" by ConcentricAndShifted, so rewording it can move a
    // case into or out of that test.
    const char* why;
    std::function<void(RoundedValues&)> change;
    // One character per condition, at the condition's index: 1 where it holds, 0 where it fails.
    std::string flags;
};

void ExpectCases(const RoundedRectFigure& f, const std::vector<ConditionCase>& cases) {
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(std::string(f.code) + ": " + c.why);
        // Fresh defaults for every case, so a change never carries over into the next one.
        RoundedValues v;
        c.change(v);
        Input input = MakeInput(f, v);
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(f, in); }, ConditionCount(f), c.flags);
    }
}

// Conditions 0 to 11 are those of every rounded figure; 019200 and 019210
// add the tilt's limits and the lowest point of the tilted end.
std::vector<ConditionCase> TiltedCases() {
    // With radii 20 and 10 and thickness 2, a side must exceed 2 * (20 + 2) = 44 at the first end
    // and 2 * (10 + 2) = 24 at the second; equality fails. B2 = 0 clears flag 7, the side itself,
    // and flag 11, its straight part. A negative radius enters the limit as it is: -2 gives 2 *
    // (-2 + 2) = 0, so A1 = 3 passes. Flag 14 needs H above 200 / 2 * sin 30 = 50.
    return {
        {"defaults", [](RoundedValues&) {}, "111111111111111"},
        {"no height: the tilted end below the first end too", [](RoundedValues& v) { v.H = 0; },
         "011111111111110"},
        {"a negative first radius fails only its own row", [](RoundedValues& v) { v.Radii(-1, 10); },
         "101111111111111"},
        {"a negative second radius", [](RoundedValues& v) { v.Radii(20, -0.5); }, "110111111111111"},
        {"no thickness", [](RoundedValues& v) { v.t = 0; }, "111011111111111"},
        {"a side of 0 has no straight part either", [](RoundedValues& v) { v.B2 = 0; }, "111111101110111"},
        {"A1 exactly twice the radius and thickness", [](RoundedValues& v) { v.A1 = 44; }, "111111110111111"},
        {"B1 just above twice the radius and thickness", [](RoundedValues& v) { v.B1 = 44.001; },
         "111111111111111"},
        {"A2 exactly twice the radius and thickness", [](RoundedValues& v) { v.A2 = 24; }, "111111111101111"},
        {"B2 exactly twice the radius and thickness", [](RoundedValues& v) { v.B2 = 24; }, "111111111110111"},
        {"a negative radius lowers the straight-part limit", [](RoundedValues& v) { v.Radii(-2, 10), v.A1 = 3; },
         "101111111111111"},
        {"tilt of 90", [](RoundedValues& v) { v.tilt = 90; }, "111111111111011"},
        {"tilt of -90", [](RoundedValues& v) { v.tilt = -90; }, "111111111111101"},
        {"tilt 30, A2 200: a height of 50 is too low", [](RoundedValues& v) { v.H = 49.999; }, "111111111111110"},
        {"a height just above 50 is enough", [](RoundedValues& v) { v.H = 50.001; }, "111111111111111"},
        {"the sign of the tilt does not matter", [](RoundedValues& v) { v.tilt = -30, v.H = 49.999; },
         "111111111111110"},
    };
}

// Conditions 0 to 11 alone: no tilt, no condition on the offsets.
TEST(RoundedConditions, ConcentricAndShifted) {
    for (const RoundedRectFigure* f : {&k019000, &k019100}) {
        std::vector<ConditionCase> cases;
        for (ConditionCase c : TiltedCases()) {
            if (std::string(c.why).find("tilt") != std::string::npos ||
                std::string(c.why).find("height") != std::string::npos)
                continue;
            // The cases kept have ones at 12 to 14, so the cut drops no expected failure.
            c.flags.resize(12);
            cases.push_back(c);
        }
        // Stands in for the filtered height cases: without a tilted end, H = 0 clears flag 0 alone
        // and any height above 0 is enough.
        cases.push_back({"no height", [](RoundedValues& v) { v.H = 0; }, "011111111111"});
        cases.push_back({"a height just above 0", [](RoundedValues& v) { v.H = 0.001; }, "111111111111"});
        // Zero is a valid radius; only negative ones clear flags 1 and 2.
        cases.push_back({"radius 0 at both ends", [](RoundedValues& v) { v.Radii(0, 0); }, "111111111111"});
        cases.push_back({"offset beyond the first end", [](RoundedValues& v) { v.xc = 900, v.yc = -700; },
                         "111111111111"});
        ExpectCases(*f, cases);
    }
}

TEST(RoundedConditions, TiltedAndShiftedTilted) {
    ExpectCases(k019200, TiltedCases());
    ExpectCases(k019210, TiltedCases());
    // No condition tests the offsets: a second end beside the first passes.
    ExpectCases(k019210, {{"offset beyond the first end", [](RoundedValues& v) { v.xc = 900, v.yc = -700; },
                           "111111111111111"}});
}

TEST(RoundedConditions, TurnedTilt) {
    std::vector<ConditionCase> cases;
    for (ConditionCase c : TiltedCases()) {
        // The shared cases leave beta at its default, which lies within both turn limits, flags 15
        // and 16.
        c.flags += "11";
        cases.push_back(c);
    }
    // Both limits are strict: 45 and -45 fail, each on its own flag.
    const std::vector<ConditionCase> turns = {
        {"turn of 45", [](RoundedValues& v) { v.beta = 45; }, "11111111111111101"},
        {"turn of -45", [](RoundedValues& v) { v.beta = -45; }, "11111111111111110"},
        {"turn just inside 45", [](RoundedValues& v) { v.beta = 44.999; }, "11111111111111111"},
        {"turn just inside -45", [](RoundedValues& v) { v.beta = -44.999; }, "11111111111111111"},
    };
    cases.insert(cases.end(), turns.begin(), turns.end());
    ExpectCases(k019211, cases);
}

TEST(RoundedConditions, TwoTiltsAndARadiusPerCorner) {
    // Here beta is a second tilt limited to 90 either way (flags 14 and 15), and the height check
    // moves to flag 16. One corner is enough to raise a limit: r1[3] = 30 gives 2 * (30 + 2) = 64.
    // Unlike in the shared table, negative radii count as 0, so the limit stays 2 * (0 + 2) = 4
    // and sides of 4 fail.
    ExpectCases(k019212, {
        {"defaults", [](RoundedValues&) {}, "11111111111111111"},
        {"no height: the second end's outline not above the plane", [](RoundedValues& v) { v.H = 0; },
         "01111111111111110"},
        {"one negative corner of the first end", [](RoundedValues& v) { v.r1[2] = -1; }, "10111111111111111"},
        {"one negative corner of the second end", [](RoundedValues& v) { v.r2[0] = -0.1; }, "11011111111111111"},
        // The largest radius counts, and never less than 0.
        {"A1 exactly twice the largest radius and thickness",
         [](RoundedValues& v) { v.r1[3] = 30, v.A1 = 64; }, "11111111011111111"},
        {"every radius negative counts as 0", [](RoundedValues& v) { v.Radii(-5, -5), v.A1 = v.B2 = 4; },
         "10011111011011111"},
        {"Y2 exactly twice the largest second radius and thickness",
         [](RoundedValues& v) { v.r2[1] = 40, v.B2 = 84; }, "11111111111011111"},
        {"first tilt of 90", [](RoundedValues& v) { v.tilt = 90; }, "11111111111101111"},
        {"first tilt of -90", [](RoundedValues& v) { v.tilt = -90; }, "11111111111110111"},
        {"second tilt of 90", [](RoundedValues& v) { v.beta = 90; }, "11111111111111011"},
        {"second tilt of -90", [](RoundedValues& v) { v.beta = -90; }, "11111111111111101"},
        {"tilted down through the first end's plane", [](RoundedValues& v) { v.tilt = 60, v.H = 50; },
         "11111111111111110"},
        {"a negative second tilt lowers the +y side", [](RoundedValues& v) {
             v.tilt = 0, v.beta = -30, v.H = 37;
         }, "11111111111111110"},
        {"just above the plane", [](RoundedValues& v) { v.tilt = 0, v.beta = -30, v.H = 38; },
         "11111111111111111"},
    });
}

}  // namespace
}  // namespace fig::rectrect::test
