// The crossing checker the figure tests judge cut outlines with.
#include <gtest/gtest.h>

#include <vector>

#include "cut_crossings.h"

namespace fig::test {
namespace {

Ring R(std::vector<RingPoint> p) { return {std::move(p), "ring"}; }

struct CrossingCase {
    const char* name;
    std::vector<Ring> rings;
    size_t crossings;
};

TEST(CutCrossings, CountsPassesThroughButNotTouches) {
    const std::vector<CrossingCase> cases = {
        {"square", {R({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})}, 0},
        {"figure of eight", {R({{0, 0}, {10, 10}, {10, 0}, {0, 10}})}, 1},
        // A loop 1e-4 across at the end of a long edge.
        {"tiny loop",
         {R({{0, 0}, {1000, 0}, {1000 - 1e-4, -1e-4}, {1000 - 1e-4, 1e-4}, {1000, 1000}, {0, 1000}})},
         1},
        // The path runs through a vertex of its own from one side of an
        // edge to the other.
        {"through a vertex", {R({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {5, -5}, {0, -5}})}, 1},
        // Touching an edge from one side (at a vertex, and within the
        // tolerance), and two vertices in one place without passing through.
        {"touch at a vertex", {R({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}})}, 0},
        {"touch", {R({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 0.0000005}, {4, 10}, {0, 10}})}, 0},
        {"pinch", {R({{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}})}, 0},
        {"crossing at a shared vertex", {R({{0, 0}, {5, 5}, {10, 10}, {10, 0}, {5, 5}, {0, 10}})}, 1},
        // Two outlines of a sheet: apart, nested, sharing an edge, crossing.
        {"apart", {R({{0, 0}, {1, 0}, {1, 1}}), R({{2, 0}, {3, 0}, {3, 1}})}, 0},
        {"nested", {R({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), R({{2, 2}, {3, 2}, {3, 3}})}, 0},
        {"shared edge", {R({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), R({{10, 0}, {20, 0}, {20, 10}, {10, 10}})}, 0},
        {"overlapping", {R({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), R({{5, 5}, {15, 5}, {15, 15}, {5, 15}})}, 2},
    };
    for (const CrossingCase& c : cases)
        EXPECT_EQ(RingCrossings(c.rings).size(), c.crossings) << c.name;
}

// The tolerance is a length: a loop just larger than it is found, one within
// it is a touch.
TEST(CutCrossings, ToleranceIsALength) {
    auto loop = [](double size) {
        return R({{0, 0}, {1e5, 0}, {1e5 - size, -size}, {1e5 - size, size}, {1e5, 1e5}, {0, 1e5}});
    };
    EXPECT_EQ(RingCrossings({loop(4 * kCrossingTolerance)}).size(), 1u);
    EXPECT_EQ(RingCrossings({loop(0.5 * kCrossingTolerance)}).size(), 0u);
}

TEST(CutCrossings, ClosedOutlinesOfASheet) {
    fw::ContourVertex square[5] = {};
    const double xy[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int i = 0; i < 5; ++i) square[i].x = xy[i][0], square[i].y = xy[i][1];
    fw::Contour contours[2] = {};
    contours[0].kind = fw::kKindPowder;
    contours[0].vertices = {5, square};
    contours[1].kind = fw::kKindCut;
    contours[1].vertices = {4, square};  // open
    fw::TechSheet sheet{};
    sheet.kind = fw::kKindCut;
    sheet.outline = {5, square};
    sheet.contours = {2, contours};
    const std::vector<Ring> rings = ClosedOutlines(sheet);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].what, "sheet outline");
    EXPECT_EQ(rings[1].what, "contour 0");
}

}  // namespace
}  // namespace fig::test
