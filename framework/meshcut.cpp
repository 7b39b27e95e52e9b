#include "meshcut.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Triangles a thread cuts at the least: the walls of a body at many
// divisions are cut in ranges side by side, the small ones in one run.
constexpr int64_t kTrianglesPerThread = 256, kTrianglesPerChunk = 16;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kWindow = 1e-6;  // how far a segment test reaches past an end, per length
constexpr int32_t kLeafSize = 4;

Box3 Unbounded() { return {{-kInf, -kInf, -kInf}, {kInf, kInf, kInf}}; }

Box3 PointBox(const Point3& p) { return {p, p}; }

void Grow(Box3& box, const Point3& p) {
    box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
    box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
}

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

double Centre(const Box3& b, int axis) {
    switch (axis) {
        case 0: return b.lo.x + b.hi.x;
        case 1: return b.lo.y + b.hi.y;
        default: return b.lo.z + b.hi.z;
    }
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
    for (size_t i = 0; i < boxes_.size(); ++i)
        (Bounded(boxes_[i]) ? order_ : unbounded_).push_back(int32_t(i));
    if (!order_.empty()) {
        nodes_.reserve(2 * (order_.size() / kLeafSize + 1));
        Build(0, int32_t(order_.size()));
    }
}

int32_t BoxTree::Build(int32_t first, int32_t count) {
    const int32_t index = int32_t(nodes_.size());
    nodes_.push_back({boxes_[order_[first]], first, count, -1, -1});
    auto centre = [&](int32_t i) {
        const Box3& b = boxes_[order_[i]];
        return Point3{Centre(b, 0), Centre(b, 1), Centre(b, 2)};
    };
    Box3 box = boxes_[order_[first]];
    Box3 centres = PointBox(centre(first));
    for (int32_t i = first; i < first + count; ++i) {
        Grow(box, boxes_[order_[i]]);
        Grow(centres, centre(i));
    }
    nodes_[index].box = box;
    if (count <= kLeafSize) return index;
    const double ex[3] = {centres.hi.x - centres.lo.x, centres.hi.y - centres.lo.y,
                          centres.hi.z - centres.lo.z};
    const int axis = ex[0] >= ex[1] && ex[0] >= ex[2] ? 0 : (ex[1] >= ex[2] ? 1 : 2);
    const int32_t half = count / 2;
    std::nth_element(order_.begin() + first, order_.begin() + first + half,
                     order_.begin() + first + count, [&](int32_t l, int32_t r) {
                         return Centre(boxes_[l], axis) < Centre(boxes_[r], axis);
                     });
    const int32_t left = Build(first, half);
    const int32_t right = Build(first + half, count - half);
    nodes_[index].first = -1;
    nodes_[index].left = left;
    nodes_[index].right = right;
    return index;
}

void BoxTree::Find(const Box3& query, std::vector<int32_t>& found, std::vector<int32_t>& stack) const {
    found.clear();
    if (!nodes_.empty()) {
        stack.assign(1, 0);
        while (!stack.empty()) {
            const Node& node = nodes_[stack.back()];
            stack.pop_back();
            if (!Meet(node.box, query)) continue;
            if (node.first < 0) {
                stack.push_back(node.left);
                stack.push_back(node.right);
                continue;
            }
            for (int32_t i = node.first; i < node.first + node.count; ++i)
                if (Meet(boxes_[order_[i]], query)) found.push_back(order_[i]);
        }
    }
    found.insert(found.end(), unbounded_.begin(), unbounded_.end());
    std::sort(found.begin(), found.end());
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
    Flat f{{t.a, t.b, t.c}, {}, 0, 0, false};
    const Point3 n = Cross3(Sub3(t.b, t.a), Sub3(t.c, t.a));
    const double doubled = std::sqrt(Dot3(n, n));
    const double stretch = std::max(std::max(.01, 1e-6 * doubled) / (2 * doubled), kWindow);
    if (!(stretch <= 1e-3)) return f;
    double edge = 0, m = 0;
    for (int e = 0; e < 3; ++e) {
        const Point3 d = Sub3(f.v[(e + 1) % 3], f.v[e]);
        edge = std::max(edge, std::sqrt(Dot3(d, d)));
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
bool Apart(const Flat& t, const Flat& u) {
    if (!t.usable || !u.usable) return false;
    const Point3 dir = Cross3(t.normal, u.normal);
    if (!(Dot3(dir, dir) >= 1e-6)) return false;
    const double width = t.reach + u.reach;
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
Triangle Corners(const Triangle& t) { return t; }
Triangle Corners(const DrawingTriangle& t) { return {t.a, t.b, t.c}; }
int Cross(const Triangle* t, const Triangle* u, Segment3* s) { return IntersectTriangles(t, u, s); }
int Cross(const DrawingTriangle* t, const DrawingTriangle* u, Segment3* s) {
    return IntersectDrawingTriangles(t, u, s);
}
int Clip(const Segment3* line, const Triangle* t, Segment3* s) {
    return ClipLineToTriangle(line, t, s);
}
int Clip(const Segment3* line, const DrawingTriangle* t, Segment3* s) {
    return ClipLineToDrawingTriangle(line, t, s);
}
double AreaOf(const Triangle& t) { return TriangleArea(&t); }
double AreaOf(const DrawingTriangle& t) { return DrawingTriangleArea(&t); }
void SetCorners(Triangle& t, const Point3& a, const Point3& b, const Point3& c) { t = {a, b, c}; }
void SetCorners(DrawingTriangle& t, const Point3& a, const Point3& b, const Point3& c) {
    t = {0.0, a, b, c};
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

// The pieces of one triangle.  They lie in the order they are made, each
// with the index of the piece after it in the triangle's order: a split
// piece's first kept piece (the corner triangle unless that is empty) takes
// its place and the others follow it, so the order is the one that replacing
// each piece by its pieces in place gives, without moving any piece.
// Pieces never interact, so a line may visit them in the order they lie.
template <typename Tri>
class Pieces {
public:
    void Reset(const Tri& triangle) {
        pieces_.assign(1, triangle);
        next_.assign(1, -1);
        dropped_.assign(1, 0);
    }

    // Splits every piece that the line through the crossing runs through
    // from edge to edge; the new pieces are not cut again by the same line.
    // A new piece of no more than minArea is left out at once: a piece
    // without area stays without area whatever cuts it later, and cutting it
    // again would only multiply empty pieces (lines along earlier cuts make
    // them in numbers).  A piece whose corners all lie clearly on one side
    // of the line within the plane of `normal` (the cut triangle's, in which
    // the line lies) is kept without clipping: the line misses it.
    void Cut(const Segment3& crossing, const Point3& normal, double minArea) {
        // Signed in-plane distances from the line: side . (p - start).
        Point3 side = Cross3(Sub3(crossing.end, crossing.start), normal);
        const double length = std::sqrt(Dot3(side, side));
        if (length > 0) side = Scale3(side, 1 / length);
        constexpr double kClear = 1e-3;
        const size_t existing = pieces_.size();
        for (size_t index = 0; index < existing; ++index) {
            if (length > 0) {
                const Triangle t = Corners(pieces_[index]);
                const double da = Dot3(side, Sub3(t.a, crossing.start)),
                             db = Dot3(side, Sub3(t.b, crossing.start)),
                             dc = Dot3(side, Sub3(t.c, crossing.start));
                if ((da > kClear && db > kClear && dc > kClear) || (da < -kClear && db < -kClear && dc < -kClear))
                    continue;
            }
            Split(index, crossing, minArea);
        }
    }

    // Calls visit with each piece, in the triangle's order.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (int32_t k = 0; k >= 0; k = next_[size_t(k)])
            if (!dropped_[size_t(k)]) visit(pieces_[size_t(k)]);
    }

private:
    void Split(size_t index, const Segment3& crossing, double minArea) {
        if (dropped_[index]) return;
        const Tri piece = pieces_[index];
        Segment3 chord{};
        if (Clip(&crossing, &piece, &chord) < 0) return;
        const Triangle t = Corners(piece);
        const Point3 pts[5] = {t.a, t.b, t.c, chord.start, chord.end};
        // Whether chord end `end` lies on edge e, measured when first asked:
        // the cases ask in the same order, so the same case is found as when
        // all six were measured up front.
        signed char on[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
        auto onEdge = [&](int end, int e) {
            if (on[end][e] < 0) {
                const Segment3 edge{pts[e], pts[(e + 1) % 3]};
                on[end][e] = DistanceToSegment3D(&pts[3 + end], &edge) < tech::kZero ? 1 : 0;
            }
            return on[end][e] == 1;
        };
        const SplitCase* splitCase = nullptr;
        for (const SplitCase& c : kSplits) {
            if (onEdge(0, c.pEdge) && onEdge(1, c.qEdge)) {
                splitCase = &c;
                break;
            }
        }
        if (!splitCase) return;
        const bool firstLonger =
            Distance3D(&pts[splitCase->firstDiagonal[0]], &pts[splitCase->firstDiagonal[1]]) >
            Distance3D(&pts[splitCase->secondDiagonal[0]], &pts[splitCase->secondDiagonal[1]]);
        const auto& rest = firstLonger ? splitCase->whenFirstLonger : splitCase->otherwise;
        const int* corners[3] = {splitCase->corner, rest[0], rest[1]};
        // The first kept piece takes the piece's place, the others follow it
        // in the order; a piece all of whose pieces are empty is dropped.
        int32_t after = -1;
        for (const int* c : corners) {
            Tri made = piece;
            SetCorners(made, pts[c[0]], pts[c[1]], pts[c[2]]);
            if (!(AreaOf(made) > minArea)) continue;
            if (after < 0) {
                pieces_[index] = made;
                after = int32_t(index);
                continue;
            }
            const int32_t at = int32_t(pieces_.size());
            pieces_.push_back(made);
            dropped_.push_back(0);
            next_.push_back(next_[size_t(after)]);
            next_[size_t(after)] = at;
            after = at;
        }
        if (after < 0) dropped_[index] = 1;
    }

    std::vector<Tri> pieces_;
    std::vector<int32_t> next_;  // the piece after each, -1 after the last
    std::vector<unsigned char> dropped_;
};


template <typename Tri>
int CutList(List<Tri>* list, const List<Tri>* cutter, double emptyPiece) {
    if (!list || !cutter) return -1;
    const int32_t n = Readable(*list);
    const int32_t m = Readable(*cutter);
    try {
        std::vector<Box3> boxes;
        std::vector<Flat> flats;
        boxes.reserve(size_t(m));
        flats.reserve(size_t(m));
        for (int32_t u = 0; u < m; ++u) {
            boxes.push_back(TriangleReach(cutter->items[u]));
            flats.push_back(FlatOf(Corners(cutter->items[u])));
        }
        const BoxTree tree(std::move(boxes));
        // The pieces of triangles [begin, end), in their order.  Work storage
        // grows as needed instead of overrunning a fixed size.
        auto cut = [&](int64_t begin, int64_t end) {
            std::vector<Tri> kept;
            kept.reserve(size_t(end - begin));
            Pieces<Tri> pieces;
            std::vector<int32_t> near, stack;
            for (auto t = int32_t(begin); t < int32_t(end); ++t) {
                const Tri& triangle = list->items[t];
                pieces.Reset(triangle);
                const double a0 = AreaOf(triangle);
                const Triangle corners = Corners(triangle);
                Point3 normal = Cross3(Sub3(corners.b, corners.a), Sub3(corners.c, corners.a));
                const double size = std::sqrt(Dot3(normal, normal));
                if (size > 0) normal = Scale3(normal, 1 / size);
                tree.Find(TriangleReach(triangle), near, stack);
                const Flat flat = FlatOf(corners);
                for (const int32_t u : near) {
                    if (Apart(flat, flats[size_t(u)])) continue;
                    Segment3 crossing{};
                    if (Cross(&triangle, &cutter->items[u], &crossing) == 1)
                        pieces.Cut(crossing, normal, a0 * emptyPiece);
                }
                pieces.ForEach([&](const Tri& piece) {
                    if (AreaOf(piece) > a0 * emptyPiece) kept.push_back(piece);
                });
            }
            return kept;
        };
        // Each triangle is cut apart from the others, so long lists are cut
        // in short ranges side by side and joined in their order; most of
        // the work lies in the few triangles the cutter crosses.
        std::vector<std::vector<Tri>> parts = PartsInOrder(n, kTrianglesPerThread, kTrianglesPerChunk, cut);
        std::vector<Tri> kept;
        if (parts.size() == 1) {
            kept = std::move(parts[0]);
        } else {
            size_t total = 0;
            for (const std::vector<Tri>& part : parts) total += part.size();
            kept.reserve(total);
            for (const std::vector<Tri>& part : parts) kept.insert(kept.end(), part.begin(), part.end());
        }
        if (kept.size() > size_t(INT32_MAX)) return -1;
        Tri* block = nullptr;
        if (!kept.empty()) {
            block = tech::CopyBlock(kept.data(), int32_t(kept.size()));
            if (!block) return -1;
        }
        ReleaseArray(list->items);
        list->items = block;
        list->count = int32_t(kept.size());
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

// IsPointInsideConvexSurface for many points against one surface, with the
// same result.  The planes are taken in groups of neighbours; a bound on
// their values passes a whole group at once when the point lies clearly
// behind every plane of it, and the plane that turned the last point away is
// tried first, since the points come in neighbouring order.
class ConvexTest {
public:
    explicit ConvexTest(const SpaceSurface& surface) {
        const int32_t n = surface.triangles.items ? surface.triangles.count : 0;
        planes_.reserve(size_t(std::max(n, 0)));
        for (int32_t k = 0; k < n; ++k) {
            const Triangle& t = surface.triangles.items[k];
            // The centroid as the single-point test forms it.
            const Point3 centroid{t.a.x / 3 + t.b.x / 3 + t.c.x / 3,
                                  t.a.y / 3 + t.b.y / 3 + t.c.y / 3,
                                  t.a.z / 3 + t.b.z / 3 + t.c.z / 3};
            planes_.push_back({centroid, TriangleNormal(t)});
        }
        for (int32_t first = 0; first < n; first += kGroupSize) {
            Group g{};
            g.first = first;
            g.count = std::min(kGroupSize, n - first);
            for (int32_t k = first; k < first + g.count; ++k) {
                g.centre = Add3(g.centre, Scale3(planes_[size_t(k)].centroid, 1.0 / g.count));
                g.normal = Add3(g.normal, Scale3(planes_[size_t(k)].normal, 1.0 / g.count));
            }
            for (int32_t k = first; k < first + g.count; ++k) {
                const Plane& p = planes_[size_t(k)];
                g.turn = std::max(g.turn, Length(Sub3(p.normal, g.normal)));
                g.offset = std::max(g.offset, Dot3(Sub3(g.centre, p.centroid), p.normal));
                g.spread = std::max(g.spread, Length(Sub3(g.centre, p.centroid)));
                g.largest = std::max(g.largest, Length(p.normal));
            }
            groups_.push_back(g);
        }
    }

    bool Inside(const Point3& p) const {
        if (last_ >= 0 && InFront(p, last_)) return false;
        for (const Group& g : groups_) {
            // Value of plane k: (p - c).n + (p - c).(n_k - n) + (c - g_k).n_k.
            const Point3 d = Sub3(p, g.centre);
            const double reach = Length(d);
            const double bound = Dot3(d, g.normal) + reach * g.turn + g.offset;
            if (bound < -1e-9 * (reach + g.spread) * g.largest) continue;
            for (int32_t k = g.first; k < g.first + g.count; ++k) {
                if (InFront(p, k)) {
                    last_ = k;
                    return false;
                }
            }
        }
        return true;
    }

private:
    static constexpr int32_t kGroupSize = 16;

    struct Plane {
        Point3 centroid;
        Point3 normal;
    };
    struct Group {
        Point3 centre;
        Point3 normal;   // mean normal
        double turn;     // largest difference of a normal from the mean
        double offset;   // largest (centre - centroid) . normal
        double spread;   // largest distance of a centroid from the centre
        double largest;  // largest normal
        int32_t first;
        int32_t count;
    };

    static double Length(const Point3& v) { return std::sqrt(Dot3(v, v)); }
    bool InFront(const Point3& p, int32_t k) const {
        const Plane& plane = planes_[size_t(k)];
        return Dot3(Sub3(p, plane.centroid), plane.normal) >= 0;
    }

    std::vector<Plane> planes_;
    std::vector<Group> groups_;
    mutable int32_t last_ = -1;
};

}  // namespace


int32_t IntersectGeneratorsWithMesh(const SpaceSurface* mesh, const Point3* ringA,
                                    const Point3* ringB, int32_t count, Point3* curve) {
    if (!ringA || !ringB || !curve || count < 0) return 0;
    const Triangle* triangles = mesh && mesh->triangles.items ? mesh->triangles.items : nullptr;
    const int32_t n = triangles ? mesh->triangles.count : 0;
    // Without memory for the search tree every triangle is tested.
    std::optional<detail::BoxTree> tree;
    std::vector<int32_t> near, stack;
    try {
        std::vector<detail::Box3> boxes;
        boxes.reserve(size_t(std::max(n, 0)));
        for (int32_t k = 0; k < n; ++k) boxes.push_back(detail::TriangleReach(triangles[k]));
        tree.emplace(std::move(boxes));
    } catch (const std::bad_alloc&) {
        tree.reset();
    }
    int32_t met = 0;
    for (int32_t i = 0; i <= count; ++i) {
        const Segment3 generator{ringA[i], ringB[i]};
        Point3 hit = ringA[i];
        Point3 touch{};
        bool touched = false;
        // True at the first proper hit.
        auto test = [&](int32_t k) {
            Point3 p;
            const int r = IntersectSegmentWithTriangle(&generator, &triangles[k], &p);
            if (r == 1) hit = p;
            if (r == 0) {
                touch = p;
                touched = true;
            }
            return r == 1;
        };
        bool searched = false;
        bool proper = false;
        if (tree) {
            try {
                tree->Find(detail::SegmentReach(generator.start, generator.end), near, stack);
                searched = true;
            } catch (const std::bad_alloc&) {
            }
        }
        if (searched) {
            for (const int32_t k : near)
                if ((proper = test(k))) break;
        } else {
            for (int32_t k = 0; k < n; ++k)
                if ((proper = test(k))) break;
        }
        curve[i] = proper ? hit : (touched ? touch : ringA[i]);
        if (proper || touched) ++met;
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

int RemoveTrianglesInsideMesh(const CalcInput* input, int side, SpaceSurface* mesh,
                              const SpaceSurface* otherMesh, BranchSideTest isOnBranchSide) {
    (void)side;
    if (!mesh || !otherMesh || !isOnBranchSide) return -1;
    const int32_t n = mesh->triangles.items ? mesh->triangles.count : 0;
    try {
        const ConvexTest branch(*otherMesh);
        std::vector<Triangle> kept;
        kept.reserve(size_t(std::max(n, 0)));
        for (int32_t k = 0; k < n; ++k) {
            const Triangle& t = mesh->triangles.items[k];
            const Point3 g{(t.a.x + t.b.x + t.c.x) / 3, (t.a.y + t.b.y + t.c.y) / 3,
                           (t.a.z + t.b.z + t.c.z) / 3};
            // The side test is the cheaper one and goes first.
            const bool inside = isOnBranchSide(input, &g) == 1 && branch.Inside(g);
            if (!inside) kept.push_back(t);
        }
        Triangle* block = nullptr;
        if (!kept.empty()) {
            block = tech::CopyBlock(kept.data(), int32_t(kept.size()));
            if (!block) return -1;
        }
        ReleaseArray(mesh->triangles.items);
        mesh->triangles.items = block;
        mesh->triangles.count = int32_t(kept.size());
        return 1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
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
