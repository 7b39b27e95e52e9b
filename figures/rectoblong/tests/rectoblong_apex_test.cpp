// The bend points of family 017: the pass's apex marks with the family's
// variant, on a hand-made developed sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rectoblong.h"
#include "figures/technology/tests/tech_fixture.h"

namespace tech::test {

using namespace fig::rectoblong;
namespace {

using fig::rectoblong::kRectOblong017;

// Family 017: apex fans from the middle of each rectangle arc on edge B.
TEST(ApexBendPoints, EachCornerFansFromTheMiddleOfItsArcOnEdgeB) {
    struct Case {
        int divisions, k;
        double apexX[4];  // the four apexes on edge B (y = 100)
    } cases[] = {
        // n odd: a vertex is inserted halfway between the arc's middle two.
        {1, 13, {15, 45, 75, 105}},
        // n even: the arc's middle vertex (edge-B vertices 14, 10, 6, 2).
        {2, 17, {20, 60, 100, 140}},
    };
    for (const Case& c : cases) {
        Options o;
        o.Int(kDivisions, c.divisions)
            .Choice(kBendLineSwitch, 1)
            .Choice(kBendLineOutput, 2)
            .Int(kBendLineCount, 1);
        Results res;
        AddRectangleSheet(res.plane, c.k, 10, 100);
        RunPlaneTechnology(kRectOblong017, &o.in, &res.plane, &res.tech);
        const fw::TechSheet& s = res.tech.sheets.items[0];
        std::vector<double> onB;
        int onA = 0;
        for (int i = 0; i + 1 < s.outline.count; ++i) {
            const fw::ContourVertex& v = s.outline.items[i];
            if (!(v.flags & fw::kVertexBendStop)) continue;
            if (std::abs(v.y - 100) < 1e-9) onB.push_back(v.x);
            if (std::abs(v.y) < 1e-9) ++onA;
        }
        std::sort(onB.begin(), onB.end());
        ASSERT_EQ(onB.size(), 4u) << c.divisions;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(onB[size_t(i)], c.apexX[i], 1e-9) << c.divisions;
        EXPECT_EQ(onA, 12) << c.divisions;  // three lines per corner on the oblong's arcs
    }
}

}  // namespace
}  // namespace tech::test
