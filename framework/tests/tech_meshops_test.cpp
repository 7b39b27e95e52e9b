/*
 * Cuts small triangle lists with CutDrawingFaceByFace and checks the number, area, side and
 * winding of the pieces, then tests InsertDrawingTriangleAtFront on a plain array. The face passed
 * first is changed in place, while the second only supplies the cutting triangles. Face builds
 * both lists and frees them at the end of a test.
 */
#include <gtest/gtest.h>

#include "mesh.h"
#include "results.h"
#include "technology.h"

namespace fw {
namespace {

struct Face {
    // The member face is zeroed before this body runs, so only the triangle list has to be filled.
    // The items come from AllocArray because the destructor gives them to FreeDrawingFace.
    explicit Face(std::initializer_list<DrawingTriangle> triangles) {
        face.triangles.count = int32_t(triangles.size());
        face.triangles.items = static_cast<DrawingTriangle*>(
            AllocArray(face.triangles.count, sizeof(DrawingTriangle)));
        int i = 0;
        for (const DrawingTriangle& t : triangles) face.triangles.items[i++] = t;
    }
    ~Face() { FreeDrawingFace(&face); }
    // A cut only divides triangles, so this sum must stay the same before and after it.
    double Area() const {
        double sum = 0;
        for (int32_t i = 0; i < face.triangles.count; ++i)
            sum += DrawingTriangleArea(&face.triangles.items[i]);
        return sum;
    }
    DrawingFace face{};
};

// The plane x = 3, as one large triangle.
const DrawingTriangle kCutterAtX3{0, {3, -100, -100}, {3, 100, -100}, {3, 0, 100}};
// Its area is 10 * 10 / 2 = 50. The plane x = 3 enters at (3, 0) and leaves the slanted edge at
// (3, 7).
const DrawingTriangle kFaceTriangle{0, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}};

TEST(CutDrawingFace, ACrossingFromEdgeToEdgeSplitsTheTriangleInThree) {
    Face face{kFaceTriangle};
    Face cutter{kCutterAtX3};
    EXPECT_EQ(CutDrawingFaceByFace(&face.face, &cutter.face), 1);
    // Right of the cut lies one triangle; left of it lies a quadrilateral, which takes two.
    ASSERT_EQ(face.face.triangles.count, 3);
    EXPECT_NEAR(face.Area(), 50, 1e-9);
    // Every piece lies on one side of the cut.
    for (int32_t i = 0; i < 3; ++i) {
        const DrawingTriangle& t = face.face.triangles.items[i];
        const double xs[] = {t.a.x, t.b.x, t.c.x};
        // Corners on the cut count for both sides, so a piece fails only if it has corners clearly
        // left and clearly right.
        bool left = true, right = true;
        for (double x : xs) {
            left = left && x <= 3 + 1e-9;
            right = right && x >= 3 - 1e-9;
        }
        EXPECT_TRUE(left || right) << "piece " << i;
        EXPECT_EQ(t.reserved, 0);
        // The pieces keep the winding of the triangle (normal along +z).
        const double nz = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.b.y - t.a.y) * (t.c.x - t.a.x);
        EXPECT_GT(nz, 0) << "piece " << i;
    }
}

TEST(CutDrawingFace, ACutterThatMissesKeepsEveryTriangle) {
    Face face{kFaceTriangle, {0, {0, 0, 0}, {0, 10, 0}, {-10, 0, 0}}};
    Face cutter{{0, {50, -100, -100}, {50, 100, -100}, {50, 0, 100}}};
    EXPECT_EQ(CutDrawingFaceByFace(&face.face, &cutter.face), 1);
    ASSERT_EQ(face.face.triangles.count, 2);
    // The second triangle is still second, so an unsuccessful cut keeps the order too.
    EXPECT_EQ(face.face.triangles.items[1].c.x, -10);
    EXPECT_EQ(CutDrawingFaceByFace(nullptr, &cutter.face), -1);
    EXPECT_EQ(CutDrawingFaceByFace(&face.face, nullptr), -1);
}

TEST(CutDrawingFace, TwoCutsMakeFivePieces) {
    Face face{kFaceTriangle};
    Face cutter{kCutterAtX3, {0, {6, -100, -100}, {6, 100, -100}, {6, 0, 100}}};
    EXPECT_EQ(CutDrawingFaceByFace(&face.face, &cutter.face), 1);
    // The cut at x = 3 leaves two pieces on the left and one on the right. The cut at x = 6
    // crosses only the right one and makes three of it: 2 + 3 = 5.
    EXPECT_EQ(face.face.triangles.count, 5);
    EXPECT_NEAR(face.Area(), 50, 1e-9);
}

TEST(InsertDrawingTriangleAtFront, ShiftsTheOthersUp) {
    // The third element is the spare place the insertion needs, since the count passed is 2.
    DrawingTriangle t[3] = {{7, {1, 0, 0}, {}, {}}, {0, {2, 0, 0}, {}, {}}, {}};
    const Point3 a{9, 0, 0}, b{0, 9, 0}, c{0, 0, 9};
    EXPECT_EQ(InsertDrawingTriangleAtFront(&a, &b, &c, t, 2), 1);
    EXPECT_EQ(t[0].a.x, 9);
    EXPECT_EQ(t[0].c.z, 9);
    EXPECT_EQ(t[0].reserved, 7);  // element 0's reserved double is kept
    EXPECT_EQ(t[1].a.x, 1);
    EXPECT_EQ(t[2].a.x, 2);
}

}  // namespace
}  // namespace fw
