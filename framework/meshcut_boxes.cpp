// The search structure of the mesh operations: the boxes a crossing test
// can reach, the tree of boxes, and the test that two triangles lie apart.

#include "meshcut_internal.h"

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

constexpr int32_t kLeafSize = 4;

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

}  // namespace fw::detail
