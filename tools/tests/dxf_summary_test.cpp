// The calling program's reading of a hand-over file: a file cut short is
// never taken for a complete one, and the cut outline is layer "0"'s LINEs.
#include <gtest/gtest.h>

#include "dxf_summary.h"
#include "dxf_writer.h"

namespace {

fw::ContourVertex At(double x, double y) {
    // Value initialisation zeroes whatever other fields the vertex has, so the writer never reads
    // an indeterminate one.
    fw::ContourVertex v{};
    v.x = x;
    v.y = y;
    return v;
}

std::string Drawing() {
    host::DxfWriter w{host::DxfSettings{}};
    w.WriteDxfHeader();
    w.WriteDxfLine(At(-5, 0), At(40, 0), host::kLayerCut);
    w.WriteDxfLine(At(40, 0), At(40, 25.5), host::kLayerCut);
    // Spans x 0 to 100 and y -100 to 100, so counting it in the outline would move maxX from 40 to
    // 100 and minY from 0 to -100.
    w.WriteDxfLine(At(0, -100), At(100, 100), host::kLayerPunch);  // a marking, outside the outline
    w.WriteDxfMarker(At(3, 3), host::kLayerStart);
    w.WriteDxfEnd();
    return w.Text();
}

TEST(DxfSummary, CountsLayersAndMeasuresTheCutLines) {
    const caller::DxfSummary s = caller::SummarizeDxf(Drawing());
    EXPECT_TRUE(s.complete);
    // Two cut lines, one punch line and one marker; the header and the end add nothing to the
    // count.
    EXPECT_EQ(s.entities, 4);
    EXPECT_EQ(s.cutLines, 2);
    EXPECT_EQ(s.layers.at("0").at("LINE"), 2);
    EXPECT_EQ(s.layers.at("1").at("LINE"), 1);
    EXPECT_EQ(s.layers.at("10").at("POINT"), 1);
    EXPECT_DOUBLE_EQ(s.minX, -5);
    EXPECT_DOUBLE_EQ(s.maxX, 40);
    EXPECT_DOUBLE_EQ(s.minY, 0);
    EXPECT_DOUBLE_EQ(s.maxY, 25.5);
    // The size is the difference of the extents: 40 - (-5) = 45 wide and 25.5 - 0 = 25.5 high.
    EXPECT_EQ(s.Line(),
              "4 entities (layer 0: 2 LINE; layer 1: 1 LINE; layer 10: 1 POINT); "
              "cut outline x -5.000 .. 40.000, y 0.000 .. 25.500 (45.000 x 25.500)");
}

TEST(DxfSummary, AFileCutShortIsIncomplete) {
    const std::string whole = Drawing();
    // The sizes are unsigned, so the drawing must hold at least 12 bytes: a smaller one would wrap
    // round and substr would keep the whole text.
    for (size_t keep : {size_t(0), whole.size() / 2, whole.size() - 12, whole.size() - 5}) {
        const caller::DxfSummary s = caller::SummarizeDxf(whole.substr(0, keep));
        EXPECT_FALSE(s.complete) << keep << " of " << whole.size() << " bytes";
        EXPECT_NE(s.Line().find("INCOMPLETE"), std::string::npos);
    }
}

}  // namespace
