// The cut of one triangle by the crossing lines of the cutter's triangles
// (not part of the framework's interface): the cases of a split, the line
// of a crossing and its sides, and the tree of pieces a triangle is cut into.
// Included by meshcut.cpp alone, whose hot loop calls it: its helpers keep
// internal linkage there, so that they are inlined as within one source.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "mesh.h"
#include "meshcut_internal.h"
#include "parallel.h"
#include "space.h"
#include "tech_internal.h"
#include "technology.h"

namespace fw::detail {
namespace {


template <typename T>
int32_t Readable(const List<T>& list) {
    return list.items ? list.count : 0;
}

// The two triangle records the cut serves.
const Triangle& Corners(const Triangle& t) { return t; }
Triangle Corners(const DrawingTriangle& t) { return {t.a, t.b, t.c}; }
int Cross(const Triangle* t, const Triangle* u, Segment3* s) { return IntersectTriangles(t, u, s); }
int Cross(const DrawingTriangle* t, const DrawingTriangle* u, Segment3* s) {
    return IntersectDrawingTriangles(t, u, s);
}
double AreaOf(const Triangle& t) { return TriangleArea(&t); }
double AreaOf(const DrawingTriangle& t) { return DrawingTriangleArea(&t); }
template <typename Tri>
Tri WithCorners(const Point3& a, const Point3& b, const Point3& c);
template <>
Triangle WithCorners(const Point3& a, const Point3& b, const Point3& c) {
    return {a, b, c};
}
template <>
DrawingTriangle WithCorners(const Point3& a, const Point3& b, const Point3& c) {
    return {0.0, a, b, c};
}

// How a piece (A, B, C) is split by a chord from P to Q; corners are
// numbered A 0, B 1, C 2, P 3, Q 4.  The cases are tried in this order; the
// quadrilateral beside the corner triangle is cut along the second diagonal
// when the first is longer, else along the first.
struct SplitCase {
    int pEdge;  // edge of P (0 AB, 1 BC, 2 CA)
    int qEdge;
    int corner[3];
    int firstDiagonal[2];
    int secondDiagonal[2];
    int whenFirstLonger[2][3];
    int otherwise[2][3];
};
constexpr SplitCase kSplits[6] = {
    {0, 1, {1, 4, 3}, {0, 4}, {2, 3}, {{2, 3, 4}, {2, 0, 3}}, {{0, 3, 4}, {2, 0, 4}}},
    {1, 0, {1, 3, 4}, {0, 3}, {2, 4}, {{2, 4, 3}, {2, 0, 4}}, {{0, 4, 3}, {2, 0, 3}}},
    {0, 2, {0, 3, 4}, {2, 3}, {1, 4}, {{1, 4, 3}, {1, 2, 4}}, {{2, 4, 3}, {1, 2, 3}}},
    {2, 0, {0, 4, 3}, {2, 4}, {1, 3}, {{1, 3, 4}, {1, 2, 3}}, {{2, 3, 4}, {1, 2, 4}}},
    {1, 2, {2, 4, 3}, {0, 3}, {1, 4}, {{1, 3, 4}, {0, 1, 4}}, {{0, 3, 4}, {0, 1, 3}}},
    {2, 1, {2, 3, 4}, {0, 4}, {1, 3}, {{1, 4, 3}, {0, 1, 3}}, {{0, 4, 3}, {0, 1, 4}}},
};

// sqrt(q) against a bound r.  sqrt rounds correctly, so squares that differ
// by far more than a rounding decide the order of their roots; only near
// the bound is the root taken.
class RootBound {
public:
    explicit RootBound(double r) : r_(r) {
        const double square = r * r;
        squares_ = square >= 1e-290 && square <= 1e290;
        below_ = square * (1 - 1e-12);
        above_ = square * (1 + 1e-12);
    }
    // 1 when sqrt(q) > r, -1 when sqrt(q) < r, 0 when the root must decide.
    int Side(double q) const {
        if (squares_) {
            if (q > above_) return 1;
            if (q < below_) return -1;
        }
        return 0;
    }
    bool Below(double q) const {
        const int side = Side(q);
        return side != 0 ? side < 0 : std::sqrt(q) < r_;
    }

private:
    double r_, below_ = 0, above_ = 0;
    bool squares_ = false;
};

// sqrt(p) > sqrt(q), by the squares where they decide it.
bool RootGreater(double p, double q) {
    if (q >= 1e-290 && q <= 1e290) {
        if (p > q * (1 + 1e-12)) return true;
        if (p < q * (1 - 1e-12)) return false;
    }
    return std::sqrt(p) > std::sqrt(q);
}

double SquaredDistance(const Point3& p, const Point3& q) {
    const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    return dx * dx + dy * dy + dz * dz;
}

constexpr double kTol = 1e-6;
constexpr double kClear = 1e-3;

// A line that cuts one triangle: the line through a crossing segment, and
// the unit direction across it within the triangle's plane.
struct CutLine {
    Segment3 crossing;
    Point3 along;  // crossing.end - crossing.start
    double alongSquared;
    Point3 side;
    bool sided;  // false when the line has no direction across the plane's normal
};

// Where a line lies across the triangle's plane, for the quick test of the
// lines that miss a piece: a point's side is Dot3(across, point) - offset;
// every point lies at 0 from a line without a side.
struct LineSide {
    Point3 across;
    double offset;
};

CutLine LineOf(const Segment3& crossing, const Point3& normal) {
    CutLine line{crossing, Sub3(crossing.end, crossing.start), 0, {}, false};
    line.alongSquared = Dot3(line.along, line.along);
    line.side = Cross3(Sub3(crossing.end, crossing.start), normal);
    const double length = std::sqrt(Dot3(line.side, line.side));
    line.sided = length > 0;
    if (line.sided) line.side = Scale3(line.side, 1 / length);
    return line;
}

LineSide SideOf(const CutLine& line) {
    if (!line.sided) return {};
    return {line.side, Dot3(line.side, line.crossing.start)};
}

// What LineMeetsEdge finds, in the numbers of IntersectLineWithSegment3D: no
// crossing, a crossing at an end of the edge, or one inside it.
constexpr int kMissesEdge = -1;
constexpr int kMeetsEdgeEnd = 0;
constexpr int kMeetsEdgeInside = 1;

// IntersectLineWithSegment3D of the line with the edge from s to e.
// The edge's squared length goes to edgeSquared.  With `bounded`, every
// coordinate of the line and the edge is finite and at most about 1e5 in
// size, so that every product below is finite and far from overflow, and
// the finiteness tests, which would pass, are left out.  Inlined at each of
// its three calls, so that each edge's branches are foreseen apart.
[[gnu::always_inline]] inline int LineMeetsEdge(const CutLine& line, const Point3& s, const Point3& e, Point3* out,
                                                double* edgeSquared, bool bounded) {
    const Point3& u = line.along;
    const Point3 v = Sub3(e, s);
    const Point3 w = Sub3(line.crossing.start, s);
    const double a = line.alongSquared;
    const double b = Dot3(u, v);
    const double c = Dot3(v, v);
    *edgeSquared = c;
    const double det = a * c - b * b;
    if (!(std::fabs(det) >= kTol)) return kMissesEdge;
    const double wv = Dot3(w, v);
    const double wu = Dot3(w, u);
    const double t = (a * wv - b * wu) / det;
    if (!bounded) {
        // The line's own parameter is only checked to be finite, which a
        // finite, not huge numerator over a finite det of at least kTol is.
        const double alongNumerator = b * wv - c * wu;
        const bool alongFinite = (std::isfinite(alongNumerator) && std::fabs(alongNumerator) <= 1e300 &&
                                  std::isfinite(det)) ||
                                 std::isfinite(alongNumerator / det);
        if (!alongFinite || !std::isfinite(t)) return kMissesEdge;
    }
    if (t < -1e-6 || t > 1.000001) return kMissesEdge;
    if (t < kTol) {
        *out = s;
        return kMeetsEdgeEnd;
    }
    if (t > .999999) {
        *out = e;
        return kMeetsEdgeEnd;
    }
    *out = Add3(s, Scale3(v, t));
    return kMeetsEdgeInside;
}

// DistanceToSegment3D(p, {s, e}) < tech::kZero.
bool NearEdge(const Point3& p, const Point3& s, const Point3& e, const RootBound& zero) {
    const Point3 d = Sub3(e, s);
    const double len = Dot3(d, d);
    if (!(len >= kTol)) return (Distance3D(&p, &s) + Distance3D(&p, &e)) / 2 < tech::kZero;
    const double t = Dot3(Sub3(p, s), d) / len;
    const Point3 foot = t <= 0 ? s : (t >= 1 ? e : Add3(s, Scale3(d, t)));
    return zero.Below(SquaredDistance(p, foot));
}

// The pieces of one triangle cut by its lines.  A line splits a piece it
// runs through from edge to edge into the corner triangle and the rest cut
// along the shorter diagonal; the pieces of a split piece are cut only by
// the lines after the one that split it, so the pieces of one piece form a
// tree, and the triangle's pieces are its leaves in depth-first order.  A
// new piece of no more than minArea is left out at once: a piece without
// area stays without area whatever cuts it later, and cutting it again
// would only multiply empty pieces (lines along earlier cuts make them in
// numbers).  A piece whose corners all lie clearly on one side of a line
// within the triangle's plane is not clipped: the line misses it, and its
// pieces, which lie within it.
template <typename Tri>
class TriangleCut {
public:
    struct Branch {
        Tri piece;
        uint32_t from;  // the first line that may cut it
        bool kept;      // made by a split, so known to have area
        // The lines that may still cut it: those of the list after the
        // one that split its parent (lines[list .. end) of the cutting
        // thread's candidates), or, with list < 0, every line from `from`.
        int32_t list = -1;
        uint32_t end = 0;
    };

    TriangleCut(const Tri& triangle, const CutLine* lines, const LineSide* sides, uint32_t count, double minArea)
        : lines_(lines), sides_(sides), count_(count), minArea_(minArea), twiceArea_(2 * minArea), zero_(tech::kZero) {
        const Triangle t = Corners(triangle);
        double m = 0;
        auto take = [&](const Point3& p) { m = std::max({m, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); };
        take(t.a);
        take(t.b);
        take(t.c);
        for (uint32_t l = 0; l < count; ++l) take(lines[l].crossing.start);
        rounding_ = 1e-9 * (1 + 8 * m);
        modest_ = m < 1e5;
        // The pieces' corners lie on the triangle's edges and inside it.
        auto small = [](const Point3& p) { return std::fabs(p.x) < 1e5 && std::fabs(p.y) < 1e5 && std::fabs(p.z) < 1e5; };
        bounded_ = small(t.a) && small(t.b) && small(t.c);
        for (uint32_t l = 0; l < count && bounded_; ++l)
            bounded_ = small(lines[l].crossing.start) && small(lines[l].crossing.end);
    }

    uint32_t Count() const { return count_; }

    // The first line from branch.from on that splits the piece: its index,
    // with the pieces it leaves in made[0 .. made count) (none when all are
    // empty), which take the lines after it of the piece's candidates;
    // Count() when no line splits it.  The piece's candidates are put on
    // top of `candidates`, cut back first to the end of its parent's.
    //
    // A line along an edge of the piece leaves it whole, its corners at
    // most turned round: the piece, so turned, goes on with the candidates
    // after that line, which its corners have let through already (the
    // side test does not depend on their order), as a piece made by the
    // split would take them; `branch` is then that piece.
    uint32_t NextSplit(Branch& branch, Branch made[3], int& madeCount, std::vector<uint32_t>& candidates) const {
        // A line whose side test puts every corner farther than the
        // clearance and the roundings of Split's side test on one side
        // misses the piece, which Split would leave as it is.
        const Triangle& t = Corners(branch.piece);
        const double clear = kClear + rounding_;
        const auto misses = [&](uint32_t l) {
            const LineSide& side = sides_[l];
            const double a = Dot3(side.across, t.a) - side.offset;
            if (a > clear) return Dot3(side.across, t.b) - side.offset > clear && Dot3(side.across, t.c) - side.offset > clear;
            if (a < -clear) return Dot3(side.across, t.b) - side.offset < -clear && Dot3(side.across, t.c) - side.offset < -clear;
            return false;
        };
        // The piece's candidates follow its parent's: the list only grows,
        // and the lines are written without a test of its room.
        const uint32_t own = branch.list < 0 ? 0 : branch.end;
        const uint32_t most = branch.list < 0 ? count_ - branch.from : branch.end - uint32_t(branch.list);
        if (candidates.size() < size_t(own) + most) candidates.resize(std::max(2 * candidates.size(), size_t(own) + most));
        uint32_t* const list = candidates.data();
        uint32_t end = own;
        if (branch.list < 0) {
            for (uint32_t l = branch.from; l < count_; ++l) {
                list[end] = l;
                end += misses(l) ? 0 : 1;
            }
        } else {
            for (auto i = uint32_t(branch.list); i < branch.end; ++i) {
                const uint32_t l = list[i];
                list[end] = l;
                end += misses(l) ? 0 : 1;
            }
        }
        for (uint32_t i = own; i < end; ++i) {
            const uint32_t l = candidates[i];
            madeCount = Split(branch.piece, lines_[l], made, l + 1);
            if (madeCount < 0) continue;
            for (int k = 0; k < madeCount; ++k) {
                made[k].list = int32_t(i + 1);
                made[k].end = end;
            }
            if (madeCount == 1 && Turned(Corners(made[0].piece), Corners(branch.piece))) {
                branch = made[0];
                continue;
            }
            return l;
        }
        return count_;
    }

    // Whether a leaf is kept: the triangle itself only when it has area.
    bool Keeps(const Branch& leaf) const { return leaf.kept || AreaOf(leaf.piece) > minArea_; }

private:
    // Whether u has the corners of t, to the bit, in the same order or
    // turned round.
    static bool Turned(const Triangle& u, const Triangle& t) {
        const auto same = [](const Point3& p, const Point3& q) { return std::memcmp(&p, &q, sizeof p) == 0; };
        if (same(u.a, t.a)) return same(u.b, t.b) && same(u.c, t.c);
        if (same(u.a, t.b)) return same(u.b, t.c) && same(u.c, t.a);
        return same(u.a, t.c) && same(u.b, t.a) && same(u.c, t.b);
    }

    // What Split returns when the line leaves the piece as it is.
    static constexpr int kUncut = -1;

    // kUncut when the line leaves the piece as it is, else the number of
    // pieces kept (0: the piece is dropped).
    int Split(const Tri& piece, const CutLine& line, Branch made[3], uint32_t next) const {
        const Triangle& t = Corners(piece);
        if (line.sided) {
            const double da = Dot3(line.side, Sub3(t.a, line.crossing.start)),
                         db = Dot3(line.side, Sub3(t.b, line.crossing.start)),
                         dc = Dot3(line.side, Sub3(t.c, line.crossing.start));
            if ((da > kClear && db > kClear && dc > kClear) || (da < -kClear && db < -kClear && dc < -kClear))
                return kUncut;
        }
        // The chord of the line in the piece, as ClipLineToTriangle finds it.
        Point3 pts[5] = {t.a, t.b, t.c, {}, {}};
        Point3 hit[3];
        double edgeSquared[3];
        int r[3];
        // A chord crossing the first two edges inside them is taken whatever
        // the line does at the third.
        r[0] = LineMeetsEdge(line, pts[0], pts[1], &hit[0], &edgeSquared[0], bounded_);
        r[1] = LineMeetsEdge(line, pts[1], pts[2], &hit[1], &edgeSquared[1], bounded_);
        r[2] = r[0] >= kMeetsEdgeInside && r[1] >= kMeetsEdgeInside ? kMissesEdge : LineMeetsEdge(line, pts[2], pts[0], &hit[2], &edgeSquared[2], bounded_);
        static constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        const int* pair = nullptr;
        for (int least = 1; least >= 0 && !pair; --least) {
            for (const auto& pr : kPairs) {
                if (r[pr[0]] >= least && r[pr[1]] >= least) {
                    pts[3] = hit[pr[0]];
                    pts[4] = hit[pr[1]];
                    pair = pr;
                    break;
                }
            }
        }
        if (!pair) return kUncut;
        // Whether chord end `end` lies on edge e, measured when first asked.
        // An end lies on the edge it was found on, within roundings of the
        // coordinates, when the edge is long enough to be measured to.
        signed char on[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
        if (modest_) {
            for (int end = 0; end < 2; ++end)
                if (edgeSquared[pair[end]] >= kTol) on[end][pair[end]] = 1;
        }
        auto onEdge = [&](int end, int e) {
            if (on[end][e] < 0) on[end][e] = NearEdge(pts[3 + end], pts[e], pts[(e + 1) % 3], zero_) ? 1 : 0;
            return on[end][e] == 1;
        };
        const SplitCase* splitCase = nullptr;
        for (const SplitCase& c : kSplits) {
            if (onEdge(0, c.pEdge) && onEdge(1, c.qEdge)) {
                splitCase = &c;
                break;
            }
        }
        if (!splitCase) return kUncut;
        const bool firstLonger =
            RootGreater(SquaredDistance(pts[splitCase->firstDiagonal[0]], pts[splitCase->firstDiagonal[1]]),
                        SquaredDistance(pts[splitCase->secondDiagonal[0]], pts[splitCase->secondDiagonal[1]]));
        const auto& rest = firstLonger ? splitCase->whenFirstLonger : splitCase->otherwise;
        const int* corners[3] = {splitCase->corner, rest[0], rest[1]};
        int count = 0;
        // Two equal corners (a chord end on a corner) make a cross product
        // of exactly zero (or, off the finite numbers, not a number): no area.
        const auto equal = [](const Point3& u, const Point3& v) { return u.x == v.x && u.y == v.y && u.z == v.z; };
        for (const int* c : corners) {
            const Point3 &p = pts[c[0]], &q = pts[c[1]], &s = pts[c[2]];
            if (equal(p, q) || equal(p, s) || equal(q, s)) continue;
            // TriangleArea(p, q, s) > minArea.
            const Point3 n = Cross3(Sub3(q, p), Sub3(s, p));
            const double nn = Dot3(n, n);
            const int side = twiceArea_.Side(nn);
            if (!(side != 0 ? side > 0 : std::sqrt(nn) / 2 > minArea_)) continue;
            made[count] = {WithCorners<Tri>(p, q, s), next, true};
            ++count;
        }
        return count;
    }

    const CutLine* lines_;
    const LineSide* sides_;
    uint32_t count_;
    double minArea_;
    RootBound twiceArea_;
    RootBound zero_;
    double rounding_ = 0;  // bounds the roundings of the side tests
    bool modest_ = false;  // coordinates whose roundings lie far within tech::kZero
    bool bounded_ = false;  // coordinates finite and below 1e5 in size
};


// The lines that cut each crossed triangle of a list.
struct CrossedTriangles {
    std::vector<int32_t> triangle;  // ascending
    std::vector<uint32_t> first;    // its lines: first[k] .. first[k + 1]
    std::vector<CutLine> lines;
    std::vector<LineSide> sides;    // of the lines
    std::vector<int32_t> cutters;   // of the lines: the cutter's triangle
};

}  // namespace
}  // namespace fw::detail
