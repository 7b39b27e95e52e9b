/*
 * Gives BuildFaceTriangles two rows of points, P and Q, and checks its return value, the number of
 * triangles and their exact corners. Point j of one row pairs with point j of the other, and each
 * step from one pair to the next yields up to two triangles. The result is 1 when triangles come
 * out and -1 when none can. Each test holds its output in a Face.
 */
#include <gtest/gtest.h>

#include <vector>

#include "results.h"
#include "technology.h"

namespace fw {
namespace {

// Starts as an empty record and frees its triangles when the test ends, also when a failed ASSERT
// returns early.
struct Face {
    ~Face() { FreeDrawingFace(&face); }
    DrawingFace face{};
};

// Exact comparison works here because the corners are expected to be plain copies of the input
// points.
bool Same(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(FaceTriangles, SplitEachQuadrilateralAlongOneDiagonal) {
    const Point3 p[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Point3 q[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}};
    Face f;
    ASSERT_EQ(BuildFaceTriangles(p, 3, 0, q, 3, 0, &f.face), 1);
    // Three pairs make two steps of two triangles each. This must be an ASSERT because the loop
    // below reads four items.
    ASSERT_EQ(f.face.triangles.count, 4);
    const DrawingTriangle* t = f.face.triangles.items;
    // (P[j], P[j+1], Q[j]) then (Q[j+1], Q[j], P[j+1]) for each generator.
    const Point3 expected[4][3] = {{p[0], p[1], q[0]},
                                   {q[1], q[0], p[1]},
                                   {p[1], p[2], q[1]},
                                   {q[2], q[1], p[2]}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t[i].reserved, 0);
        EXPECT_TRUE(Same(t[i].a, expected[i][0]) && Same(t[i].b, expected[i][1]) &&
                    Same(t[i].c, expected[i][2]))
            << "triangle " << i;
    }
}

// The cone has four pairs and so three steps; P[j] equals P[j+1], which leaves one triangle per
// step, 3 in all. With 5 and 3 vertices the shorter row decides: two steps, 4 triangles.
TEST(FaceTriangles, DegenerateSidesAndCounts) {
    struct Case {
        const char* why;
        std::vector<Point3> p, q;
        int result, triangles;
    } cases[] = {
        {"a cone: P collapsed to its apex keeps only the second triangle of each step",
         {{0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5}},
         {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
         1, 3},
        {"polylines of 5 and 3 vertices: the first 3 of each",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
         {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
         1, 4},
        {"both collapsed: no triangle", {{0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}, -1, 0},
        {"one generator only", {{0, 0, 0}}, {{1, 0, 0}}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Face f;
        EXPECT_EQ(BuildFaceTriangles(c.p.data(), int32_t(c.p.size()), 0, c.q.data(),
                                     int32_t(c.q.size()), 0, &f.face),
                  c.result);
        EXPECT_EQ(f.face.triangles.count, c.triangles);
    }
}

TEST(FaceTriangles, RefillsAFaceAndRefusesNull) {
    const Point3 p[] = {{0, 0, 0}, {1, 0, 0}};
    const Point3 q[] = {{0, 1, 0}, {1, 1, 0}};
    Face f;
    ASSERT_EQ(BuildFaceTriangles(p, 2, 0, q, 2, 0, &f.face), 1);
    // A nonzero value, so that the check for 0 below proves that the refill resets it.
    f.face.treeState = 3;
    // Filling it again replaces (and releases) what it held.
    ASSERT_EQ(BuildFaceTriangles(p, 2, 0, q, 2, 0, &f.face), 1);
    EXPECT_EQ(f.face.triangles.count, 2);
    EXPECT_EQ(f.face.treeState, 0);
    EXPECT_EQ(BuildFaceTriangles(p, 2, 0, q, 2, 0, nullptr), -1);
    EXPECT_EQ(BuildFaceTriangles(nullptr, 2, 0, q, 2, 0, &f.face), -1);
    // The face held two triangles before this call, so a refused null row still empties it.
    EXPECT_EQ(f.face.triangles.count, 0);
}

}  // namespace
}  // namespace fw
