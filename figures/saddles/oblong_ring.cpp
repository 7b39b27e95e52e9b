/*
 * Lays out a closed oblong outline in one loop, since each point of the second half circle mirrors
 * one of the first through the centre.
 */
#include "oblong_ring.h"

#include <cmath>
#include <numbers>

namespace fig::saddles {

void FillOblongRing(const Oblong& o, int f, fw::Point3* ring) {
    if (!ring || f <= 0) return;
    const double step = std::numbers::pi / f;
    ring[0] = {o.x, o.yc + o.r, o.zc};
    for (int i = 0; i <= f; ++i) {
        const double q = i * step;
        ring[1 + i] = {o.x, o.yc + o.r * std::cos(q), o.zc + o.h + o.r * std::sin(q)};
        ring[f + 3 + i] = {o.x, o.yc - o.r * std::cos(q), o.zc - o.h - o.r * std::sin(q)};
    }
    ring[f + 2] = {o.x, o.yc - o.r, o.zc};
    // Copied, so the ring closes without a rounding gap.
    ring[2 * f + 4] = ring[0];
}

}  // namespace fig::saddles
