// The finite test of a 3D result over many triangles: one value that is not
// finite, wherever it sits, makes the result not finite; extreme finite
// values and signed zeros do not.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "finite_results.h"

namespace fig::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FiniteCase {
    double value;  // put into one coordinate of one triangle
    bool finite;
};

TEST(AllFinite, OneBadCoordinateAnywhereInTheTrianglesMakesTheSpaceResultNotFinite) {
    const FiniteCase cases[] = {{kInf, false},      {-kInf, false}, {kNaN, false},
                                {1.7e308, true},    {-1.7e308, true}, {-0.0, true},
                                {4.9e-324, true}};
    for (const FiniteCase& c : cases) {
        for (int where = 0; where < 9; ++where) {
            std::vector<fw::Triangle> triangles(1000, fw::Triangle{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
            fw::Triangle& t = triangles[617];
            double* coordinates[9] = {&t.a.x, &t.a.y, &t.a.z, &t.b.x, &t.b.y, &t.b.z, &t.c.x, &t.c.y, &t.c.z};
            *coordinates[where] = c.value;
            fw::SpaceSurface surface{{int32_t(triangles.size()), triangles.data()}};
            fw::SpaceBody body{{1, &surface}};
            const fw::SpaceResult space{{1, &body}};
            EXPECT_EQ(AllFinite(space), c.finite) << c.value << " at coordinate " << where;
        }
    }
}

}  // namespace
}  // namespace fig::test
