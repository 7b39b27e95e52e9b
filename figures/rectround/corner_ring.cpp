#include "corner_ring.h"

#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace fig::rectround {

void BuildCornerRing(const CornerRing& ring, fw::Point3* rect, fw::Point3* round, int n) {
    if (!rect || !round || n < 1) return;
    constexpr double kHalfPi = std::numbers::pi / 2;
    const double ha = ring.ha, hb = ring.hb, R = ring.R;
    const EndPose& pose = ring.pose;
    double cg = 1.0, sg = 0.0;
    if (ring.shiftByTurn) {
        const double g = std::atan2(std::fabs(pose.cosTilt) * pose.sinTurn, pose.cosTurn);
        cg = std::cos(g), sg = std::sin(g);
    }
    // Point i: the rectangle point (x, y) and the plan direction (dx, dy) of
    // its ring angle, the direction of its round point from the centre.
    auto put = [&](int i, double x, double y, double dx, double dy) {
        rect[i] = {x, y, 0.0};
        round[i] = PlaceEnd(ring.placement, pose, R * (dx * cg + dy * sg), R * (dy * cg - dx * sg));
    };
    // Side middles M0 .. M3 and the corner centres of arcs C0 .. C3.
    const double* r = ring.radius;
    const double middle[4][2] = {{-ha, 0.0}, {0.0, -hb}, {ha, 0.0}, {0.0, hb}};
    const double centre[4][2] = {
        {-ha + r[0], -hb + r[0]}, {ha - r[1], -hb + r[1]}, {ha - r[2], hb - r[2]}, {-ha + r[3], hb - r[3]}};
    int i = 0;
    for (int k = 0; k < 4; ++k) {
        // Direction of Mk: 180 degrees turned k quarters.
        double mx = -1.0, my = 0.0;
        for (int q = 0; q < k; ++q) std::tie(mx, my) = std::pair(-my, mx);
        put(i++, middle[k][0], middle[k][1], mx, my);
        for (int j = 0; j <= n; ++j) {
            // Sine and cosine of the arc angle, the cosine as the sine of the
            // complement, so that the arc's ends meet the sides exactly.
            const double sn = std::sin((j * kHalfPi) / n), cs = std::sin(((n - j) * kHalfPi) / n);
            double dx = -cs, dy = -sn;  // arc C0 starts at 180 degrees
            for (int q = 0; q < k; ++q) std::tie(dx, dy) = std::pair(-dy, dx);
            put(i++, centre[k][0] + r[k] * dx, centre[k][1] + r[k] * dy, dx, dy);
        }
    }
    rect[i] = rect[0];
    round[i] = round[0];
}

}  // namespace fig::rectround
