// Angles in space between two directions, a direction and a plane, and two
// planes, and the bend value of a fold between two facets of a strip.
//
// Angles are radians.  A range form brings its result into (a, b) by adding
// b - a while it is at or below a, then subtracting b - a while it is at or
// above b (NormaliseAngleInRange of the plane geometry); the plain forms use
// (-pi, pi).
#pragma once

#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>

#include "records.h"
#include "space.h"

namespace fw {

// The angle between two vectors in [0, pi], brought into (a, b); 0 when the
// product of their lengths is below 1e-6 (not brought into the range).
double VectorAngle3DInRange(const Point3* u, const Point3* v, double a, double b);
double VectorAngle3D(const Point3* u, const Point3* v);

// The angle between a segment and a plane, in [0, pi/2] before the range;
// the angle between two planes, the acute one, in [0, pi/2] before the
// range.  A zero direction or normal gives 0.
double SegmentPlaneAngleInRange(const Segment3* s, const Triangle* t, double a, double b);
double SegmentPlaneAngle(const Segment3* s, const Triangle* t);
double PlaneAngleInRange(const Triangle* t1, const Triangle* t2, double a, double b);
double PlaneAngle(const Triangle* t1, const Triangle* t2);

// The angle between the directions (end - start) of two segments.  Any
// record that begins with two Point3 (start, end) serves as a segment.
double SegmentAngle3DInRange(const Segment3* s1, const Segment3* s2, double a, double b);
double SegmentAngle3D(const Segment3* s1, const Segment3* s2);

template <typename Seg>
double SegmentAngle3DInRange(const Seg* s1, const Seg* s2, double a, double b) {
    static_assert(std::is_trivially_copyable_v<Seg> && sizeof(Seg) >= sizeof(Segment3),
                  "a segment record begins with two Point3");
    if (!s1 || !s2) return 0;
    Segment3 g1, g2;
    std::memcpy(&g1, s1, sizeof g1);
    std::memcpy(&g2, s2, sizeof g2);
    return SegmentAngle3DInRange(&g1, &g2, a, b);
}
template <typename Seg>
double SegmentAngle3D(const Seg* s1, const Seg* s2) {
    return SegmentAngle3DInRange(s1, s2, -std::numbers::pi, std::numbers::pi);
}

// ---- bend values ------------------------------------------------------------

// The bend value of the fold between two facets given the same way round
// along the strip: 180 minus the turn between their normals, in degrees,
// 0 .. 180 (180 for a flat continuation).  A degenerate facet gives 0.
double BendValue(const Triangle* facet1, const Triangle* facet2);

// The bend value at generator g of two polylines P and Q of `count` points
// (P[i]-Q[i] the generators): the facets are (P[g], Q[g], M[g-1]) and
// (P[g], M[g+1], Q[g]) with M[i] the midpoint of P[i] and Q[i].  0 for null
// arrays or when g has no neighbour on either side.
double BendValueAtGenerator(const Point3* p, const Point3* q, int32_t count, int32_t g);

}  // namespace fw
