// A ring builder made in the test: a rectangle 600 x 400 at z = 0 with sharp
// corners and a circle of radius 150 at z = 500, paired as the rectangle
// transitions pair them, each point carrying its ring index in a way the
// tests can read back.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "calc_input_builder.h"
#include "drivers.h"
#include "plugin_input.h"

namespace recttrans::test {

inline constexpr int kSeamAt = 3;  // SeamPosition parameter of the test figure

// Ring point i of the test figure; the round point's angle is the ring
// angle, so its index is readable from its place.
inline void TestRing(int side, fw::Point3* p, fw::Point3* q, int n) {
    const double grow = side == kOuterSurface ? 2.0 : side == kInnerSurface ? -2.0 : 0.0;
    const double ha = 300 + grow, hb = 200 + grow, R = 150 + grow;
    int i = 0;
    for (int k = 0; k < 4; ++k) {
        const double base = std::numbers::pi * (1 + k / 2.0);
        const double corner[4][2] = {{-ha, -hb}, {ha, -hb}, {ha, hb}, {-ha, hb}};
        const double middle[4][2] = {{-ha, 0}, {0, -hb}, {ha, 0}, {0, hb}};
        p[i] = {middle[k][0], middle[k][1], 0};
        q[i++] = {R * std::cos(base), R * std::sin(base), 500};
        for (int j = 0; j <= n; ++j) {
            const double phi = base + j * (std::numbers::pi / 2) / n;
            p[i] = {corner[k][0], corner[k][1], 0};
            q[i++] = {R * std::cos(phi), R * std::sin(phi), 500};
        }
    }
    p[i] = p[0];
    q[i] = q[0];
}

template <SeamLayout L>
void TestBuilder(int piece, const fw::CalcInput* input, int side, fw::Point3* p, fw::Point3* q,
                 int n) {
    TestRing(side, p, q, n);
    CutPiece(L, SeamStart(SeamTable::kAllSeams, L, fw::ParamChoice(input, kSeamAt), n), piece, p,
             q, n, side == kDevelopmentSurface && fw::OptionChoice(input, kOptionOuterSurface) == 1);
}

inline constexpr RectTransitionBinding kTestBinding{
    SeamTable::kAllSeams,
    kSeamAt,
    DriverSet::kS1,
    {&TestBuilder<SeamLayout::kWhole>, &TestBuilder<SeamLayout::kCornerSeam>,
     &TestBuilder<SeamLayout::kHalves>, &TestBuilder<SeamLayout::kDiagonalHalves>,
     &TestBuilder<SeamLayout::kCornerQuarters>, &TestBuilder<SeamLayout::kSideQuarters>}};
// The same figure with the drivers of set S2.
inline constexpr RectTransitionBinding kTestBindingS2{
    SeamTable::kAllSeams, kSeamAt, DriverSet::kS2, {&TestBuilder<SeamLayout::kWhole>,
    nullptr, &TestBuilder<SeamLayout::kHalves>, nullptr, &TestBuilder<SeamLayout::kCornerQuarters>,
    nullptr}};

inline fig::test::Input MakeInput(int seam, int divisions = 2) {
    fig::test::Input input(4, 60, 0);
    input.Choice(kSeamAt, seam).Divisions(divisions);
    return input;
}

// Plan angle of a point about the z axis in degrees, 0 to 360.
inline double PlanAngleDegrees(const fw::Point3& q) {
    double a = std::atan2(q.y, q.x) * 180 / std::numbers::pi;
    if (a < -1e-9) a += 360;
    return a;
}

}  // namespace recttrans::test
