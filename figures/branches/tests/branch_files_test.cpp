// The branch figures as the host opens them: a conical branch's figure at
// its defaults passes its conditions and develops a branch other than the
// cylindrical figure's of the same sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "figure_files.h"

namespace fig::test {
namespace {

struct Pair {
    const char* conical;
    const char* cylindrical;
};

class ConicalOpensConical : public FigureFileTest<Pair> {};

// The largest distance between matching points of two outlines, or a large
// value when their counts differ.
double Apart(const fw::PlaneSheet& a, const fw::PlaneSheet& b) {
    if (a.outline.count != b.outline.count) return 1e9;
    double most = 0;
    for (int i = 0; i < a.outline.count; ++i) {
        const fw::Point2& p = a.outline.items[i];
        const fw::Point2& q = b.outline.items[i];
        most = std::max(most, std::hypot(p.x - q.x, p.y - q.y));
    }
    return most;
}

TEST_P(ConicalOpensConical, TheDefaultsPassAndDevelopAConeNotTheCylinder) {
    const Pair f = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReadFile(DescriptionPath(f.conical)));
    DefaultsRun cone;
    ASSERT_NO_FATAL_FAILURE(CalculateDefaults(input, f.conical, cone));

    fw::CalcInput other{};
    ASSERT_NO_FATAL_FAILURE(ReadDescription(other, prompts, DescriptionPath(f.cylindrical)));
    DefaultsRun cylinder;
    ASSERT_NO_FATAL_FAILURE(CalculateDefaults(other, f.cylindrical, cylinder));
    // Some sheet's outline (the branch's) differs.
    ASSERT_EQ(cone.plane.sheets.count, cylinder.plane.sheets.count);
    double most = 0;
    for (int s = 0; s < cone.plane.sheets.count; ++s)
        most = std::max(most, Apart(cone.plane.sheets.items[s], cylinder.plane.sheets.items[s]));
    EXPECT_GT(most, 1.0);
    cylinder.Release();
    host::FreeCalcInput(other);
}

INSTANTIATE_TEST_SUITE_P(BranchFigures, ConicalOpensConical,
                         ::testing::Values(Pair{"031000", "030000"}, Pair{"031100", "030100"}),
                         [](const auto& info) { return std::string("calc") + info.param.conical; });

}  // namespace
}  // namespace fig::test
