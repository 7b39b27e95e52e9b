// Y-pieces of many steps, whose pieces are developed and meshed side by
// side, each range with values of its own: every sheet and body as on one
// thread, to the bit
// (also under ThreadSanitizer, where an access to shared data that is not
// read-only stops the run).
#include <gtest/gtest.h>

#include <string>

#include "parallel.h"
#include "results.h"
#include "ypieces_fixture.h"

namespace {

// The outlines of every sheet, byte for byte.
std::string Outlines(const fw::PlaneResult& plane) {
    std::string bytes;
    for (int i = 0; i < plane.sheets.count; ++i) {
        const fw::List<fw::Point2>& o = plane.sheets.items[i].outline;
        if (o.items) bytes.append(reinterpret_cast<const char*>(o.items), sizeof(fw::Point2) * size_t(o.count));
        bytes += '|';
    }
    return bytes;
}

// The triangles of every surface of every body, byte for byte.
std::string Triangles(const fw::SpaceResult& space) {
    std::string bytes;
    for (int i = 0; i < space.bodies.count; ++i) {
        const fw::SpaceBody& body = space.bodies.items[i];
        for (int j = 0; j < body.surfaces.count; ++j) {
            const fw::List<fw::Triangle>& t = body.surfaces.items[j].triangles;
            if (t.items) bytes.append(reinterpret_cast<const char*>(t.items), sizeof(fw::Triangle) * size_t(t.count));
            bytes += '|';
        }
        bytes += '#';
    }
    return bytes;
}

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
            outlines[threads == 1] = Outlines(plane);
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
            triangles[threads == 1] = Triangles(space);
            fw::FreeSpaceResult(&space);
        }
        fw::SetMostThreads(0);
        EXPECT_GT(triangles[1].size(), size_t(f.pieces) * 4 * 300 * sizeof(fw::Triangle));
        EXPECT_EQ(triangles[0], triangles[1]);
    }
}

}  // namespace
