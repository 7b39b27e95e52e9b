/*
 * Measures lengths, areas and distances in space, finds foot points, plane crossings and nearest
 * points of lines, and grows point and triangle lists. The public functions are mostly thin: a
 * foot point, crossing or nearest-point function picks a Reach for each bounded argument and hands
 * over to one shared body in the unnamed namespace, which tests, solves for a line parameter and
 * applies the window. The distance functions run a foot point or projection first and measure to
 * its result. No state is kept between calls, so no order of calls is needed.
 */
#include "space.h"

#include <cmath>

#include "lists.h"
#include "result_codes.h"

namespace fw {

namespace {

// One number serves for unlike quantities: a squared length, a normal product, a determinant and a
// line parameter. Changing it therefore moves the limits for short segments, for parallel input
// and for the ends of a range all at once.
constexpr double kTol = 1e-6;
constexpr double kLow = -1e-6;       // lowest accepted parameter
constexpr double kHigh = 1.000001;   // highest accepted parameter
constexpr double kAtEnd = .999999;   // above this a parameter counts as the end

// How far a parameter range reaches on each side.
enum class Reach { kSegment, kRay, kLine };

double Length3(const Point3& v) { return std::sqrt(Dot3(v, v)); }

// Shared body of the three foot points: parameter of P on the line of s,
// clamped as the range demands.
int FootPoint(const Point3* p, const Segment3* s, Point3* out, Reach reach) {
    // The out point must not be p or an end of s, because it is cleared before either is read.
    if (!p || !s || !out) return kBadArgument;
    *out = Point3{};
    const Point3 d = Sub3(s->end, s->start);
    const double len = Dot3(d, d);
    // A NaN length fails here as well.
    if (!(len >= kTol)) return kBadArgument;
    // Dividing by the squared length makes t a fraction of the segment, with no square root
    // needed. For (0,0,0) to (4,0,0) and P = (1,3,0), t = 4 / 16 = .25 and the foot is (1,0,0).
    const double t = Dot3(Sub3(*p, s->start), d) / len;
    // A ray is clamped only at its start, so with t = 1.5 it keeps the point beyond its end, while
    // a segment gives the end itself.
    if (reach != Reach::kLine && t <= 0) {
        *out = s->start;
    } else if (reach == Reach::kSegment && t >= 1) {
        *out = s->end;
    } else {
        *out = Add3(s->start, Scale3(d, t));
    }
    return kDone;
}

// Shared body of the plane crossings: the plane through `at` with normal n.
int CrossPlaneAt(const Segment3* s, const Point3& at, const Point3& n, Point3* out, Reach reach) {
    *out = Point3{};
    const Point3 dir = Sub3(s->end, s->start);
    const double den = Dot3(n, dir);
    // The product grows with the lengths of both the normal and the segment, so this limit is not
    // a fixed angle. Written as a negated >=, it also turns away a NaN.
    if (!(std::fabs(den) >= kTol)) return -1;
    // The length and sign of n cancel out here, so an unnormalised normal will do. From z = 2 to z
    // = -2 against the plane z = 0 with n = (0,0,1), den = -4 and t = -2 / -4 = .5.
    const double t = -Dot3(n, Sub3(s->start, at)) / den;
    // A NaN would pass every comparison below and come out as a crossing, so it has to stop here,
    // before the point is written.
    if (!std::isfinite(t)) return -1;
    *out = Add3(s->start, Scale3(dir, t));
    if (reach == Reach::kLine) return 1;
    if (t < kLow) return -1;
    if (reach == Reach::kSegment && t > kHigh) return -1;
    // What is left below 1e-6 lies in -1e-6 .. 1e-6 and counts as the start. The point stays as
    // computed and is not moved onto the end of the segment.
    if (t < kTol) return 0;
    if (reach == Reach::kSegment && t > kAtEnd) return 0;
    return 1;
}

int CrossPlane(const Segment3* s, const Triangle* plane, Point3* out, Reach reach) {
    if (!s || !plane || !out) return kBadArgument;
    // Reversing the corner order flips the normal but not the crossing. Collinear corners give a
    // zero normal, which fails as parallel.
    return CrossPlaneAt(s, plane->a, TriangleNormal(*plane), out, reach);
}

// Shared body of the six nearest-point operations: the point of the second
// argument nearest to the line of the first, with the windows of each reach.
int NearestOfTwoLines(const Segment3* first, const Segment3* second, Point3* out, Reach firstReach,
                      Reach secondReach) {
    if (!first || !second || !out) return kBadArgument;
    *out = Point3{};
    const Point3 u = Sub3(first->end, first->start);
    const Point3 v = Sub3(second->end, second->start);
    const Point3 w = Sub3(first->start, second->start);
    const double a = Dot3(u, u);
    const double b = Dot3(u, v);
    const double c = Dot3(v, v);
    const double det = a * c - b * b;
    // The determinant is |u|² |v|² sin² of the angle between the lines, so a zero-length argument
    // fails here too. With both directions of length 1 the sine must reach about 0.001, with both
    // of length 10 only about 0.00001.
    if (!(std::fabs(det) >= kTol)) return -1;
    const double wv = Dot3(w, v);
    const double wu = Dot3(w, u);
    // s and t minimise the distance between first->start + s u and second->start + t v. For
    // (0,0,0)-(4,0,0) and (1,-1,2)-(1,3,2), det = 256 and s = t = 64 / 256 = .25, so the point is
    // (1,0,2), 2 away from the first line.
    const double s = (b * wv - c * wu) / det;
    const double t = (a * wv - b * wu) / det;
    if (!std::isfinite(s) || !std::isfinite(t)) return -1;
    if (firstReach != Reach::kLine && s < kLow) return -1;
    if (firstReach == Reach::kSegment && s > kHigh) return -1;
    if (secondReach != Reach::kLine && t < kLow) return -1;
    if (secondReach == Reach::kSegment && t > kHigh) return -1;
    // Only t decides between 0 and 1; s merely accepts or rejects. Near an end the stored end
    // point is returned exactly, without rounding from the parameter.
    if (secondReach != Reach::kLine && t < kTol) {
        *out = second->start;
        return 0;
    }
    if (secondReach == Reach::kSegment && t > kAtEnd) {
        *out = second->end;
        return 0;
    }
    *out = Add3(second->start, Scale3(v, t));
    return 1;
}

}  // namespace

// ---- lengths and products ------------------------------------------------

double Distance3D(const Point3* p, const Point3* q) {
    if (!p || !q) return 0;
    return Distance3DXYZ(p->x, p->y, p->z, q->x, q->y, q->z);
}

double Distance3DXYZ(double x1, double y1, double z1, double x2, double y2, double z2) {
    return PointDistance3D({x1, y1, z1}, {x2, y2, z2});
}

double Segment3Length(const Segment3* s) { return s ? Distance3D(&s->start, &s->end) : 0; }

double VectorLength3D(const Point3* v) { return v ? Length3(*v) : 0; }

// The list is taken as open: for the length of a closed outline the first point must be repeated
// at the end.
double Polyline3DLength(const Point3* points, int32_t count) {
    if (!points || count < 2) return 0;
    double sum = 0;
    for (int32_t i = 0; i + 1 < count; ++i) sum += Distance3D(&points[i], &points[i + 1]);
    return sum;
}

double DotProduct3D(const Point3* u, const Point3* v) { return u && v ? Dot3(*u, *v) : 0; }

// Here out may be u or v, since the product is complete before it is written.
int CrossProduct3D(const Point3* u, const Point3* v, Point3* out) {
    if (!u || !v || !out) return kBadArgument;
    *out = Cross3(*u, *v);
    return kDone;
}

// The sign follows the orientation of u, v, w: (1,0,0), (0,2,0), (0,0,3) give 6, and swapping two
// of them gives -6. Coplanar vectors give 0, just as a null does.
double TripleProduct3D(const Point3* u, const Point3* v, const Point3* w) {
    return u && v && w ? Dot3(Cross3(*u, *v), *w) : 0;
}

double PolygonArea3D(const Point3* points, int32_t count) {
    if (!points) return 1e30;
    if (count < 3) return 0;
    Point3 sum{};
    // Fans out from points[0] and adds the cross products as vectors, so that in a concave outline
    // the triangles lying outside cancel. A unit square gives 1 + 1, halved to 1.
    for (int32_t i = 1; i + 1 < count; ++i) {
        sum = Add3(sum, Cross3(Sub3(points[i], points[0]), Sub3(points[i + 1], points[0])));
    }
    return Length3(sum) / 2;
}

// ---- foot points and projection -------------------------------------------

int FootPointOnSegment3D(const Point3* p, const Segment3* s, Point3* out) {
    return FootPoint(p, s, out, Reach::kSegment);
}
int FootPointOnRay3D(const Point3* p, const Segment3* ray, Point3* out) {
    return FootPoint(p, ray, out, Reach::kRay);
}
int FootPointOnLine3D(const Point3* p, const Segment3* line, Point3* out) {
    return FootPoint(p, line, out, Reach::kLine);
}

int ProjectPointOnPlane3D(const Point3* p, const Triangle* plane, Point3* out) {
    if (!p || !plane || !out) return kBadArgument;
    *out = Point3{};
    const Point3 u = Sub3(plane->b, plane->a);
    const Point3 v = Sub3(plane->c, plane->a);
    const double h = Dot3(u, u), g = Dot3(v, v), f = Dot3(u, v);
    // This is minus the squared length of the normal u x v, hence never positive apart from
    // rounding; the divisor for a below is the same value with its sign turned.
    const double det = f * f - g * h;
    if (!(std::fabs(det) >= kTol)) return kBadArgument;
    const Point3 ap = Sub3(*p, plane->a);
    const double pu = Dot3(ap, u), qv = Dot3(ap, v);
    // Solves h a + f b = pu and f a + g b = qv, which make the rest of ap perpendicular to both
    // edges. With A at the origin, B = (2,0,0), C = (0,3,0) and P = (1,1,5), a = 18 / 36 and b =
    // -12 / -36, giving (1,1,0).
    const double a = (g * pu - f * qv) / (g * h - f * f);
    const double b = (f * pu - h * qv) / det;
    *out = Add3(plane->a, Add3(Scale3(u, a), Scale3(v, b)));
    return kDone;
}

// ---- distances ------------------------------------------------------------

double DistanceToSegment3D(const Point3* p, const Segment3* s) {
    if (!p || !s) return 0;
    Point3 foot;
    if (FootPointOnSegment3D(p, s, &foot) == kDone) return Distance3D(p, &foot);
    // Nulls are gone by now, so the segment is too short or not a number. Both ends of a short one
    // are within 0.001 of each other, so the mean is off by less than that.
    return (Distance3D(p, &s->start) + Distance3D(p, &s->end)) / 2;
}

double DistanceToRay3D(const Point3* p, const Segment3* ray) {
    if (!p || !ray) return 0;
    Point3 foot;
    if (FootPointOnRay3D(p, ray, &foot) == kDone) return Distance3D(p, &foot);
    return Distance3D(p, &ray->start);
}

// The foot point does the null tests. A result of 0 can mean a point on the line, but also a null
// argument or a line too short to use.
double DistanceToLine3D(const Point3* p, const Segment3* line) {
    Point3 foot;
    return FootPointOnLine3D(p, line, &foot) == kDone ? Distance3D(p, &foot) : 0;
}

double DistanceToPlane3D(const Point3* p, const Triangle* plane) {
    Point3 image;
    return ProjectPointOnPlane3D(p, plane, &image) == kDone ? Distance3D(p, &image) : 0;
}

// ---- crossings with a plane -----------------------------------------------

int IntersectSegmentWithPlane(const Segment3* s, const Triangle* plane, Point3* out) {
    return CrossPlane(s, plane, out, Reach::kSegment);
}
int IntersectSegmentWithPlaneAt(const Segment3* s, const Point3* at, const Point3* normal, Point3* out) {
    if (!s || !at || !normal || !out) return kBadArgument;
    // The length of the normal enters the parallel test, so pass it unscaled to get the same
    // answers as IntersectSegmentWithPlane.
    return CrossPlaneAt(s, *at, *normal, out, Reach::kSegment);
}
int IntersectRayWithPlane(const Segment3* ray, const Triangle* plane, Point3* out) {
    return CrossPlane(ray, plane, out, Reach::kRay);
}
int IntersectLineWithPlane(const Segment3* line, const Triangle* plane, Point3* out) {
    // An unbounded line has no ends to hit, so 0 is never returned.
    return CrossPlane(line, plane, out, Reach::kLine);
}

int IntersectPlanes(const Triangle* plane1, const Triangle* plane2, Segment3* out) {
    if (!plane1 || !plane2 || !out) return kBadArgument;
    *out = Segment3{};
    const Point3 n1 = TriangleNormal(*plane1);
    const Point3 n2 = TriangleNormal(*plane2);
    const double d1 = -Dot3(n1, plane1->a);
    const double d2 = -Dot3(n2, plane2->a);
    const Point3 r = Cross3(n1, n2);
    Point3 x0;
    // A component of r is the determinant left when that coordinate is set to 0, so the first one
    // large enough to divide by is used. For z = 0 with normal (0,0,1) and x = 2 with normal
    // (1,0,0), r = (0,1,0) and x0 = (2,0,0).
    if (std::fabs(r.x) >= kTol) {
        x0 = {0, (d2 * n1.z - d1 * n2.z) / r.x, -(d2 * n1.y - d1 * n2.y) / r.x};
    } else if (std::fabs(r.y) >= kTol) {
        x0 = {-(d2 * n1.z - d1 * n2.z) / r.y, 0, (d2 * n1.x - d1 * n2.x) / r.y};
    } else if (std::fabs(r.z) >= kTol) {
        x0 = {(d2 * n1.y - d1 * n2.y) / r.z, -(d2 * n1.x - d1 * n2.x) / r.z, 0};
    } else {
        return kFailed;
    }
    out->start = x0;
    // r is not normalised, so the distance between the two points depends on the sizes of both
    // triangles.
    out->end = Add3(x0, r);
    return kDone;
}

// ---- nearest points of two lines ------------------------------------------

int IntersectSegmentWithSegment3D(const Segment3* first, const Segment3* second, Point3* out) {
    return NearestOfTwoLines(first, second, out, Reach::kSegment, Reach::kSegment);
}
int IntersectRayWithSegment3D(const Segment3* ray, const Segment3* second, Point3* out) {
    return NearestOfTwoLines(ray, second, out, Reach::kRay, Reach::kSegment);
}
int IntersectRayWithRay3D(const Segment3* ray, const Segment3* second, Point3* out) {
    return NearestOfTwoLines(ray, second, out, Reach::kRay, Reach::kRay);
}
int IntersectLineWithSegment3D(const Segment3* line, const Segment3* second, Point3* out) {
    return NearestOfTwoLines(line, second, out, Reach::kLine, Reach::kSegment);
}
int IntersectLineWithRay3D(const Segment3* line, const Segment3* ray, Point3* out) {
    return NearestOfTwoLines(line, ray, out, Reach::kLine, Reach::kRay);
}
int IntersectLines3D(const Segment3* line, const Segment3* second, Point3* out) {
    // With both lines unbounded no window applies, so any pair that is not parallel or degenerate
    // gives 1.
    return NearestOfTwoLines(line, second, out, Reach::kLine, Reach::kLine);
}

// ---- Point3 lists ---------------------------------------------------------

namespace {

Point3* AppendPointFrom(Point3** points, int32_t* count, const Point3& p) {
    if (!points || !count) return nullptr;
    // The new slot opens at index *count, just behind the last point.
    return detail::OpenSlots<Point3>(*points, *count, *count, &p, 1);
}

Point3* InsertPointFrom(Point3** points, int32_t* count, int32_t flags, int32_t index,
                        const Point3& p) {
    if (!points || !count) return nullptr;
    return detail::InsertOneRef<Point3>(points, count, flags, index, &p);
}

}  // namespace

Point3* AppendPoint(Point3** points, int32_t* count) {
    return AppendPointFrom(points, count, Point3{});
}
Point3* AppendPoint(Point3** points, int32_t* count, double x, double y, double z) {
    return AppendPointFrom(points, count, Point3{x, y, z});
}
Point3* AppendPoint(Point3** points, int32_t* count, const Point3* point) {
    // A null point adds nothing, unlike the overload without a point, which appends zeros.
    return point ? AppendPointFrom(points, count, *point) : nullptr;
}

Point3* InsertPointAt(Point3** points, int32_t* count, int32_t flags, int32_t index) {
    return InsertPointFrom(points, count, flags, index, Point3{});
}
Point3* InsertPointAt(Point3** points, int32_t* count, int32_t flags, int32_t index, double x,
                      double y, double z) {
    return InsertPointFrom(points, count, flags, index, Point3{x, y, z});
}
Point3* InsertPointAt(Point3** points, int32_t* count, int32_t flags, int32_t index,
                      const Point3* point) {
    return point ? InsertPointFrom(points, count, flags, index, *point) : nullptr;
}

Triangle* AppendTriangle(SpaceSurface* surface) {
    return surface ? detail::AppendOne<Triangle>(surface->triangles, nullptr) : nullptr;
}

}  // namespace fw
