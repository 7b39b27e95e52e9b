// The ring of an oblong section (two half circles joined by two straight
// sides, the straight sides along z) in a plane x = const, as the saddles'
// ring builders lay it out.
#pragma once

#include "records.h"

namespace fig::saddles {

struct Oblong {
    double x;       // the ring's plane
    double r;       // half width (across, along y)
    double h;       // half length of the straight sides (along z)
    double yc, zc;  // centre
};

// The number of points of a ring with f divisions per half circle.
constexpr int OblongRingPoints(int f) { return 2 * f + 5; }

// Fills ring[0 .. 2f + 4]: 0 the middle of the +y side, 1 to f + 1 the
// half circle from +y over +z to -y, f + 2 the middle of the -y side,
// f + 3 to 2f + 3 the half circle from -y over -z to +y, 2f + 4 repeating
// point 0; positive sense about +x.
void FillOblongRing(const Oblong& o, int f, fw::Point3* ring);

}  // namespace fig::saddles
