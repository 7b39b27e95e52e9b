// Y-pieces of many steps, whose pieces are developed and meshed side by
// side, each range with values of its own: every sheet and body as on one
// thread, to the bit
// (also under ThreadSanitizer, where an access to shared data that is not
// read-only stops the run).
#include <gtest/gtest.h>

#include <string>

#include "parallel.h"
#include "result_bytes.h"
#include "results.h"
#include "ypieces_fixture.h"

namespace {

using fig::test::Bytes;

TEST(YPiecesOfManySteps, PiecesDevelopedSideBySideAsOnOneThread) {
    for (const char* code : {"064000", "063000"}) {  // five pieces (their ring angles kept), three
        SCOPED_TRACE(code);
        const fig::ypieces::test::FigureCase& f = fig::ypieces::test::Figure(code);
        fig::test::Input input = f.MakeDefaultInput(150);
        std::string outlines[2];
        for (int threads : {8, 1}) {
            fw::SetMostThreads(threads);
            fw::PlaneResult plane{};
            f.plane(&input.in, &plane);
            EXPECT_EQ(plane.sheets.count, f.pieces);
            outlines[threads == 1] = Bytes(plane);
            fw::FreePlaneResult(&plane);
        }
        fw::SetMostThreads(0);
        EXPECT_EQ(outlines[0], outlines[1]);
    }
}

TEST(YPiecesOfManySteps, PiecesMeshedSideBySideAsOnOneThread) {
    for (const char* code : {"064000", "063000"}) {
        SCOPED_TRACE(code);
        const fig::ypieces::test::FigureCase& f = fig::ypieces::test::Figure(code);
        fig::test::Input input = f.MakeDefaultInput(150);
        std::string triangles[2];
        for (int threads : {8, 1}) {
            fw::SetMostThreads(threads);
            fw::SpaceResult space{};
            f.mesh(&input.in, &space);
            EXPECT_EQ(space.bodies.count, f.pieces);
            triangles[threads == 1] = Bytes(space);
            fw::FreeSpaceResult(&space);
        }
        fw::SetMostThreads(0);
        EXPECT_GT(triangles[1].size(), size_t(f.pieces) * 4 * 300 * sizeof(fw::Triangle));
        EXPECT_EQ(triangles[0], triangles[1]);
    }
}

}  // namespace
