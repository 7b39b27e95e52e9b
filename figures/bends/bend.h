// The bend builder: every piece of a mitred round bend as the strip between
// its two cut curves.
//
// A bend turns a pipe by `angle` about a bend centre in n + 1 equal segments:
// piece 0 (the start piece) and piece n + 1 (the end piece) carry half a
// segment each plus a straight length, pieces 1 .. n a whole segment.  Each
// joint plane contains the bend axis and bisects the axes of its two pieces,
// so both pieces cut it in the same ellipse.  The pipe may taper steadily
// from the start to the end (each piece then a frustum between two joints).
//
// Frame: the bend centre is the origin and the bend turns counter-clockwise
// about z; the start piece's axis is the line y = R, z = 0, its free end on
// the +x side at the start length.  Joint j (between pieces j and j + 1)
// lies at the angle (2j + 1) beta from the yz plane, beta the half segment
// angle.  The two-piece elbows are bends of one joint with R = 0 (the axes
// meet at the origin); the inclined elbow turns the whole frame about z; the
// reducing bend maps (x, y, z) to (-x, z, y), so that it turns about y.
//
// Curves: k + 1 points, point i on the generator at the angle
// 2 pi i / k + s + seam about the piece's axis, s = -pi/2 for even pieces
// (the seam on the throat) and +pi/2 for odd ones; point k repeats point 0.
// Point i of the first and of the last curve lie on one generator.
#pragma once

#include <vector>

#include "records.h"

namespace fig::bends {

struct BendGeometry {
    double radius;            // bend centre to pipe axis
    double angle;             // bend angle, radians
    int segments;             // n middle segments, at least 0
    double startDiameter;     // outer diameter at the start piece's free end
    double endDiameter;       // outer diameter at the end piece's free end
    double thickness;
    double startLength;       // free end of piece 0 beyond the plane where the bend starts
    double endLength;         // free end of the end piece beyond the plane where it ends
    double lengthPerRadius;   // both lengths grow by this times the wall radius of the side
    double startTilt;         // the start cut turned in the bend plane, radians
    double endTilt;
    double startTurn;         // the tilt's direction turned about the pipe axis, radians
    double endTurn;
    double frameTurn;         // the whole bend turned about z afterwards, radians
    bool aboutY;              // the frame of the reducing bend
    double seam;              // added to every generator angle, radians
    bool reverse;             // development curves in reverse order (option 7)
};

inline int PieceCount(const BendGeometry& g) { return g.segments + 2; }

// Wall radius on a surface side of an outer diameter d: d/2 outside, the
// middle fibre for 0, the inner surface below; any positive side counts as
// outside, any negative as inside.
double WallRadius(double d, double thickness, int side);

// The sines and cosines of the k + 1 generator angles of the even and of the
// odd pieces, taken once for every piece and side of a bend.
class GeneratorAngles {
public:
    GeneratorAngles(const BendGeometry& g, int k);
    int Count() const { return k_; }
    double Sin(int a, int i) const { return sin_[a % 2][size_t(i)]; }
    double Cos(int a, int i) const { return cos_[a % 2][size_t(i)]; }

private:
    int k_;
    std::vector<double> sin_[2], cos_[2];
};

// Fills the start-side (first) and end-side (last) cut curves of piece a
// with k + 1 points each; for a < 0 or a > n + 1, or k < 1, the arrays are
// not touched.  Development curves (side 0) come back reversed when the
// geometry asks for it.
void BendPieceCurves(const BendGeometry& g, int a, int side, fw::Point3* first, fw::Point3* last, int k);
// The same with the generator angles of g and k given (the arrays are not
// touched when they were taken for another k).
void BendPieceCurves(const BendGeometry& g, const GeneratorAngles& angles, int a, int side, fw::Point3* first,
                     fw::Point3* last, int k);

// The outer curves of the start piece (atEnd false) or the end piece (true)
// in the piece's own frame, its axis along x, before any rotation: the free
// end and the joint for the start piece, the joint and the free end for the
// end piece.
void EndPieceOwnCurves(const BendGeometry& g, bool atEnd, fw::Point3* first, fw::Point3* last, int k);

// True when on the outer surface the free end of that piece lies clear of
// its joint on every one of the k + 1 generators (last x below first x in
// the piece's own frame).
bool EndPieceClear(const BendGeometry& g, bool atEnd, int k);

}  // namespace fig::bends
