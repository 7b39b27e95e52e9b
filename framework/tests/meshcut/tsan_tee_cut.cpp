// The cut of a branch into a body of many triangles under ThreadSanitizer:
// the body's triangles are searched in ranges on several threads over one
// shared search tree, and their pieces cut side by side, a triangle cut by
// many lines handing parts of its pieces to threads that wait for work.
#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
}  // namespace fw
