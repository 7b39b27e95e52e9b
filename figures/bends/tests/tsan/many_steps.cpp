// Bends of many steps, whose pieces are developed and whose long sheets are
// passed side by side: every sheet as on one thread, to the bit, in single
// sheets and in one sheet (also under ThreadSanitizer, where an access to
// shared data that is not read-only stops the run).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bend_fixture.h"
#include "bends.h"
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

// The vertices, points and annotation lines of every technology sheet, byte
// for byte.
std::string Bytes(const fw::TechResult& tech) {
    std::string bytes;
    auto add = [&](const auto& list) {
        if (list.items) bytes.append(reinterpret_cast<const char*>(list.items), sizeof(*list.items) * size_t(list.count));
        bytes += '|';
    };
    for (int i = 0; i < tech.sheets.count; ++i) {
        const fw::TechSheet& s = tech.sheets.items[i];
        add(s.outline);
        add(s.points);
        for (int j = 0; j < s.contours.count; ++j) add(s.contours.items[j].vertices);
        for (int j = 0; j < s.annotationGroups.count; ++j) add(s.annotationGroups.items[j].lines);
    }
    return bytes;
}

TEST(BendsOfManySteps, LongSheetsPassedSideBySideAsOnOneThread) {
    BendValues v;
    v.R = 500, v.D = 200, v.D2 = 300, v.n = 3;
    Input input = MakeInput(k074000, v);
    input.Divisions(150).SeamAngle(20);  // 600 steps a piece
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
        EXPECT_EQ(r.tech.sheets.count, v.n + 2);
        bytes[threads == 1] = Bytes(r.tech);
    }
    fw::SetMostThreads(0);
    EXPECT_EQ(bytes[0], bytes[1]);
}

}  // namespace
}  // namespace fig::bends::test
