// The condition checks of the special forms: which record each condition
// writes, and the bounds that keep the geometry defined.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "special_fixture.h"

namespace fig::test {

using namespace fig::special;
namespace {

// Runs a figure's check function over a table of changes to a default input and compares the
// return value and the record flags with what each row expects. RunCases does the whole
// comparison; the tests supply the tables, the base input and a function pointer bound to one
// figure. Rows work on their own copy of the base input, so their order does not matter. Many rows
// sit just beside a bound, so shifting a comparison in the check turns a flag here.
struct Case {
    const char* why;
    std::function<void(Input&)> change;
    // One bad value may clear several records, its own and those that compare against it: a dished
    // head without diameter gives 1101101011, so records 2, 5 and 7 fail.
    const char* flags;  // ok flag of each record, by index
};

void RunCases(const char* figure, Input base, int (*check)(fw::CalcInput*), const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(figure) + ": " + c.why);
        Input input(base);
        // 7 is neither of the flags the tables use, so a record the check fails to write cannot
        // pass for a result.
        for (auto& rec : input.conditions) rec.ok = 7;
        // The defaults rows hold nullptr, which makes an empty std::function; calling it would
        // throw.
        if (c.change) c.change(input);
        const std::string want = c.flags;
        // The check returns 1 only when every record is expected to hold; a single 0 in the row
        // makes it 0.
        EXPECT_EQ(check(&input.in), want.find('0') == std::string::npos ? 1 : 0);
        EXPECT_EQ(input.Flags(), want);

        // A short condition list gets only the flags of the records it has.
        Input shortList(input);
        // The return value must still cover the conditions past the third: 1111111110 has to
        // return 0 although the three flags left are 111.
        shortList.conditions.resize(3);
        shortList.Sync();
        EXPECT_EQ(check(&shortList.in), want.find('0') == std::string::npos ? 1 : 0);
        EXPECT_EQ(shortList.Flags(), want.substr(0, 3));
    }
}

TEST(DishedHeadCheck, ConditionsByRecord) {
    const DishedHeadPositions& at = kDishedHead;
    // The inner lambda copies k and v because it runs later, in RunCases, when the parameters of
    // the outer call are gone.
    auto param = [](int k, double v) { return [=](Input& in) { in.Param(k, v); }; };
    // The gore count is an integer parameter, so it is set through intValue rather than through
    // Param, which takes a double.
    auto gores = [&](int n) { return [=](Input& in) { in.params[size_t(at.gores)].intValue = n; }; };
    // With a knuckle radius of 100 and a thickness of 3, the depth must exceed 100 + 2 * 3 = 106
    // and the diameter 2 * 106 = 212. The rows at 104 and 206.001 clear the bounds taken with a
    // single thickness, 103 and 206, and must still fail.
    const Case cases[] = {
        {"defaults", nullptr, "1111111111"},
        {"no height: also not above the depth", param(at.height, 0), "0111111101"},
        {"no depth: also not above the knuckle", param(at.depth, -1), "1011110111"},
        {"no knuckle radius (index 3, tested before the diameter)", param(at.knuckle, 0), "1110111111"},
        {"no diameter", param(at.diameter, 0), "1101101011"},
        {"no thickness", param(at.thickness, 0), "1111011111"},
        {"diameter at twice the thickness", param(at.diameter, 5.999), "1111101011"},
        // The crown's divisor e - r - 2t must be positive on every face.
        {"depth just above knuckle plus thickness", param(at.depth, 104), "1111110111"},
        {"depth just below knuckle plus twice the thickness", param(at.depth, 105.999), "1111110111"},
        {"depth just above knuckle plus twice the thickness", param(at.depth, 106.001), "1111111111"},
        {"diameter at twice knuckle plus thickness: the gore folds over the axis",
         param(at.diameter, 206.001), "1111111011"},
        {"diameter just below twice knuckle plus twice the thickness", param(at.diameter, 211.999),
         "1111111011"},
        {"diameter just above it", param(at.diameter, 212.001), "1111111111"},
        {"height equal to the depth", param(at.height, 200), "1111111101"},
        {"two gores: unbounded width", gores(2), "1111111110"},
        {"one gore: no width", gores(1), "1111111110"},
        {"no gore", gores(0), "1111111110"},
        {"three gores", gores(3), "1111111111"},
    };
    RunCases("090000", MakeHeadInput(), +[](fw::CalcInput* in) { return CheckDishedHead(special::k090000, in); }, cases,
             std::size(cases));
}

TEST(ThreePartCheck, ConditionsByRecord) {
    const ThreePartPositions& at = kThreePart;
    auto param = [](int k, double v) { return [=](Input& in) { in.Param(k, v); }; };
    // Sets two values in one row, for conditions that depend on a pair, such as the sum of the
    // insets.
    auto params = [](int k, double v, int k2, double v2) {
        return [=](Input& in) { in.Param(k, v).Param(k2, v2); };
    };
    // The faces' bound at the defaults: 500 - 500 * 200 / 600 = 333.33.
    const Case common[] = {
        {"defaults", nullptr, "11111111111"},
        {"no height: the faces' bound is not tested", param(at.height, 0), "01111011001"},
        {"height at the thickness", param(at.height, 2), "11111011001"},
        {"height at the diameter", param(at.height, 400), "11111111011"},
        {"no length", param(at.length, 0), "10111101101"},
        {"length at twice the thickness", param(at.length, 4), "11111101101"},
        {"width at twice the thickness", param(at.width, 4), "11111110111"},
        {"no width", param(at.width, 0), "11011110111"},
        {"no diameter: also not above twice the thickness", param(at.diameter, 0), "11101111110"},
        {"diameter at twice the thickness", param(at.diameter, 3.999), "11111111110"},
        {"no thickness", param(at.thickness, 0), "11110111111"},
        {"top as wide as the circle is allowed", param(at.width, 400), "11111111111"},
        {"top narrower than the circle is allowed", params(at.width, 250, at.diameter, 400), "11111111111"},
    };
    // Only the front inset counts against 333.33 here; insets of 300 and 300 would exceed it if
    // they were added, yet the row passes.
    const Case vertical[] = {
        {"front inset just inside", param(at.frontInset, 333.3), "11111111111"},
        {"front inset just outside", param(at.frontInset, 333.4), "11111111101"},
        {"the back inset is not read", params(at.frontInset, 300, at.backInset, 300), "11111111111"},
    };
    // Here the insets add up: 300 + 33.3 = 333.3 stays inside the bound and 300 + 33.4 = 333.4
    // clears record 9.
    const Case inclined[] = {
        {"both insets just inside", params(at.frontInset, 300, at.backInset, 33.3), "11111111111"},
        {"both insets just outside", params(at.frontInset, 300, at.backInset, 33.4), "11111111101"},
    };
    for (const ThreePartFigure* fig : {&special::k091000, &special::k091100}) {
        // A lambda that captured fig could not become a plain function pointer, so each branch
        // names its figure row itself.
        auto check = fig->backInclined ? +[](fw::CalcInput* in) { return CheckThreePart(special::k091100, in); }
                                       : +[](fw::CalcInput* in) { return CheckThreePart(special::k091000, in); };
        RunCases(fig->code, MakeThreePartInput(*fig), check, common, std::size(common));
        if (fig->backInclined)
            RunCases(fig->code, MakeThreePartInput(*fig), check, inclined, std::size(inclined));
        else
            RunCases(fig->code, MakeThreePartInput(*fig), check, vertical, std::size(vertical));
    }
}

TEST(FlightCheck, ConditionsByRecord) {
    auto param = [](int k, double v) { return [=](Input& in) { in.Param(k, v); }; };
    // Parameters are addressed by raw index: 0 pitch, 1 outer diameter, 2 inner diameter, 3
    // thickness. An outer diameter of 0 clears its own record 1 and also record 4, the comparison
    // with the inner diameter.
    const Case constant[] = {
        {"defaults", nullptr, "11111"},
        {"no pitch", param(0, 0), "01111"},
        {"no outer diameter", param(1, 0), "10110"},
        {"no inner diameter", param(2, 0), "11011"},
        {"no thickness", param(3, 0), "11101"},
        {"outer diameter equal to the inner", param(1, 100), "11110"},
    };
    // The indices differ from the table above: 1 is now the end diameter, 2 the start diameter and
    // 4 the thickness. Each inner diameter has its own comparison with the outer 400, in records 5
    // and 6, and neither is compared with the other, so a start diameter of 300 passes.
    const Case tapered[] = {
        {"defaults", nullptr, "1111111"},
        {"inner diameters in either order", param(2, 300), "1111111"},
        {"no start diameter", param(2, 0), "1101111"},
        {"no end diameter", param(1, 0), "1110111"},
        {"no thickness", param(4, 0), "1111011"},
        {"start diameter at the outer", param(2, 400), "1111101"},
        {"end diameter at the outer", param(1, 400), "1111110"},
    };
    RunCases("092000", MakeFlightInput(special::k092000), +[](fw::CalcInput* in) { return CheckFlight(special::k092000, in); },
        constant, std::size(constant));
    RunCases("092100", MakeFlightInput(special::k092100), +[](fw::CalcInput* in) { return CheckFlight(special::k092100, in); },
        tapered, std::size(tapered));
}

}  // namespace
}  // namespace fig::test
