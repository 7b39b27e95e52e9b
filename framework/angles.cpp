#include "angles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plane.h"

namespace fw {

namespace {

double Length3(const Point3& v) { return std::sqrt(Dot3(v, v)); }

// The cosine or sine c clamped to [-1, 1] in the order max, then min.
double Clamp1(double c) { return std::min(1.0, std::max(-1.0, c)); }

// |x . y| / (|x| |y|) clamped, or NaN when either vector is zero (the
// callers then answer 0 instead of an angle of a zero direction).
double AbsCosine(const Point3& x, const Point3& y) {
    const double den = std::sqrt(Dot3(x, x) * Dot3(y, y));
    if (!(den > 0)) return NAN;
    const double c = std::fabs(Dot3(x, y)) / den;
    return std::isfinite(c) ? Clamp1(c) : NAN;
}

// The normal of a facet, or false when its corners are (nearly) collinear or
// coincide: the sine of its angle at A below 1e-9.
bool FacetNormal(const Triangle& t, Point3* n) {
    const Point3 u = Sub3(t.b, t.a), v = Sub3(t.c, t.a);
    *n = Cross3(u, v);
    return Length3(*n) > 1e-9 * Length3(u) * Length3(v);
}

Point3 Midpoint(const Point3& a, const Point3& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

}  // namespace

double VectorAngle3DInRange(const Point3* u, const Point3* v, double a, double b) {
    const double p = VectorLength3D(u) * VectorLength3D(v);
    if (!(std::fabs(p) >= 1e-6)) return 0;
    const double d = DotProduct3D(u, v);
    const double c = Clamp1(d / std::max(std::fabs(d), p));
    return NormaliseAngleInRange(std::acos(c), a, b);
}

double VectorAngle3D(const Point3* u, const Point3* v) {
    return VectorAngle3DInRange(u, v, -std::numbers::pi, std::numbers::pi);
}

double SegmentAngle3DInRange(const Segment3* s1, const Segment3* s2, double a, double b) {
    if (!s1 || !s2) return 0;
    const Point3 d1 = Sub3(s1->end, s1->start), d2 = Sub3(s2->end, s2->start);
    return VectorAngle3DInRange(&d1, &d2, a, b);
}

double SegmentAngle3D(const Segment3* s1, const Segment3* s2) {
    return SegmentAngle3DInRange(s1, s2, -std::numbers::pi, std::numbers::pi);
}

double SegmentPlaneAngleInRange(const Segment3* s, const Triangle* t, double a, double b) {
    if (!s || !t) return 0;
    // A zero direction or a degenerate plane has no angle: 0, not NaN.
    const double c = AbsCosine(Sub3(s->end, s->start), TriangleNormal(*t));
    if (std::isnan(c)) return 0;
    return NormaliseAngleInRange(std::asin(c), a, b);
}

double SegmentPlaneAngle(const Segment3* s, const Triangle* t) {
    return SegmentPlaneAngleInRange(s, t, -std::numbers::pi, std::numbers::pi);
}

double PlaneAngleInRange(const Triangle* t1, const Triangle* t2, double a, double b) {
    if (!t1 || !t2) return 0;
    // A degenerate triangle has no plane: 0, not NaN.
    const double c = AbsCosine(TriangleNormal(*t1), TriangleNormal(*t2));
    if (std::isnan(c)) return 0;
    return NormaliseAngleInRange(std::acos(c), a, b);
}

double PlaneAngle(const Triangle* t1, const Triangle* t2) {
    return PlaneAngleInRange(t1, t2, -std::numbers::pi, std::numbers::pi);
}

double BendValue(const Triangle* facet1, const Triangle* facet2) {
    if (!facet1 || !facet2) return 0;
    Point3 n1, n2;
    if (!FacetNormal(*facet1, &n1) || !FacetNormal(*facet2, &n2)) return 0;
    const double c = Clamp1(Dot3(n1, n2) / (Length3(n1) * Length3(n2)));
    if (std::isnan(c)) return 0;
    return 180 - std::acos(c) * 180 / std::numbers::pi;
}

double BendValueAtGenerator(const Point3* p, const Point3* q, int32_t count, int32_t g) {
    if (!p || !q || g < 1 || int64_t(g) + 1 >= count) return 0;
    const Triangle facet1 = {p[g], q[g], Midpoint(p[g - 1], q[g - 1])};
    const Triangle facet2 = {p[g], Midpoint(p[g + 1], q[g + 1]), q[g]};
    return BendValue(&facet1, &facet2);
}

}  // namespace fw
