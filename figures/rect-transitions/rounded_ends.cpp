/*
 * Builds two rounded rectangular ends as rings paired by index, places the second in space and
 * cuts one piece from both. The complete rings are written first, since the cutters take their
 * piece out of them. The straight cutter works in the caller's arrays, while the tilted one can
 * replace the blocks.
 */
#include "rounded_ends.h"

#include "drivers.h"
#include "rings.h"
#include "tilted.h"

namespace recttrans {

RoundedEnd RoundedEndOn(double X, double Y, const double (&inner)[4], double t, int side) {
    // Each side changes by twice the radius change, so corner centres stay put: X = 100, inner
    // radius 10 and t = 2 give 96/2 - 10, 98/2 - 11 and 100/2 - 12, all 38.
    const double less = side == kInnerSurface ? 2 * t : side == kDevelopmentSurface ? t : 0.0;
    const double more = side == kInnerSurface ? 0.0 : side == kDevelopmentSurface ? t / 2 : t;
    RoundedEnd e{X - less, Y - less, {}};
    for (int c = 0; c < 4; ++c) e.r[c] = inner[c] + more;
    return e;
}

void BuildRoundedRings(const RoundedEnd& first, const RoundedEnd& second, const RoundedPose& pose,
                       fw::Point3* p, fw::Point3* q, int n) {
    if (!p || !q || n < 1) return;
    // Arc points measured back from the sides, so that every arc meets its
    // sides exactly at its tangent points.
    fig::RoundedRectangleRing(first.a / 2, first.b / 2, first.r, n, fig::RingStart::kMinusX,
                              fig::ArcForm::kFromSide, p);
    fig::RoundedRectangleRing(second.a / 2, second.b / 2, second.r, n, fig::RingStart::kMinusX,
                              fig::ArcForm::kFromSide, q);
    // The second ring is still flat here, so x and y suffice; the first ring is not moved.
    for (int i = 0; i < RingCount(n); ++i) q[i] = fig::PlaceEnd(pose.placement, pose.pose, q[i].x, q[i].y);
}

int BuildRoundedPiece(const RoundedEnd& first, const RoundedEnd& second, const RoundedPose& pose,
                      SeamLayout layout, int seam, int piece, bool reverse, fw::Point3* p,
                      fw::Point3* q, int n) {
    if (!p || !q || n < 1) return 0;
    BuildRoundedRings(first, second, pose, p, q, n);
    return CutPieceAtSeams(SeamTable::kSideMiddleSeams, layout, seam, piece, p, q, n, reverse);
}

int BuildTiltedRoundedPiece(const RoundedEnd& first, const RoundedEnd& second, const RoundedPose& pose,
                            SeamLayout layout, int seam, int piece, int diagonal, bool reverse,
                            fw::Point3** p, fw::Point3** q, int d) {
    // The blocks must exist beforehand, as the rings are written into them before the cut.
    if (!p || !q || !*p || !*q || d < 1) return 0;
    BuildRoundedRings(first, second, pose, *p, *q, d);
    return CutTiltedPiece(SeamTable::kSideMiddleSeams, layout, seam, piece, diagonal, reverse, p, q, d);
}

}  // namespace recttrans
