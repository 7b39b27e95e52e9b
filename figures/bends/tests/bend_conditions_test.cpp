// The condition checks of the bends and offsets: tables of cases, each with
// the flags it must give.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bend_fixture.h"

namespace fig::bends::test {
namespace {

using fig::test::ExpectConditionFlags;

// One row of a condition table, run by RunCases. A nested braced list of rows gives the compiler
// nothing to deduce Values from, so the type comes from the base values passed before it.
template <typename Values>
struct Case {
    const char* why;
    // May be nullptr, which leaves the base values as they are. The "sound" rows use this to show
    // that the base itself passes, so a 0 in a later row comes from that row's change.
    std::function<void(Values&)> change;
    // One character per condition, in the order of the figure's condition table: 1 holds, 0 does
    // not. A 0 can also mark a condition that was skipped because an earlier one failed, so one
    // bad value may clear several flags.
    std::string flags;
};
using BendCase = Case<BendValues>;
using OffsetCase = Case<OffsetValues>;

// Each case changes the base values and gives the figure's flags.
template <typename Figure, typename Values>
void RunCases(const Figure& f, Values base, int divisions, std::initializer_list<Case<Values>> cases) {
    for (const Case<Values>& c : cases) {
        SCOPED_TRACE(Name(f.code) + ": " + c.why);
        // A fresh copy for each case, so that changes don't add up from row to row. The input is
        // built only after the change has been applied.
        Values v = base;
        if (c.change) c.change(v);
        Input input = MakeInput(f, v);
        input.Divisions(divisions);
        ExpectConditionFlags(input, [&f](fw::CalcInput* in) { return CheckConditions(f, in); }, int(f.conditions.size()),
                             c.flags);
    }
}

TEST(BendConditions, SegmentedBendWithTiltedEnds) {
    // R 300, D 100, beta 15 degrees: E and S are clear while
    // E > |tan tau + tan 15| 50 - 300 tan 15 = |tan tau + 0.268| 50 - 80.4.
    BendValues v;
    v.startTilt = 20, v.endTilt = 30;
    // The last two flags are the clearances of E and S. With these tilts the bounds are 42.3 -
    // 80.4 = -38.1 for E and 31.6 - 80.4 = -48.8 for S, so moderately negative lengths still hold
    // and the short cases need -40 and -70. A failure among the first twelve flags clears both.
    RunCases(k072110, v, 1,
                 {{"sound", nullptr, "11111111111111"},
                  {"no radius: the clearances are not tested", [](BendValues& v) { v.R = 0; }, "01111110111100"},
                  {"wall too thick", [](BendValues& v) { v.t = 50; }, "11111101111100"},
                  {"half a turn", [](BendValues& v) { v.angle = 180; }, "11110111111100"},
                  {"negative segments", [](BendValues& v) { v.n = -1; }, "11111011111100"},
                  {"end tilt at -90", [](BendValues& v) { v.endTilt = -90; }, "11111111011100"},
                  {"start tilt at 90", [](BendValues& v) { v.startTilt = 90; }, "11111111111000"},
                  {"short end", [](BendValues& v) { v.E = -40; }, "11111111111101"},
                  {"short start", [](BendValues& v) { v.S = -70; }, "11111111111110"},
                  // Tilted against the bend the cut crosses the joint on the
                  // back: |tan -80 + 0.268| 50 - 80.4 = 189.8.
                  {"end tilted against the bend, too short", [](BendValues& v) { v.endTilt = -80, v.E = 189; },
                   "11111111111101"},
                  {"end tilted against the bend, long enough", [](BendValues& v) { v.endTilt = -80, v.E = 191; },
                   "11111111111111"},
                  {"start tilted against the bend, too short", [](BendValues& v) { v.startTilt = -80, v.S = 189; },
                   "11111111111110"}});
}

// With R 60 the bound is (50 - 60) 0.268 = -2.68, so in the last case E = -3 fails while S = -2
// still holds. R = 50 is exactly D/2 and fails the radius check, which also skips both lengths.
TEST(BendConditions, SegmentedBendWithSquareEnds) {
    // (D/2 - R) tan beta is negative once R > D/2: any end length holds.
    RunCases(k072100, BendValues{}, 1,
                 {{"sound", nullptr, "1111111111"},
                  {"zero lengths", [](BendValues& v) { v.E = v.S = 0; }, "1111111111"},
                  {"radius inside the pipe", [](BendValues& v) { v.R = 50; }, "1111111000"},
                  {"no angle", [](BendValues& v) { v.angle = 0; }, "1110111100"},
                  {"lengths below the throat", [](BendValues& v) { v.R = 60, v.E = -3, v.S = -2; }, "1111111101"}});
    // This figure has no end lengths to test and none of its checks waits for another: with R and
    // t both zero, three separate flags drop and the others are still evaluated.
    RunCases(k072000, BendValues{}, 1,
                 {{"sound", nullptr, "11111111"},
                  {"every check runs", [](BendValues& v) { v.R = 0, v.t = 0; }, "01011110"},
                  {"radius at D/2", [](BendValues& v) { v.R = 50; }, "11111110"}});
}

// The cap decides the third case: R 68 leaves 18 tan 15 = 4.82 at the throat, just above 8 tan 30
// = 4.62, while an uncapped g0 of 500 would ask for 288.7. R 57 leaves only 1.88 and fails.
// Without an allowance the last three flags are skipped, not computed with g = 0.
TEST(BendConditions, SegmentedBendWithJointAllowance) {
    // g = tan 30 min(g0, 8); beta 15 degrees, (R - D/2) tan beta = 66.99.
    RunCases(k073000, BendValues{}, 1,
                 {{"sound", nullptr, "11111111111"},
                  {"no allowance", [](BendValues& v) { v.g0 = 0; }, "11101111000"},
                  {"the allowance capped at 8", [](BendValues& v) { v.g0 = 500, v.R = 68; }, "11111111111"},
                  {"allowance wider than the throat allows", [](BendValues& v) { v.g0 = 500, v.R = 57; },
                   "11111111011"},
                  {"ends shorter than the allowance", [](BendValues& v) { v.R = 80, v.E = -6, v.S = -6; },
                   "11111111100"}});
}

TEST(BendConditions, SegmentedBendWithTurnedEnds) {
    BendValues v;
    v.startTilt = 20, v.endTilt = 30, v.startTurn = 45, v.endTurn = 90;
    // The two cut cases lower R to 60 together with the length. At R 300 the term 300 tan 15 =
    // 80.4 outweighs the slopes of both cuts, at most 42.3 for the end, and a length of 5 would
    // pass.
    RunCases(k072111, v, 3,
                 {{"sound", nullptr, "11111111111111"},
                  {"a start tilt of 90 stops the check", [](BendValues& v) { v.startTilt = 90; }, "11111111111000"},
                  {"an earlier failure also skips the end tests", [](BendValues& v) { v.R = 0; }, "01111110111100"},
                  {"end cut across the last joint", [](BendValues& v) { v.E = 5, v.R = 60; }, "11111111111101"},
                  {"start cut across the first joint", [](BendValues& v) { v.S = 5, v.R = 60; }, "11111111111110"}});
}

// D2 is the diameter at the start and D the one at the end. The start must be strictly wider, so
// equal diameters fail just as a widening bend does.
TEST(BendConditions, ReducingBend) {
    BendValues v;
    v.R = 500, v.D = 200, v.D2 = 300;
    // The wall is held against the smaller end: 120 would fit the start radius of 150 but not the
    // end radius of 100. The bend radius is held against the larger one, and R = 150 equals D2/2,
    // which is not enough.
    RunCases(k074000, v, 1,
                 {{"sound", nullptr, "11111111111"},
                  {"no taper", [](BendValues& v) { v.D = 300; }, "11111111101"},
                  {"widening", [](BendValues& v) { v.D = 320; }, "11111111101"},
                  {"radius inside the start pipe", [](BendValues& v) { v.R = 150; }, "11111111110"},
                  {"thick wall", [](BendValues& v) { v.t = 120; }, "11111111011"}});
}

TEST(BendConditions, RightElbows) {
    BendValues v;
    v.E = 300, v.S = 250;  // L1, L2
    // Without tilts each leg must be longer than D/2, so 50 fails as well as 40. With D = 0 the
    // leg flags still hold, since they are tested whatever the earlier results.
    RunCases(k070000, v, 1,
                 {{"sound", nullptr, "11111"},
                  {"legs inside the pipe", [](BendValues& v) { v.E = 50, v.S = 40; }, "11100"},
                  {"no pipe", [](BendValues& v) { v.D = 0; }, "01011"}});
    // L1 clear while L1 > |1 - tan tau1| 50, L2 while L2 > |1 + tan tau2| 50.
    v.endTilt = 20, v.startTilt = 10;
    // The bounds are |1 - 0.364| 50 = 31.8 for L1 and |1 + 0.176| 50 = 58.8 for L2, which the
    // pairs 31/32 and 58/59 enclose. The signs differ, so a positive tilt shortens the L1 bound
    // but lengthens that of L2.
    RunCases(k070100, v, 1,
                 {{"sound", nullptr, "11111111111"},
                  {"tilt of 90", [](BendValues& v) { v.endTilt = 90; }, "11110111100"},
                  {"short legs", [](BendValues& v) { v.E = 31, v.S = 58; }, "11111111100"},
                  {"legs just long enough", [](BendValues& v) { v.E = 32, v.S = 59; }, "11111111111"},
                  // Tilted beyond 45 degrees the cut crosses the joint on the
                  // other side: |1 - tan 60| 50 = 36.6.
                  {"steep tilt, short leg", [](BendValues& v) { v.endTilt = 60, v.E = 36; }, "11111111101"},
                  {"steep tilt, long leg", [](BendValues& v) { v.endTilt = 60, v.E = 37; }, "11111111111"},
                  {"steep tilt against, short leg", [](BendValues& v) { v.startTilt = -60, v.S = 36; },
                   "11111111110"}});
    v.endTurn = 30, v.startTurn = 60;
    // The tilts of 20 and 10 set above still apply. A zero L1 fails its own check and skips both
    // cut tests, so the last flag is 0 although L2 = 250 would be long enough.
    RunCases(k070110, v, 4,
                 {{"sound", nullptr, "11111111111"},
                  {"no leg", [](BendValues& v) { v.E = 0; }, "11111110100"},
                  {"end cut across the joint", [](BendValues& v) { v.E = 20; }, "11111111101"},
                  {"start cut across the joint", [](BendValues& v) { v.S = 40, v.startTilt = 40; }, "11111111110"}});
}

// The limits differ in kind: phi may equal 90 and fails just above it, while R must exceed D/2 and
// fails when equal to it.
TEST(BendConditions, InclinedElbow) {
    BendValues v;
    v.R = 400;
    RunCases(k071000, v, 1,
                 {{"sound", nullptr, "1111111"},
                  {"phi of 90 is allowed", [](BendValues& v) { v.angle = 90; }, "1111111"},
                  {"phi above 90", [](BendValues& v) { v.angle = 90.001; }, "1111011"},
                  {"no angle", [](BendValues& v) { v.angle = 0; }, "1110111"},
                  {"radius at D/2", [](BendValues& v) { v.R = 50; }, "1111110"}});
}

// The bound moves with the lengths it limits, because a shorter S or E stretches the middle piece
// and flattens the mitre. In the "too long ends" case S + E uses up all of L = 1000, so the length
// check fails and both end tests are skipped.
TEST(OffsetConditions, PlainOffset) {
    // T = tan(atan2(300, L - S - E) / 2): with E = 200, S = 9 gives
    // T = 0.1833 and a bound of 9.17, S = 9.5 a bound of 9.18.
    for (const OffsetFigure* f : {&k080000, &k080100})
        RunCases(*f, OffsetValues{}, 1,
                       {{"sound", nullptr, "1111111111"},
                        {"too long ends", [](OffsetValues& v) { v.S = 600, v.E = 400; }, "1111110100"},
                        {"wall too thick stops the check", [](OffsetValues& v) { v.t = 50; }, "1111111000"},
                        {"start inside the first mitre", [](OffsetValues& v) { v.S = 9; }, "1111111101"},
                        {"start just clear", [](OffsetValues& v) { v.S = 9.5; }, "1111111111"},
                        {"end inside the second mitre", [](OffsetValues& v) { v.E = 9; }, "1111111110"},
                        {"no offset", [](OffsetValues& v) { v.e1 = 0; }, "1110111100"}});
    // The second component steepens the middle piece: with S = 12,
    // atan2(500, |(788, 400)|) / 2 gives a bound of 13.2 (without it,
    // atan2(300, 788) / 2 would give 9.2).
    OffsetValues v;
    v.e2 = 400, v.S = 12;
    // S = 12 lies between the two bounds, so the start flag would turn to 1 if the second
    // component were left out of beta.
    RunCases(k080100, v, 1, {{"second component in beta", nullptr, "1111111101"}});
}

// The far end has the same form of bound. Tilted by -40 with E = 50, the slopes add up to (0.193 +
// 0.839) 50 = 51.6, so 50 is just too short, whereas +40 needs only about 32.6.
TEST(OffsetConditions, TiltedEnds) {
    // S clear while S > |tan beta - tan tau_s| 50, beta from L - S - E.
    OffsetValues v;
    v.startTilt = 10, v.endTilt = -10;
    // Both figures must give the same flags here, as the values set no turns for the ends.
    for (const OffsetFigure* f : {&k080110, &k080111})
        RunCases(*f, v, 45,
                       {{"sound", nullptr, "11111111111111"},
                        {"tilt of -90", [](OffsetValues& v) { v.startTilt = -90; }, "11111101111100"},
                        {"wall too thick stops the check", [](OffsetValues& v) { v.t = 60; }, "11111111111000"},
                        // Tilted beyond the mitre the start end crosses it
                        // on the other side: |0.188 - tan 40| 50 = 32.5.
                        {"start tilted beyond the mitre, short", [](OffsetValues& v) { v.startTilt = 40, v.S = 29; },
                         "11111111111101"},
                        {"start tilted beyond the mitre, long", [](OffsetValues& v) { v.startTilt = 40, v.S = 34; },
                         "11111111111111"},
                        {"far end tilted beyond the mitre, short", [](OffsetValues& v) { v.endTilt = 40, v.E = 29; },
                         "11111111111110"},
                        {"far end tilted the other way, short", [](OffsetValues& v) { v.endTilt = -40, v.E = 50; },
                         "11111111111110"}});
}

// The returned result must not depend on how many flags the caller has room for.
TEST(Conditions, ShortTablesAreNotWrittenPast) {
    Input input = MakeInput(k072110);
    input.conditions.resize(3);
    // Sync has to follow the change of the vector, since the check is handed input.in and not the
    // vector itself.
    input.Sync();
    EXPECT_EQ(CheckConditions(k072110, &input.in), 1);
    EXPECT_EQ(input.Flags(), "111");
    OffsetValues o;
    // A wall of 60 exceeds the pipe's radius of 50. The result must be 0 even though the empty
    // table leaves no flag to record the failure.
    o.t = 60;
    Input offset = MakeInput(k080110, o);
    offset.conditions.clear();
    offset.Sync();
    EXPECT_EQ(CheckConditions(k080110, &offset.in), 0);
}

}  // namespace
}  // namespace fig::bends::test
