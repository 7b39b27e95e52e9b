// The offset builder: a pipe that leaves along the x axis and arrives along
// a parallel axis displaced by (e1, e2), made of three straight pieces (0 the
// first straight piece, 1 the inclined middle piece, 2 the second straight
// piece) joined by two mitres.
//
// The curves are built with the displacement Y = |(e1, e2)| along +y and
// then turned about x by its direction psi = atan2(e2, e1).  The middle
// piece spans Lm = |(L0 - S - E, e2)| along the axis (with the sign of
// L0 - S - E), the far end lies at Hx = S + Lm + E, and the middle piece
// meets the axis at alpha = atan2(Y, Lm); both mitres are turned by alpha/2.
// Each free end may be tilted, its tilt turned about the axis.
//
// Curves: k + 1 points, point i at the angle 2 pi i / k + s + seam - psi,
// s = -pi/2 on the straight pieces and +pi/2 on the middle piece; point k
// repeats point 0.
#pragma once

#include "records.h"

namespace fig::bends {

struct OffsetGeometry {
    double overall;      // L0: the start end at x = 0 to the reference length
    double startLength;  // S: the start end to the first mitre's centre
    double endLength;    // E: the second mitre's centre to the far end
    double diameter;     // outer
    double thickness;
    double offset1;      // e1
    double offset2;      // e2
    double startTilt;    // radians
    double endTilt;
    double startTurn;    // radians
    double endTurn;
    double seam;         // radians
    bool reverse;        // development curves in reverse order (option 7)
};

// Derived quantities of the offset.
struct OffsetShape {
    double size;       // Y
    double direction;  // psi
    double middle;     // Lm
    double farEnd;     // Hx
    double incline;    // alpha
};
OffsetShape ShapeOf(const OffsetGeometry& g);

inline constexpr int kOffsetPieces = 3;

// Fills the first and last cut curves of piece 0, 1 or 2 with k + 1 points
// each; any other piece, or k < 1, leaves the arrays untouched.
void OffsetPieceCurves(const OffsetGeometry& g, int piece, int side, fw::Point3* first, fw::Point3* last, int k);

// True when on the outer surface, before the turn by psi, the first
// straight piece's start end lies before the first mitre (atEnd false) or
// the second mitre before the far end (atEnd true) on every generator.
bool OffsetEndClear(const OffsetGeometry& g, bool atEnd, int k);

}  // namespace fig::bends
