// The shared helpers of the plane geometry (not part of the framework's
// interface): 2D vectors, foot points, the crossing of two pieces and of a
// piece with a chain, and the point-in-polygon tests.  Small and hot, so
// they are inline here for every source of the plane geometry.
#pragma once

#include "plane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "lists.h"
#include "parallel.h"
#include "result_codes.h"

namespace fw::planar {

inline constexpr double kInsideWinding = 6.2731853071795864;  // 2 pi - 0.01
inline constexpr double kOutsideWinding = 0.01;

struct V2 {
    double x;
    double y;
};

template <typename P>
V2 XY(const P& p) {
    return {p.x, p.y};
}
inline V2 Minus(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline double Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
inline double Dist(V2 a, V2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

template <typename P>
double Dist(const P& a, const P& b) {
    return Dist(XY(a), XY(b));
}

inline V2 Start(const Segment& s) { return {s.x1, s.y1}; }
inline V2 End(const Segment& s) { return {s.x2, s.y2}; }
inline V2 Start(const LineRecord& l) { return XY(l.start); }
inline V2 End(const LineRecord& l) { return XY(l.end); }

// How far a straight piece reaches beyond its first point.
enum class Bound { kLine, kRay, kSegment };

// Foot of p on the piece s0 -> s1.  Returns false for a piece whose squared
// length is below 1e-6.  *where is -1 when the foot is the start, 1 when it is
// the end of a bounded piece, 0 otherwise.
inline bool Foot(V2 p, V2 s0, V2 s1, Bound bound, V2* foot, int* where) {
    const V2 d = Minus(s1, s0);
    const double len2 = Dot(d, d);
    if (!(len2 >= 1e-6)) return false;
    const double t = Dot(Minus(p, s0), d) / len2;
    *where = 0;
    if (bound != Bound::kLine && t <= 0) {
        *foot = s0;
        *where = -1;
    } else if (bound == Bound::kSegment && t >= 1) {
        *foot = s1;
        *where = 1;
    } else {
        *foot = {s0.x + t * d.x, s0.y + t * d.y};
    }
    return true;
}

// Whether p lies farther than d from the box of the segment s0 -> s1, and so
// farther than d from the segment (a shade more, so that rounding never
// decides).  False for a point or segment that is not finite.
// FarReach(d) is how far beyond the box FarFromSegmentBy then looks.
inline double FarReach(double d) { return d * 1.001 + 1e-12; }
inline bool FarFromSegmentBy(V2 p, V2 s0, V2 s1, double reach) {
    return (p.x + reach < s0.x && p.x + reach < s1.x) || (p.x - reach > s0.x && p.x - reach > s1.x) ||
           (p.y + reach < s0.y && p.y + reach < s1.y) || (p.y - reach > s0.y && p.y - reach > s1.y);
}
inline bool FarFromSegment(V2 p, V2 s0, V2 s1, double d) { return FarFromSegmentBy(p, s0, s1, FarReach(d)); }

inline double DistToPiece(V2 p, V2 s0, V2 s1, Bound bound) {
    V2 f;
    int where;
    if (Foot(p, s0, s1, bound, &f, &where)) return Dist(p, f);
    // A piece too short to have a direction.
    switch (bound) {
        case Bound::kSegment: return (Dist(p, s0) + Dist(p, s1)) / 2;
        case Bound::kRay: return Dist(p, s0);
        case Bound::kLine: return 0;
    }
    return 0;
}

template <typename P>
P PointAt(V2 v) {
    P r{};
    r.x = v.x;
    r.y = v.y;
    return r;
}

// ---- crossing of two pieces --------------------------------------------------

inline bool Outside(double t, Bound b) {
    return (b != Bound::kLine && t < -1e-6) || (b == Bound::kSegment && t > 1.000001);
}
inline bool AtEnd(double t, Bound b) {
    return (b != Bound::kLine && t < 1e-6) || (b == Bound::kSegment && t > .999999);
}

struct Crossing {
    bool written;  // false: parallel or degenerate
    int code;
    V2 point;
    int clamp;  // -1 replaced by the second piece's start, 1 by its end
};

inline Crossing CrossPieces(V2 p0, V2 p1, Bound first, V2 q0, V2 q1, Bound second) {
    const V2 u = Minus(p1, p0);
    const V2 v = Minus(q1, q0);
    const double den = v.x * u.y - v.y * u.x;
    // Written so that a NaN determinant counts as parallel, never as a crossing.
    if (!(std::fabs(den) >= 1e-6)) return {false, -1, {0, 0}, 0};
    const double e = ((p0.x - q0.x) * u.y - (p0.y - q0.y) * u.x) / den;
    const double a = ((q0.x - p0.x) * v.y - (q0.y - p0.y) * v.x) / (-den);
    Crossing c{true, 1, {q0.x + e * v.x, q0.y + e * v.y}, 0};
    if (second != Bound::kLine && e < 0) {
        c.point = q0;
        c.clamp = -1;
    } else if (second == Bound::kSegment && e > 1) {
        c.point = q1;
        c.clamp = 1;
    }
    if (Outside(e, second) || Outside(a, first))
        c.code = -1;
    else if (AtEnd(e, second) || AtEnd(a, first))
        c.code = 0;
    return c;
}

inline int Cross2D(const Segment* a, Bound first, const Segment* b, Bound second, Point2* out) {
    if (!a || !b || !out) return kBadArgument;
    const Crossing c = CrossPieces(Start(*a), End(*a), first, Start(*b), End(*b), second);
    if (c.written) *out = {c.point.x, c.point.y};
    return c.code;
}

// ---- crossings with a chain ----------------------------------------------------

// The crossing of chain edge i (chain[i] -> chain[i + 1]) with the piece
// q0 -> q0 + v; false when they do not cross within the bounds.
template <typename P>
bool EdgeCrossing(const P* chain, int i, V2 q0, V2 v, Bound bound, P* cand) {
    const V2 e0 = XY(chain[i]);
    const V2 u = Minus(XY(chain[i + 1]), e0);
    const double den = u.x * v.y - u.y * v.x;
    if (!(std::fabs(den) >= 1e-6)) return false;
    const V2 w = Minus(q0, e0);
    const double e = Cross(w, v) / den;
    const double b = Cross(w, u) / den;
    if (!(e >= 0 && e <= 1)) return false;
    if (bound != Bound::kLine && !(b >= 0)) return false;
    if (bound == Bound::kSegment && !(b <= 1)) return false;
    *cand = PointAt<P>({e0.x + e * u.x, e0.y + e * u.y});
    return true;
}

// Sorts the n crossings in work by their distance from q0 (selection sort:
// of equal distances the earlier stays first) and drops each that lies
// within 1e-6 of the one kept before it.  Returns how many are kept.
template <typename P>
int64_t SortCrossings(P* work, int64_t n, V2 q0) {
    for (int64_t i = 0; i < n; ++i) {
        int64_t best = i;
        double bestD = Dist(XY(work[i]), q0);
        for (int64_t j = i + 1; j < n; ++j) {
            const double d = Dist(XY(work[j]), q0);
            if (d < bestD) {
                bestD = d;
                best = j;
            }
        }
        if (best != i) {
            const P t = work[i];
            work[i] = work[best];
            work[best] = t;
        }
    }
    int64_t kept = 0;
    for (int64_t i = 0; i < n; ++i)
        if (kept == 0 || !(Dist(work[i], work[kept - 1]) < 1e-6)) work[kept++] = work[i];
    return kept;
}

// Room GatherCrossings needs for a chain of count entries.
inline int64_t CrossingRoom(int count, Bound bound) {
    return bound == Bound::kSegment ? 2 * int64_t(count) : int64_t(count);
}

// Room for GatherCrossings: a short chain's crossings are gathered on the
// stack (clipping at a small polygon asks for them once per piece), a
// longer one's in a block of their own, released with the room; get() is
// null when the block cannot be had.  Every entry is written before it is
// read.
template <typename P>
class GatherRoom {
public:
    explicit GatherRoom(int64_t room)
        : work_(room <= kOnStack ? local_ : static_cast<P*>(AllocArray(room, sizeof(P)))) {}
    ~GatherRoom() {
        if (work_ != local_) ReleaseArray(work_);
    }
    GatherRoom(const GatherRoom&) = delete;
    GatherRoom& operator=(const GatherRoom&) = delete;
    P* get() const { return work_; }

private:
    static constexpr int64_t kOnStack = 64;
    P local_[kOnStack];
    P* work_;
};

// The crossings of the chain with the piece q0 -> q1 as ChainCrossings
// lists them, written to work (CrossingRoom entries); returns how many.
template <typename P>
int64_t GatherCrossings(const P* chain, int count, V2 q0, V2 q1, Bound bound, P* work) {
    int64_t n = 0;
    if (bound == Bound::kSegment) {
        for (int i = 0; i < count; ++i)
            if (!FarFromSegment(XY(chain[i]), q0, q1, 1e-6) &&
                DistToPiece(XY(chain[i]), q0, q1, Bound::kSegment) < 1e-6)
                work[n++] = chain[i];
    }
    const int64_t onPiece = n;
    const V2 v = Minus(q1, q0);
    for (int i = 0; i + 1 < count; ++i) {
        P cand;
        if (!EdgeCrossing(chain, i, q0, v, bound, &cand)) continue;
        // A crossing at a chain entry already listed keeps that entry (with
        // its flags) even when rounding puts the computed point nearer the
        // piece's start.
        bool listed = false;
        for (int64_t k = 0; k < onPiece && !listed; ++k) listed = Dist(work[k], cand) < 1e-6;
        if (!listed) work[n++] = cand;
    }
    return SortCrossings(work, n, q0);
}

// All crossings of the chain with the piece q0 -> q1; segment pieces first
// list the chain entries lying on them (whole copies).
template <typename P>
int ChainCrossings(const P* chain, int count, V2 q0, V2 q1, Bound bound, P** out, int* outCount) {
    if (!chain || !out || !outCount) return kBadArgument;
    const GatherRoom<P> room(CrossingRoom(count, bound));
    P* work = room.get();
    if (!work) {
        if (count <= 0) *outCount = 0;
        return kFailed;
    }
    const int64_t kept = GatherCrossings(chain, count, q0, q1, bound, work);
    if (kept == 0) {
        *outCount = 0;
        return kFailed;
    }
    P* result = static_cast<P*>(AllocArray(kept, sizeof(P)));
    if (!result) return kFailed;
    std::memcpy(static_cast<void*>(result), work, sizeof(P) * size_t(kept));
    if (*out) ReleaseArray(*out);
    *out = result;
    *outCount = int(kept);
    return kDone;
}

template <typename P>
int NearestOf(int found, P* list, int n, const P* ref, P* out) {
    if (found != kDone || n <= 0) {
        if (list) ReleaseArray(list);
        return kFailed;
    }
    *out = list[0];
    for (int i = 0; i < n; ++i)
        if (Dist(*out, *ref) > Dist(list[i], *ref)) *out = list[i];
    ReleaseArray(list);
    return kDone;
}

template <typename P>
int NearestCrossing(const P* chain, int count, V2 q0, V2 q1, Bound bound, const P* ref, P* out) {
    if (!chain || !ref || !out) return kBadArgument;
    *out = P{};
    P* list = nullptr;
    int n = 0;
    const int found = ChainCrossings(chain, count, q0, q1, bound, &list, &n);
    return NearestOf(found, list, n, ref, out);
}

// ---- point against polygon and triangle -----------------------------------------

inline double Angle(V2 a, V2 b) {
    return NormaliseAngleInRange(std::atan2(b.y, b.x) - std::atan2(a.y, a.x), -std::numbers::pi, std::numbers::pi);
}

inline int Winding(double sum) {
    if (std::isnan(sum)) return -1;  // a point without a position is not inside
    if (std::fabs(sum) > kInsideWinding) return 1;
    if (std::fabs(sum) < kOutsideWinding) return -1;
    return 0;
}

inline bool Finite(V2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whether q lies inside a closed polygon by the winding number counted at
// the edges that cross the horizontal through q: the same answer as the sum
// of the angles for every point farther than tol from the edges, without an
// arc tangent per edge.  0 when q lies within tol of an edge, -1 outside, 2
// when some vertex is not finite (the angles decide then).
// The edge a -> b's part in the winding number of q: false when q lies
// within tol of the edge (the point is then on the polygon), else the edge's
// crossing of the horizontal through q, right of q, counted into `winding`.
// `reach` is WindingReach(tol), made once for all the edges.
inline double WindingReach(double tol) { return FarReach(std::max(tol, 1e-6)); }
inline bool AddWinding(V2 q, V2 a, V2 b, double tol, double reach, int& winding) {
    if (!FarFromSegmentBy(q, a, b, reach)) {
        if (DistToPiece(q, a, b, Bound::kSegment) < tol) return false;
        if (Dist(b, q) < 1e-6) return false;
    }
    const double side = Cross(Minus(b, a), Minus(q, a));
    if (a.y <= q.y) {
        if (b.y > q.y && side > 0) ++winding;
    } else if (b.y <= q.y && side < 0) {
        --winding;
    }
    return true;
}

// Each vertex is checked once, as the end of the edge that reaches it
// (the first before the first edge), in the order the edges are met.
template <typename P>
int WindingInClosedPolygon(V2 q, const P* poly, int count, double tol) {
    const double reach = WindingReach(tol);
    int winding = 0;
    V2 a = XY(poly[0]);
    if (count > 1 && !Finite(a)) return 2;
    for (int i = 1; i < count; ++i) {
        const V2 b = XY(poly[i]);
        if (!Finite(b)) return 2;
        if (!AddWinding(q, a, b, tol, reach, winding)) return 0;
        a = b;
    }
    return winding != 0 ? 1 : -1;
}

template <typename P>
int PointInPolygon(const P* p, const P* poly, int count, double tol) {
    if (!p || !poly || count <= 1) return kBadArgument;
    const V2 q = XY(*p);
    if (Dist(XY(poly[0]), q) < tol) return 0;
    if (Finite(q) && poly[0].x == poly[count - 1].x && poly[0].y == poly[count - 1].y) {
        const int inside = WindingInClosedPolygon(q, poly, count, tol);
        if (inside != 2) return inside;
    }
    double sum = 0;
    for (int i = 1; i < count; ++i) {
        const V2 a = XY(poly[i - 1]);
        const V2 b = XY(poly[i]);
        if (DistToPiece(q, a, b, Bound::kSegment) < tol) return 0;
        if (Dist(b, q) < 1e-6) return 0;
        sum += Angle(Minus(a, q), Minus(b, q));
    }
    return Winding(sum);
}

template <typename P>
int PointInTriangle(const P* p, const P* pa, const P* pb, const P* pc) {
    if (!p || !pa || !pb || !pc) return kBadArgument;
    const V2 q = XY(*p), A = XY(*pa), B = XY(*pb), C = XY(*pc);
    const V2 a = Minus(A, q), b = Minus(B, q), c = Minus(C, q);
    if (std::sqrt(Dot(a, a)) < 1e-6 || std::sqrt(Dot(b, b)) < 1e-6 || std::sqrt(Dot(c, c)) < 1e-6)
        return 0;
    if (DistToPiece(q, A, B, Bound::kSegment) < 1e-6 ||
        DistToPiece(q, B, C, Bound::kSegment) < 1e-6 ||
        DistToPiece(q, C, A, Bound::kSegment) < 1e-6)
        return 0;
    return Winding(Angle(a, b) + Angle(b, c) + Angle(c, a));
}

}  // namespace fw::planar
