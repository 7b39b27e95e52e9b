// The cut of a branch into a body of many triangles under ThreadSanitizer:
// the body's triangles are searched in ranges on several threads over one
// shared search tree, and their pieces cut side by side, a triangle cut by
// many lines handing parts of its pieces to threads that wait for work.  The
// hit test of many generators, the removal of the hole of a long mesh and
// the transfer of a long curve onto the developed body take ranges side by
// side too.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "develop.h"
#include "lists.h"
#include "meshcut.h"
#include "parallel.h"
#include "results.h"
#include "tee.h"

namespace fw {
namespace {

// The two meshes hold the same triangles, to the bit.
void ExpectSameTriangles(const teefixture::Mesh& many, const teefixture::Mesh& one) {
    ASSERT_EQ(many.surface.triangles.count, one.surface.triangles.count);
    EXPECT_EQ(std::memcmp(many.surface.triangles.items, one.surface.triangles.items,
                          sizeof(Triangle) * size_t(one.surface.triangles.count)),
              0);
}

TEST(TeeCutUnderThreadSanitizer, RangesShareOnlyTheCutter) {
    SetMostThreads(8);
    teefixture::Mesh body(teefixture::BodyRings(100, -300, 300, 720));
    const teefixture::Mesh branch(teefixture::BranchRings(60, 20, 250, 360));
    const int32_t before = body.surface.triangles.count;
    EXPECT_EQ(CutMeshByMesh(&body.surface, &branch.surface), 1);
    EXPECT_GT(body.surface.triangles.count, before);
    SetMostThreads(0);
}

// Too few body triangles to share out by their number, each cut into tens
// of thousands of pieces: their trees are shared out once their lines are
// found.
TEST(TeeCutUnderThreadSanitizer, ThreadsShareTheHeavyTrianglesPieces) {
    const teefixture::Mesh branch(teefixture::BranchRings(60, 20, 250, 720));
    teefixture::Mesh one(teefixture::BodyRings(100, -300, 300, 16));
    teefixture::Mesh many(teefixture::BodyRings(100, -300, 300, 16));
    SetMostThreads(1);
    ASSERT_EQ(CutMeshByMesh(&one.surface, &branch.surface), 1);
    SetMostThreads(8);
    ASSERT_EQ(CutMeshByMesh(&many.surface, &branch.surface), 1);
    SetMostThreads(0);
    ExpectSameTriangles(many, one);
}

int OnBranchSide(const CalcInput*, const Point3* p) { return p->x > 0 ? 1 : -1; }

TEST(TeeCutUnderThreadSanitizer, HitTestAndHoleRemovalGiveWhatOneThreadGives) {
    const teefixture::Rings bodyRings = teefixture::BodyRings(100, -300, 300, 720);
    const teefixture::Rings branchRings = teefixture::BranchRings(60, 20, 250, 720);
    const teefixture::Mesh branch(branchRings);
    teefixture::Mesh one(bodyRings), many(bodyRings);
    std::vector<Point3> curveOne(branchRings.a.size()), curveMany(branchRings.a.size());
    SetMostThreads(1);
    const int32_t metOne = IntersectGeneratorsWithMesh(&one.surface, branchRings.a.data(), branchRings.b.data(),
                                                       branchRings.count(), curveOne.data());
    ASSERT_EQ(CutMeshByMesh(&one.surface, &branch.surface), 1);
    ASSERT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &one.surface, &branch.surface, OnBranchSide), 1);
    SetMostThreads(8);
    const int32_t metMany = IntersectGeneratorsWithMesh(&many.surface, branchRings.a.data(), branchRings.b.data(),
                                                        branchRings.count(), curveMany.data());
    ASSERT_EQ(CutMeshByMesh(&many.surface, &branch.surface), 1);
    const int32_t cut = many.surface.triangles.count;
    ASSERT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &many.surface, &branch.surface, OnBranchSide), 1);
    SetMostThreads(0);
    EXPECT_EQ(metMany, metOne);
    EXPECT_EQ(metMany, branchRings.count() + 1);
    EXPECT_EQ(std::memcmp(curveMany.data(), curveOne.data(), sizeof(Point3) * curveOne.size()), 0);
    EXPECT_LT(many.surface.triangles.count, cut);
    ExpectSameTriangles(many, one);
}

// The hole removal of a body of 40,000 triangles: the centroids, their box
// and order and the kept triangles are found in ranges too.
TEST(TeeCutUnderThreadSanitizer, LongMeshsHoleRemovedInRangesAsInOneRun) {
    const teefixture::Rings bodyRings = teefixture::BodyRings(100, -50, 50, 20000);
    const teefixture::Mesh branch(teefixture::BranchRings(60, 20, 250, 360));
    teefixture::Mesh one(bodyRings), many(bodyRings);
    SetMostThreads(1);
    ASSERT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &one.surface, &branch.surface, OnBranchSide), 1);
    SetMostThreads(8);
    ASSERT_EQ(RemoveTrianglesInsideMesh(nullptr, 1, &many.surface, &branch.surface, OnBranchSide), 1);
    SetMostThreads(0);
    EXPECT_LT(one.surface.triangles.count, 40000);
    ExpectSameTriangles(many, one);
}

// The body developed with the branch's curve drawn on it: the curve's
// points are found on the strip in ranges, each beginning its search
// afresh, and land where one run through them puts them.
TEST(TeeCutUnderThreadSanitizer, CurveTransferredInRangesAsInOneRun) {
    const teefixture::Rings bodyRings = teefixture::BodyRings(100, -300, 300, 720);
    const teefixture::Rings branchRings = teefixture::BranchRings(60, 20, 250, 720);
    const teefixture::Mesh body(bodyRings);
    std::vector<Point3> curve(branchRings.a.size());
    IntersectGeneratorsWithMesh(&body.surface, branchRings.a.data(), branchRings.b.data(), branchRings.count(),
                                curve.data());
    std::vector<Point2> developed[2];
    for (const int threads : {1, 8}) {
        SetMostThreads(threads);
        PlaneResult plane{};
        PlaneSheet* sheet = AppendPlaneSheet(&plane);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(DevelopStripWithLines(bodyRings.a.data(), bodyRings.count(), 0, bodyRings.b.data(),
                                        bodyRings.count(), 0, curve.data(), branchRings.count(), sheet),
                  1);
        std::vector<Point2>& points = developed[threads == 1 ? 0 : 1];
        for (int32_t g = 0; g < sheet->groups.count; ++g) {
            const List<Point2>& group = sheet->groups.items[g].points;
            points.insert(points.end(), group.items, group.items + group.count);
        }
        FreePlaneResult(&plane);
    }
    SetMostThreads(0);
    ASSERT_GT(developed[0].size(), size_t(branchRings.count()));
    ASSERT_EQ(developed[1].size(), developed[0].size());
    EXPECT_EQ(std::memcmp(developed[1].data(), developed[0].data(), sizeof(Point2) * developed[0].size()), 0);
}

}  // namespace
}  // namespace fw
