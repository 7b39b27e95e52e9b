// Distances, lengths, foot points and angles in the plane.
#include "plane_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "lists.h"
#include "parallel.h"
#include "result_codes.h"

namespace fw {

using namespace planar;

// ---- distances and lengths -------------------------------------------------

double VertexDistance(const ContourVertex* a, const ContourVertex* b) {
    // A null argument yields 0 in every function of this group, the same value as two coinciding
    // points, so a caller that must tell them apart checks for null first.
    return a && b ? Dist(*a, *b) : 0;
}
double Distance2D(const Point2* a, const Point2* b) { return a && b ? Dist(*a, *b) : 0; }
double Distance2DXY(double x1, double y1, double x2, double y2) { return Dist(V2{x1, y1}, V2{x2, y2}); }
double VectorLength2D(const Point2* v) { return v ? std::sqrt(v->x * v->x + v->y * v->y) : 0; }
double DotProduct2D(const Point2* a, const Point2* b) {
    return a && b ? a->x * b->x + a->y * b->y : 0;
}
double SegmentLength(const Segment* s) { return s ? Dist(Start(*s), End(*s)) : 0; }
double LineRecordLength(const LineRecord* l) { return l ? Dist(Start(*l), End(*l)) : 0; }

// Sums the edges of an open chain: no edge joins the last entry to the first, so a closed outline
// must repeat its first entry. Entries (0,0), (3,0), (3,4) give 3 + 4 = 7; fewer than two entries
// give 0.
template <typename P>
static double ChainSum(const P* chain, int count) {
    double sum = 0;
    if (!chain) return 0;
    for (int i = 0; i + 1 < count; ++i) sum += Dist(chain[i], chain[i + 1]);
    return sum;
}
double ChainLength(const ContourVertex* chain, int count, int) { return ChainSum(chain, count); }
double Polyline2DLength(const Point2* points, int count, int) {
    return count < 2 ? 0 : ChainSum(points, count);
}

// ---- foot points and distances -------------------------------------------------

int FootPointOnLineRecord(const ContourVertex* p, const LineRecord* line, ContourVertex* out) {
    if (!p || !line || !out) return kBadArgument;
    *out = ContourVertex{};
    V2 f;
    int where;
    // Fails when the squared length is below 1e-6, that is for a line shorter than 0.001; *out
    // then stays cleared.
    if (!Foot(XY(*p), Start(*line), End(*line), Bound::kSegment, &f, &where)) return kBadArgument;
    // A foot clamped to an end copies that whole entry with all its fields, while a foot between
    // the ends carries only x and y, the rest value-initialised.
    if (where < 0)
        *out = line->start;
    else if (where > 0)
        *out = line->end;
    else
        *out = PointAt<ContourVertex>(f);
    return kDone;
}

// The bound alone decides the clamping. On (0,0) -> (10,0) the point (15,5) has t = 1.5: a segment
// gives (10,0), a ray or line (15,0). The point (-5,5) gives (0,0) on a segment or ray, but (-5,0)
// on a line.
static int Foot2D(const Point2* p, const Segment* s, Bound bound, Point2* out) {
    if (!p || !s || !out) return kBadArgument;
    *out = Point2{};
    V2 f;
    int where;
    if (!Foot(XY(*p), Start(*s), End(*s), bound, &f, &where)) return kBadArgument;
    *out = {f.x, f.y};
    return kDone;
}
int FootPointOnSegment2D(const Point2* p, const Segment* s, Point2* out) {
    return Foot2D(p, s, Bound::kSegment, out);
}
int FootPointOnRay2D(const Point2* p, const Segment* ray, Point2* out) {
    return Foot2D(p, ray, Bound::kRay, out);
}
int FootPointOnLine2D(const Point2* p, const Segment* line, Point2* out) {
    return Foot2D(p, line, Bound::kLine, out);
}

double DistanceToLineRecord(const ContourVertex* p, const LineRecord* line) {
    return p && line ? DistToPiece(XY(*p), Start(*line), End(*line), Bound::kSegment) : 0;
}
double DistanceToSegment2D(const Point2* p, const Segment* s) {
    return p && s ? DistToPiece(XY(*p), Start(*s), End(*s), Bound::kSegment) : 0;
}
double DistanceToRay2D(const Point2* p, const Segment* ray) {
    return p && ray ? DistToPiece(XY(*p), Start(*ray), End(*ray), Bound::kRay) : 0;
}
double DistanceToLine2D(const Point2* p, const Segment* line) {
    return p && line ? DistToPiece(XY(*p), Start(*line), End(*line), Bound::kLine) : 0;
}

template <typename P>
static double ChainDistance(const P* p, const P* chain, int count) {
    if (!chain || count < 1) return 0;
    if (!p) return 0;
    // Starting from the first entry gives a chain of one entry, which has no edge, a distance too.
    double best = Dist(*p, chain[0]);
    for (int i = 0; i + 1 < count; ++i) {
        const double d = DistToPiece(XY(*p), XY(chain[i]), XY(chain[i + 1]), Bound::kSegment);
        if (d < best) best = d;
    }
    return best;
}
double DistanceToChain(const ContourVertex* p, const ContourVertex* chain, int count) {
    return ChainDistance(p, chain, count);
}
double DistanceToPolyline2D(const Point2* p, const Point2* points, int count) {
    return ChainDistance(p, points, count);
}


// ---- angles ------------------------------------------------------------------------------

double NormaliseAngleInRange(double r, double lo, double hi) {
    const double w = hi - lo;
    // A range without width would never be reached by stepping.
    if (!(w > 0) || !std::isfinite(w) || !std::isfinite(r)) return r;
    // Callers' differences lie within two widths of the range; the step limit
    // only guards against a far value or a width too small to step by.
    constexpr int kMaxSteps = 64;
    int up = 0, down = 0;
    // Stepping up comes first and includes lo itself, so lo moves to hi and the next loop brings
    // it back. Rounding aside, the result lies in [lo, hi) and hi becomes lo: in -pi .. pi, 3 pi/2
    // gives -pi/2 and pi gives -pi.
    while (r <= lo && up < kMaxSteps) {
        r += w;
        ++up;
    }
    while (r >= hi && down < kMaxSteps) {
        r -= w;
        ++down;
    }
    if (up == kMaxSteps || down == kMaxSteps) {
        r = lo + std::fmod(r - lo, w);
        // fmod keeps the sign of its dividend, so a value from below needs one more width. With
        // range 0 .. 1, -100.25 steps to -36.25, fmod leaves -.25, and this makes it .75.
        if (r <= lo) r += w;
        if (r >= hi) r = lo;
    }
    return r;
}

// The signed turn from d1 to d2, positive from +x towards +y. From (-1,1) to (-1,-1) the raw
// difference is -3 pi/4 - 3 pi/4 = -3 pi/2, which the range -pi .. pi turns into pi/2.
static double DirectionDifference(V2 d1, V2 d2, double lo, double hi) {
    return NormaliseAngleInRange(std::atan2(d2.y, d2.x) - std::atan2(d1.y, d1.x), lo, hi);
}

double AngleBetweenSegments(const Segment* a, const Segment* b) {
    return AngleBetweenSegmentsInRange(a, b, -std::numbers::pi, std::numbers::pi);
}
double AngleBetweenSegmentsInRange(const Segment* a, const Segment* b, double lo, double hi) {
    // This 0 is returned as it is, even when lo .. hi does not contain it.
    if (!a || !b) return 0;
    return DirectionDifference(Minus(End(*a), Start(*a)), Minus(End(*b), Start(*b)), lo, hi);
}
double AngleBetweenLineRecords(const LineRecord* a, const LineRecord* b) {
    return AngleBetweenLineRecordsInRange(a, b, -std::numbers::pi, std::numbers::pi);
}
double AngleBetweenLineRecordsInRange(const LineRecord* a, const LineRecord* b, double lo,
                                      double hi) {
    if (!a || !b) return 0;
    // Each record counts as directed from start to end, so swapping the ends of one shifts the
    // angle by a half turn.
    return DirectionDifference(Minus(End(*a), Start(*a)), Minus(End(*b), Start(*b)), lo, hi);
}
double AngleBetweenVectors2D(const Point2* a, const Point2* b) {
    return AngleBetweenVectors2DInRange(a, b, -std::numbers::pi, std::numbers::pi);
}
double AngleBetweenVectors2DInRange(const Point2* a, const Point2* b, double lo, double hi) {
    if (!a || !b) return 0;
    return DirectionDifference(XY(*a), XY(*b), lo, hi);
}


}  // namespace fw
