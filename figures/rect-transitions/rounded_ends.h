// The rounded rectangle ends of the rectangle-to-rectangle transitions: two
// rectangular duct ends whose corners are rounded, each corner with an inner
// radius of its own, joined index by index on the ring of seams.h.
//
// Both ends are built as the same ring of 4n + 9 points: from the middle of
// the -x side, counter-clockwise seen from +z, side middle, corner arc of
// n + 1 points from the tangent point on the side before the corner to the
// one after it, next side middle, and so on, closing on the first point.
// Corner arc k pairs with corner arc k, side middle with side middle,
// whatever the radii (a radius of 0 lets its arc's points coincide in the
// corner).  The first end lies flat in z = 0 centred at the origin; the
// second is built flat about its own centre and then placed (placement.h).
// A family reads its parameters and hands over the two ends and the pose;
// the builders here do the rest, by value (the straight figures, the
// drivers of drivers.h) or in the tilted frame (tilted.h).
#pragma once

#include "placement.h"
#include "records.h"
#include "seams.h"

namespace recttrans {

// One end on one surface: sides a (along the end's own x) and b, and the
// radius of each corner in ring order: C0 at (-x, -y), C1 (+x, -y),
// C2 (+x, +y), C3 (-x, +y).
struct RoundedEnd {
    double a, b;
    double r[4];
};

// The end on `side` from its outer sides X, Y and the inner radii of its
// corners (ring order), for sheet thickness t: the inner surface the sides
// less 2t and the radii as entered, the development surface (the middle
// fibre) the sides less t and the radii plus t/2, the outer surface the
// entered sides and the radii plus t.
RoundedEnd RoundedEndOn(double X, double Y, const double (&inner)[4], double t, int side);

// Where the second end goes.
struct RoundedPose {
    fig::Placement placement;
    fig::EndPose pose;
};

// Both rings as built (4n + 9 points each, not turned to a seam, not
// reversed).  Nothing is written for n < 1 or missing arrays.
void BuildRoundedRings(const RoundedEnd& first, const RoundedEnd& second, const RoundedPose& pose,
                       fw::Point3* p, fw::Point3* q, int n);

// A straight figure's layout builder over the rings: turned to the seams of
// SeamPosition `seam` (015/016/019 table), piece `piece` cut to the front,
// with `reverse` reversed over its points.  Both arrays hold 4n + 9 points.
// Returns the points of the piece.
int BuildRoundedPiece(const RoundedEnd& first, const RoundedEnd& second, const RoundedPose& pose,
                      SeamLayout layout, int seam, int piece, bool reverse, fw::Point3* p,
                      fw::Point3* q, int n);

// A tilted figure's layout builder over the rings (tilted.h): as
// BuildRoundedPiece on blocks of at least 4d + 9 points, the piece then
// finished with its face diagonals (FaceDiagonal value `diagonal`) and
// split points, which replaces the blocks.  Returns the piece's points, or
// 0 when none could be built.
int BuildTiltedRoundedPiece(const RoundedEnd& first, const RoundedEnd& second, const RoundedPose& pose,
                            SeamLayout layout, int seam, int piece, int diagonal, bool reverse,
                            fw::Point3** p, fw::Point3** q, int d);

}  // namespace recttrans
