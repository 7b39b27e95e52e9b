/*
 * Answers geometric queries about single triangles (point on it, nearest point, distance,
 * crossing, clipping, projection, area) and carries the distance, area and convexity queries over
 * whole surfaces, faces and bodies. The exported functions at the end are thin: each calls a
 * template that checks for null, turns either triangle record into a plain Triangle with its
 * tolerance rule, and runs one shared routine. Nearly every point result passes through the
 * area-sum test OnTriangle, so a change there shifts nearest points, crossings and chords alike.
 * Crossing and clipping routines report 1 for a proper hit, 0 for one at an end or corner and -1
 * for none. No state is kept between calls.
 */
#include "mesh.h"

#include <array>
#include <cmath>

#include "result_codes.h"

namespace fw {

namespace {

// Serves as a length limit for chords and projected segments, and in ProjectTriangleT as both an
// area limit and a limit on an area ratio.
constexpr double kTol = 1e-6;
// Start value of every minimum search, so an empty surface or body is at distance 1e30. The area
// functions also return it for a null argument.
constexpr double kFar = 1e30;

// The on-triangle test of the two triangle records differs only in whether
// an area difference relative to the triangle's size is accepted.
enum class OnTol { kRelative, kAbsolute };

// Both overloads return a copy, so a caller that took the corners first can clear its output even
// when that is the input triangle.
Triangle Corners(const Triangle& t) { return t; }
Triangle Corners(const DrawingTriangle& t) { return {t.a, t.b, t.c}; }
// The pointer only selects the overload and is never read. The choice is made at compile time from
// the record type, which is why the shared routines take the tolerance as an argument.
constexpr OnTol TolOf(const Triangle*) { return OnTol::kRelative; }
constexpr OnTol TolOf(const DrawingTriangle*) { return OnTol::kAbsolute; }

double Length3(const Point3& v) { return std::sqrt(Dot3(v, v)); }

// Entries of a list that can be read: a list without an array counts as empty.
template <typename T>
int32_t Readable(const List<T>& list) {
    // Guards loops against a record whose count is set while its array is null; a negative count
    // also gives no passes.
    return list.items ? list.count : 0;
}

// The order ab, bc, ca matters: Nearest keeps the first of equally near edges, and Clip orders the
// ends of a two-hit chord by it.
std::array<Segment3, 3> Edges(const Triangle& t) {
    return {Segment3{t.a, t.b}, Segment3{t.b, t.c}, Segment3{t.c, t.a}};
}

// Compares twice the triangle's area with the summed doubled areas of the
// three triangles P forms with its edges.
double DoubledArea(const Triangle& t) { return Length3(Cross3(Sub3(t.a, t.b), Sub3(t.b, t.c))); }

// r is the doubled area of t, passed in so that a caller testing several points forms it once. For
// corners (0,0,0), (4,0,0), (0,3,0) r is 12. The point (1,1,0) gives 4 + 5 + 3 = 12 and is on the
// triangle; (4,3,0) gives 12 + 12 + 12 = 36 and is not. Height above the plane also enlarges the
// sum, so the test covers the plane as well as the outline.
int OnTriangle(const Point3& p, const Triangle& t, double r, OnTol tol) {
    const Point3 a = Sub3(t.a, p), b = Sub3(t.b, p), c = Sub3(t.c, p);
    const double s = Length3(Cross3(a, b)) + Length3(Cross3(b, c)) + Length3(Cross3(c, a));
    const double v = std::fabs(s - r);
    // This limit is in units of doubled area, not of length, so the distance it allows from the
    // rim depends on the size of the triangle.
    if (v < .01) return 1;
    // Takes effect only when r exceeds 10000, where it becomes wider than .01. With r = 1000000 a
    // difference of 0.5 is below the limit of 1 and passes for a Triangle, while a DrawingTriangle
    // rejects it.
    if (tol == OnTol::kRelative && v < r * 1e-6) return 1;
    return -1;
}

int OnTriangle(const Point3& p, const Triangle& t, OnTol tol) { return OnTriangle(p, t, DoubledArea(t), tol); }

template <typename Tri>
int IsOnT(const Point3* p, const Tri* t) {
    if (!p || !t) return kBadArgument;
    return OnTriangle(*p, Corners(*t), TolOf(t));
}

// Surface and face: both hold their triangles in `triangles`.
template <typename List>
int InsideConvexT(const Point3* p, const List* list) {
    if (!p || !list) return kBadArgument;
    for (int32_t i = 0; i < Readable(list->triangles); ++i) {
        const Triangle t = Corners(list->triangles.items[i]);
        const Point3 g = {t.a.x / 3 + t.b.x / 3 + t.c.x / 3, t.a.y / 3 + t.b.y / 3 + t.c.y / 3,
                          t.a.z / 3 + t.b.z / 3 + t.c.z / 3};
        // A product of zero counts as outside, so a point in the plane of a face is rejected, as
        // is any point once a triangle has a zero normal. An empty list never gets here and yields
        // 1.
        if (Dot3(Sub3(*p, g), TriangleNormal(t)) >= 0) return -1;
    }
    return 1;
}

// The projection when it lies on the triangle, else the clamped foot point
// on the nearest edge (the first of equal ones).  The projection itself is
// tested, not P: testing P would send any point more than a hair off the
// plane to an edge, so a point above the middle of a triangle would be
// given the distance to its rim instead of its height above it.
int Nearest(const Point3& p, const Triangle& t, OnTol tol, Point3* out) {
    *out = Point3{};
    Point3 image;
    // The projection result is tested first, so image is read only after it has been filled.
    if (ProjectPointOnPlane3D(&p, &t, &image) == kDone && OnTriangle(image, t, tol) == 1) {
        *out = image;
        return 1;
    }
    *out = Point3{};
    const auto edges = Edges(t);
    // Edge 0 stays chosen when no distance is below kFar, which keeps the index valid for the call
    // after the loop.
    int nearest = 0;
    double best = kFar;
    for (int e = 0; e < 3; ++e) {
        const double d = DistanceToSegment3D(&p, &edges[e]);
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    // The foot point routine's own result is passed on; Distance takes anything other than 1 as a
    // failure to find a point.
    return FootPointOnSegment3D(&p, &edges[nearest], out);
}

template <typename Tri>
int NearestT(const Point3* p, const Tri* t, Point3* out) {
    if (!p || !t || !out) return kBadArgument;
    return Nearest(*p, Corners(*t), TolOf(t), out);
}

// When no nearest point is found, the mean distance to the three corners stands in, so the caller
// still gets a finite measure for finite corners.
double Distance(const Point3& p, const Triangle& t, OnTol tol) {
    Point3 nearest;
    if (Nearest(p, t, tol, &nearest) == 1) return Distance3D(&p, &nearest);
    return (Distance3D(&p, &t.a) + Distance3D(&p, &t.b) + Distance3D(&p, &t.c)) / 3;
}

template <typename Tri>
double DistanceT(const Point3* p, const Tri* t) {
    // Zero is also the distance of a point lying on the triangle, so a caller has to rule out null
    // itself to tell the two apart.
    if (!p || !t) return 0;
    return Distance(*p, Corners(*t), TolOf(t));
}

// Lowers best and returns it, so that one minimum can run through several lists. With lists at
// distances 5 and 3, the first call turns 1e30 into 5 and the second turns 5 into 3.
template <typename List>
double DistanceToListT(const Point3& p, const List& list, double best) {
    for (int32_t i = 0; i < Readable(list.triangles); ++i) {
        const double d = DistanceT(&p, &list.triangles.items[i]);
        if (d < best) best = d;
    }
    return best;
}

template <typename List>
double DistanceToSurfaceT(const Point3* p, const List* list) {
    if (!p || !list) return 0;
    return DistanceToListT(*p, *list, kFar);
}

// member is a pointer to the body's list field, SpaceBody::surfaces or DrawingBody::faces, which
// lets one loop serve both body types.
template <typename Body, typename Member>
double DistanceToBodyT(const Point3* p, const Body* body, Member member) {
    if (!p || !body) return 0;
    double best = kFar;
    const auto& lists = body->*member;
    for (int32_t i = 0; i < Readable(lists); ++i) best = DistanceToListT(*p, lists.items[i], best);
    return best;
}

// How far the two points of a Segment3 extend when it is intersected: not at all, beyond the end
// only, or both ways.
enum class Reach { kSegment, kRay, kLine };

// Meets the plane of t first and then asks whether that point is on t. The plane routine's result
// is passed through on success. When the point misses the triangle, out still holds the plane
// point, so it means something only if the result is not -1.
int CrossTriangle(const Segment3& s, const Triangle& t, OnTol tol, Reach reach, Point3* out) {
    int r;
    switch (reach) {
        case Reach::kSegment: r = IntersectSegmentWithPlane(&s, &t, out); break;
        case Reach::kRay: r = IntersectRayWithPlane(&s, &t, out); break;
        default: r = IntersectLineWithPlane(&s, &t, out); break;
    }
    if (r == -1) return -1;
    return OnTriangle(*out, t, tol) == 1 ? r : -1;
}

template <typename Tri>
int CrossT(const Segment3* s, const Tri* t, Point3* out, Reach reach) {
    if (!s || !t || !out) return kBadArgument;
    return CrossTriangle(*s, Corners(*t), TolOf(t), reach, out);
}

// Sorts edge crossings into inner (result 1) and end (result 0) hits and
// forms the crossing segment from them.
struct HitLists {
    // Six slots suffice because the fullest use, TrianglesT, adds at most one hit for each of the
    // three edges of two triangles.
    Point3 inner[6];
    Point3 ends[6];
    int innerCount = 0;
    int endCount = 0;

    // Results other than 1 and 0 are misses and leave both lists as they are, so callers can pass
    // every result straight in.
    void Add(int result, const Point3& p) {
        if (result == 1) inner[innerCount++] = p;
        if (result == 0) ends[endCount++] = p;
    }

    // Inner hits are preferred to ends. A plane through corner a that also crosses edge bc gives
    // one inner hit and a twice; the chord then joins the inner hit to a, and the second copy is
    // ignored.
    int Finish(Segment3* out) const {
        if (innerCount + endCount < 2) return kFailed;
        if (innerCount >= 2) {
            *out = {inner[0], inner[1]};
        } else if (innerCount == 1) {
            *out = {inner[0], ends[0]};
        } else {
            *out = {ends[1], ends[0]};
            // A triangle touching with one corner gives that corner twice.
            if (Segment3Length(out) < kTol) {
                *out = Segment3{};
                return kFailed;
            }
        }
        return kDone;
    }
};

int TriangleWithPlane(const Triangle& t, const Triangle& plane, Segment3* out) {
    *out = Segment3{};
    HitLists hits;
    for (const Segment3& e : Edges(t)) {
        Point3 p;
        // Add takes the point by reference and reads it only in its body, after the intersection
        // has filled p. Passed by value, p could be copied before that, as the order of evaluating
        // arguments is not fixed.
        hits.Add(IntersectSegmentWithPlane(&e, &plane, &p), p);
    }
    return hits.Finish(out);
}

template <typename Tri>
int TriangleWithPlaneT(const Tri* t, const Triangle* plane, Segment3* out) {
    if (!t || !plane || !out) return kBadArgument;
    return TriangleWithPlane(Corners(*t), *plane, out);
}

// A triangle crossed by the three edges of another: its normal formed once,
// and its doubled area once the first edge meets its plane.
class CrossedTriangle {
public:
    // Keeps its own copy of the corners, so the object does not depend on the lifetime of t.
    CrossedTriangle(const Triangle& t, OnTol tol) : t_(t), normal_(TriangleNormal(t)), tol_(tol) {}
    // CrossTriangle of the segment with the triangle.
    int Cross(const Segment3& s, Point3* out) {
        const int r = IntersectSegmentWithPlaneAt(&s, &t_.a, &normal_, out);
        if (r == -1) return -1;
        // A doubled area is a length and so never negative, which lets -1 mark it as not yet
        // formed. Triangles whose planes are never met skip the square root.
        if (area_ < 0) area_ = DoubledArea(t_);
        return OnTriangle(*out, t_, area_, tol_) == 1 ? r : -1;
    }

private:
    Triangle t_;
    Point3 normal_;
    OnTol tol_;
    double area_ = -1;
};

// The ends of the common segment are where an edge of one triangle passes through the other, so
// both directions have to be tried: either triangle may supply both ends or one each. Both
// arguments have the same record type, hence the single tolerance.
template <typename Tri>
int TrianglesT(const Tri* t1, const Tri* t2, Segment3* out) {
    if (!t1 || !t2 || !out) return kBadArgument;
    *out = Segment3{};
    const Triangle a = Corners(*t1), b = Corners(*t2);
    const OnTol tol = TolOf(t1);
    HitLists hits;
    CrossedTriangle onB(b, tol), onA(a, tol);
    for (const Segment3& e : Edges(a)) {
        Point3 p;
        hits.Add(onB.Cross(e, &p), p);
    }
    for (const Segment3& e : Edges(b)) {
        Point3 p;
        hits.Add(onA.Cross(e, &p), p);
    }
    return hits.Finish(out);
}

// The chord of a line, segment or ray in a coplanar triangle.  Candidates
// are the three edge hits (1 inside the edge, 0 at a corner) and, for a
// segment or ray, its ends that lie on the triangle.  Preference: two inner
// hits; an inner hit and an end; two hits of which a corner; a corner hit
// and an end.  The chord of a hit and an end runs the way the segment does.
int Clip(const Segment3& s, const Triangle& t, OnTol tol, Reach reach, Segment3* out) {
    *out = Segment3{};
    const auto edges = Edges(t);
    Point3 hit[3];
    int r[3];
    for (int e = 0; e < 3; ++e) {
        switch (reach) {
            case Reach::kSegment: r[e] = IntersectSegmentWithSegment3D(&s, &edges[e], &hit[e]); break;
            case Reach::kRay: r[e] = IntersectRayWithSegment3D(&s, &edges[e], &hit[e]); break;
            default: r[e] = IntersectLineWithSegment3D(&s, &edges[e], &hit[e]); break;
        }
    }
    // A line has no ends to offer and a ray only its start; the reach is checked first, so the
    // area test is skipped where it cannot matter.
    const bool startOn = reach != Reach::kLine && OnTriangle(s.start, t, tol) == 1;
    const bool endOn = reach == Reach::kSegment && OnTriangle(s.end, t, tol) == 1;
    static constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};

    // Pairs of edge hits, each at least `least`.
    auto pairOf = [&](int least) {
        for (const auto& pr : kPairs) {
            if (r[pr[0]] >= least && r[pr[1]] >= least) {
                *out = {hit[pr[0]], hit[pr[1]]};
                return true;
            }
        }
        return false;
    };
    // An edge hit of result `result` with a segment end on the triangle.  An
    // end that coincides with the hit adds nothing to the chord and is passed
    // over, so a segment starting on an edge still finds its other end.
    auto hitWithEnd = [&](int result) {
        for (int e = 0; e < 3; ++e) {
            if (r[e] != result) continue;
            if (startOn && Distance3D(&s.start, &hit[e]) >= kTol) {
                *out = {s.start, hit[e]};
                return true;
            }
            if (endOn && Distance3D(&s.end, &hit[e]) >= kTol) {
                *out = {hit[e], s.end};
                return true;
            }
        }
        return false;
    };

    // The order of these two lines sets the preference and the result: 1 when an inner hit made
    // the chord without help from a corner hit, 0 when a corner hit had to be admitted.
    if (pairOf(1) || hitWithEnd(1)) return 1;
    if (pairOf(0) || hitWithEnd(0)) return 0;
    *out = Segment3{};
    return -1;
}

template <typename Tri>
int ClipT(const Segment3* s, const Tri* t, Segment3* out, Reach reach) {
    if (!s || !t || !out) return kBadArgument;
    return Clip(*s, Corners(*t), TolOf(t), reach, out);
}

int ProjectSegment(const Segment3& s, const Triangle& plane, Segment3* out) {
    *out = Segment3{};
    ProjectPointOnPlane3D(&s.start, &plane, &out->start);
    ProjectPointOnPlane3D(&s.end, &plane, &out->end);
    // Written as a negated comparison so that a distance that is not a number fails too. A segment
    // perpendicular to the plane shrinks to a point and ends here.
    if (!(Distance3D(&out->start, &out->end) >= kTol)) {
        *out = Segment3{};
        return kFailed;
    }
    return kDone;
}

// Clip expects s in the plane of the triangle; projecting first lifts that condition. The image is
// a local, so out may be the same object as s here.
template <typename Tri>
int ClipProjectedT(const Segment3* s, const Tri* t, Segment3* out, Reach reach) {
    if (!s || !t || !out) return kBadArgument;
    const Triangle corners = Corners(*t);
    Segment3 image;
    if (ProjectSegment(*s, corners, &image) != kDone) {
        *out = Segment3{};
        return kFailed;
    }
    return Clip(image, corners, TolOf(t), reach, out);
}

double Area(const Triangle& t) { return Length3(TriangleNormal(t)) / 2; }

// The corners are copied before out is cleared, so out may be t itself, but it must not be plane,
// which is read afterwards. Clearing also zeroes whatever a record holds besides its corners.
template <typename Tri>
int ProjectTriangleT(const Tri* t, const Triangle* plane, Tri* out) {
    if (!t || !plane || !out) return kBadArgument;
    const Triangle corners = Corners(*t);
    *out = Tri{};
    Triangle image{};
    ProjectPointOnPlane3D(&corners.a, plane, &image.a);
    ProjectPointOnPlane3D(&corners.b, plane, &image.b);
    ProjectPointOnPlane3D(&corners.c, plane, &image.c);
    const double a = Area(corners);
    const double b = Area(image);
    // The area is tested before it divides. b / a is the cosine of the angle between the two
    // planes: a triangle of area 6 tilted by 60 degrees projects to 3, ratio 0.5, while one
    // standing upright on the plane gives about 0 and is refused with out left zeroed.
    if (!(a >= kTol) || !(b / a >= kTol)) return kBadArgument;
    out->a = image.a;
    out->b = image.b;
    out->c = image.c;
    return kDone;
}

template <typename Tri>
double AreaT(const Tri* t) {
    return t ? Area(Corners(*t)) : kFar;
}

// A null list gives kFar but an empty one gives 0. BodyAreaT passes only addresses of existing
// entries, so kFar never enters its sum.
template <typename List>
double ListAreaT(const List* list) {
    if (!list) return kFar;
    double sum = 0;
    for (int32_t i = 0; i < Readable(list->triangles); ++i) sum += Area(Corners(list->triangles.items[i]));
    return sum;
}

template <typename Body, typename Member>
double BodyAreaT(const Body* body, Member member) {
    if (!body) return kFar;
    double sum = 0;
    const auto& lists = body->*member;
    for (int32_t i = 0; i < Readable(lists); ++i) sum += ListAreaT(&lists.items[i]);
    return sum;
}

}  // namespace

// From here on the overloads fix the record type, and with it the tolerance rule, so the two
// versions of a query can differ for large triangles.
int IsPointOnTriangle3D(const Point3* p, const Triangle* t) { return IsOnT(p, t); }
int IsPointOnDrawingTriangle(const Point3* p, const DrawingTriangle* t) { return IsOnT(p, t); }

int IsPointInsideConvexSurface(const Point3* p, const SpaceSurface* s) { return InsideConvexT(p, s); }
int IsPointInsideConvexFace(const Point3* p, const DrawingFace* f) { return InsideConvexT(p, f); }

int NearestPointOnTriangle3D(const Point3* p, const Triangle* t, Point3* out) {
    return NearestT(p, t, out);
}
int NearestPointOnDrawingTriangle(const Point3* p, const DrawingTriangle* t, Point3* out) {
    return NearestT(p, t, out);
}

double DistanceToTriangle3D(const Point3* p, const Triangle* t) { return DistanceT(p, t); }
double DistanceToDrawingTriangle(const Point3* p, const DrawingTriangle* t) {
    return DistanceT(p, t);
}
double DistanceToSurface3D(const Point3* p, const SpaceSurface* s) {
    return DistanceToSurfaceT(p, s);
}
double DistanceToDrawingFace(const Point3* p, const DrawingFace* f) {
    return DistanceToSurfaceT(p, f);
}
double DistanceToSpaceBody(const Point3* p, const SpaceBody* b) {
    return DistanceToBodyT(p, b, &SpaceBody::surfaces);
}
double DistanceToDrawingBody(const Point3* p, const DrawingBody* b) {
    return DistanceToBodyT(p, b, &DrawingBody::faces);
}

int IntersectSegmentWithTriangle(const Segment3* s, const Triangle* t, Point3* out) {
    return CrossT(s, t, out, Reach::kSegment);
}
int IntersectSegmentWithDrawingTriangle(const Segment3* s, const DrawingTriangle* t, Point3* out) {
    return CrossT(s, t, out, Reach::kSegment);
}
int IntersectRayWithTriangle(const Segment3* s, const Triangle* t, Point3* out) {
    return CrossT(s, t, out, Reach::kRay);
}
int IntersectRayWithDrawingTriangle(const Segment3* s, const DrawingTriangle* t, Point3* out) {
    return CrossT(s, t, out, Reach::kRay);
}
int IntersectLineWithTriangle(const Segment3* s, const Triangle* t, Point3* out) {
    return CrossT(s, t, out, Reach::kLine);
}
int IntersectLineWithDrawingTriangle(const Segment3* s, const DrawingTriangle* t, Point3* out) {
    return CrossT(s, t, out, Reach::kLine);
}

int IntersectTriangleWithPlane(const Triangle* t, const Triangle* plane, Segment3* out) {
    return TriangleWithPlaneT(t, plane, out);
}
int IntersectDrawingTriangleWithPlane(const DrawingTriangle* t, const Triangle* plane,
                                      Segment3* out) {
    return TriangleWithPlaneT(t, plane, out);
}
int IntersectTriangles(const Triangle* t1, const Triangle* t2, Segment3* out) {
    return TrianglesT(t1, t2, out);
}
int IntersectDrawingTriangles(const DrawingTriangle* t1, const DrawingTriangle* t2,
                              Segment3* out) {
    return TrianglesT(t1, t2, out);
}

// These clips take s as lying in the plane of t; the ClipProjected functions are the ones for a
// segment in general position.
int ClipLineToTriangle(const Segment3* s, const Triangle* t, Segment3* out) {
    return ClipT(s, t, out, Reach::kLine);
}
int ClipLineToDrawingTriangle(const Segment3* s, const DrawingTriangle* t, Segment3* out) {
    return ClipT(s, t, out, Reach::kLine);
}
int ClipSegmentToTriangle(const Segment3* s, const Triangle* t, Segment3* out) {
    return ClipT(s, t, out, Reach::kSegment);
}
int ClipSegmentToDrawingTriangle(const Segment3* s, const DrawingTriangle* t, Segment3* out) {
    return ClipT(s, t, out, Reach::kSegment);
}
int ClipRayToTriangle(const Segment3* s, const Triangle* t, Segment3* out) {
    return ClipT(s, t, out, Reach::kRay);
}
int ClipRayToDrawingTriangle(const Segment3* s, const DrawingTriangle* t, Segment3* out) {
    return ClipT(s, t, out, Reach::kRay);
}

// Projects on the unbounded plane through the triangle's corners and does not clip to its outline.
int ProjectSegmentOnPlane3D(const Segment3* s, const Triangle* plane, Segment3* out) {
    if (!s || !plane || !out) return kBadArgument;
    return ProjectSegment(*s, *plane, out);
}

int ClipProjectedSegmentToTriangle(const Segment3* s, const Triangle* t, Segment3* out) {
    return ClipProjectedT(s, t, out, Reach::kSegment);
}
int ClipProjectedRayToTriangle(const Segment3* s, const Triangle* t, Segment3* out) {
    return ClipProjectedT(s, t, out, Reach::kRay);
}
int ClipProjectedLineToTriangle(const Segment3* s, const Triangle* t, Segment3* out) {
    return ClipProjectedT(s, t, out, Reach::kLine);
}
int ClipProjectedSegmentToDrawingTriangle(const Segment3* s, const DrawingTriangle* t,
                                          Segment3* out) {
    return ClipProjectedT(s, t, out, Reach::kSegment);
}
int ClipProjectedRayToDrawingTriangle(const Segment3* s, const DrawingTriangle* t,
                                      Segment3* out) {
    return ClipProjectedT(s, t, out, Reach::kRay);
}
int ClipProjectedLineToDrawingTriangle(const Segment3* s, const DrawingTriangle* t,
                                       Segment3* out) {
    return ClipProjectedT(s, t, out, Reach::kLine);
}

int ProjectTriangleOnPlane(const Triangle* t, const Triangle* plane, Triangle* out) {
    return ProjectTriangleT(t, plane, out);
}
int ProjectDrawingTriangleOnPlane(const DrawingTriangle* t, const Triangle* plane,
                                  DrawingTriangle* out) {
    return ProjectTriangleT(t, plane, out);
}

double TriangleArea(const Triangle* t) { return AreaT(t); }
double DrawingTriangleArea(const DrawingTriangle* t) { return AreaT(t); }
double SurfaceArea(const SpaceSurface* s) { return ListAreaT(s); }
double DrawingFaceArea(const DrawingFace* f) { return ListAreaT(f); }
double SpaceBodyArea(const SpaceBody* b) { return BodyAreaT(b, &SpaceBody::surfaces); }
double DrawingBodyArea(const DrawingBody* b) { return BodyAreaT(b, &DrawingBody::faces); }

}  // namespace fw
