// The branch on a segmented bend: its conditions by cases and its end on
// the bend lying on the outer surface of the segment that holds it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "branches.h"
#include "calc_input_builder.h"

namespace fig::branches {
namespace {

using test::Input;
constexpr double kPi = std::numbers::pi;

Input BendInput() {
    Input in(ParameterCount(k110000), 102, int(kBendBranchChecks.size()));
    //                               R0     Db     t    h      d      x
    for (int k = 0; const double v : {600.0, 300.0, 2.0, 300.0, 150.0, 900.0}) in.Param(k++, v);
    in.params[6].intValue = 2;
    in.Divisions(8);
    return in;
}

struct BendCase {
    const char* name;
    std::function<void(Input&)> change;
    const char* flags;
};
void PrintTo(const BendCase& c, std::ostream* out) { *out << c.name; }

class BendBranchConditions : public testing::TestWithParam<BendCase> {};

TEST_P(BendBranchConditions, FollowTheFigure) {
    Input in = BendInput();
    if (GetParam().change) GetParam().change(in);
    test::ExpectConditionFlags(in, &Plugin<k110000>::Check, int(kBendBranchChecks.size()), GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(
    BranchPipes, BendBranchConditions,
    testing::Values(BendCase{"defaults", nullptr, "1111111111111"},
                    // Wider than the bend's pipe: refused (its side lines would
                    // pass beside the segments).
                    BendCase{"wider", [](Input& in) { in.Param(4, 320); }, "1111111111010"},
                    // The axis too high: the check stops, the ring test unflagged.
                    BendCase{"tooHigh", [](Input& in) { in.Param(3, 560); }, "1111111111100"},
                    // A failing bound before the stop leaves the ring test out.
                    BendCase{"gated", [](Input& in) { in.params[6].intValue = -1; }, "1111110111110"},
                    // The plane end inside the bend.
                    BendCase{"endInside", [](Input& in) { in.Param(5, 500); }, "1111111111110"}),
    [](const testing::TestParamInfo<BendCase>& info) { return std::string(info.param.name); });

// Each point of the bend ring lies on the outer surface of the segment whose
// span holds it (distance the pipe's radius from the segment's axis), its
// plane end at x = P5, for every side and segment count.
TEST(BendBranch, EndsOnTheSegmentsOuterSurface) {
    for (int m : {0, 1, 2, 5}) {
        for (int side : {kOuterSurface, kDevelopmentSurface, kInnerSurface}) {
            Input in = BendInput();
            in.params[6].intValue = m;
            const int n = 32;
            std::vector<fw::Point3> end(n + 1), bend(n + 1);
            Plugin<k110000>::Build(&in.in, side, end.data(), bend.data(), n);
            const double l = kPi / 2 / (m + 1);
            for (int i = 0; i <= n; ++i) {
                const fw::Point3& p = bend[size_t(i)];
                EXPECT_EQ(end[size_t(i)].x, 900);
                ASSERT_GT(p.x, 0) << m << " " << i;
                const double angle = std::atan(p.z / p.x);
                const int j = int(std::floor(angle / l + 0.5));
                const double a = j * l;
                // The segment's axis: through the centre line's point at a,
                // along its tangent.
                const double px = p.x - 600 * std::cos(a), pz = p.z - 600 * std::sin(a);
                const double along = -px * std::sin(a) + pz * std::cos(a);
                const double distance = std::sqrt(px * px + p.y * p.y + pz * pz - along * along);
                EXPECT_NEAR(distance, 150, 1e-9) << m << " " << side << " " << i;
            }
            EXPECT_NEAR(bend[0].y, bend[size_t(n)].y, 1e-9);
        }
    }
}

}  // namespace
}  // namespace fig::branches
