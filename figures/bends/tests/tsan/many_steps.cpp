// Bends of many steps, whose pieces are developed and meshed and whose long
// sheets are passed side by side: every sheet and body as on one thread, to
// the bit, in single sheets and in one sheet (also under ThreadSanitizer,
// where an access to shared data that is not read-only stops the run).
#include <gtest/gtest.h>

#include <string>

#include "bend_fixture.h"
#include "bends.h"
#include "parallel.h"
#include "result_bytes.h"

namespace fig::bends::test {
namespace {

using fig::test::Bytes;

// A reducing bend of five pieces of 600 steps each.
constexpr int kPieces = 5;
Input ManySteps(int layout = 0) {
    BendValues v;
    v.R = 500, v.D = 200, v.D2 = 300, v.n = kPieces - 2, v.layout = layout;
    Input input = MakeInput(k074000, v);
    input.Divisions(150).SeamAngle(20);
    return input;
}

TEST(BendsOfManySteps, PiecesDevelopedSideBySideAsOnOneThread) {
    for (int layout : {0, 1}) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        Input input = ManySteps(layout);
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

TEST(BendsOfManySteps, PiecesMeshedSideBySideAsOnOneThread) {
    Input input = ManySteps();
    std::string bytes[2];
    for (int threads : {8, 1}) {
        fw::SetMostThreads(threads);
        Space space;
        EXPECT_EQ(Mesh(k074000, &input.in, &space.result), 0);
        EXPECT_EQ(space.result.bodies.count, kPieces);
        bytes[threads == 1] = Bytes(space.result);
    }
    fw::SetMostThreads(0);
    EXPECT_GT(bytes[1].size(), size_t(kPieces) * 4 * 600 * sizeof(fw::Triangle));
    EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(BendsOfManySteps, LongSheetsPassedSideBySideAsOnOneThread) {
    Input input = ManySteps();
    // Bend lines and an edge allowance: the steps that add to a sheet run.
    auto set = [&](tech::Slot slot, double value) {
        fw::OptionRecord& o = input.options[size_t(k074000.variant.options.index[slot])];
        o.value = value, o.intValue = int(value), o.choiceIndex = int(value);
    };
    set(tech::kBendLineSwitch, 1);
    set(tech::kBendLineCount, 3);
    set(tech::kEdgeAllowanceSwitch, 1);
    set(tech::kEdgeAllowanceA, 10);
    std::string bytes[2];
    for (int threads : {8, 1}) {
        fw::SetMostThreads(threads);
        fig::test::Results r;
        EXPECT_EQ(Develop(k074000, &input.in, &r.plane), 0);
        Plugin<k074000>::Technology(&input.in, &r.plane, &r.tech);
        EXPECT_EQ(r.tech.sheets.count, kPieces);
        bytes[threads == 1] = Bytes(r.tech);
    }
    fw::SetMostThreads(0);
    EXPECT_EQ(bytes[0], bytes[1]);
}

}  // namespace
}  // namespace fig::bends::test
