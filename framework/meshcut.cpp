#include "meshcut.h"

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

namespace fw {

namespace detail {

namespace {

// Triangles per thread at the least: the walls of a body at many divisions
// are cut side by side, the small ones in one run; the lines are found for
// chunks of triangles at a time.  The pieces of a wall of 720 divisions
// are cut on 9 threads: fewer leave its heavy triangles' trees to too few,
// more crowd the other wall's.
constexpr int64_t kTrianglesPerThread = 256, kTrianglesPerChunk = 16, kCutTrianglesPerThread = 160;
// The lines left to cut a piece with that make it worth handing to another
// thread.
constexpr uint32_t kHeavyLines = 40;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kWindow = 1e-6;  // how far a segment test reaches past an end, per length
constexpr int32_t kLeafSize = 4;

Box3 Unbounded() { return {{-kInf, -kInf, -kInf}, {kInf, kInf, kInf}}; }

Box3 PointBox(const Point3& p) { return {p, p}; }

void Grow(Box3& box, const Box3& other) {
    Grow(box, other.lo);
    Grow(box, other.hi);
}

// Room for the rounding of the crossing points.
void Pad(Box3& box) {
    const double m = std::max({std::fabs(box.lo.x), std::fabs(box.lo.y), std::fabs(box.lo.z),
                               std::fabs(box.hi.x), std::fabs(box.hi.y), std::fabs(box.hi.z)});
    const double pad = 1e-7 * (1 + m);
    box.lo = {box.lo.x - pad, box.lo.y - pad, box.lo.z - pad};
    box.hi = {box.hi.x + pad, box.hi.y + pad, box.hi.z + pad};
}

bool Meet(const Box3& a, const Box3& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y &&
           a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
}

bool Bounded(const Box3& b) {
    return std::isfinite(b.lo.x) && std::isfinite(b.lo.y) && std::isfinite(b.lo.z) &&
           std::isfinite(b.hi.x) && std::isfinite(b.hi.y) && std::isfinite(b.hi.z);
}

}  // namespace

// The on-triangle test accepts a point P of the plane when the doubled areas
// of P with the three edges exceed the triangle's doubled area S by less
// than tol = max(.01, 1e-6 S).  That excess grows linearly outside the
// triangle and reaches tol on each edge line at tol / (2 S) edge lengths
// beyond either end, so the accepted region is the hull of the edges
// lengthened by that much at both ends.  A nearly degenerate triangle
// reaches everywhere.
Box3 TriangleReach(const Point3& a, const Point3& b, const Point3& c) {
    const Point3 normal = Cross3(Sub3(a, b), Sub3(b, c));
    const double doubled = std::sqrt(Dot3(normal, normal));
    const double tol = std::max(.01, 1e-6 * doubled);
    double f = tol / (2 * doubled);
    if (!(f <= 1e6)) return Unbounded();
    f = std::max(f, kWindow);
    const Point3 v[3] = {a, b, c};
    Box3 box = PointBox(a);
    for (int e = 0; e < 3; ++e) {
        const Point3 d = Sub3(v[(e + 1) % 3], v[e]);
        Grow(box, Sub3(v[e], Scale3(d, f)));
        Grow(box, Add3(v[(e + 1) % 3], Scale3(d, f)));
    }
    Pad(box);
    return box;
}

Box3 SegmentReach(const Point3& s, const Point3& e) {
    const Point3 d = Sub3(e, s);
    Box3 box = PointBox(Sub3(s, Scale3(d, kWindow)));
    Grow(box, Add3(e, Scale3(d, kWindow)));
    Pad(box);
    return box;
}

BoxTree::BoxTree(std::vector<Box3> boxes) : boxes_(std::move(boxes)) {
    always_.reserve(boxes_.size());
    for (const Box3& b : boxes_) always_.push_back(Bounded(b) ? 0 : 1);
    if (!boxes_.empty()) {
        nodes_.reserve(2 * (boxes_.size() / kLeafSize + 1));
        Build(0, int32_t(boxes_.size()));
    }
}

void BoxTree::Build(int32_t first, int32_t count) {
    const size_t index = nodes_.size();
    nodes_.push_back({{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}}, first, count, -1, false});
    if (count <= kLeafSize) {
        Node& leaf = nodes_[index];
        for (int32_t i = first; i < first + count; ++i) {
            if (always_[size_t(i)])
                leaf.always = true;
            else
                Grow(leaf.box, boxes_[size_t(i)]);
        }
        return;
    }
    const int32_t half = count / 2;
    Build(first, half);
    nodes_[index].right = int32_t(nodes_.size());
    Build(first + half, count - half);
    // The children's boxes together: the box of the bounded boxes of both
    // runs, as the boxes themselves would give it.  A child of unbounded
    // boxes only has none (its corners crossed).
    Node& node = nodes_[index];
    for (const size_t child : {index + 1, size_t(node.right)}) {
        const Node& c = nodes_[child];
        node.always = node.always || c.always;
        if (c.box.lo.x <= c.box.hi.x) Grow(node.box, c.box);
    }
}

void BoxTree::Find(const Box3& query, std::vector<int32_t>& found, std::vector<int32_t>& stack) const {
    found.clear();
    Walk([&](const Box3& box) { return Meet(box, query); },
         [&](int32_t i) {
             found.push_back(i);
             return false;
         },
         stack);
}

namespace {

// The span along `dir` of the part of p within `width` of q's plane;
// false when no part of p lies that near.
bool SpanNear(const Flat& p, const Flat& q, const Point3& dir, double width, double& lo, double& hi) {
    const double s[3] = {Dot3(q.normal, p.v[0]) - q.offset, Dot3(q.normal, p.v[1]) - q.offset,
                         Dot3(q.normal, p.v[2]) - q.offset};
    if ((s[0] > width && s[1] > width && s[2] > width) || (s[0] < -width && s[1] < -width && s[2] < -width))
        return false;
    const double t[3] = {Dot3(dir, p.v[0]), Dot3(dir, p.v[1]), Dot3(dir, p.v[2])};
    double low = kInf, high = -kInf;
    auto take = [&](double x) {
        low = std::min(low, x);
        high = std::max(high, x);
    };
    auto edge = [&](int k, int l) {
        if ((s[k] + width) * (s[l] + width) < 0) take(t[k] + (t[l] - t[k]) * (-width - s[k]) / (s[l] - s[k]));
        if ((s[k] - width) * (s[l] - width) < 0) take(t[k] + (t[l] - t[k]) * (width - s[k]) / (s[l] - s[k]));
    };
    for (int k = 0; k < 3; ++k)
        if (std::fabs(s[k]) <= width) take(t[k]);
    edge(0, 1);
    edge(1, 2);
    edge(2, 0);
    lo = low;
    hi = high;
    return lo <= hi;
}

}  // namespace

Flat FlatOf(const Triangle& t) {
    Flat f{{t.a, t.b, t.c}, {}, {}, 0, 0, false};
    const Point3 n = Cross3(Sub3(t.b, t.a), Sub3(t.c, t.a));
    const double doubled = std::sqrt(Dot3(n, n));
    const double stretch = std::max(std::max(.01, 1e-6 * doubled) / (2 * doubled), kWindow);
    if (!(stretch <= 1e-3)) return f;
    double edge = 0, m = 0;
    for (int e = 0; e < 3; ++e) {
        const Point3 d = Sub3(f.v[(e + 1) % 3], f.v[e]);
        const double length = std::sqrt(Dot3(d, d));
        if (length > edge) {
            edge = length;
            f.along = Scale3(d, 1 / length);
        }
        m = std::max({m, std::fabs(f.v[e].x), std::fabs(f.v[e].y), std::fabs(f.v[e].z)});
    }
    f.normal = Scale3(n, 1 / doubled);
    f.offset = Dot3(f.normal, t.a);
    f.reach = stretch * edge + 1e-6 * (1 + m);
    f.usable = std::isfinite(f.reach) && std::isfinite(f.offset);
    return f;
}

// Every point both crossing tests could report lies in both reach regions,
// hence near both planes and so near the line where the planes meet: the
// pair is apart when the two triangles' spans along that line do not
// overlap.  Nearly parallel planes are left to the crossing test itself.
// Two long, thin triangles that pass each other are told apart sooner
// along the direction across both their longest edges: their extents
// there, each widened by its reach (the direction is no longer than 1)
// and a millionth more for the rounding of the products, do not overlap.
bool Apart(const Flat& t, const Flat& u) {
    if (!t.usable || !u.usable) return false;
    const Point3 dir = Cross3(t.normal, u.normal);
    if (!(Dot3(dir, dir) >= 1e-6)) return false;
    const double width = t.reach + u.reach;
    const Point3 across = Cross3(t.along, u.along);
    const double tp[3] = {Dot3(across, t.v[0]), Dot3(across, t.v[1]), Dot3(across, t.v[2])};
    const double up[3] = {Dot3(across, u.v[0]), Dot3(across, u.v[1]), Dot3(across, u.v[2])};
    const double gap = width * (1 + 1e-6);
    if (std::max({tp[0], tp[1], tp[2]}) + gap < std::min({up[0], up[1], up[2]}) ||
        std::max({up[0], up[1], up[2]}) + gap < std::min({tp[0], tp[1], tp[2]}))
        return true;
    double tLo, tHi, uLo, uHi;
    if (!SpanNear(t, u, dir, width, tLo, tHi)) return true;
    if (!SpanNear(u, t, dir, width, uLo, uHi)) return true;
    return tHi + t.reach < uLo - u.reach || uHi + u.reach < tLo - t.reach;
}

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

// IntersectLineWithSegment3D of the line with the edge from s to e.
// The edge's squared length goes to edgeSquared.
int LineMeetsEdge(const CutLine& line, const Point3& s, const Point3& e, Point3* out, double* edgeSquared) {
    const Point3& u = line.along;
    const Point3 v = Sub3(e, s);
    const Point3 w = Sub3(line.crossing.start, s);
    const double a = line.alongSquared;
    const double b = Dot3(u, v);
    const double c = Dot3(v, v);
    *edgeSquared = c;
    const double det = a * c - b * b;
    if (!(std::fabs(det) >= kTol)) return -1;
    const double wv = Dot3(w, v);
    const double wu = Dot3(w, u);
    // The line's own parameter is only checked to be finite, which a
    // finite, not huge numerator over a finite det of at least kTol is.
    const double alongNumerator = b * wv - c * wu;
    const bool alongFinite = (std::isfinite(alongNumerator) && std::fabs(alongNumerator) <= 1e300 &&
                              std::isfinite(det)) ||
                             std::isfinite(alongNumerator / det);
    const double t = (a * wv - b * wu) / det;
    if (!alongFinite || !std::isfinite(t)) return -1;
    if (t < -1e-6 || t > 1.000001) return -1;
    if (t < kTol) {
        *out = s;
        return 0;
    }
    if (t > .999999) {
        *out = e;
        return 0;
    }
    *out = Add3(s, Scale3(v, t));
    return 1;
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
        candidates.resize(branch.list < 0 ? 0 : branch.end);
        const auto own = uint32_t(candidates.size());
        if (branch.list < 0) {
            for (uint32_t l = branch.from; l < count_; ++l)
                if (!misses(l)) candidates.push_back(l);
        } else {
            for (auto i = uint32_t(branch.list); i < branch.end; ++i)
                if (!misses(candidates[i])) candidates.push_back(candidates[i]);
        }
        const auto end = uint32_t(candidates.size());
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

    // -1 when the line leaves the piece as it is, else the number of pieces
    // kept (0: the piece is dropped).
    int Split(const Tri& piece, const CutLine& line, Branch made[3], uint32_t next) const {
        const Triangle& t = Corners(piece);
        if (line.sided) {
            const double da = Dot3(line.side, Sub3(t.a, line.crossing.start)),
                         db = Dot3(line.side, Sub3(t.b, line.crossing.start)),
                         dc = Dot3(line.side, Sub3(t.c, line.crossing.start));
            if ((da > kClear && db > kClear && dc > kClear) || (da < -kClear && db < -kClear && dc < -kClear))
                return -1;
        }
        // The chord of the line in the piece, as ClipLineToTriangle finds it.
        Point3 pts[5] = {t.a, t.b, t.c, {}, {}};
        Point3 hit[3];
        double edgeSquared[3];
        int r[3];
        // A chord crossing the first two edges inside them is taken whatever
        // the line does at the third.
        r[0] = LineMeetsEdge(line, pts[0], pts[1], &hit[0], &edgeSquared[0]);
        r[1] = LineMeetsEdge(line, pts[1], pts[2], &hit[1], &edgeSquared[1]);
        r[2] = r[0] >= 1 && r[1] >= 1 ? -1 : LineMeetsEdge(line, pts[2], pts[0], &hit[2], &edgeSquared[2]);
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
        if (!pair) return -1;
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
        if (!splitCase) return -1;
        const bool firstLonger =
            RootGreater(SquaredDistance(pts[splitCase->firstDiagonal[0]], pts[splitCase->firstDiagonal[1]]),
                        SquaredDistance(pts[splitCase->secondDiagonal[0]], pts[splitCase->secondDiagonal[1]]));
        const auto& rest = firstLonger ? splitCase->whenFirstLonger : splitCase->otherwise;
        const int* corners[3] = {splitCase->corner, rest[0], rest[1]};
        int count = 0;
        for (const int* c : corners) {
            const Point3 &p = pts[c[0]], &q = pts[c[1]], &s = pts[c[2]];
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
};


// The lines that cut each crossed triangle of a list.
struct CrossedTriangles {
    std::vector<int32_t> triangle;  // ascending
    std::vector<uint32_t> first;    // its lines: first[k] .. first[k + 1]
    std::vector<CutLine> lines;
    std::vector<LineSide> sides;  // of the lines
};

// The cut of a list on several threads at once.  The threads first take
// the list in chunks and find the lines of each chunk's triangles; the piece
// tree of each crossed triangle is then ready, and a thread out of chunks
// takes the heaviest ready tree (the most lines left), cutting it depth
// first.  While another thread waits for work, a thread hands it the last
// of the subtrees it has still to cut.  A tree's leaves are those its thread
// found itself followed by those of the subtrees it handed on, the last
// handed first: the order of cutting it in one run.
template <typename Tri, typename FindLines>
class SharedCut {
public:
    SharedCut(const List<Tri>& list, double emptyPiece, int64_t chunk, const FindLines& find)
        : list_(list), emptyPiece_(emptyPiece), chunk_(chunk), find_(find),
          chunks_(size_t((Readable(list) + chunk - 1) / chunk)) {}

    void Run(int threads) {
        if (threads < 2) return Work();
        ForRanges(threads, 1, [&](int64_t begin, int64_t end) {
            for (int64_t i = begin; i < end; ++i) Work();
        });
    }

    size_t ChunkCount() const { return chunks_.size(); }

    // The pieces of chunk c in the list's order, each tree's in the tree's
    // order, as runs put(first, count).
    template <typename Put>
    void EachRun(size_t c, const Put& put) const {
        const int32_t n = Readable(list_);
        const Chunk& chunk = chunks_[c];
        size_t k = 0;
        for (auto t = int32_t(c * size_t(chunk_)); t < std::min<int64_t>(n, int64_t(c + 1) * chunk_); ++t) {
            const Tri& triangle = list_.items[t];
            if (k < chunk.crossed.triangle.size() && chunk.crossed.triangle[k] == t) {
                Each(*chunk.roots[k++], put);
            } else if (AreaOf(triangle) > AreaOf(triangle) * emptyPiece_) {
                put(&triangle, size_t(1));
            }
        }
    }

private:
    using Branch = typename TriangleCut<Tri>::Branch;
    struct Node {
        const TriangleCut<Tri>* cut;
        Branch branch;
        // In blocks of growing size, filled in turn: a long tree's pieces
        // are not moved as they come.
        std::vector<std::vector<Tri>> leaves;
        std::vector<Node*> handed;
    };
    struct Chunk {
        CrossedTriangles crossed;
        std::vector<TriangleCut<Tri>> cuts;
        std::vector<Node*> roots;
    };

    static uint32_t Left(const Node* node) { return node->cut->Count() - node->branch.from; }
    static bool Lighter(const Node* a, const Node* b) { return Left(a) < Left(b); }

    template <typename Put>
    static void Each(const Node& node, const Put& put) {
        for (const std::vector<Tri>& block : node.leaves) put(block.data(), block.size());
        for (size_t i = node.handed.size(); i-- > 0;) Each(*node.handed[i], put);
    }

    void Work() {
        std::vector<Branch> stack;
        std::vector<uint32_t> candidates;
        std::unique_lock<std::mutex> lock(mu_);
        for (;;) {
            if (failed_) return;
            const bool finding = nextChunk_ < chunks_.size();
            if (!finding && ready_.empty()) {
                if (busy_ == 0) {
                    if (waiting_ > 0) cv_.notify_all();
                    return;
                }
                ++waiting_;
                Update();
                cv_.wait(lock, [&] { return !ready_.empty() || busy_ == 0 || failed_; });
                --waiting_;
                Update();
                continue;
            }
            Node* node = nullptr;
            size_t c = 0;
            if (finding) {
                c = nextChunk_++;
            } else {
                std::pop_heap(ready_.begin(), ready_.end(), Lighter);
                node = ready_.back();
                ready_.pop_back();
                Update();
            }
            ++busy_;
            lock.unlock();
            try {
                if (node)
                    Cut(*node, stack, candidates);
                else
                    FindChunk(c);
            } catch (...) {
                // Out of memory: the others stop too, and the caller is told.
                lock.lock();
                failed_ = true;
                --busy_;
                cv_.notify_all();
                throw;
            }
            lock.lock();
            if (!node) {
                Chunk& chunk = chunks_[c];
                for (size_t k = 0; k < chunk.cuts.size(); ++k) {
                    nodes_.push_back({&chunk.cuts[k], {list_.items[chunk.crossed.triangle[k]], 0, false}, {}, {}});
                    chunk.roots.push_back(&nodes_.back());
                    ready_.push_back(&nodes_.back());
                    std::push_heap(ready_.begin(), ready_.end(), Lighter);
                }
                Update();
                if (!chunk.cuts.empty() && waiting_ > 0) cv_.notify_all();
            }
            if (--busy_ == 0 && ready_.empty() && nextChunk_ >= chunks_.size() && waiting_ > 0) cv_.notify_all();
        }
    }

    void FindChunk(size_t c) {
        Chunk& chunk = chunks_[c];
        const int64_t begin = int64_t(c) * chunk_;
        chunk.crossed = find_(begin, std::min<int64_t>(Readable(list_), begin + chunk_));
        const CrossedTriangles& crossed = chunk.crossed;
        chunk.cuts.reserve(crossed.triangle.size());
        for (size_t k = 0; k < crossed.triangle.size(); ++k) {
            const Tri& triangle = list_.items[crossed.triangle[k]];
            const uint32_t end = k + 1 < crossed.first.size() ? crossed.first[k + 1] : uint32_t(crossed.lines.size());
            chunk.cuts.emplace_back(triangle, crossed.lines.data() + crossed.first[k],
                                    crossed.sides.data() + crossed.first[k], end - crossed.first[k],
                                    AreaOf(triangle) * emptyPiece_);
        }
    }

    // wanted_: threads waiting for more than the subtrees ready for them.
    // Written only when it changes: every cutting thread reads it at each
    // step.
    void Update() {
        const int wanted = waiting_ - int(ready_.size());
        if (wanted_.load(std::memory_order_relaxed) != wanted) wanted_.store(wanted, std::memory_order_relaxed);
    }

    void Cut(Node& node, std::vector<Branch>& stack, std::vector<uint32_t>& candidates) {
        const TriangleCut<Tri>& cut = *node.cut;
        stack.assign(1, node.branch);
        size_t bottom = 0;  // the entries below are handed on
        while (stack.size() > bottom) {
            if (stack.size() > bottom + 1 && wanted_.load(std::memory_order_relaxed) > 0 &&
                cut.Count() - stack[bottom].from >= kHeavyLines && Hand(node, stack[bottom]))
                ++bottom;
            // The pieces of a split branch take its place, the first on top.
            Branch made[3];
            int madeCount = 0;
            if (cut.NextSplit(stack.back(), made, madeCount, candidates) == cut.Count()) {
                if (cut.Keeps(stack.back())) Keep(node, stack.back().piece);
                stack.pop_back();
                continue;
            }
            stack.pop_back();
            for (int k = madeCount; k-- > 0;) stack.push_back(made[k]);
        }
    }

    static void Keep(Node& node, const Tri& piece) {
        if (node.leaves.empty() || node.leaves.back().size() == node.leaves.back().capacity()) {
            const size_t size = node.leaves.empty() ? 0 : node.leaves.back().size();
            node.leaves.emplace_back().reserve(std::clamp<size_t>(2 * size, 16, 4096));
        }
        node.leaves.back().push_back(piece);
    }

    bool Hand(Node& node, const Branch& branch) {
        const std::lock_guard<std::mutex> lock(mu_);
        if (waiting_ <= int(ready_.size())) return false;
        // Its lines are found again from `from` on: the list it would take
        // stays with this thread.
        nodes_.push_back({node.cut, {branch.piece, branch.from, branch.kept}, {}, {}});
        node.handed.push_back(&nodes_.back());
        ready_.push_back(&nodes_.back());
        std::push_heap(ready_.begin(), ready_.end(), Lighter);
        Update();
        cv_.notify_one();
        return true;
    }

    const List<Tri>& list_;
    double emptyPiece_;
    int64_t chunk_;
    const FindLines& find_;
    std::vector<Chunk> chunks_;  // each made by one thread
    std::deque<Node> nodes_;     // stays in place as it grows
    std::mutex mu_;
    std::condition_variable cv_;
    size_t nextChunk_ = 0;
    std::vector<Node*> ready_;  // a heap, the heaviest on top
    int waiting_ = 0;
    int busy_ = 0;
    bool failed_ = false;
    // On a cache line of its own, away from the state the lock guards.
    alignas(64) std::atomic<int> wanted_{0};
};

// The boxes that enclose the reach of a triangle (TriangleReach): one box
// for a short triangle; for a long one, besides, the boxes of slabs across
// its longest extent, each enclosing the slab's part of the triangle
// widened by as far as the reach lengthens the edges and padded.  A long,
// thin triangle's box meets many boxes that none of its slabs meet.
class ReachBoxes {
public:
    void Set(const Triangle& t) {
        triangle_ = t;
        whole_ = TriangleReach(t.a, t.b, t.c);
        slabs_.clear();
        sliced_ = !Bounded(whole_);
    }

    bool Meets(const Box3& b) {
        if (!Meet(b, whole_)) return false;
        if (!sliced_) Slice();
        if (slabs_.empty()) return true;
        const double last = double(slabs_.size() - 1);
        const double k0 = std::clamp(std::floor((Along(b.lo) - lo_) / width_) - 1, 0.0, last);
        const double k1 = std::clamp(std::floor((Along(b.hi) - lo_) / width_) + 1, 0.0, last);
        for (auto k = size_t(k0); k <= size_t(k1); ++k)
            if (Meet(b, slabs_[k])) return true;
        return false;
    }

private:
    // The slabs of a long triangle, made when a box first meets its whole
    // box.
    void Slice() {
        sliced_ = true;
        const Triangle& t = triangle_;
        const Point3 v[3] = {t.a, t.b, t.c};
        const Point3 normal = Cross3(Sub3(t.a, t.b), Sub3(t.b, t.c));
        const double doubled = std::sqrt(Dot3(normal, normal));
        const double f = std::max(std::max(.01, 1e-6 * doubled) / (2 * doubled), kWindow);
        double longest = 0;
        Box3 box = PointBox(t.a);
        for (int e = 0; e < 3; ++e) {
            const Point3 d = Sub3(v[(e + 1) % 3], v[e]);
            longest = std::max(longest, std::sqrt(Dot3(d, d)));
            Grow(box, v[e]);
        }
        const double m = std::max({std::fabs(whole_.lo.x), std::fabs(whole_.lo.y), std::fabs(whole_.lo.z),
                                   std::fabs(whole_.hi.x), std::fabs(whole_.hi.y), std::fabs(whole_.hi.z)});
        // The reach lies within f * longest of the triangle; room for the
        // padding and the rounding besides.
        const double widen = f * longest * (1 + 1e-9) + 2e-7 * (1 + m);
        const double ex[3] = {box.hi.x - box.lo.x, box.hi.y - box.lo.y, box.hi.z - box.lo.z};
        axis_ = ex[0] >= ex[1] && ex[0] >= ex[2] ? 0 : (ex[1] >= ex[2] ? 1 : 2);
        // Slabs some times as long as the triangle is wide.
        const double least = 4 * (doubled / longest + 2 * widen);
        if (!(least > 0) || !(ex[axis_] >= 2 * least)) return;
        const int count = int(std::min(double(kMostSlabs), std::floor(ex[axis_] / least)));
        lo_ = Along(box.lo);
        width_ = ex[axis_] / count;
        slabs_.assign(size_t(count), {{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}});
        // Each corner in its slab and the neighbouring ones, each crossing of
        // an edge with a plane between slabs in the two slabs it bounds.
        for (const Point3& p : v) {
            const int k = int(std::clamp(std::floor((Along(p) - lo_) / width_), 0.0, double(count - 1)));
            for (int j = std::max(k - 1, 0); j <= std::min(k + 1, count - 1); ++j) Grow(slabs_[size_t(j)], p);
        }
        for (int j = 1; j < count; ++j) {
            const double z = lo_ + width_ * j;
            for (int e = 0; e < 3; ++e) {
                const Point3& p = v[e];
                const Point3& q = v[(e + 1) % 3];
                const double zp = Along(p), zq = Along(q);
                if ((zp < z && zq > z) || (zp > z && zq < z)) {
                    const Point3 x = Add3(p, Scale3(Sub3(q, p), (z - zp) / (zq - zp)));
                    Grow(slabs_[size_t(j - 1)], x);
                    Grow(slabs_[size_t(j)], x);
                }
            }
        }
        for (Box3& b : slabs_) {
            b.lo = {b.lo.x - widen, b.lo.y - widen, b.lo.z - widen};
            b.hi = {b.hi.x + widen, b.hi.y + widen, b.hi.z + widen};
        }
    }

    double Along(const Point3& p) const { return axis_ == 0 ? p.x : (axis_ == 1 ? p.y : p.z); }

    static constexpr int kMostSlabs = 32;

    Triangle triangle_{};
    Box3 whole_{};
    bool sliced_ = true;
    std::vector<Box3> slabs_;
    int axis_ = 0;
    double lo_ = 0, width_ = 1;
};

template <typename Tri>
int CutList(List<Tri>* list, const List<Tri>* cutter, double emptyPiece) {
    if (!list || !cutter) return -1;
    const int32_t n = Readable(*list);
    const int32_t m = Readable(*cutter);
    try {
        // The cutter's boxes and planes, of a long cutter side by side.
        std::vector<Box3> boxes(static_cast<size_t>(m));
        std::vector<Flat> flats(static_cast<size_t>(m));
        ForRanges(m, kTrianglesPerThread, [&](int64_t begin, int64_t end) {
            for (auto u = size_t(begin); u < size_t(end); ++u) {
                boxes[u] = TriangleReach(cutter->items[u]);
                flats[u] = FlatOf(Corners(cutter->items[u]));
            }
        });
        const BoxTree tree(std::move(boxes));
        // The lines of the triangles [begin, end): every cutter triangle whose
        // box meets one of the triangle's boxes, in list order.
        auto findLines = [&](int64_t begin, int64_t end) {
            CrossedTriangles part;
            ReachBoxes reach;
            std::vector<int32_t> stack;
            for (auto t = int32_t(begin); t < int32_t(end); ++t) {
                const Tri& triangle = list->items[t];
                const Triangle corners = Corners(triangle);
                Point3 normal = Cross3(Sub3(corners.b, corners.a), Sub3(corners.c, corners.a));
                const double size = std::sqrt(Dot3(normal, normal));
                if (size > 0) normal = Scale3(normal, 1 / size);
                reach.Set(corners);
                const Flat flat = FlatOf(corners);
                const size_t before = part.lines.size();
                tree.Walk([&](const Box3& box) { return reach.Meets(box); },
                          [&](int32_t u) {
                              if (Apart(flat, flats[size_t(u)])) return false;
                              Segment3 crossing{};
                              if (Cross(&triangle, &cutter->items[u], &crossing) == 1) {
                                  part.lines.push_back(LineOf(crossing, normal));
                                  part.sides.push_back(SideOf(part.lines.back()));
                              }
                              return false;
                          },
                          stack);
                if (part.lines.size() > before) {
                    part.triangle.push_back(t);
                    part.first.push_back(uint32_t(before));
                }
            }
            return part;
        };
        // Long lists are cut side by side, joined in the list's order.
        SharedCut<Tri, decltype(findLines)> shared(*list, emptyPiece, kTrianglesPerChunk, findLines);
        shared.Run(int(std::min<int64_t>(MostThreads(), n / kCutTrianglesPerThread)));
        // The pieces of each chunk counted first, then copied once into a
        // block of exactly that many, the chunks side by side.
        const size_t chunks = shared.ChunkCount();
        std::vector<size_t> start(chunks + 1, 0);
        for (size_t c = 0; c < chunks; ++c) {
            start[c + 1] = start[c];
            shared.EachRun(c, [&](const Tri*, size_t count) { start[c + 1] += count; });
        }
        const size_t kept = start[chunks];
        if (kept > size_t(INT32_MAX)) return -1;
        Tri* block = nullptr;
        if (kept > 0) {
            block = static_cast<Tri*>(AllocArrayUnset(int64_t(kept), sizeof(Tri)));
            if (!block) return -1;
            ForChunks(int64_t(chunks), kTrianglesPerThread / kTrianglesPerChunk, 1, [&](int64_t begin, int64_t end) {
                for (auto c = size_t(begin); c < size_t(end); ++c) {
                    Tri* at = block + start[c];
                    shared.EachRun(c, [&](const Tri* first, size_t count) {
                        std::memcpy(static_cast<void*>(at), first, sizeof(Tri) * count);
                        at += count;
                    });
                }
            });
        }
        ReleaseArray(list->items);
        list->items = block;
        list->count = int32_t(kept);
        return 1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

}  // namespace

int CutTriangleList(List<Triangle>* list, const List<Triangle>* cutter, double emptyPiece) {
    return CutList(list, cutter, emptyPiece);
}
int CutTriangleList(List<DrawingTriangle>* list, const List<DrawingTriangle>* cutter,
                    double emptyPiece) {
    return CutList(list, cutter, emptyPiece);
}

}  // namespace detail

namespace {

// Generators of a hit test per thread at the least.
constexpr int64_t kGeneratorsPerRange = 64;

}  // namespace


int32_t IntersectGeneratorsWithMesh(const SpaceSurface* mesh, const Point3* ringA,
                                    const Point3* ringB, int32_t count, Point3* curve) {
    if (!ringA || !ringB || !curve || count < 0) return 0;
    const Triangle* triangles = mesh && mesh->triangles.items ? mesh->triangles.items : nullptr;
    const int32_t n = triangles ? mesh->triangles.count : 0;
    // Without memory for the search tree every triangle is tested.
    std::optional<detail::BoxTree> tree;
    try {
        std::vector<detail::Box3> boxes;
        boxes.reserve(size_t(std::max(n, 0)));
        for (int32_t k = 0; k < n; ++k) boxes.push_back(detail::TriangleReach(triangles[k]));
        tree.emplace(std::move(boxes));
    } catch (const std::bad_alloc&) {
        tree.reset();
    }
    // The generators of a range of the rings, each on its own; the number
    // that met the mesh.
    auto range = [&](int64_t begin, int64_t end) {
        int32_t met = 0;
        std::vector<int32_t> stack;
        for (auto i = int32_t(begin); i < int32_t(end); ++i) {
            const Segment3 generator{ringA[i], ringB[i]};
            Point3 hit = ringA[i];
            Point3 touch{};
            bool touched = false;
            // True at the first proper hit.  With the tree, a crossing of the
            // plane outside the triangle's reach box is one the on-triangle test
            // turns away, and that test is left out.
            auto test = [&](int32_t k) {
                Point3 p;
                int r;
                if (tree) {
                    r = IntersectSegmentWithPlane(&generator, &triangles[k], &p);
                    if (r != -1 && !(detail::Holds(tree->BoxAt(k), p) &&
                                     IsPointOnTriangle3D(&p, &triangles[k]) == 1))
                        r = -1;
                } else {
                    r = IntersectSegmentWithTriangle(&generator, &triangles[k], &p);
                }
                if (r == 1) hit = p;
                if (r == 0) {
                    touch = p;
                    touched = true;
                }
                return r == 1;
            };
            bool proper = false;
            bool searched = false;
            if (tree) {
                // The triangles whose boxes meet the generator's, in list order,
                // up to the first proper hit.
                try {
                    const detail::Box3 reach = detail::SegmentReach(generator.start, generator.end);
                    proper = tree->Walk([&](const detail::Box3& box) { return detail::Meet(box, reach); },
                                        test, stack);
                    searched = true;
                } catch (const std::bad_alloc&) {
                }
            }
            if (!searched) {
                touched = false;
                for (int32_t k = 0; k < n; ++k)
                    if ((proper = test(k))) break;
            }
            curve[i] = proper ? hit : (touched ? touch : ringA[i]);
            if (proper || touched) ++met;
        }
        return met;
    };
    // Long rings are taken in ranges side by side.
    int32_t met = 0;
    try {
        for (const int32_t part : PartsInOrder(int64_t(count) + 1, kGeneratorsPerRange, 0, range)) met += part;
    } catch (const std::bad_alloc&) {
        met = range(0, int64_t(count) + 1);
    }
    return met;
}

int CutMeshByMesh(SpaceSurface* bodyMesh, const SpaceSurface* branchMesh) {
    if (!bodyMesh || !branchMesh) return -1;
    // Only pieces of rounding size count as empty: the thin pieces that lines
    // near a corner leave are part of the surface, and dropping them would
    // open gaps in the body.
    return detail::CutTriangleList(&bodyMesh->triangles, &branchMesh->triangles, 1e-12);
}

int InsertTriangleAtFront(const Point3* p1, const Point3* p2, const Point3* p3,
                          Triangle* triangles, int32_t count) {
    if (!p1 || !p2 || !p3 || !triangles || count < 0) return -1;
    const Triangle front{*p1, *p2, *p3};  // the corners may lie in the array
    for (int32_t i = count; i > 0; --i) triangles[i] = triangles[i - 1];
    triangles[0] = front;
    return 1;
}

}  // namespace fw
