#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "rings.h"

namespace fig {
namespace {

double Shifted(int i, int m, double seam) { return 2 * std::numbers::pi * i / m + seam; }

// The kept tables answer each form, count and seam with its own cosines and
// sines, to the bit, however the asks alternate and however many there are
// beyond the tables kept.
TEST(KeptRingTrig, EachFormCountAndSeamGetsItsOwnAngles) {
    struct Ask {
        RingAngleForm form;
        int m;
        double seam;
    };
    const Ask asks[] = {
        {RingAngle, 48, 0.0},     {RingAngle, 48, 0.25},    {RingAngle, 48, -0.0},
        {Shifted, 48, 0.0},       {RingAngle, 96, 0.0},     {Shifted, 720, -3.0},
        {RingAngle, 48, 0.0},     {Shifted, 48, 0.0},       {RingAngle, 1, 1.0},
        {RingAngle, 0, 0.0},      {Shifted, 720, -3.0},     {RingAngle, 48, 0.25},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Ask& a : asks) {
            SCOPED_TRACE(testing::Message() << "round " << round << " m " << a.m << " seam " << a.seam);
            const RingTrig trig = KeptRingTrig(a.form, a.m, a.seam);
            ASSERT_NE(trig.cos, nullptr);
            for (int i = 0; i <= a.m; ++i) {
                const double phi = a.form(i, a.m, a.seam);
                ASSERT_EQ(std::bit_cast<uint64_t>(trig.cos[i]), std::bit_cast<uint64_t>(std::cos(phi))) << i;
                ASSERT_EQ(std::bit_cast<uint64_t>(trig.sin[i]), std::bit_cast<uint64_t>(std::sin(phi))) << i;
            }
        }
    }
    EXPECT_EQ(KeptRingTrig(RingAngle, -1, 0.0).cos, nullptr);
}

// The ellipse ring is closed on its seam exactly and its points are the
// half axes times the angles' cosines and sines.
TEST(EllipseRing, PointsOnTheAnglesAndClosedOnTheSeam) {
    for (const int m : {1, 4, 47}) {
        std::vector<fw::Point3> p(size_t(m) + 1);
        EllipseRing(30, 20, 0.5, m, p.data());
        for (int i = 0; i < m; ++i) {
            EXPECT_EQ(p[size_t(i)].x, 30 * std::cos(RingAngle(i, m, 0.5))) << i;
            EXPECT_EQ(p[size_t(i)].y, 20 * std::sin(RingAngle(i, m, 0.5))) << i;
            EXPECT_EQ(p[size_t(i)].z, 0.0);
        }
        EXPECT_EQ(p[size_t(m)].x, p[0].x);
        EXPECT_EQ(p[size_t(m)].y, p[0].y);
    }
}

}  // namespace
}  // namespace fig
