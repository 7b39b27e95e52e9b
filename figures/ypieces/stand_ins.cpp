/*
 * Repeats the first point at index n, before any reversal, so both arrays need room for n + 1
 * points.
 */
#include "stand_ins.h"

#include "orient.h"

namespace fig::ypieces {

void FinishCurves(bool reversedFace, int side, fw::Point3* p, fw::Point3* q, int n) {
    if (!p || !q || n < 1) return;
    p[n] = p[0];
    q[n] = q[0];
    if (side == kDevelopmentSurface && reversedFace) {
        fw::ReversePoints(p, n + 1);
        fw::ReversePoints(q, n + 1);
    }
}

}  // namespace fig::ypieces
