// Condition checks of the pipes: the fixed condition order of each family,
// the angle limits, the closed end-crossing formula and the contour test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pipe_fixture.h"
#include "pipes.h"

namespace fig::test {

using namespace fig::pipes;
namespace {

// Drives the pipe condition checks from tables: each row names a figure, an edit to the fixture's
// default values and the flags expected afterwards. Check applies the edit, builds an input for
// the figure and compares the flags CheckPipeConditions leaves with the row's string. Rows stay
// independent, because each starts from fresh PipeValues. The last two tests need other set-ups:
// one varies the outline sampling, the other shortens the flag list.
struct Case {
    const PipeFigure* figure;
    std::function<void(PipeValues&)> change;
    // One character per condition in list order: the section's own checks, then b2 > -90, b2 < 90,
    // b1 > -90, b1 < 90, then the end test. An end test skipped after an earlier failure also
    // reads 0, so one bad angle gives two zeros.
    std::string flags;  // expected ok flags of the figure's conditions
    const char* why;
    // Divisions and seam matter only to figures with the contour end test; the other conditions
    // compare plain parameter values.
    int divisions = 4;
    double seam = 0;
};

void Check(const Case& c) {
    SCOPED_TRACE(std::string(c.figure->code) + ": " + c.why);
    PipeValues v;
    // An empty function, as the sound-values test passes, leaves the defaults untouched.
    if (c.change) c.change(v);
    Input input = MakeInput(*c.figure, v);
    input.Divisions(c.divisions).SeamAngle(c.seam);
    ExpectConditionFlags(
        input, [&](fw::CalcInput* in) { return CheckPipeConditions(*c.figure, in); }, ConditionCount(*c.figure),
        c.flags);
}

// One set of defaults has to satisfy all sections together, so X must stay above Y for the oblong
// pipes and both above 2(r + t) for the rectangles with a radius.
TEST(PipeConditions, EveryFigureHoldsForSoundValues) {
    for (const PipeFigure* f : kFigures) {
        // Sized from the figure's own list, so an added condition is covered without an edit here.
        std::string flags(size_t(ConditionCount(*f)), '1');
        Check({f, nullptr, flags, "sound values"});
    }
}

// The closed formula needs L > |tan b2 + tan b1| * D / 2. Two 45 degree ends at D = 100 give 2 *
// 100 / 2 = 100, and the rows stay 0.001 to either side because rounding in tan could tip an exact
// 100. With 30 and -30 the tangents cancel, so any positive L passes.
TEST(PipeConditions, RoundPipes) {
    const Case cases[] = {
        {&pipes::k001000, [](PipeValues& v) { v.L = 0; }, "0111", "a length of 0"},
        {&pipes::k001000, [](PipeValues& v) { v.X = 4; v.t = 2; }, "1110", "D = 2t"},
        {&pipes::k001000, [](PipeValues& v) { v.t = 0; }, "1101", "no wall"},
        {&pipes::k001100, [](PipeValues& v) { v.ex = -1000; }, "1111", "any offset"},
        {&pipes::k001200, [](PipeValues& v) { v.b1 = v.b2 = 45; v.X = 100; v.L = 99.999; }, "111111110",
         "45 degree ends meet inside D = 100 for L just below 100"},
        {&pipes::k001200, [](PipeValues& v) { v.b1 = v.b2 = 45; v.X = 100; v.L = 100.001; }, "111111111",
         "and lie apart for L just above"},
        {&pipes::k001200, [](PipeValues& v) { v.b1 = 30; v.b2 = -30; v.L = 0.001; }, "111111111",
         "parallel ends never meet"},
        {&pipes::k001200, [](PipeValues& v) { v.b2 = 90; }, "111110110",
         "b2 = 90 fails its limit; the end test is not run"},
        {&pipes::k001200, [](PipeValues& v) { v.b2 = -90; v.b1 = 90; }, "111101100",
         "b1 = 90 ends the check at once"},
        {&pipes::k001200, [](PipeValues& v) { v.L = -1; }, "011111110",
         "a failed length skips the end test"},
        {&pipes::k001210, [](PipeValues& v) { v.b1 = v.b2 = 60; v.L = 100; }, "111111110",
         "steep ends cross inside the pipe"},
        {&pipes::k001210, [](PipeValues& v) { v.b1 = v.b2 = 60; v.g1 = v.g2 = 0; v.L = 400; }, "111111111",
         "the same ends apart with a longer pipe"},
    };
    for (const Case& c : cases) Check(c);
}

// With A = 0 two flags fall, the size itself and A > 2t, while the B flags stand. An angle of 89
// is still within its limit, so there the contour test runs and is what fails.
TEST(PipeConditions, EllipticPipes) {
    const Case cases[] = {
        {&pipes::k004000, [](PipeValues& v) { v.Y = 4; v.t = 2; }, "111110", "B = 2t"},
        {&pipes::k004100, [](PipeValues& v) { v.X = 0; }, "101101", "no axis A"},
        {&pipes::k004200, [](PipeValues& v) { v.b1 = v.b2 = 45; v.X = 200; v.L = 199.999; }, "11111111110",
         "the formula takes half of A"},
        {&pipes::k004200, [](PipeValues& v) { v.b1 = v.b2 = 45; v.X = 200; v.L = 200.001; }, "11111111111",
         "just long enough"},
        {&pipes::k004210, [](PipeValues& v) { v.b1 = 89; }, "11111111110", "a nearly flat first end"},
    };
    for (const Case& c : cases) Check(c);
}

// The two rectangle lists differ in order: the folded one has thickness second, the other has the
// radius second and thickness third. Corner limits are strict, so Y = 24 fails against 2 * (10 +
// 2) = 24.
TEST(PipeConditions, RectangularPipes) {
    const Case cases[] = {
        {&pipes::k002000, [](PipeValues& v) { v.X = 4; v.t = 2; }, "111110", "X = 2t"},
        {&pipes::k002100, [](PipeValues& v) { v.Y = 4.001; v.t = 2; }, "111111", "Y just above 2t"},
        {&pipes::k002200, [](PipeValues& v) { v.b1 = v.b2 = 45; v.X = 200; v.L = 199.999; }, "11111111110",
         "45 degree ends and X = 200"},
        {&pipes::k002200, [](PipeValues& v) { v.b1 = v.b2 = 45; v.X = 200; v.L = 200.001; }, "11111111111",
         "one step longer"},
        {&pipes::k002210, [](PipeValues& v) { v.b2 = -91; }, "11111101110", "b2 below -90"},
        {&pipes::k003000, [](PipeValues& v) { v.r = 0; }, "1111111", "sharp inner corners are allowed"},
        {&pipes::k003000, [](PipeValues& v) { v.r = -1; }, "1011111", "a negative radius"},
        {&pipes::k003100, [](PipeValues& v) { v.Y = 24; v.r = 10; v.t = 2; }, "1111101", "Y = 2(r + t)"},
        {&pipes::k003200, [](PipeValues& v) { v.b1 = v.b2 = 45; v.X = 200; v.L = 199.999; }, "111111111110",
         "index 11 is the end test"},
        {&pipes::k003200, [](PipeValues& v) { v.b1 = 20; v.b2 = -20; v.L = 0.5; }, "111111111111",
         "opposite inclinations of equal size"},
        {&pipes::k003210, [](PipeValues& v) { v.b1 = v.b2 = 70; v.L = 50; }, "111111111110",
         "turned ends crossing"},
    };
    for (const Case& c : cases) Check(c);
}

// A > B is strict and comes seventh, ahead of the angle limits. No condition reads ex or ey, hence
// the huge offsets pass.
TEST(PipeConditions, OblongPipes) {
    const Case cases[] = {
        {&pipes::k005000, [](PipeValues& v) { v.X = v.Y = 120; }, "1111110", "A = B: longer than wide"},
        {&pipes::k005100, [](PipeValues& v) { v.Y = 4; v.t = 2; }, "1111101", "B = 2t"},
        {&pipes::k005100, [](PipeValues& v) { v.ex = 1e6; v.ey = -1e6; }, "1111111", "any offsets"},
        {&pipes::k005200, [](PipeValues& v) { v.b1 = v.b2 = 45; v.X = 200; v.L = 199.999; }, "111111111110",
         "the formula takes half of A"},
        {&pipes::k005210, [](PipeValues& v) { v.b1 = 90; }, "111111111100", "b1 = 90"},
    };
    for (const Case& c : cases) Check(c);
}

// The contour test samples the outer outline at the driver's divisions, so
// it follows Divisions (and, on rounds, the seam angle).  The 45 degree ends
// of a pipe of D = 200 and L = 160 meet at x = -80.
TEST(PipeConditions, ContourTestSamplesTheOuterOutline) {
    auto ends = [](PipeValues& v) {
        v.b1 = v.b2 = 45;
        // Zero turns make both planes fall along x, so the gap between the ends is 160 + 2x; at x
        // = -70.7 it is still about 18.6.
        v.g1 = v.g2 = 0;
        v.X = 200;
        v.L = 160;
    };
    // With one division and the seam turned by 45 degrees no outline point
    // lies beyond x = -70.8: the coarse test lets the ends through.
    Check({&pipes::k001210, ends, "111111111", "coarse outline", 1, 45});
    Check({&pipes::k001210, ends, "111111110", "fine outline", 8, 45});
    // Unturned, the ring has a point at x = -100, where the gap is 160 - 200 = -40.
    Check({&pipes::k001210, ends, "111111110", "seam on the crossing side", 1, 0});
    // An oblong of A = 400 between 45 degree ends 300 apart: they meet at
    // x = -150, short of the tip at x = -200, which the development has as
    // a generator (two divisions per semicircle with one division).
    auto oblong = [](PipeValues& v) {
        v.b1 = v.b2 = 45;
        v.g1 = v.g2 = 0;
        v.X = 400;
        v.Y = 200;
        // The gap is 300 + 2x: still 100 where the straight sides end at x = -100, but -100 at the
        // tip, so only points on the semicircle can reveal the crossing.
        v.L = 300;
    };
    Check({&pipes::k005210, oblong, "111111111110", "tip of the semicircle", 1});
}

// The return value covers the whole condition list even when fewer flags can be stored: t = 0
// yields 0 with no flag slots at all.
TEST(PipeConditions, ShortConditionListGetsOnlyItsOwnFlags) {
    for (int count : {0, 3}) {
        Input input = MakeInput(pipes::k001210);
        input.conditions.resize(size_t(count));
        // Sync follows the resize and precedes the use of input.in; the failing input below keeps
        // the same order.
        input.Sync();
        EXPECT_EQ(CheckPipeConditions(pipes::k001210, &input.in), 1);
        EXPECT_EQ(input.Flags(), std::string(size_t(count), '1'));
        PipeValues v;
        v.t = 0;
        Input bad = MakeInput(pipes::k001210, v);
        bad.conditions.resize(size_t(count));
        bad.Sync();
        EXPECT_EQ(CheckPipeConditions(pipes::k001210, &bad.in), 0);
    }
}

}  // namespace
}  // namespace fig::test
