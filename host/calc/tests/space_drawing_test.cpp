/*
 * Checks the measuring, centring and moving of 3D drawings on small hand-built ones. Each test
 * nests triangles in faces, faces in bodies and bodies in a drawing through a ResultBuilder, which
 * must outlive the drawing because the lists only point into its memory. The functions change the
 * points in place, so the results are read back through the same lists.
 */
#include "space_drawing.h"

#include <gtest/gtest.h>

#include "sample_results.h"

namespace host {
namespace {

using testing::ResultBuilder;

// Starts from a zeroed record, so that a later check can tell whether reserved was touched.
fw::DrawingTriangle Tri(fw::Point3 a, fw::Point3 b, fw::Point3 c) {
    fw::DrawingTriangle t{};
    t.a = a;
    t.b = b;
    t.c = c;
    return t;
}

void ExpectPoint(const fw::Point3& p, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.z, z);
}

TEST(SpaceDrawingExtents, OneTriangleIsCentredOnAllThreeAxes) {
    ResultBuilder b;
    fw::DrawingFace face{};
    // The extents are x 0 to 2, y 0 to 4 and z -1 to 0.
    face.triangles = b.ListOf<fw::DrawingTriangle>({Tri({0, 0, 0}, {2, 0, 0}, {0, 4, -1})});
    fw::DrawingBody body{};
    body.faces = b.ListOf<fw::DrawingFace>({face});
    fw::SpaceDrawing d{};
    d.bodies = b.ListOf<fw::DrawingBody>({body});

    EXPECT_EQ(GetSpaceDrawingMaxX(&d), 2);
    EXPECT_EQ(GetSpaceDrawingMinZ(&d), -1);
    EXPECT_EQ(GetDrawingBodyMaxY(&d.bodies.items[0]), 4);
    EXPECT_EQ(GetDrawingFaceMinY(&d.bodies.items[0].faces.items[0]), 0);
    // The size is the largest extent (y: 4), not the first or a sum.
    EXPECT_EQ(SpaceDrawingExtent(&d), 4);

    // Centring on 0 subtracts the middle of each extent: 1 from x, 2 from y and -0.5 from z. Point
    // a therefore ends at (-1, -2, 0.5).
    EXPECT_EQ(CenterSpaceDrawingOnX(&d, 0), 1);
    EXPECT_EQ(CenterSpaceDrawingOnY(&d, 0), 1);
    EXPECT_EQ(CenterSpaceDrawingOnZ(&d, 0), 1);
    const fw::DrawingTriangle& t = d.bodies.items[0].faces.items[0].triangles.items[0];
    ExpectPoint(t.a, -1, -2, 0.5);
    ExpectPoint(t.b, 1, -2, 0.5);
    ExpectPoint(t.c, -1, 2, -0.5);
    EXPECT_EQ(t.reserved, 0);
}

TEST(SpaceDrawingExtents, EmptyLevelsCountAsZero) {
    ResultBuilder b;
    fw::DrawingBody noFaces{};
    fw::SpaceDrawing d{};
    d.bodies = b.ListOf<fw::DrawingBody>({noFaces});
    for (double v : {GetSpaceDrawingMaxX(&d), GetSpaceDrawingMinX(&d), GetSpaceDrawingMaxY(&d),
                     GetSpaceDrawingMinY(&d), GetSpaceDrawingMaxZ(&d), GetSpaceDrawingMinZ(&d)})
        EXPECT_EQ(v, 0);
    // A body without faces is enough for centring to succeed; a drawing without bodies gives -1 in
    // the next test.
    EXPECT_EQ(CenterSpaceDrawingOnX(&d, 5), 1);
    EXPECT_EQ(GetSpaceDrawingMaxX(nullptr), 0);
    EXPECT_EQ(GetDrawingFaceMinZ(nullptr), 0);

    // A drawing wholly at negative x with one empty face has the largest x 0.
    fw::DrawingFace filled{}, empty{};
    // The filled face spans x -5 to -3. The empty face adds 0 to the comparison, which raises the
    // maximum from -3 to 0 but leaves the minimum at -5.
    filled.triangles = b.ListOf<fw::DrawingTriangle>({Tri({-5, 0, 0}, {-3, 0, 0}, {-4, 1, 0})});
    fw::DrawingBody body{};
    body.faces = b.ListOf<fw::DrawingFace>({filled, empty});
    fw::SpaceDrawing negative{};
    negative.bodies = b.ListOf<fw::DrawingBody>({body});
    EXPECT_EQ(GetSpaceDrawingMaxX(&negative), 0);
    EXPECT_EQ(GetSpaceDrawingMinX(&negative), -5);
}

TEST(SpaceDrawingTranslation, MovesFilledFacesAndRefusesEmptyDrawings) {
    ResultBuilder b;
    fw::DrawingFace f1{}, empty{}, f2{};
    f1.triangles = b.ListOf<fw::DrawingTriangle>({Tri({0, 0, 0}, {1, 0, 0}, {0, 1, 0})});
    f2.triangles = b.ListOf<fw::DrawingTriangle>({Tri({5, 5, 5}, {6, 5, 5}, {5, 6, 5})});
    fw::DrawingBody body{};
    body.faces = b.ListOf<fw::DrawingFace>({f1, empty, f2});
    fw::SpaceDrawing d{};
    d.bodies = b.ListOf<fw::DrawingBody>({body});
    EXPECT_EQ(TranslateSpaceDrawing(&d, 1, 2, 3), 1);
    ExpectPoint(d.bodies.items[0].faces.items[0].triangles.items[0].a, 1, 2, 3);
    // The empty face in between is passed over without ending the move: (5, 6, 5) plus (1, 2, 3)
    // gives (6, 8, 8).
    ExpectPoint(d.bodies.items[0].faces.items[2].triangles.items[0].c, 6, 8, 8);

    fw::SpaceDrawing none{};
    EXPECT_EQ(TranslateSpaceDrawing(&none, 1, 1, 1), -1);
    EXPECT_EQ(TranslateSpaceDrawing(nullptr, 1, 1, 1), -1);
    EXPECT_EQ(CenterSpaceDrawingOnY(&none, 0), -1);
    // An empty face is refused when moved by itself, though it does no harm within a drawing.
    EXPECT_EQ(TranslateDrawingFace(&empty, 1, 1, 1), -1);
}

}  // namespace
}  // namespace host
