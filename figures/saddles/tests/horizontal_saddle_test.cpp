// The horizontal saddles on a round pipe: their rings' layout and sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc_input_builder.h"
#include "saddles.h"

namespace fig::saddles {
namespace {

using test::Input;

// D 400, s 1, a 100, b 160, L 800, p 400, v 30, l 240, w 150, e 40, H 300, t 2.
Input SaddleInput(const HorizontalSaddleFigure& f) {
    Input in(12, 185, 24);
    const SaddlePositions& p = f.at;
    in.Param(p.pipeDiameter, 400).Param(p.wall, 1).Param(p.top, 100).Param(p.topLength, 160);
    in.Param(p.pipeLength, 800).Param(p.position, 400).Param(p.shift, 30).Param(p.footLength, 240);
    in.Param(p.footWidth, 150).Param(p.offset, 40).Param(p.height, 300).Param(p.pipeWall, 2);
    return in;
}

fw::Point3 At(const fw::Point3& a, const fw::Point3& b, double x) {
    const double t = (x - a.x) / (b.x - a.x);
    return {x, a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

class SaddleRings : public testing::TestWithParam<const HorizontalSaddleFigure*> {};

// On every side the generators cut the crest plane x = Dk/2 in the foot's
// section (w by l, less the walls) and the top plane in the top's; the
// section's centre line passes z = 0 at the crest and z = v at the top.
TEST_P(SaddleRings, SectionsAtCrestAndTop) {
    const HorizontalSaddleFigure& f = *GetParam();
    Input in = SaddleInput(f);
    const bool oblong = f.top == SaddleTop::kOblong;
    const double y = f.placement == SaddlePlacement::kOffset ? 40 : 0;
    const double v = f.placement == SaddlePlacement::kShifted ? 30 : 0;
    for (int side : {1, 0, -1}) {
        const int fd = 6;
        std::vector<fw::Point3> foot(SaddleRingPoints(fd)), top(SaddleRingPoints(fd));
        BuildSaddleRings(f, &in.in, side, foot.data(), top.data(), fd);
        const double k = 1 - side, crest = (400 - 2 * k) / 2;
        const fw::Point3 plusY = At(foot[0], top[0], crest), minusY = At(foot[fd + 2], top[fd + 2], crest);
        const fw::Point3 plusZ = At(foot[fd / 2 + 1], top[fd / 2 + 1], crest);
        const fw::Point3 minusZ = At(foot[fd + 3 + fd / 2], top[fd + 3 + fd / 2], crest);
        EXPECT_NEAR(plusY.y - minusY.y, 150 - k, 1e-9) << side;
        EXPECT_NEAR(plusZ.z - minusZ.z, 240 - k, 1e-9) << side;
        EXPECT_NEAR((plusY.y + minusY.y) / 2, y, 1e-9) << side;
        EXPECT_NEAR((plusZ.z + minusZ.z) / 2, 0, 1e-9) << side;
        EXPECT_NEAR(foot[0].x, 0, 0) << side;
        EXPECT_NEAR(top[0].x, 300, 0) << side;
        EXPECT_NEAR(top[0].y - top[fd + 2].y, 100 - k, 1e-9) << side;
        EXPECT_NEAR(top[fd / 2 + 1].z - top[fd + 3 + fd / 2].z, (oblong ? 160 : 100) - k, 1e-9) << side;
        EXPECT_NEAR((top[0].z + top[fd + 2].z) / 2, v, 1e-9) << side;
        EXPECT_EQ(foot[2 * fd + 4].y, foot[0].y);
        EXPECT_EQ(top[2 * fd + 4].z, top[0].z);
    }
}

INSTANTIATE_TEST_SUITE_P(Saddles, SaddleRings, testing::ValuesIn(kAllHorizontalSaddles),
                         [](const auto& info) { return std::string(info.param->code); });

}  // namespace
}  // namespace fig::saddles
