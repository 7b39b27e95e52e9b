// The cut of a branch into a body of many triangles under ThreadSanitizer:
// the body's triangles are cut in ranges on several threads, each with work
// lists of its own over one shared search tree.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fw
