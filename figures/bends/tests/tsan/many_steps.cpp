// Bends of many steps, whose pieces are developed side by side: every sheet
// as on one thread, to the bit, in single sheets and in one sheet (also
// under ThreadSanitizer, where an access to shared data that is not
// read-only stops the run).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bend_fixture.h"
#include "parallel.h"

namespace fig::bends::test {
namespace {

// The outline and polylines of every sheet, byte for byte.
std::string Bytes(const fw::PlaneResult& plane) {
    std::string bytes;
    auto add = [&](const fw::List<fw::Point2>& points) {
        if (points.items) bytes.append(reinterpret_cast<const char*>(points.items), sizeof(fw::Point2) * size_t(points.count));
        bytes += '|';
    };
    for (int i = 0; i < plane.sheets.count; ++i) {
        const fw::PlaneSheet& s = plane.sheets.items[i];
        add(s.outline);
        for (int j = 0; j < s.polylines.count; ++j) add(s.polylines.items[j].points);
    }
    return bytes;
}

TEST(BendsOfManySteps, PiecesDevelopedSideBySideAsOnOneThread) {
    BendValues v;
    v.R = 500, v.D = 200, v.D2 = 300, v.n = 3;
    for (int layout : {0, 1}) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        v.layout = layout;
        Input input = MakeInput(k074000, v);
        input.Divisions(150).SeamAngle(20);  // 600 steps a piece
        std::string bytes[2];
        for (int threads : {8, 1}) {
            fw::SetMostThreads(threads);
            Plane plane;
            EXPECT_EQ(Develop(k074000, &input.in, &plane.result), 0);
            EXPECT_GT(plane.result.sheets.count, 0);
            bytes[threads == 1] = Bytes(plane.result);
        }
        fw::SetMostThreads(0);
        EXPECT_EQ(bytes[0], bytes[1]);
    }
}

}  // namespace
}  // namespace fig::bends::test
