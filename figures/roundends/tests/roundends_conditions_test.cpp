// Condition checks of the round-end transitions: each figure's fixed order,
// the wall factors of the cones, the inclination and turn limits, the
// closed end-crossing forms and the contour test, every condition tested
// whatever the earlier ones gave.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>

#include "roundends.h"
#include "roundends_fixture.h"

namespace fig::test {

using namespace fig::roundends;
namespace {

struct Case {
    const RoundEndFigure* figure;
    std::function<void(EndValues&)> change;
    std::string flags;  // expected ok flags of the figure's conditions
    const char* why;
};

void Check(const Case& c) {
    SCOPED_TRACE(std::string(c.figure->code) + ": " + c.why);
    EndValues v;
    if (c.change) c.change(v);
    Input input = MakeInput(*c.figure, v);
    ExpectConditionFlags(
        input, [&](fw::CalcInput* in) { return CheckRoundEndConditions(*c.figure, in); },
        ConditionCount(*c.figure), c.flags);
}

TEST(RoundEndConditions, EveryFigureHoldsForSoundValues) {
    for (const RoundEndFigure* f : kFigures)
        Check({f, nullptr, std::string(size_t(ConditionCount(*f)), '1'), "sound values"});
}

TEST(RoundEndConditions, RoundToRound) {
    const Case cases[] = {
        {&roundends::k010000, [](EndValues& v) { v.H = 0; }, "011111", "no height"},
        {&roundends::k010000, [](EndValues& v) { v.t = 0; }, "111011", "no wall"},
        // The cone angle is about 33.5 degrees: twice the wall times its
        // cosine is 3.34, divided by it 4.80.
        {&roundends::k010000, [](EndValues& v) { v.x2 = 3.5; }, "111111", "wall normal to the cone: 2t cos b"},
        {&roundends::k011000, [](EndValues& v) { v.x2 = 3.5; }, "111110", "the same cone wants 2t / cos a"},
        {&roundends::k011000, [](EndValues& v) { v.x2 = 4.9; }, "111111", "just above 2t / cos a"},
        {&roundends::k120000, [](EndValues& v) { v.x2 = 3.5; }, "1111111111111", "and the cut cone 2t cos a"},
        {&roundends::k011100, [](EndValues& v) { v.x2 = 3.5; }, "111110", "the eccentric cone plain 2t"},
        {&roundends::k011110, [](EndValues& v) { v.x1 = 4; v.ex = -1e6; }, "111101", "D1 = 2t; any offset"},
        {&roundends::k011200, [](EndValues& v) { v.i1 = 90; }, "111111011",
         "i = 90 fails its limit; the later conditions are still tested"},
        {&roundends::k011200, [](EndValues& v) { v.i1 = -90; v.H = 0; }, "111011100", "both ends of the range"},
        {&roundends::k011210, [](EndValues& v) { v.i1 = 30; v.H = 49.999; }, "111111110",
         "the inclined end dips to H - sin(i) D2/2"},
        {&roundends::k011211, [](EndValues& v) { v.i1 = -30; v.H = 50.001; v.r = 400; }, "111111111",
         "just above it; the turn is not tested"},
        {&roundends::k011212, [](EndValues& v) { v.i1 = 60; v.H = 50; }, "11111111110", "steep end crosses"},
        {&roundends::k011212, [](EndValues& v) { v.i1 = 60; v.H = 50; v.t = 0; }, "11011111110",
         "the contour test runs after a failed condition"},
        {&roundends::k011212, [](EndValues& v) { v.t = 0; }, "11011111111", "and holds when the ends are apart"},
        {&roundends::k011212, [](EndValues& v) { v.i1 = v.i2 = 0; v.ex = 1e4; v.ey = -1e4; v.H = 0.01; },
         "11111111111", "parallel ends never cross"},
        {&roundends::k011212, [](EndValues& v) { v.i2 = -90; }, "11111111101", "i2 at its limit"},
    };
    for (const Case& c : cases) Check(c);
}

// The cone cut by two planes: limits, the planes against the cone's half
// angle and the closed end-crossing forms at 0 and 180 degrees.
TEST(RoundEndConditions, CutCone) {
    const Case cases[] = {
        {&roundends::k120000, [](EndValues& v) { v.f1 = v.f2 = 0; }, "1111111111111", "concentric cone"},
        {&roundends::k120000, [](EndValues& v) { v.f1 = 90; }, "1111111101000",
         "a vertical plane: its limit, the cone angle and both crossings fail"},
        {&roundends::k120000, [](EndValues& v) { v.f2 = -90.001; }, "1111111011011",
         "below -90: only its limit and the cone angle catch it"},
        // Half angle atan(200 / 600) = 18.43 degrees.
        {&roundends::k120000, [](EndValues& v) { v.f1 = 71.5; }, "1111111111111", "just less steep than 90 - a"},
        {&roundends::k120000, [](EndValues& v) { v.f1 = 71.6; }, "1111111111010",
         "just steeper: the end runs off at 180 degrees"},
        // A widening cone: a plane at 75 degrees meets a generator at
        // infinity, so the same bound holds with the absolute half angle.
        {&roundends::k120000, [](EndValues& v) { v.x1 = 200; v.x2 = 400; v.f1 = 75; }, "1111111111011",
         "widening cone, plane steeper than 90 - |a|"},
        {&roundends::k120000, [](EndValues& v) { v.x1 = 200; v.x2 = 400; v.f1 = 71.5; }, "1111111111101",
         "widening cone inside the bound: the long end reaches past the second at 0 degrees"},
        {&roundends::k120000, [](EndValues& v) { v.x1 = 200; v.x2 = 400; v.f1 = 30; }, "1111111111111",
         "widening cone, a moderate plane"},
        // H = 100, half angle 45: planes of 40 and -40 degrees fall towards
        // each other on the generator at 0 degrees.
        {&roundends::k120000, [](EndValues& v) { v.H = 100; v.f1 = 40; v.f2 = -40; }, "1111111111101",
         "ends cross at 0 degrees"},
        {&roundends::k120000, [](EndValues& v) { v.H = 100; v.f1 = -40; v.f2 = 40; }, "1111111111110",
         "ends cross at 180 degrees"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(RoundEndConditions, EllipseToEllipse) {
    // A2 = 200, B2 = 150, A1 = 400, B1 = 300, t = 2.
    const Case cases[] = {
        {&roundends::k012000, [](EndValues& v) { v.y2 = 4; }, "1111111011", "B2 = 2t"},
        {&roundends::k012100, [](EndValues& v) { v.y1 = 0; v.ex = 1e5; }, "1111011110", "no axis B1; any offset"},
        {&roundends::k012200, [](EndValues& v) { v.i1 = 30; v.H = 49.999; }, "1111111111110",
         "the tilted axis A2 sets the dip"},
        {&roundends::k012210, [](EndValues& v) { v.i1 = 30; v.H = 50.001; v.y2 = 1000; }, "1111111111111",
         "the axis B2 does not tilt"},
        {&roundends::k012211, [](EndValues& v) { v.r = 45; }, "111111111111111", "a turn of 45 passes"},
        {&roundends::k012211, [](EndValues& v) { v.r = 45.001; }, "111111111111101", "just above 45"},
        {&roundends::k012211, [](EndValues& v) { v.r = -45.001; v.i1 = 90; }, "111111111101110",
         "just below -45, with a flat end"},
        {&roundends::k012212, [](EndValues& v) { v.i2 = 80; v.H = 60; }, "111111111111110",
         "tilted about x, the end crosses"},
        {&roundends::k012212, [](EndValues& v) { v.H = 0; v.i2 = 80; }, "011111111111110",
         "no height: still tested"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(RoundEndConditions, OblongToRound) {
    // L = 400, W = 300, D = 200, t = 2.
    const Case cases[] = {
        {&roundends::k013000, [](EndValues& v) { v.y1 = 400; }, "111111110", "L = W"},
        {&roundends::k013100, [](EndValues& v) { v.x2 = 4; v.ex = -1e5; v.ey = 1e5; }, "111111101",
         "D = 2t; any offsets"},
        {&roundends::k013200, [](EndValues& v) { v.i1 = 30; v.H = 49.999; }, "111111111110", "the circle dips"},
        {&roundends::k013210, [](EndValues& v) { v.i1 = -30; v.H = 50.001; }, "111111111111", "just above"},
        {&roundends::k013211, [](EndValues& v) { v.t = 0; v.i1 = 90; }, "101111111011",
         "no wall, a flat circle"},
        {&roundends::k013212, [](EndValues& v) { v.i1 = 70; v.H = 90; }, "11111111111110", "steep circle"},
        {&roundends::k013212, [](EndValues& v) { v.i1 = 70; v.H = 100; }, "11111111111111",
         "just high enough: the circle's lowest point is at H - 94"},
    };
    for (const Case& c : cases) Check(c);
}

// The contour test of the oblong-to-round transition builds its outlines
// as the drivers do, 2n divisions per semicircle: with n divisions an odd n
// misses the semicircles' tips, where the steep circle dips lowest.
TEST(RoundEndConditions, OblongContourTestSamplesTheTips) {
    for (int n : {1, 3}) {
        SCOPED_TRACE(n);
        EndValues v;
        v.i1 = 70;
        v.i2 = 0;
        v.H = 90;  // the circle's lowest point at H - 94
        Input input = MakeInput(roundends::k013212, v);
        input.Divisions(n);
        EXPECT_EQ(CheckRoundEndConditions(roundends::k013212, &input.in), 0);
        EXPECT_EQ(input.Flags().substr(0, 14), "11111111111110");
    }
}

// The ok flags go only into records that exist; the result does not
// depend on how many there are.
TEST(RoundEndConditions, ShortConditionListGetsOnlyItsOwnFlags) {
    for (const RoundEndFigure* f : {&roundends::k011212, &roundends::k120000, &roundends::k013212}) {
        for (int count : {0, 3}) {
            SCOPED_TRACE(std::string(f->code) + " with " + std::to_string(count) + " records");
            Input input = MakeInput(*f);
            input.conditions.resize(size_t(count));
            input.Sync();
            EXPECT_EQ(CheckRoundEndConditions(*f, &input.in), 1);
            EXPECT_EQ(input.Flags(), std::string(size_t(count), '1'));
            EndValues v;
            v.H = -1;
            Input bad = MakeInput(*f, v);
            bad.conditions.resize(size_t(count));
            bad.Sync();
            EXPECT_EQ(CheckRoundEndConditions(*f, &bad.in), 0);
        }
    }
}

// The cone angle with the wall normal to the cone: equal ends give 0, a
// narrowing cone a grid angle a little above its half angle.
TEST(RoundEndConditions, CorrectedConeAngle) {
    EXPECT_EQ(CorrectedConeAngle(300, 200, 200, 2), 0.0);
    const double a = std::atan2(100.0, 300.0);
    const double b = CorrectedConeAngle(300, 400, 200, 2);
    EXPECT_GT(b, a);
    EXPECT_LE(b - a, 0.9 * std::numbers::pi / 180 + 1e-12);
    const double grid = (b - a) / (std::numbers::pi / 2 / 10000);
    EXPECT_NEAR(grid, std::round(grid), 1e-6) << "a step of the 0.009 degree grid";
    // No other grid angle within the range has a smaller residual.
    auto residual = [](double x) { return 300 * std::sin(x) - 2 * std::sin(x) * std::sin(x) - 100 * std::cos(x); };
    for (int j = -100; j <= 100; ++j)
        EXPECT_GE(std::fabs(residual(a + j * std::numbers::pi / 2 / 10000)), std::fabs(residual(b)) - 1e-12) << j;
}

}  // namespace
}  // namespace fig::test
