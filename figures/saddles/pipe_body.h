// What the box, the vertical saddles and the special saddle share: a round
// main pipe about the z axis whose cut curves are computed from the figure's
// dimensions, generator by generator (no mesh intersection).  The pipe is
// developed whole with the hole's outline drawn on it; in 3D it is built in
// parts around the hole.  The technology export is the branch-on-body one,
// its body pass calling back for the whole pipe's rings.
#pragma once

#include <initializer_list>
#include <vector>

#include "branch_on_body.h"
#include "calc_input.h"
#include "figure_input.h"
#include "records.h"

namespace fig::saddles {

using Ring = std::vector<fw::Point3>;

// 0, 1 and 2 wall thicknesses off an outer size for the outer, development
// and inner surfaces.
inline double Walls(int side) { return 1.0 - side; }

// Cosine and sine of the angle j (pi / 2) / b, exact at the quarter turns
// (j a multiple of b), so that curves meet exactly where runs join.
struct CosSin {
    double c, s;
};
CosSin QuarterSteps(int j, int b);

// Divisions per quarter of the branch part (option 18): 1 .. 180.
int QuarterDivisions(const fw::CalcInput* input);

// The pipe outside the hole's angular range [-theta0, theta0]: point i at
// the angle theta0 + i (2 pi - 2 theta0) / count, never reversed.
void BuildPipeArcRings(double R, double theta0, double z0, double z1, fw::Point3* ringA, fw::Point3* ringB,
                       int count);

// The first point where the line from top point T through F meets the
// cylinder x^2 + y^2 = R^2 (seen from T).  Returns the discriminant of that
// meeting: at or below 0 the line misses or only touches the cylinder, and
// F is returned unmoved when `keepMissed`, else moved to the touching point.
double ProjectOntoPipe(const fw::Point3& T, fw::Point3& F, double R, bool keepMissed);

// The hole's outline on the pipe's development: every 3D point of the
// curve at (p + z, (a + pi) * scale), a its angle about the axis (negated on
// the development surface with option 7 at 1), scale the developed length
// per radian: R sin(pi / m) m / pi for a development of m chords.
void UnrollHole(const fw::CalcInput* input, int side, const fw::Point3* curve, int count, double p, double R,
                int divisions, fw::Point2* out);

// Appends the development of the strip P-Q of n segments as a new sheet,
// oriented and moved to touch both axes from the positive side.
fw::PlaneSheet* AppendDevelopedSheet(fw::PlaneResult* plane, const fw::Point3* p, const fw::Point3* q, int n);

// Appends the whole pipe's development with the hole outline of `count`
// points as its point group.
void AppendPipeWithHole(fw::PlaneResult* plane, const Ring& ringA, const Ring& ringB, int nB,
                        const std::vector<fw::Point2>& hole);

// The four surfaces of a wall between its outer rings (A1, B1) and inner
// rings (A0, B0) of n segments: inner wall, outer wall, the rim at ring A,
// the rim at ring B.
void AppendWall(fw::SpaceBody* body, const Ring& innerA, const Ring& innerB, const Ring& outerA,
                const Ring& outerB, int n);

// A fifth surface of four triangles closing the wall's two cut edges, at
// generators 0 and n.
void AppendCutEdges(fw::SpaceBody* body, const Ring& innerA, const Ring& innerB, const Ring& outerA,
                    const Ring& outerB, int n);

}  // namespace fig::saddles
