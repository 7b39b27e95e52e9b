// Condition checks of the rectangle-to-oblong transitions: the fixed order of
// each variant, strict and inclusive angle bounds, the radii of family 018,
// the tilt test and the outer-end point test; every condition is evaluated
// whatever the others gave.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rectoblong_fixture.h"

namespace fig::test {

using namespace fig::rectoblong;
namespace {

// One row of a check table: the default RectOblongValues with one change applied, and the flags
// that must come out. A row states only what differs from the defaults a=400, b=300, L=500, W=200,
// H=300, t=2, r=10, alpha=30, beta=10, so changing a default shifts the boundary numbers in the
// tables below.
struct Case {
    const RectOblongFigure* figure;
    std::function<void(RectOblongValues&)> change;
    // One character per condition in the figure's own order, '1' for holds and '0' for fails; the
    // length must equal ConditionCount of the figure.
    std::string flags;  // expected ok flags of the figure's conditions
    const char* why;
};

// Builds fresh values for each row, so no change leaks into the next one, and compares the whole
// flag string: a condition that fails unexpectedly shows up as well as one that should have
// failed.
void Check(const Case& c) {
    SCOPED_TRACE(std::string(c.figure->code) + ": " + c.why);
    RectOblongValues v;
    // A row may pass nullptr to keep the defaults; calling an empty std::function would throw.
    if (c.change) c.change(v);
    Input input = MakeInput(*c.figure, v);
    ExpectConditionFlags(
        input, [&](fw::CalcInput* in) { return CheckRectOblongConditions(*c.figure, in); },
        ConditionCount(*c.figure), c.flags);
}

TEST(RectOblongConditions, CountsOfEachVariant) {
    // Indexed in step with kFigures, so a figure added there needs its count at the same place
    // here.
    const int counts[] = {11, 11, 14, 14, 16, 16, 12, 12, 15, 15, 17, 17};
    for (size_t i = 0; i < std::size(kFigures); ++i) {
        const RectOblongFigure& f = *kFigures[i];
        EXPECT_EQ(ConditionCount(f), counts[i]) << f.code;
        Check({&f, nullptr, std::string(size_t(counts[i]), '1'), "sound values"});
    }
}

TEST(RectOblongConditions, SizesOfFamily017) {
    // The flag order these rows rely on: H, t, then a, b, L, W above 0, then the same four above
    // 2t, and L > W last. W = 0 with L = 3 and t = 2 therefore clears position 5 (W > 0) and
    // positions 8 and 9 (3 and 0 against 4), while the last flag holds because 3 > 0.
    const Case cases[] = {
        {&rectoblong::k017000, [](auto& v) { v.H = 0; }, "01111111111", "the oblong in the rectangle's plane"},
        {&rectoblong::k017000, [](auto& v) { v.t = 0; }, "10111111111", "no wall"},
        {&rectoblong::k017100, [](auto& v) { v.a = 4; v.t = 2; }, "11111101111", "a = 2t (strict)"},
        {&rectoblong::k017100, [](auto& v) { v.b = -1; }, "11101110111", "a negative side fails both of its bounds"},
        {&rectoblong::k017000, [](auto& v) { v.L = v.W = 200; }, "11111111110", "L = W: longer than wide"},
        {&rectoblong::k017000, [](auto& v) { v.W = 4.001; v.t = 2; }, "11111111111", "W just above 2t"},
        {&rectoblong::k017000, [](auto& v) { v.W = 0; v.L = 3; v.t = 2; }, "11111011001",
         "every condition evaluated after failures"},
        {&rectoblong::k017100, [](auto& v) { v.dx = -1e5; v.dy = 1e5; }, "11111111111", "any offset"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(RectOblongConditions, RadiiOfFamily018) {
    // The radius condition sits at position 1 and moves all later ones up by one against family
    // 017. Bounds by number: r = 148.001 and t = 2 need 300.002, more than b = 300 but less than a
    // = 400; r = 198.001 needs 400.002 and fails both. Setting r[0] alone is enough where the
    // corners share one position, as MakeInput writes r1 last.
    const Case cases[] = {
        {&rectoblong::k018000, [](auto& v) { v.r[0] = 0; }, "111111111111", "r = 0 is allowed"},
        {&rectoblong::k018000, [](auto& v) { v.r[0] = -1; }, "101111111111", "a negative radius"},
        {&rectoblong::k018100, [](auto& v) { v.r[0] = 147.999; }, "111111111111", "b just above 2(r + t)"},
        {&rectoblong::k018100, [](auto& v) { v.r[0] = 148.001; }, "111111110111", "b just below 2(r + t)"},
        {&rectoblong::k018000, [](auto& v) { v.L = v.W = 200; }, "111111111110", "L = W"},
        {&rectoblong::k018212, [](auto& v) { v.r[2] = -1; }, "10111111111111111", "one of four radii negative"},
        {&rectoblong::k018212, [](auto& v) { v.r[1] = 148.001; }, "11111111011111111",
         "the largest radius bounds b"},
        {&rectoblong::k018212, [](auto& v) { v.r[3] = 198.001; }, "11111110011111111",
         "and a, whichever corner it belongs to"},
        {&rectoblong::k018212, [](auto& v) { v.r[0] = v.r[1] = v.r[2] = v.r[3] = -100; v.a = 3; },
         "10111110111111111", "negative radii do not lower the bound below 2t"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(RectOblongConditions, AngleLimitsAndTiltTest) {
    // With L = 500 and alpha = 30 the lower tip hangs 250 * 0.5 = 125 below the centre, hence the
    // H values around 125. The place of the beta limits depends on the variant: in 017211 they
    // follow the tilt test (positions 14 and 15), in 017212 they precede the point test (13 and
    // 14).
    const Case cases[] = {
        {&rectoblong::k017200, [](auto& v) { v.alpha = 90; }, "11111111111011", "alpha = 90 (strict)"},
        {&rectoblong::k017200, [](auto& v) { v.alpha = -90; }, "11111111111101", "alpha = -90 (strict)"},
        {&rectoblong::k017200, [](auto& v) { v.alpha = 0; v.H = 0.001; }, "11111111111111",
         "no tilt: the test is H > 0"},
        {&rectoblong::k017200, [](auto& v) { v.alpha = 0; v.H = 0; }, "01111111111110", "and fails with H"},
        {&rectoblong::k017210, [](auto& v) { v.H = 124.999; }, "11111111111110", "lower tip below the base"},
        {&rectoblong::k017210, [](auto& v) { v.H = 125.001; }, "11111111111111", "lower tip just above"},
        {&rectoblong::k018210, [](auto& v) { v.alpha = -30; v.H = 124.999; }, "111111111111110",
         "either direction of tilt"},
        {&rectoblong::k018200, [](auto& v) { v.alpha = 100; v.H = 10; }, "111111111111010",
         "the tilt test runs after a failed limit"},
        {&rectoblong::k017211, [](auto& v) { v.beta = 45; }, "1111111111111111", "beta = 45 (inclusive)"},
        {&rectoblong::k017211, [](auto& v) { v.beta = -45; }, "1111111111111111", "beta = -45 (inclusive)"},
        {&rectoblong::k017211, [](auto& v) { v.beta = 45.001; }, "1111111111111101", "beta above 45"},
        {&rectoblong::k018211, [](auto& v) { v.beta = -45.001; }, "11111111111111110", "beta below -45"},
        {&rectoblong::k017212, [](auto& v) { v.beta = 90; }, "1111111111111011", "beta = 90 (strict)"},
        {&rectoblong::k018212, [](auto& v) { v.beta = -90; }, "11111111111111101", "beta = -90 (strict)"},
        {&rectoblong::k017212, [](auto& v) { v.beta = 60; }, "1111111111111111", "beta beyond 45 in the 212 variant"},
    };
    for (const Case& c : cases) Check(c);
}

// The outer-end test of the 212 variants samples the outer oblong ring: its
// lowest point, the +u tip at H - L/2 sin(alpha) without a second tilt, is a
// ring point at every division count.
TEST(RectOblongConditions, OuterEndTestOfTheTwoTiltVariants) {
    // Makes a change that sets H and removes the default second tilt of 10. H is captured by value
    // because the returned lambda outlives this call.
    auto tip = [](double H) {
        return [H](RectOblongValues& v) {
            v.beta = 0;
            v.H = H;
        };
    };
    // The point test is the last flag in both families. In the alpha = 90 row the tip is at 251 -
    // 250 = 1, so only the strict upper limit of alpha fails.
    const Case cases[] = {
        {&rectoblong::k017212, tip(124.999), "1111111111111110", "tip below the base"},
        {&rectoblong::k017212, tip(125.001), "1111111111111111", "tip just above"},
        {&rectoblong::k018212, tip(124.999), "11111111111111110", "the same in family 018"},
        // With beta = 10 the lowest ring point rises by W/2 cos(alpha) sin(beta)
        // only off the tip; the tip itself stays at H - 125.
        {&rectoblong::k017212, [](auto& v) { v.H = 124.999; }, "1111111111111110", "second tilt"},
        {&rectoblong::k017212, [](auto& v) { v.H = -1; v.t = 0; }, "0011111111111110",
         "evaluated after earlier failures"},
        {&rectoblong::k017212, [](auto& v) { v.alpha = 90; v.H = 251; v.beta = 0; }, "1111111111101111",
         "a failed limit does not stop the point test"},
    };
    for (const Case& c : cases) Check(c);

    // A negative second tilt lowers the +v side: with alpha = 0 and beta = -30
    // the middle of that side lies at H - W/2 sin(30).
    for (double H : {49.999, 50.001}) {
        RectOblongValues v;
        v.alpha = 0, v.beta = -30, v.H = H;
        // Here W/2 sin(30) is 100 * 0.5 = 50. The coarsest division and a finer one must agree,
        // which holds only if the middle of the side is sampled at both.
        for (int divisions : {1, 4}) {
            Input input = MakeInput(rectoblong::k017212, v);
            input.Divisions(divisions);
            CheckRectOblongConditions(rectoblong::k017212, &input.in);
            // Position 15 is the point test, the last of the 16 conditions of 017212.
            EXPECT_EQ(input.conditions[15].ok, H > 50 ? 1 : 0) << H << " " << divisions;
        }
    }
}

// The return value covers all conditions even when the list has fewer records, or none; flags go
// only to the records that exist.
TEST(RectOblongConditions, ShortConditionListGetsOnlyItsOwnFlags) {
    for (const RectOblongFigure* f : {&rectoblong::k017212, &rectoblong::k018211}) {
        for (int count : {0, 3}) {
            SCOPED_TRACE(std::string(f->code) + " " + std::to_string(count));
            Input input = MakeInput(*f);
            input.conditions.resize(size_t(count));
            // Must follow the resize, which changes the record count the check is to see.
            input.Sync();
            EXPECT_EQ(CheckRectOblongConditions(*f, &input.in), 1);
            EXPECT_EQ(input.Flags(), std::string(size_t(count), '1'));
            RectOblongValues v;
            // 90 breaks both figures: it meets the strict limit of 212 and exceeds the inclusive
            // 45 of 211.
            v.beta = 90;  // fails late in the list, past the records there are
            Input bad = MakeInput(*f, v);
            bad.conditions.resize(size_t(count));
            bad.Sync();
            EXPECT_EQ(CheckRectOblongConditions(*f, &bad.in), 0);
        }
    }
}

}  // namespace
}  // namespace fig::test
