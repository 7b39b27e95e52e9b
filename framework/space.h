// Points, segments, lines and planes in space.
//
// Plain functions over plain records; none allocates (except the Point3 list
// and triangle list growth at the end) and none keeps state.
//
// Result conventions:
//  - int results: 1 success or a crossing strictly inside the parameter
//    range, 0 a crossing within 1e-6 of an end of the range, -1 failure
//    (null argument, degenerate input, no crossing);
//  - lengths and distances are doubles, 0 for a null argument;
//  - a bounded parameter t is accepted in -1e-6 .. 1.000001 and counts as
//    the start below 1e-6, as the end above .999999; a ray applies only the
//    lower half;
//  - a squared length below 1e-6 makes a segment unusable for a foot point;
//    a determinant or normal product below 1e-6 in magnitude means parallel
//    or degenerate;
//  - out records are cleared after the null tests and then filled, so a
//    failed operation leaves zeros (the plane crossings keep their point).
//
// A plane is given by a Triangle (A, B, C) with the normal (B - A) x (C - A);
// a point X lies in front of it when (X - A) . n > 0.
#pragma once

#include <cmath>
#include <cstdint>

#include "records.h"

namespace fw {

// Two points, start then end.  Depending on the operation a segment, the
// ray from the start through the end, or the infinite line through both.
// Its direction is end - start; start + t (end - start) has parameter t.
struct Segment3 {
    Point3 start;
    Point3 end;
};
static_assert(sizeof(Segment3) == 48);

// ---- lengths and products ------------------------------------------------

double Distance3D(const Point3* p, const Point3* q);
double Distance3DXYZ(double x1, double y1, double z1, double x2, double y2, double z2);
double Segment3Length(const Segment3* s);
double VectorLength3D(const Point3* v);
// Sum of the count - 1 segment lengths; 0 for null or fewer than 2 points.
double Polyline3DLength(const Point3* points, int32_t count);
double DotProduct3D(const Point3* u, const Point3* v);
// Writes u x v; 1, or -1 for a null argument.
int CrossProduct3D(const Point3* u, const Point3* v, Point3* out);
double TripleProduct3D(const Point3* u, const Point3* v, const Point3* w);
// Area of a planar polygon (its projection on the plane of the summed
// cross products); 0 for fewer than 3 points, 1e30 for a null array.
double PolygonArea3D(const Point3* points, int32_t count);

// ---- foot points and projection -------------------------------------------

int FootPointOnSegment3D(const Point3* p, const Segment3* s, Point3* out);
int FootPointOnRay3D(const Point3* p, const Segment3* ray, Point3* out);
int FootPointOnLine3D(const Point3* p, const Segment3* line, Point3* out);
// Perpendicular projection on the plane; -1 for collinear corners.
int ProjectPointOnPlane3D(const Point3* p, const Triangle* plane, Point3* out);

// ---- distances ------------------------------------------------------------

// To the clamped foot point; for a segment shorter than 0.001 the mean of
// the distances to its two ends.
double DistanceToSegment3D(const Point3* p, const Segment3* s);
// To the foot point on the ray; the distance to its start when it is too short.
double DistanceToRay3D(const Point3* p, const Segment3* ray);
double DistanceToLine3D(const Point3* p, const Segment3* line);
// Unsigned.
double DistanceToPlane3D(const Point3* p, const Triangle* plane);

// ---- crossings with a plane -----------------------------------------------

// The crossing point is written whenever the segment is not parallel to the
// plane, also when the result is -1 because it lies outside the range.
int IntersectSegmentWithPlane(const Segment3* s, const Triangle* plane, Point3* out);
// The same with the plane through `at` whose normal is given (as
// TriangleNormal gives it), for many segments against one triangle.
int IntersectSegmentWithPlaneAt(const Segment3* s, const Point3* at, const Point3* normal, Point3* out);
int IntersectRayWithPlane(const Segment3* ray, const Triangle* plane, Point3* out);
int IntersectLineWithPlane(const Segment3* line, const Triangle* plane, Point3* out);
// Two points of the common line: a point with one coordinate zero, then that
// point plus n1 x n2.  -1 for parallel planes.
int IntersectPlanes(const Triangle* plane1, const Triangle* plane2, Segment3* out);

// ---- nearest points of two lines ------------------------------------------
//
// The point written lies on the second argument, nearest to the first; the
// two need not really meet.  The windows restrict the parameters on each.

int IntersectSegmentWithSegment3D(const Segment3* first, const Segment3* second, Point3* out);
int IntersectRayWithSegment3D(const Segment3* ray, const Segment3* second, Point3* out);
int IntersectRayWithRay3D(const Segment3* ray, const Segment3* second, Point3* out);
int IntersectLineWithSegment3D(const Segment3* line, const Segment3* second, Point3* out);
int IntersectLineWithRay3D(const Segment3* line, const Segment3* ray, Point3* out);
int IntersectLines3D(const Segment3* line, const Segment3* second, Point3* out);

// ---- Point3 lists (block and count by reference) -----------------------------
//
// Each grows the list through a new block of exactly one point more and
// returns the new point, or null (list unchanged) for a null address, a bad
// flag or index, or a failed allocation.  InsertPointAt flags: 1 inserts
// before index (0 <= index <= count), 2 after it (0 <= index < count).

Point3* AppendPoint(Point3** points, int32_t* count);
Point3* AppendPoint(Point3** points, int32_t* count, double x, double y, double z);
Point3* AppendPoint(Point3** points, int32_t* count, const Point3* point);
Point3* InsertPointAt(Point3** points, int32_t* count, int32_t flags, int32_t index);
Point3* InsertPointAt(Point3** points, int32_t* count, int32_t flags, int32_t index, double x,
                      double y, double z);
Point3* InsertPointAt(Point3** points, int32_t* count, int32_t flags, int32_t index,
                      const Point3* point);

// Appends one zeroed triangle to the surface and returns it; null (surface
// unchanged) for a null surface or a failed allocation.
Triangle* AppendTriangle(SpaceSurface* surface);

// ---- small vector helpers used across the space geometry -------------------

inline Point3 Sub3(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 Add3(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 Scale3(const Point3& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
inline double Dot3(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 Cross3(const Point3& u, const Point3& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
// The distance from a to b, inline for loops that measure every point of a
// long curve; Distance3D and Distance3DXYZ measure through it.
inline double PointDistance3D(const Point3& a, const Point3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
// The unnormalised normal (B - A) x (C - A) of a triangle's plane.
inline Point3 TriangleNormal(const Triangle& t) { return Cross3(Sub3(t.b, t.a), Sub3(t.c, t.a)); }

}  // namespace fw
