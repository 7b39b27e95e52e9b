#include "plane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "lists.h"
#include "parallel.h"
#include "result_codes.h"

namespace fw {
namespace {

constexpr double kInsideWinding = 6.2731853071795864;  // 2 pi - 0.01
constexpr double kOutsideWinding = 0.01;

struct V2 {
    double x;
    double y;
};

template <typename P>
V2 XY(const P& p) {
    return {p.x, p.y};
}
V2 Minus(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
double Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
double Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
double Dist(V2 a, V2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

template <typename P>
double Dist(const P& a, const P& b) {
    return Dist(XY(a), XY(b));
}

V2 Start(const Segment& s) { return {s.x1, s.y1}; }
V2 End(const Segment& s) { return {s.x2, s.y2}; }
V2 Start(const LineRecord& l) { return XY(l.start); }
V2 End(const LineRecord& l) { return XY(l.end); }

// How far a straight piece reaches beyond its first point.
enum class Bound { kLine, kRay, kSegment };

// Foot of p on the piece s0 -> s1.  Returns false for a piece whose squared
// length is below 1e-6.  *where is -1 when the foot is the start, 1 when it is
// the end of a bounded piece, 0 otherwise.
bool Foot(V2 p, V2 s0, V2 s1, Bound bound, V2* foot, int* where) {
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
bool FarFromSegment(V2 p, V2 s0, V2 s1, double d) {
    const double reach = d * 1.001 + 1e-12;
    return (p.x + reach < s0.x && p.x + reach < s1.x) || (p.x - reach > s0.x && p.x - reach > s1.x) ||
           (p.y + reach < s0.y && p.y + reach < s1.y) || (p.y - reach > s0.y && p.y - reach > s1.y);
}

double DistToPiece(V2 p, V2 s0, V2 s1, Bound bound) {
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

bool Outside(double t, Bound b) {
    return (b != Bound::kLine && t < -1e-6) || (b == Bound::kSegment && t > 1.000001);
}
bool AtEnd(double t, Bound b) {
    return (b != Bound::kLine && t < 1e-6) || (b == Bound::kSegment && t > .999999);
}

struct Crossing {
    bool written;  // false: parallel or degenerate
    int code;
    V2 point;
    int clamp;  // -1 replaced by the second piece's start, 1 by its end
};

Crossing CrossPieces(V2 p0, V2 p1, Bound first, V2 q0, V2 q1, Bound second) {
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

int Cross2D(const Segment* a, Bound first, const Segment* b, Bound second, Point2* out) {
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

// All crossings of the chain with the piece q0 -> q1; segment pieces first
// list the chain entries lying on them (whole copies).
template <typename P>
int ChainCrossings(const P* chain, int count, V2 q0, V2 q1, Bound bound, P** out, int* outCount) {
    if (!chain || !out || !outCount) return kBadArgument;
    const bool segment = bound == Bound::kSegment;
    const int64_t room = segment ? 2 * int64_t(count) : int64_t(count);
    // The crossings of a short chain are gathered on the stack: clipping at
    // a small polygon asks for them once per piece.  Every entry is written
    // before it is read.
    constexpr int64_t kOnStack = 64;
    P local[kOnStack];
    P* work = room <= kOnStack ? local : static_cast<P*>(AllocArray(room, sizeof(P)));
    if (!work) {
        if (count <= 0) *outCount = 0;
        return kFailed;
    }
    auto release = [&] {
        if (work != local) ReleaseArray(work);
    };
    int64_t n = 0;
    if (segment) {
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
    const int64_t kept = SortCrossings(work, n, q0);
    if (kept == 0) {
        release();
        *outCount = 0;
        return kFailed;
    }
    P* result = static_cast<P*>(AllocArray(kept, sizeof(P)));
    if (!result) {
        release();
        return kFailed;
    }
    std::memcpy(static_cast<void*>(result), work, sizeof(P) * size_t(kept));
    release();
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

double Angle(V2 a, V2 b) {
    return NormaliseAngleInRange(std::atan2(b.y, b.x) - std::atan2(a.y, a.x), -std::numbers::pi, std::numbers::pi);
}

int Winding(double sum) {
    if (std::isnan(sum)) return -1;  // a point without a position is not inside
    if (std::fabs(sum) > kInsideWinding) return 1;
    if (std::fabs(sum) < kOutsideWinding) return -1;
    return 0;
}

bool Finite(V2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whether q lies inside a closed polygon by the winding number counted at
// the edges that cross the horizontal through q: the same answer as the sum
// of the angles for every point farther than tol from the edges, without an
// arc tangent per edge.  0 when q lies within tol of an edge, -1 outside, 2
// when some vertex is not finite (the angles decide then).
// The edge a -> b's part in the winding number of q: false when q lies
// within tol of the edge (the point is then on the polygon), else the edge's
// crossing of the horizontal through q, right of q, counted into `winding`.
bool AddWinding(V2 q, V2 a, V2 b, double tol, int& winding) {
    if (!FarFromSegment(q, a, b, std::max(tol, 1e-6))) {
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

template <typename P>
int WindingInClosedPolygon(V2 q, const P* poly, int count, double tol) {
    int winding = 0;
    for (int i = 1; i < count; ++i) {
        const V2 a = XY(poly[i - 1]);
        const V2 b = XY(poly[i]);
        if (!Finite(a) || !Finite(b)) return 2;
        if (!AddWinding(q, a, b, tol, winding)) return 0;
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

// ---- clipping ----------------------------------------------------------------------

struct VertexSide {
    using Pt = ContourVertex;
    using Piece = LineRecord;
    static const Pt& First(const Piece& l) { return l.start; }
    static const Pt& Last(const Piece& l) { return l.end; }
    static Piece Make(const Piece& proto, const Pt& a, const Pt& b) {
        Piece r = proto;
        r.start = a;
        r.end = b;
        return r;
    }
    static Piece FromEdge(const Pt& a, const Pt& b) {
        Piece r{};
        r.start = a;
        r.end = b;
        return r;
    }
    static constexpr double kTolerance = 0.01;
    static int Test(const Pt& p, const Pt* poly, int n) { return PointInPolygon(&p, poly, n, kTolerance); }
};

struct PointSide {
    using Pt = Point2;
    using Piece = Segment;
    static Pt First(const Piece& s) { return {s.x1, s.y1}; }
    static Pt Last(const Piece& s) { return {s.x2, s.y2}; }
    static Piece Make(const Piece&, const Pt& a, const Pt& b) { return {a.x, a.y, b.x, b.y}; }
    static Piece FromEdge(const Pt& a, const Pt& b) { return {a.x, a.y, b.x, b.y}; }
    static constexpr double kTolerance = 1e-6;
    static int Test(const Pt& p, const Pt* poly, int n) { return PointInPolygon(&p, poly, n, kTolerance); }
};

// The edges of a closed, finite polygon in slabs across y, so that clipping
// a long chain at it meets, for each of the chain's edges, only the polygon
// edges that reach the edge's height: the same crossings, in the same
// order, and the same inside test as the whole polygon gives.
template <typename P>
class EdgeSlabs {
public:
    // Polygons of fewer edges are met whole.
    static constexpr int kLeast = 16;

    EdgeSlabs(const P* polygon, int count) : poly_(polygon), count_(count) {
        if (count <= kLeast || polygon[0].x != polygon[count - 1].x || polygon[0].y != polygon[count - 1].y)
            return;
        double lo = polygon[0].y, hi = polygon[0].y;
        for (int i = 0; i < count; ++i) {
            if (!Finite(XY(polygon[i]))) return;
            lo = std::min(lo, polygon[i].y);
            hi = std::max(hi, polygon[i].y);
        }
        const int edges = count - 1;
        y0_ = lo;
        slabs_ = hi > lo ? edges : 1;
        height_ = hi > lo ? (hi - lo) / slabs_ : 1.0;
        first_.assign(size_t(slabs_) + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> fill(first_.begin(), first_.end() - 1);
            for (int i = 0; i < edges; ++i) {
                const auto [a, b] = SlabsOf(std::min(polygon[i].y, polygon[i + 1].y),
                                            std::max(polygon[i].y, polygon[i + 1].y));
                for (int k = a; k <= b; ++k) {
                    if (pass == 0)
                        ++first_[size_t(k) + 1];
                    else
                        edges_[size_t(fill[size_t(k)]++)] = i;
                }
            }
            if (pass == 0) {
                for (int k = 0; k < slabs_; ++k) first_[size_t(k) + 1] += first_[size_t(k)];
                edges_.resize(size_t(first_.back()));
            }
        }
        seen_.assign(size_t(edges), -1);
        BuildTree(edges);
        usable_ = true;
    }

    bool Usable() const { return usable_; }

    // The crossings of the polygon with the segment q0 -> q1 as
    // ChainCrossings lists them; false when there are none.
    bool Crossings(V2 q0, V2 q1, std::vector<P>& out) {
        const double reach = 1e-6 * 1.001 + 1e-12;
        NearCandidates(q0, q1, std::min(q0.y, q1.y) - reach, std::max(q0.y, q1.y) + reach);
        out.clear();
        // The polygon's vertices on the segment, in their order: each is an
        // end of a candidate edge.
        vertices_.clear();
        for (int e : candidates_) {
            vertices_.push_back(e);
            vertices_.push_back(e + 1);
        }
        std::sort(vertices_.begin(), vertices_.end());
        vertices_.erase(std::unique(vertices_.begin(), vertices_.end()), vertices_.end());
        for (int i : vertices_)
            if (!FarFromSegment(XY(poly_[i]), q0, q1, 1e-6) && DistToPiece(XY(poly_[i]), q0, q1, Bound::kSegment) < 1e-6)
                out.push_back(poly_[i]);
        const size_t onPiece = out.size();
        const V2 v = Minus(q1, q0);
        for (int e : candidates_) {
            P cand;
            if (!EdgeCrossing(poly_, e, q0, v, Bound::kSegment, &cand)) continue;
            bool listed = false;
            for (size_t k = 0; k < onPiece && !listed; ++k) listed = Dist(out[k], cand) < 1e-6;
            if (!listed) out.push_back(cand);
        }
        out.resize(size_t(SortCrossings(out.data(), int64_t(out.size()), q0)));
        return !out.empty();
    }

    // PointInPolygon of q with tolerance tol.
    int Test(const P& p, double tol) {
        const V2 q = XY(p);
        if (Dist(XY(poly_[0]), q) < tol) return 0;
        if (!Finite(q)) return PointInPolygon(&p, poly_, count_, tol);
        const double reach = std::max(tol, 1e-6) * 1.001 + 1e-12;
        Candidates(q.y - reach, q.y + reach);
        int winding = 0;
        for (int e : candidates_) {
            const V2 a = XY(poly_[e]);
            const V2 b = XY(poly_[e + 1]);
            if (!AddWinding(q, a, b, tol, winding)) return 0;
        }
        return winding != 0 ? 1 : -1;
    }

private:
    std::pair<int, int> SlabsOf(double lo, double hi) const {
        auto slab = [&](double y) {
            const double k = std::floor((y - y0_) / height_);
            return k < 0 ? 0 : (k >= slabs_ - 1 ? slabs_ - 1 : int(k));
        };
        return {slab(lo), slab(hi)};
    }

    // The edges in the slabs from height lo to hi, each once, in their order.
    void Candidates(double lo, double hi) {
        candidates_.clear();
        ++stamp_;
        const auto [a, b] = SlabsOf(lo, hi);
        for (int k = a; k <= b; ++k)
            for (int j = first_[size_t(k)]; j < first_[size_t(k) + 1]; ++j) {
                const int e = edges_[size_t(j)];
                if (seen_[size_t(e)] == stamp_) continue;
                seen_[size_t(e)] = stamp_;
                candidates_.push_back(e);
            }
        std::sort(candidates_.begin(), candidates_.end());
    }

    // The edges in blocks of kBlock in chain order under a complete binary
    // tree: each node holds the box of its edges' ends and the range of
    // their slabs.  A long piece (a bend line across a whole sheet) reaches
    // the slabs of nearly every edge; the tree leaves out the nodes that lie
    // wholly on one side of the piece's line.
    static constexpr int kBlock = 8;
    struct Node {
        double x0, x1, y0, y1;
        int lo, hi;  // the least first and greatest last slab of its edges
    };

    void BuildTree(int edges) {
        firstSlab_.resize(size_t(edges));
        lastSlab_.resize(size_t(edges));
        for (int i = 0; i < edges; ++i) {
            const auto [a, b] = SlabsOf(std::min(poly_[i].y, poly_[i + 1].y), std::max(poly_[i].y, poly_[i + 1].y));
            firstSlab_[size_t(i)] = a;
            lastSlab_[size_t(i)] = b;
        }
        const int blocks = (edges + kBlock - 1) / kBlock;
        leaves_ = 1;
        while (leaves_ < blocks) leaves_ *= 2;
        tree_.assign(size_t(2 * leaves_), Node{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, INT32_MAX, -1});
        for (int k = 0; k < blocks; ++k) {
            Node& n = tree_[size_t(leaves_ + k)];
            for (int i = k * kBlock; i < std::min(edges, (k + 1) * kBlock); ++i) {
                for (const P* v : {&poly_[i], &poly_[i + 1]}) {
                    n.x0 = std::min(n.x0, v->x);
                    n.x1 = std::max(n.x1, v->x);
                    n.y0 = std::min(n.y0, v->y);
                    n.y1 = std::max(n.y1, v->y);
                }
                n.lo = std::min(n.lo, firstSlab_[size_t(i)]);
                n.hi = std::max(n.hi, lastSlab_[size_t(i)]);
            }
        }
        for (int k = leaves_ - 1; k >= 1; --k) {
            const Node& l = tree_[size_t(2 * k)];
            const Node& r = tree_[size_t(2 * k + 1)];
            tree_[size_t(k)] = {std::min(l.x0, r.x0), std::max(l.x1, r.x1), std::min(l.y0, r.y0),
                                std::max(l.y1, r.y1), std::min(l.lo, r.lo), std::max(l.hi, r.hi)};
        }
    }

    // Whether every point of node n lies so far to one side of the line
    // through q0 along v (of length len) that no edge below it can give a
    // crossing or a vertex within 1e-6 of the piece: the ends of each such
    // edge have orientations of one sign far beyond the rounding of
    // EdgeCrossing's cross products (so its parameter along the edge falls
    // outside 0 .. 1) and lie more than 2e-6 from the line.  The margin of
    // 1e-13 in the sizes met is hundreds of times the rounding of these
    // products and of this test's own.
    static bool OffSide(const Node& n, V2 q0, V2 v, double len) {
        const double cx = (n.x0 + n.x1) / 2, cy = (n.y0 + n.y1) / 2;
        const double hx = (n.x1 - n.x0) / 2, hy = (n.y1 - n.y0) / 2;
        const double dx = cx - q0.x, dy = cy - q0.y;
        const double centre = dx * v.y - dy * v.x;
        const double spread = hx * std::fabs(v.y) + hy * std::fabs(v.x);
        const double sizes = std::fabs(q0.x) + std::fabs(q0.y) + std::fabs(cx) + std::fabs(cy) +
                             std::fabs(dx) + std::fabs(dy) + 3 * (hx + hy);
        const double margin = len * (2e-6 + 1e-13 * sizes);
        return centre - spread > margin || centre + spread < -margin;
    }

    // Candidates for the piece q0 -> q1 with the nodes wholly to one side of
    // its line left out: every edge left out gives Crossings nothing, and
    // every vertex it shares with a kept edge is tested all the same, so the
    // crossings are those of all edges in the slabs.  Pieces too short or not
    // finite take every edge in the slabs.
    void NearCandidates(V2 q0, V2 q1, double lo, double hi) {
        const V2 v = Minus(q1, q0);
        const double len = std::sqrt(v.x * v.x + v.y * v.y);
        if (!(len >= 1e-3) || !Finite(q0) || !Finite(q1) || !(len < HUGE_VAL)) {
            Candidates(lo, hi);
            return;
        }
        candidates_.clear();
        const auto [a, b] = SlabsOf(lo, hi);
        const int edges = count_ - 1;
        int stack[64];
        int depth = 0;
        stack[depth++] = 1;
        while (depth > 0) {
            const int k = stack[--depth];
            const Node& n = tree_[size_t(k)];
            if (n.hi < a || n.lo > b || OffSide(n, q0, v, len)) continue;
            if (k < leaves_) {
                stack[depth++] = 2 * k + 1;  // the left child first: chain order
                stack[depth++] = 2 * k;
                continue;
            }
            const int first = (k - leaves_) * kBlock;
            for (int i = first; i < std::min(edges, first + kBlock); ++i)
                if (firstSlab_[size_t(i)] <= b && lastSlab_[size_t(i)] >= a) candidates_.push_back(i);
        }
    }

    const P* poly_;
    int count_;
    bool usable_ = false;
    double y0_ = 0, height_ = 1;
    int slabs_ = 1;
    std::vector<int> first_, edges_, seen_, candidates_, vertices_;
    int stamp_ = 0;
    std::vector<int> firstSlab_, lastSlab_;  // per edge
    std::vector<Node> tree_;                 // node k has children 2k and 2k + 1
    int leaves_ = 1;
};

// The inside tests of the last few points, by their coordinates: the
// pieces of a chain meet at its vertices, so clipping one piece after the
// other tests each inner vertex twice, with the same answer.
class PointTests {
public:
    template <typename P, typename Test>
    int Of(const P& p, const Test& test) {
        for (int k = 0; k < kSize; ++k)
            if (used_[k] && std::memcmp(&x_[k], &p.x, sizeof(double)) == 0 &&
                std::memcmp(&y_[k], &p.y, sizeof(double)) == 0)
                return result_[k];
        const int r = test(p);
        x_[next_] = p.x, y_[next_] = p.y, result_[next_] = r, used_[next_] = true;
        next_ = (next_ + 1) % kSize;
        return r;
    }

private:
    static constexpr int kSize = 4;
    double x_[kSize] = {}, y_[kSize] = {};
    int result_[kSize] = {};
    bool used_[kSize] = {};
    int next_ = 0;
};

template <typename S>
int ClipPiece(const typename S::Pt* polygon, int polygonCount, const typename S::Piece* piece,
              typename S::Piece** list, int* listCount, bool inside,
              EdgeSlabs<typename S::Pt>* slabs = nullptr, PointTests* known = nullptr) {
    using Pt = typename S::Pt;
    using Piece = typename S::Piece;
    if (!polygon || !piece || !list || !listCount) return kBadArgument;
    Pt* crossings = nullptr;
    int c = 0;
    std::vector<Pt> near;
    if (slabs) {
        if (slabs->Crossings(XY(S::First(*piece)), XY(S::Last(*piece)), near)) {
            crossings = near.data();
            c = int(near.size());
        }
    } else if (ChainCrossings(polygon, polygonCount, XY(S::First(*piece)), XY(S::Last(*piece)),
                              Bound::kSegment, &crossings, &c) != kDone) {
        c = 0;
    }
    auto measure = [&](const Pt& q) {
        return slabs ? slabs->Test(q, S::kTolerance) : S::Test(q, polygon, polygonCount);
    };
    auto test = [&](const Pt& q) { return known ? known->Of(q, measure) : measure(q); };
    // The pieces kept, appended to the list at the end (the list grows into
    // its room, so clipping many pieces into one list stays linear).
    std::vector<Piece> kept;
    for (int k = 0; k <= c; ++k) {
        const Pt a = k == 0 ? S::First(*piece) : crossings[k - 1];
        const Pt b = k == c ? S::Last(*piece) : crossings[k];
        // A crossing at an end of the piece would make a piece of no length.
        if (c > 0 && !(Dist(a, b) >= 1e-6)) continue;
        const Pt mid = PointAt<Pt>({(a.x + b.x) / 2, (a.y + b.y) / 2});
        bool keep;
        if (inside)
            keep = test(mid) == 1;
        else
            keep = test(a) != -1 && test(b) != -1 && test(mid) != -1;
        if (keep) kept.push_back(S::Make(*piece, a, b));
    }
    if (crossings && !slabs) ReleaseArray(crossings);
    if (kept.empty()) return kDone;
    if (!*list || *listCount < 0) *listCount = 0;
    return detail::OpenSlots(*list, *listCount, *listCount, kept.data(), int32_t(kept.size())) ? kDone
                                                                                               : kFailed;
}

// The box of a closed polygon widened far beyond the tolerances of the
// clipping tests: a piece wholly outside it meets no edge and its points
// wind about nothing, so clipping keeps nothing of it, inside or on.  An
// open or not finite polygon has no such box (everything may be kept).
class PolygonBox {
public:
    template <typename P>
    PolygonBox(const P* polygon, int count) {
        if (count < 4 || polygon[0].x != polygon[count - 1].x || polygon[0].y != polygon[count - 1].y) return;
        lo_ = hi_ = XY(polygon[0]);
        for (int i = 1; i < count; ++i) {
            lo_ = {std::min(lo_.x, polygon[i].x), std::min(lo_.y, polygon[i].y)};
            hi_ = {std::max(hi_.x, polygon[i].x), std::max(hi_.y, polygon[i].y)};
        }
        lo_ = {lo_.x - kMargin, lo_.y - kMargin};
        hi_ = {hi_.x + kMargin, hi_.y + kMargin};
        usable_ = std::isfinite(lo_.x) && std::isfinite(lo_.y) && std::isfinite(hi_.x) && std::isfinite(hi_.y);
    }
    // Whether the piece a -> b lies wholly outside the box (false for a
    // point that is not finite).
    bool Misses(V2 a, V2 b) const {
        return usable_ && ((a.x < lo_.x && b.x < lo_.x) || (a.x > hi_.x && b.x > hi_.x) ||
                           (a.y < lo_.y && b.y < lo_.y) || (a.y > hi_.y && b.y > hi_.y));
    }

private:
    static constexpr double kMargin = 1.0;
    V2 lo_{}, hi_{};
    bool usable_ = false;
};

template <typename S>
int ClipChainWith(const typename S::Pt* polygon, int polygonCount, const PolygonBox& box,
                  EdgeSlabs<typename S::Pt>& slabs, const typename S::Pt* chain, int chainCount,
                  typename S::Piece** list, int* listCount, bool inside) {
    if (!polygon || !chain || !list || !listCount) return kBadArgument;
    if (polygonCount <= 0 || chainCount <= 0) return kDone;
    PointTests known;
    for (int i = 0; i + 1 < chainCount; ++i) {
        if (!(Dist(chain[i], chain[i + 1]) >= 1e-6)) continue;
        if (box.Misses(XY(chain[i]), XY(chain[i + 1]))) continue;
        const typename S::Piece piece = S::FromEdge(chain[i], chain[i + 1]);
        ClipPiece<S>(polygon, polygonCount, &piece, list, listCount, inside, slabs.Usable() ? &slabs : nullptr,
                     &known);
    }
    return kDone;
}

template <typename S>
int ClipChain(const typename S::Pt* polygon, int polygonCount, const typename S::Pt* chain,
              int chainCount, typename S::Piece** list, int* listCount, bool inside) {
    if (!polygon || !chain || !list || !listCount) return kBadArgument;
    if (polygonCount <= 0 || chainCount <= 0) return kDone;
    const PolygonBox box(polygon, polygonCount);
    EdgeSlabs<typename S::Pt> slabs(polygon, polygonCount);
    return ClipChainWith<S>(polygon, polygonCount, box, slabs, chain, chainCount, list, listCount, inside);
}

int ClipLinesInsideWith(const ContourVertex* polygon, int polygonCount, const PolygonBox& box,
                        EdgeSlabs<ContourVertex>& slabs, const LineRecord* lines, int lineCount,
                        LineRecord** list, int* listCount) {
    if (!polygon || !lines || !list || !listCount) return kBadArgument;
    // Many lines are clipped in ranges side by side, each range with slabs
    // of its own (their scratch lists change as they are used) into a list
    // of its own; the lists are joined in the ranges' order.
    constexpr int64_t kLeastLines = 1 << 14;
    if (slabs.Usable() && lineCount >= 2 * kLeastLines) {
        struct Part {
            LineRecord* items = nullptr;
            int count = 0;
        };
        std::vector<Part> parts = PartsInOrder(lineCount, kLeastLines, 0, [&](int64_t begin, int64_t end) {
            EdgeSlabs<ContourVertex> own = slabs;
            Part part;
            for (auto i = int(begin); i < int(end); ++i) {
                if (box.Misses(XY(lines[i].start), XY(lines[i].end))) continue;
                ClipPiece<VertexSide>(polygon, polygonCount, &lines[i], &part.items, &part.count, true, &own);
            }
            return part;
        });
        for (Part& part : parts) {
            if (part.count > 0) {
                if (!*list || *listCount < 0) *listCount = 0;
                detail::OpenSlots(*list, *listCount, *listCount, part.items, part.count);
            }
            ReleaseArray(part.items);
        }
        return kDone;
    }
    for (int i = 0; i < lineCount; ++i) {
        if (box.Misses(XY(lines[i].start), XY(lines[i].end))) continue;
        ClipPiece<VertexSide>(polygon, polygonCount, &lines[i], list, listCount, true,
                              slabs.Usable() ? &slabs : nullptr);
    }
    return kDone;
}

// ---- radial test ----------------------------------------------------------------------

// The edges of a chain that a ray from an apex can cross, found by the
// angle about the apex: every edge spans a range of angles (widened by
// kMargin), edges that pass near the apex or have no angle are in every
// list, and an edge is entered in every cell its range meets.  The cells are
// of equal angle about the whole circle, as many as the edges; where those
// would hand the rays too many edges (a chain seen from far away lies within
// a narrow angle), they start at the ranges' lower ends in order instead
// (the ranges cut in two where they pass the jump of atan2 at +-pi), about
// one edge a cell.  A ray then meets only the edges of its cell, in chain
// order, and gets exactly the crossings of the whole chain.
template <typename P>
class EdgesByAngle {
public:
    EdgesByAngle(V2 apex, const P* chain, int count) : edgeCount_(std::max(count - 1, 0)) {
        constexpr double kPi = std::numbers::pi;
        std::vector<Range> ranges;
        for (int i = 0; i < edgeCount_; ++i) {
            const V2 a = Minus(XY(chain[i]), apex), b = Minus(XY(chain[i + 1]), apex);
            const double ta = std::atan2(a.y, a.x);
            double span = std::atan2(b.y, b.x) - ta;
            if (span > kPi) span -= 2 * kPi;
            if (span < -kPi) span += 2 * kPi;
            if (!(std::sqrt(Dot(a, a)) >= 1e-6 && std::sqrt(Dot(b, b)) >= 1e-6 &&
                  std::fabs(span) <= 3.1)) {
                everywhere_.push_back(i);
                continue;
            }
            const double lo = std::min(ta, ta + span) - kMargin, hi = std::max(ta, ta + span) + kMargin;
            ranges.push_back({lo, hi, i});
        }
        ByEqualAngles(ranges);
        if (!usable_ || !Crowded()) return;
        // Cells of equal angle that would hand the rays too many edges: the
        // chain lies within a narrow angle, or bunches in places.
        std::vector<int> first, edges;
        first.swap(first_), edges.swap(edges_);
        const int64_t cells = cells_;
        if (ByLowerEnds(ranges)) return;
        first_.swap(first), edges_.swap(edges);
        cells_ = cells;
        equalCells_ = true;
    }

    // False when the chain winds about the apex so much that the cells
    // would hold too many entries; the caller then meets every edge.
    bool Usable() const { return usable_; }

    // The edges a ray in direction d can cross, in chain order.
    void Candidates(V2 d, std::vector<int>& out) const {
        out.clear();
        const double t = std::atan2(d.y, d.x);
        if (std::isnan(t)) {  // no direction: every edge
            for (int i = 0; i < edgeCount_; ++i) out.push_back(i);
            return;
        }
        int64_t k;
        if (equalCells_) {
            k = ((Cell(t) % cells_) + cells_) % cells_;
        } else {
            k = CellAtOrBelow(t);
        }
        if (k >= 0) out.assign(edges_.begin() + first_[size_t(k)], edges_.begin() + first_[size_t(k) + 1]);
        out.insert(out.end(), everywhere_.begin(), everywhere_.end());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    struct Range {
        double lo, hi;
        int edge;
    };

    // Far wider than the rounding of a crossing at an edge's end.
    static constexpr double kMargin = 1e-7;
    int64_t Cell(double t) const { return int64_t(std::floor((t + std::numbers::pi) / (2 * std::numbers::pi) * cells_)); }

    // The step of angle t among cells_ equal steps from bounds_'s first to
    // its last, those outside in the first and the last step.  It never
    // falls as t grows, so every lower end below t's step is below t and
    // every one above it above t.
    int64_t StepOf(double t) const {
        const double x = (t - bounds_.front()) * stepScale_;
        if (!(x >= 0)) return 0;
        return x >= double(cells_) ? cells_ - 1 : std::min(int64_t(x), cells_ - 1);
    }

    // The last cell (by lower ends) starting at or below t, -1 for none.
    int64_t CellAtOrBelow(double t) const {
        if (cells_ == 0) return -1;
        const int64_t g = StepOf(t);
        const auto from = bounds_.begin() + stepStart_[size_t(g)], to = bounds_.begin() + stepStart_[size_t(g) + 1];
        return int64_t(std::upper_bound(from, to, t) - bounds_.begin()) - 1;
    }

    // At most this many entries in all the cells.
    int64_t MostEntries(int64_t cells) const { return 32 * (int64_t(edgeCount_) + cells); }

    // Whether rays spread as the edges are would meet more edges in all than
    // the cells may hold: the sum of the squared sizes of the cells.
    bool Crowded() const {
        int64_t sum = 0;
        for (int64_t k = 0; k < cells_; ++k) {
            const int64_t size = first_[size_t(k) + 1] - first_[size_t(k)];
            sum += size * size;
        }
        return sum > MostEntries(cells_);
    }

    // Fills first_ and edges_ from the entries visit(add) hands to add(cell,
    // edge), in two runs: one counting, one placing; false, with nothing
    // filled, when there are more than MostEntries.
    template <typename Visit>
    bool Fill(Visit visit) {
        const int64_t most = MostEntries(cells_);
        first_.assign(size_t(cells_) + 1, 0);
        int64_t total = 0;
        bool within = true;
        visit([&](int64_t k, int) {
            if (within && ++total > most) within = false;
            if (within) ++first_[size_t(k) + 1];
            return within;
        });
        if (!within) {
            first_.clear();
            return false;
        }
        for (int64_t k = 0; k < cells_; ++k) first_[size_t(k) + 1] += first_[size_t(k)];
        edges_.resize(size_t(total));
        std::vector<int> fill(first_.begin(), first_.end() - 1);
        visit([&](int64_t k, int edge) {
            edges_[size_t(fill[size_t(k)]++)] = edge;
            return true;
        });
        return true;
    }

    // Cells from the ranges' lower ends; false when they would hold too many
    // entries.  A ray at angle t is in the last cell starting at or below t
    // (none below the first), and every range holding t meets that cell.
    bool ByLowerEnds(const std::vector<Range>& whole) {
        constexpr double kPi = std::numbers::pi;
        equalCells_ = false;
        std::vector<Range> ranges;
        ranges.reserve(whole.size());
        for (const Range& r : whole) {
            // A ray's angle lies in [-pi, pi]; a range past either end goes
            // on at the other, both ends standing for the same direction.
            if (r.hi >= kPi) {
                ranges.push_back({r.lo, kPi, r.edge});
                ranges.push_back({-kPi, r.hi - 2 * kPi, r.edge});
            } else if (r.lo <= -kPi) {
                ranges.push_back({-kPi, r.hi, r.edge});
                ranges.push_back({r.lo + 2 * kPi, kPi, r.edge});
            } else {
                ranges.push_back(r);
            }
        }
        bounds_.resize(ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i) bounds_[i] = ranges[i].lo;
        std::sort(bounds_.begin(), bounds_.end());
        cells_ = int64_t(bounds_.size());
        // Equal steps from the first lower end to the last, as many as the
        // cells, each with where its lower ends start: a search for an angle
        // looks only within its step's.
        if (cells_ > 0) {
            const double width = bounds_.back() - bounds_.front();
            stepScale_ = width > 0 ? double(cells_) / width : 0.0;
            stepStart_.assign(size_t(cells_) + 1, 0);
            for (const double b : bounds_) ++stepStart_[size_t(StepOf(b)) + 1];
            for (int64_t g = 0; g < cells_; ++g) stepStart_[size_t(g) + 1] += stepStart_[size_t(g)];
        }
        auto cellOf = [&](double t) { return CellAtOrBelow(t); };
        if (Fill([&](auto add) {
                for (const Range& r : ranges)
                    for (int64_t k = cellOf(r.lo), last = cellOf(r.hi); k <= last; ++k)
                        if (!add(k, r.edge)) return;
            }))
            return true;
        bounds_.clear();
        return false;
    }

    // Cells of equal angle about the whole circle, as many as the edges (at
    // least 16); unusable when they would hold too many entries.
    void ByEqualAngles(const std::vector<Range>& ranges) {
        equalCells_ = true;
        cells_ = std::max(16, edgeCount_);
        usable_ = Fill([&](auto add) {
            for (const Range& r : ranges)
                for (int64_t k = Cell(r.lo); k <= Cell(r.hi); ++k)
                    if (!add(((k % cells_) + cells_) % cells_, r.edge)) return;
        });
    }

    int edgeCount_;
    int64_t cells_ = 0;
    bool usable_ = true;
    bool equalCells_ = false;
    std::vector<double> bounds_;  // cell k starts at bounds_[k] (by lower ends)
    std::vector<int64_t> stepStart_;  // the lower ends in step g: bounds_[stepStart_[g] .. stepStart_[g + 1])
    double stepScale_ = 0;
    std::vector<int> first_;      // cell k holds edges_[first_[k] .. first_[k + 1])
    std::vector<int> edges_;
    std::vector<int> everywhere_;
};

// Whether every ray from the apex through an inner entry of `from` meets
// `to` at one place: all its crossings (as ChainCrossings lists them) within
// .01 of the first.
template <typename P>
bool RaysMeetOnce(const Point2& apex, const P* from, int fromCount, const P* to, int toCount) {
    const V2 o{apex.x, apex.y};
    const EdgesByAngle<P> index(o, to, toCount);
    std::vector<int> edges;
    std::vector<P> crossings;
    for (int i = 1; i < fromCount - 1; ++i) {
        const V2 v = Minus(XY(from[i]), o);
        if (index.Usable()) {
            index.Candidates(v, edges);
        } else {
            edges.clear();
            for (int j = 0; j + 1 < toCount; ++j) edges.push_back(j);
        }
        crossings.clear();
        for (int j : edges) {
            P cand;
            if (EdgeCrossing(to, j, o, v, Bound::kRay, &cand)) crossings.push_back(cand);
        }
        const int64_t n = SortCrossings(crossings.data(), int64_t(crossings.size()), o);
        for (int64_t k = 1; k < n; ++k)
            if (Dist(crossings[size_t(k)], crossings[0]) > .01) return false;
    }
    return true;
}

template <typename P>
int Radial(const P* edge1, int count1, const P* edge2, int count2, const Segment* seam1,
           const Segment* seam2) {
    if (!edge1 || !edge2 || count1 <= 0 || count2 <= 0 || !seam1 || !seam2) return kBadArgument;
    Point2 apex{};
    if (IntersectLines2D(seam1, seam2, &apex) != kDone) return -1;
    if (!RaysMeetOnce(apex, edge1, count1, edge2, count2)) return -1;
    if (!RaysMeetOnce(apex, edge2, count2, edge1, count1)) return -1;
    return 1;
}

}  // namespace

// ---- distances and lengths -------------------------------------------------

double VertexDistance(const ContourVertex* a, const ContourVertex* b) {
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
    if (!Foot(XY(*p), Start(*line), End(*line), Bound::kSegment, &f, &where)) return kBadArgument;
    if (where < 0)
        *out = line->start;
    else if (where > 0)
        *out = line->end;
    else
        *out = PointAt<ContourVertex>(f);
    return kDone;
}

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

// ---- crossings of two pieces ---------------------------------------------------------

int IntersectLineRecords(const LineRecord* a, const LineRecord* b, ContourVertex* out) {
    if (!a || !b || !out) return kBadArgument;
    *out = ContourVertex{};
    const Crossing c =
        CrossPieces(Start(*a), End(*a), Bound::kSegment, Start(*b), End(*b), Bound::kSegment);
    if (c.written) {
        if (c.clamp < 0)
            *out = b->start;
        else if (c.clamp > 0)
            *out = b->end;
        else
            *out = PointAt<ContourVertex>(c.point);
    }
    return c.code;
}
int IntersectSegments2D(const Segment* a, const Segment* b, Point2* out) {
    return Cross2D(a, Bound::kSegment, b, Bound::kSegment, out);
}
int IntersectRayWithSegment2D(const Segment* ray, const Segment* s, Point2* out) {
    return Cross2D(ray, Bound::kRay, s, Bound::kSegment, out);
}
int IntersectRays2D(const Segment* a, const Segment* b, Point2* out) {
    return Cross2D(a, Bound::kRay, b, Bound::kRay, out);
}
int IntersectLineWithSegment2D(const Segment* line, const Segment* s, Point2* out) {
    return Cross2D(line, Bound::kLine, s, Bound::kSegment, out);
}
int IntersectLineWithRay2D(const Segment* line, const Segment* ray, Point2* out) {
    return Cross2D(line, Bound::kLine, ray, Bound::kRay, out);
}
int IntersectLines2D(const Segment* a, const Segment* b, Point2* out) {
    return Cross2D(a, Bound::kLine, b, Bound::kLine, out);
}

// ---- crossings with a chain --------------------------------------------------------------

int IntersectChainWithLineRecord(const ContourVertex* chain, int count, int,
                                 const LineRecord* line, ContourVertex** out, int* outCount) {
    if (!line) return kBadArgument;
    return ChainCrossings(chain, count, Start(*line), End(*line), Bound::kSegment, out, outCount);
}
int IntersectChainWithSegment2D(const Point2* chain, int count, int, const Segment* s,
                                Point2** out, int* outCount) {
    if (!s) return kBadArgument;
    return ChainCrossings(chain, count, Start(*s), End(*s), Bound::kSegment, out, outCount);
}
int IntersectChainWithRay(const ContourVertex* chain, int count, int, const Segment* ray,
                          ContourVertex** out, int* outCount) {
    if (!ray) return kBadArgument;
    return ChainCrossings(chain, count, Start(*ray), End(*ray), Bound::kRay, out, outCount);
}
int IntersectChainWithRay2D(const Point2* chain, int count, int, const Segment* ray,
                            Point2** out, int* outCount) {
    if (!ray) return kBadArgument;
    return ChainCrossings(chain, count, Start(*ray), End(*ray), Bound::kRay, out, outCount);
}
int IntersectChainWithLine(const ContourVertex* chain, int count, int, const Segment* line,
                           ContourVertex** out, int* outCount) {
    if (!line) return kBadArgument;
    return ChainCrossings(chain, count, Start(*line), End(*line), Bound::kLine, out, outCount);
}
int IntersectChainWithLine2D(const Point2* chain, int count, int, const Segment* line,
                             Point2** out, int* outCount) {
    if (!line) return kBadArgument;
    return ChainCrossings(chain, count, Start(*line), End(*line), Bound::kLine, out, outCount);
}

int IntersectChainSegmentNearVertex(const ContourVertex* chain, int count, int,
                                    const LineRecord* line, const ContourVertex* ref,
                                    ContourVertex* out) {
    if (!line) return kBadArgument;
    return NearestCrossing(chain, count, Start(*line), End(*line), Bound::kSegment, ref, out);
}
int IntersectChainNearVertex(const ContourVertex* chain, int count, int, const Segment* ray,
                             const ContourVertex* ref, ContourVertex* out) {
    if (!ray) return kBadArgument;
    return NearestCrossing(chain, count, Start(*ray), End(*ray), Bound::kRay, ref, out);
}
int IntersectChainLineNearVertex(const ContourVertex* chain, int count, int, const Segment* line,
                                 const ContourVertex* ref, ContourVertex* out) {
    if (!line) return kBadArgument;
    return NearestCrossing(chain, count, Start(*line), End(*line), Bound::kLine, ref, out);
}
int IntersectChainSegmentNearPoint2D(const Point2* chain, int count, int, const Segment* s,
                                     const Point2* ref, Point2* out) {
    if (!s) return kBadArgument;
    return NearestCrossing(chain, count, Start(*s), End(*s), Bound::kSegment, ref, out);
}
int IntersectChainNearPoint2D(const Point2* chain, int count, int, const Segment* ray,
                              const Point2* ref, Point2* out) {
    if (!ray) return kBadArgument;
    return NearestCrossing(chain, count, Start(*ray), End(*ray), Bound::kRay, ref, out);
}
int IntersectChainLineNearPoint2D(const Point2* chain, int count, int, const Segment* line,
                                  const Point2* ref, Point2* out) {
    if (!line) return kBadArgument;
    return NearestCrossing(chain, count, Start(*line), End(*line), Bound::kLine, ref, out);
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
        if (r <= lo) r += w;
        if (r >= hi) r = lo;
    }
    return r;
}

static double DirectionDifference(V2 d1, V2 d2, double lo, double hi) {
    return NormaliseAngleInRange(std::atan2(d2.y, d2.x) - std::atan2(d1.y, d1.x), lo, hi);
}

double AngleBetweenSegments(const Segment* a, const Segment* b) {
    return AngleBetweenSegmentsInRange(a, b, -std::numbers::pi, std::numbers::pi);
}
double AngleBetweenSegmentsInRange(const Segment* a, const Segment* b, double lo, double hi) {
    if (!a || !b) return 0;
    return DirectionDifference(Minus(End(*a), Start(*a)), Minus(End(*b), Start(*b)), lo, hi);
}
double AngleBetweenLineRecords(const LineRecord* a, const LineRecord* b) {
    return AngleBetweenLineRecordsInRange(a, b, -std::numbers::pi, std::numbers::pi);
}
double AngleBetweenLineRecordsInRange(const LineRecord* a, const LineRecord* b, double lo,
                                      double hi) {
    if (!a || !b) return 0;
    return DirectionDifference(Minus(End(*a), Start(*a)), Minus(End(*b), Start(*b)), lo, hi);
}
double AngleBetweenVectors2D(const Point2* a, const Point2* b) {
    return AngleBetweenVectors2DInRange(a, b, -std::numbers::pi, std::numbers::pi);
}
double AngleBetweenVectors2DInRange(const Point2* a, const Point2* b, double lo, double hi) {
    if (!a || !b) return 0;
    return DirectionDifference(XY(*a), XY(*b), lo, hi);
}

// ---- point against polygon or triangle -------------------------------------------------------

int IsPointInChainPolygon(const ContourVertex* p, const ContourVertex* polygon, int count, int) {
    return PointInPolygon(p, polygon, count, 0.01);
}
int IsPointInPolygon2D(const Point2* p, const Point2* polygon, int count, int) {
    return PointInPolygon(p, polygon, count, 1e-6);
}
int IsVertexInTriangle(const ContourVertex* p, const ContourVertex* a, const ContourVertex* b,
                       const ContourVertex* c) {
    return PointInTriangle(p, a, b, c);
}
int IsPointInTriangle2D(const Point2* p, const Point2* a, const Point2* b, const Point2* c) {
    return PointInTriangle(p, a, b, c);
}

// ---- clipping ---------------------------------------------------------------------------------

int ClipChainToPolygon(const ContourVertex* polygon, int polygonCount, int,
                       const ContourVertex* chain, int chainCount, LineRecord** list,
                       int* listCount) {
    return ClipChain<VertexSide>(polygon, polygonCount, chain, chainCount, list, listCount, false);
}
int ClipChainInsidePolygon(const ContourVertex* polygon, int polygonCount, int,
                           const ContourVertex* chain, int chainCount, LineRecord** list,
                           int* listCount) {
    return ClipChain<VertexSide>(polygon, polygonCount, chain, chainCount, list, listCount, true);
}
int ClipLineRecordToPolygon(const ContourVertex* polygon, int polygonCount, int,
                            const LineRecord* line, LineRecord** list, int* listCount) {
    return ClipPiece<VertexSide>(polygon, polygonCount, line, list, listCount, false);
}
int ClipLineRecordInsidePolygon(const ContourVertex* polygon, int polygonCount, int,
                                const LineRecord* line, LineRecord** list, int* listCount) {
    return ClipPiece<VertexSide>(polygon, polygonCount, line, list, listCount, true);
}
int ClipLineRecordsInsidePolygon(const ContourVertex* polygon, int polygonCount, int, const LineRecord* lines,
                                 int lineCount, LineRecord** list, int* listCount) {
    if (!polygon || !lines || !list || !listCount) return kBadArgument;
    const PolygonBox box(polygon, polygonCount);
    EdgeSlabs<ContourVertex> slabs(polygon, polygonCount);
    return ClipLinesInsideWith(polygon, polygonCount, box, slabs, lines, lineCount, list, listCount);
}

// The slabs are the one part that changes as it is used (its scratch lists),
// so a prepared polygon keeps them mutable.
struct ClipPolygon::Prepared {
    Prepared(const ContourVertex* p, int n) : polygon(p), count(n), box(p, n), slabs(p, n) {}
    const ContourVertex* polygon;
    int count;
    PolygonBox box;
    EdgeSlabs<ContourVertex> slabs;
};

ClipPolygon::ClipPolygon(const ContourVertex* polygon, int polygonCount)
    : prepared_(polygon ? new Prepared(polygon, polygonCount) : nullptr) {}
ClipPolygon::~ClipPolygon() { delete prepared_; }

int ClipPolygon::ChainTo(const ContourVertex* chain, int chainCount, LineRecord** list, int* listCount) const {
    if (!prepared_) return kBadArgument;
    Prepared& p = *prepared_;
    return ClipChainWith<VertexSide>(p.polygon, p.count, p.box, p.slabs, chain, chainCount, list, listCount, false);
}
int ClipPolygon::ChainInside(const ContourVertex* chain, int chainCount, LineRecord** list, int* listCount) const {
    if (!prepared_) return kBadArgument;
    Prepared& p = *prepared_;
    return ClipChainWith<VertexSide>(p.polygon, p.count, p.box, p.slabs, chain, chainCount, list, listCount, true);
}
int ClipPolygon::LinesInside(const LineRecord* lines, int lineCount, LineRecord** list, int* listCount) const {
    if (!prepared_) return kBadArgument;
    Prepared& p = *prepared_;
    return ClipLinesInsideWith(p.polygon, p.count, p.box, p.slabs, lines, lineCount, list, listCount);
}
int ClipChainToPolygon2D(const Point2* polygon, int polygonCount, int, const Point2* chain,
                         int chainCount, Segment** list, int* listCount) {
    return ClipChain<PointSide>(polygon, polygonCount, chain, chainCount, list, listCount, false);
}
int ClipChainInsidePolygon2D(const Point2* polygon, int polygonCount, int, const Point2* chain,
                             int chainCount, Segment** list, int* listCount) {
    return ClipChain<PointSide>(polygon, polygonCount, chain, chainCount, list, listCount, true);
}
int ClipSegmentToPolygon2D(const Point2* polygon, int polygonCount, int, const Segment* s,
                           Segment** list, int* listCount) {
    return ClipPiece<PointSide>(polygon, polygonCount, s, list, listCount, false);
}
int ClipSegmentInsidePolygon2D(const Point2* polygon, int polygonCount, int, const Segment* s,
                               Segment** list, int* listCount) {
    return ClipPiece<PointSide>(polygon, polygonCount, s, list, listCount, true);
}

// ---- radial test ------------------------------------------------------------------------------

int IsRadialAboutApex(const ContourVertex* edge1, int count1, int, const ContourVertex* edge2,
                      int count2, int, const Segment* seam1, const Segment* seam2) {
    return Radial(edge1, count1, edge2, count2, seam1, seam2);
}
int IsRadialAboutApex2D(const Point2* edge1, int count1, int, const Point2* edge2, int count2,
                        int, const Segment* seam1, const Segment* seam2) {
    return Radial(edge1, count1, edge2, count2, seam1, seam2);
}

}  // namespace fw
