// The cut of a branch into a body of many triangles under ThreadSanitizer:
// the body's triangles are searched in ranges on several threads over one
// shared search tree, and their pieces cut side by side, a triangle cut by
// many lines handing parts of its pieces to threads that wait for work.  The
// hit test of many generators and the removal of the hole of a long mesh
// take ranges side by side too.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "meshcut.h"
#include "parallel.h"
#include "tee.h"

namespace fw {
namespace {

TEST(TeeCutUnderThreadSanitizer, RangesShareOnlyTheCutter) {
    SetMostThreads(8);
    teefixture::Mesh body(teefixture::BodyRings(100, -300, 300, 720));
    const teefixture::Mesh branch(teefixture::BranchRings(60, 20, 250, 360));
    const int32_t before = body.surface.triangles.count;
    EXPECT_EQ(CutMeshByMesh(&body.surface, &branch.surface), 1);
    EXPECT_GT(body.surface.triangles.count, before);
    SetMostThreads(0);
}

TEST(TeeCutUnderThreadSanitizer, ThreadsShareTheHeavyTrianglesPieces) {
    const teefixture::Mesh branch(teefixture::BranchRings(60, 20, 250, 200));
    teefixture::Mesh one(teefixture::BodyRings(100, -300, 300, 24));
    teefixture::Mesh many(teefixture::BodyRings(100, -300, 300, 24));
    SetMostThreads(1);
    ASSERT_EQ(CutMeshByMesh(&one.surface, &branch.surface), 1);
    SetMostThreads(8);
    ASSERT_EQ(CutMeshByMesh(&many.surface, &branch.surface), 1);
    SetMostThreads(0);
    ASSERT_EQ(many.surface.triangles.count, one.surface.triangles.count);
    EXPECT_EQ(std::memcmp(many.surface.triangles.items, one.surface.triangles.items,
                          sizeof(Triangle) * size_t(one.surface.triangles.count)),
              0);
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
    ASSERT_EQ(many.surface.triangles.count, one.surface.triangles.count);
    EXPECT_EQ(std::memcmp(many.surface.triangles.items, one.surface.triangles.items,
                          sizeof(Triangle) * size_t(one.surface.triangles.count)),
              0);
}

}  // namespace
}  // namespace fw
