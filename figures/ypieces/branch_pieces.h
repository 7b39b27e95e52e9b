// What the Y-pieces share: the crotch trims, where the two branches of a
// Y-piece meet and each branch piece is cut back, and the plane and space
// drivers that develop and mesh every piece of a figure.
//
// Every piece is the ruled strip between two closed curves of n + 1 points,
// the first curve P and the last curve Q, point n repeating point 0;
// generator i joins P[i] and Q[i].  A piece builder fills both for one
// surface side: build(piece, side, P, Q, n).
#pragma once

#include <numbers>
#include <vector>

#include "calc_input.h"
#include "figures/common/conditions.h"
#include "figures/common/pieces.h"
#include "figure_input.h"
#include "records.h"

namespace fig::ypieces {

inline constexpr double kPi = std::numbers::pi;

// Steps round every curve: four times the division value.
inline int DivisionCount(const fw::CalcInput* in) { return 4 * DivisionValue(in); }

// True when the development-surface curves are laid out from the other face.
inline bool ReversedFace(const fw::CalcInput* in) { return fw::OptionChoice(in, kOptionOuterSurface) == 1; }

// A diameter entered as an outer size, on a surface of a wall of thickness
// t: whole on the outer surface, half a wall less on the development
// surface, a whole wall less on the inner one.  Any positive side counts as
// outer, any negative as inner.
inline double SideDiameter(double d, double t, int side) {
    return side > 0 ? d : side == 0 ? d - t : d - 2 * t;
}

// Angle of point i of n steps round a full turn starting at phi0.
inline double PieceAngle(int i, int n, double phi0) { return phi0 + (n > 0 ? 2 * kPi * i / n : 0.0); }

// The cosines and sines of the n angles PieceAngle(i, n, phi0), i = 0 .. n - 1,
// worked out once for each start angle and step count asked for and then
// read back: the pieces of a figure and both sides of each share them.
class RingAngles {
public:
    struct CosSin {
        double c, s;
    };
    const CosSin* Of(double phi0, int n);

private:
    struct Ring {
        double phi0;
        int n;
        std::vector<CosSin> values;
    };
    std::vector<Ring> rings_;
};

// Closes both curves of n steps exactly on their first points and, for the
// development surface laid out from the other face, reverses them.
void FinishCurves(bool reversedFace, int side, fw::Point3* p, fw::Point3* q, int n);

// The two commonest conditions: a value is positive; a diameter is wider
// than two walls.
template <typename V, double V::*M>
bool Positive(const V& v) {
    return v.*M > 0;
}
template <typename V, double V::*D, double V::*T>
bool WiderThanWalls(const V& v) {
    return v.*D > 2 * v.*T;
}

// The two ends of one generator.
struct Generator {
    fw::Point3 p;
    fw::Point3 q;
};

// ---- crotch trims --------------------------------------------------------------------

// The point where the line from x through y meets the crotch plane, the
// plane that holds the y axis and the crotch point k (k.y is not read).
// x itself when the line runs parallel to the plane.
fw::Point3 CrossCrotchPlane(const fw::Point3& x, const fw::Point3& y, const fw::Point3& k);

// The crotch point of the plane x = 0.
inline constexpr fw::Point3 kSymmetryPlanePoint{0.0, 0.0, 1.0};

// Exact trim of a piece running towards -x (`towards` -1) or +x (+1): a
// first point that lies beyond the plane x = 0, on the far side, moves
// along its generator onto that plane; with `testLast` only when the last
// point lies on the piece's own side.  The last point never moves.
void TrimExact(Generator& g, int towards, bool testLast);

// The points of a curve of n steps that the averaged trim moves.
inline bool AveragedRange(int i, int n) { return n / 4 < i && i < 3 * n / 4; }

// Averaged trim: the first point becomes the midpoint of where the piece's
// own generator and the other branch piece's generator at the mirrored
// angle meet the crotch plane through k.  Untrimmed generators in, the
// trimmed first point out.
fw::Point3 TrimAveraged(const Generator& own, const Generator& other, const fw::Point3& k);

// The crotch point of two branch pieces: the crossing, in the plane y = 0,
// of the innermost generators a (of the piece towards -x) and b; not
// finite when they run parallel.
fw::Point3 CrossingInPlaneY0(const Generator& a, const Generator& b);

// ---- plane and space drivers -------------------------------------------------------------

// Where a developed sheet is placed after it is oriented and moved to x = 0.
enum class SheetPlacement {
    kMinYOnAxis,  // lowest point on y = 0
    kCenterOnY,   // centred on y = 0
};

// Develops the strip of n steps into the sheet, oriented, moved to x = 0
// and placed on y.
void DevelopPieceSheet(fw::PlaneSheet* sheet, const fw::Point3* p, const fw::Point3* q, int n,
                       SheetPlacement placement);

// Fills a body with four surfaces: inner wall (ip to iq), outer wall (op to
// oq), the rim along the first curve (ip to op) and along the last (oq to iq).
void MakePieceBody(fw::SpaceBody* body, const fw::Point3* op, const fw::Point3* oq, const fw::Point3* ip,
                   const fw::Point3* iq, int n);

// Plane geometry: one sheet per piece, the development surface of each with
// n steps, in piece order; many steps side by side, each range of pieces
// with a copy of build of its own (a build may keep a cache of its own).
template <typename Build>
int DevelopPieces(fw::PlaneResult* plane, int pieces, int n, SheetPlacement placement, const Build& build) {
    MakeSheets(plane, pieces, int64_t(pieces) * n, [&](int begin, int end, fw::PlaneSheet* sheets) {
        Build own = build;
        std::vector<fw::Point3> p(size_t(n) + 1), q(p.size());
        for (int k = begin; k < end; ++k) {
            own(k, int(kDevelopmentSurface), p.data(), q.data(), n);
            DevelopPieceSheet(&sheets[k], p.data(), q.data(), n, placement);
        }
    });
    return 0;
}

// Space geometry: one body per piece from its outer and inner surfaces, in
// piece order; many steps side by side, each range of pieces with a copy of
// build of its own.
template <typename Build>
int MeshPieces(fw::SpaceResult* space, int pieces, int n, const Build& build) {
    MakeBodies(space, pieces, int64_t(pieces) * n, [&](int begin, int end, fw::SpaceBody* bodies) {
        Build own = build;
        const size_t count = size_t(n) + 1;
        std::vector<fw::Point3> op(count), oq(count), ip(count), iq(count);
        for (int k = begin; k < end; ++k) {
            own(k, int(kOuterSurface), op.data(), oq.data(), n);
            own(k, int(kInnerSurface), ip.data(), iq.data(), n);
            MakePieceBody(&bodies[k], op.data(), oq.data(), ip.data(), iq.data(), n);
        }
    });
    return 0;
}

// The bend-line contours of one piece for the technology pass: the piece's
// development-surface curves with one step more than the k bend lines, so
// that generator j + 1 lies on line j (k + 2 points per array).
template <typename Build>
void PieceBendLineContours(int piece, fw::Point3** first, fw::Point3** second, int k, Build&& build) {
    if (!first || !second || !*first || !*second || k < 0) return;
    build(piece, int(kDevelopmentSurface), *first, *second, k + 1);
}

}  // namespace fig::ypieces
