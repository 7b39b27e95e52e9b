// Where the closed outlines of a technology sheet cross themselves or one
// another: a cutting machine and a CAM program take every closed outline as
// the border of one region, and an outline that passes through itself or
// through another one has none.
//
// Lengths are millimetres.  A point within kCrossingTolerance of a line
// counts as lying on it, so touching (a vertex on another edge, two vertices
// in one place, a stretch run twice) is no crossing; an outline crosses
// where it passes from one side of an edge to the other, at a point of two
// edges or at a vertex.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "records.h"

namespace fig::test {

inline constexpr double kCrossingTolerance = 1e-6;  // mm

struct RingPoint {
    double x, y;
};
// A closed outline, its first point not repeated at its end.
struct Ring {
    std::vector<RingPoint> points;
    std::string what;  // "sheet outline", "part 2 outline", "contour 3", ...
};
struct RingCrossing {
    int ringA, ringB;  // equal for a crossing of one outline with itself
    double x, y;
};

namespace crossing_detail {

inline double Cross(RingPoint a, RingPoint b) { return a.x * b.y - a.y * b.x; }
inline RingPoint Minus(RingPoint a, RingPoint b) { return {a.x - b.x, a.y - b.y}; }
inline double Length(RingPoint a) { return std::hypot(a.x, a.y); }

// Signed distance of p from the line through q0 and q1 (positive on its left).
inline double Side(RingPoint p, RingPoint q0, RingPoint q1) {
    const RingPoint d = Minus(q1, q0);
    return Cross(d, Minus(p, q0)) / Length(d);
}
inline int SideSign(RingPoint p, RingPoint q0, RingPoint q1, double tol) {
    const double s = Side(p, q0, q1);
    return s > tol ? 1 : s < -tol ? -1 : 0;
}

// Whether the directions b1 and b2 leave a point on different sides of the
// path that comes in along a1 and leaves along a2 (all as directions away
// from the point); false when one of b1, b2 runs along a1 or a2.
inline bool Separates(RingPoint a1, RingPoint a2, RingPoint b1, RingPoint b2) {
    constexpr double kTwoPi = 6.283185307179586;
    auto turn = [&](RingPoint from, RingPoint to) {
        double t = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
        while (t < 0) t += kTwoPi;
        while (t >= kTwoPi) t -= kTwoPi;
        return t;
    };
    const double sweep = turn(a1, a2);
    const double t1 = turn(a1, b1), t2 = turn(a1, b2);
    constexpr double kSame = 1e-9;  // radians
    for (double t : {t1, t2})
        if (t < kSame || t > kTwoPi - kSame || std::fabs(t - sweep) < kSame) return false;
    return (t1 < sweep) != (t2 < sweep);
}

struct Edge {
    int ring, index;  // from vertex index to index + 1 (cyclic)
};

}  // namespace crossing_detail

// The crossings of the rings: every ring with itself and every pair of
// rings.  Vertices closer than tol to the vertex before them are merged.
inline std::vector<RingCrossing> RingCrossings(std::vector<Ring> rings, double tol = kCrossingTolerance) {
    using namespace crossing_detail;
    for (Ring& r : rings) {
        std::vector<RingPoint> kept;
        for (const RingPoint& p : r.points)
            if (kept.empty() || Length(Minus(p, kept.back())) > tol) kept.push_back(p);
        while (kept.size() > 1 && Length(Minus(kept.back(), kept.front())) <= tol) kept.pop_back();
        if (kept.size() < 3) kept.clear();
        r.points = std::move(kept);
    }
    auto at = [&](int ring, int i) {
        const std::vector<RingPoint>& p = rings[size_t(ring)].points;
        const int n = int(p.size());
        return p[size_t(((i % n) + n) % n)];
    };
    std::vector<Edge> edges;
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int r = 0; r < int(rings.size()); ++r)
        for (int i = 0; i < int(rings[size_t(r)].points.size()); ++i) {
            edges.push_back({r, i});
            const RingPoint p = at(r, i);
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
    std::vector<RingCrossing> out;
    if (edges.empty()) return out;

    // The edges in the cells of a grid over the rings' box that their boxes,
    // widened by the tolerance, meet.
    const int side = std::clamp(int(std::sqrt(double(edges.size()))), 1, 1024);
    const double cw = std::max((hi[0] - lo[0]) / side, 1e-9), ch = std::max((hi[1] - lo[1]) / side, 1e-9);
    auto cell = [&](double v, double l, double c) { return std::clamp(int((v - l) / c), 0, side - 1); };
    std::vector<std::vector<int>> cells(size_t(side) * size_t(side));
    struct Range {
        int x0, x1, y0, y1;
    };
    auto range = [&](const Edge& e) {
        const RingPoint a = at(e.ring, e.index), b = at(e.ring, e.index + 1);
        return Range{cell(std::min(a.x, b.x) - tol, lo[0], cw), cell(std::max(a.x, b.x) + tol, lo[0], cw),
                     cell(std::min(a.y, b.y) - tol, lo[1], ch), cell(std::max(a.y, b.y) + tol, lo[1], ch)};
    };
    for (int k = 0; k < int(edges.size()); ++k) {
        const Range g = range(edges[size_t(k)]);
        for (int y = g.y0; y <= g.y1; ++y)
            for (int x = g.x0; x <= g.x1; ++x) cells[size_t(y) * size_t(side) + size_t(x)].push_back(k);
    }

    // Pass-through at vertex v (= the start of edge e) of the path through
    // its neighbours, judged against the edge f.
    auto vertexOnEdge = [&](const Edge& e, const Edge& f) {
        const RingPoint v = at(e.ring, e.index), q0 = at(f.ring, f.index), q1 = at(f.ring, f.index + 1);
        const RingPoint d = Minus(q1, q0);
        const double len = Length(d);
        const double along = ((v.x - q0.x) * d.x + (v.y - q0.y) * d.y) / len;
        if (along <= tol || along >= len - tol || std::fabs(Side(v, q0, q1)) > tol) return false;
        const int before = SideSign(at(e.ring, e.index - 1), q0, q1, tol);
        const int after = SideSign(at(e.ring, e.index + 1), q0, q1, tol);
        return before * after < 0;
    };
    std::vector<int> seen(edges.size(), -1);
    for (int k = 0; k < int(edges.size()); ++k) {
        const Edge& e = edges[size_t(k)];
        const Ring& re = rings[size_t(e.ring)];
        const int ne = int(re.points.size());
        const RingPoint p0 = at(e.ring, e.index), p1 = at(e.ring, e.index + 1);
        const Range g = range(e);
        for (int y = g.y0; y <= g.y1; ++y)
            for (int x = g.x0; x <= g.x1; ++x)
                for (const int m : cells[size_t(y) * size_t(side) + size_t(x)]) {
                    if (m == k || seen[size_t(m)] == k) continue;
                    seen[size_t(m)] = k;
                    const Edge& f = edges[size_t(m)];
                    const bool same = f.ring == e.ring;
                    const bool adjacent = same && ((f.index + 1) % ne == e.index || (e.index + 1) % ne == f.index);
                    if (adjacent) continue;
                    const RingPoint q0 = at(f.ring, f.index), q1 = at(f.ring, f.index + 1);
                    // Each crossing once: a proper one from the edge listed
                    // first, one at a vertex from the edge that starts there.
                    if (m > k) {
                        const int s0 = SideSign(p0, q0, q1, tol), s1 = SideSign(p1, q0, q1, tol);
                        const int t0 = SideSign(q0, p0, p1, tol), t1 = SideSign(q1, p0, p1, tol);
                        if (s0 * s1 < 0 && t0 * t1 < 0) {
                            const RingPoint d = Minus(q1, q0);
                            const double u = Cross(Minus(q0, p0), d) / Cross(Minus(p1, p0), d);
                            out.push_back({e.ring, f.ring, p0.x + u * (p1.x - p0.x), p0.y + u * (p1.y - p0.y)});
                        }
                        // Two vertices in one place.
                        if (Length(Minus(p0, q0)) <= tol &&
                            Separates(Minus(at(e.ring, e.index - 1), p0), Minus(p1, p0),
                                      Minus(at(f.ring, f.index - 1), q0), Minus(q1, q0)))
                            out.push_back({e.ring, f.ring, p0.x, p0.y});
                    }
                    if (vertexOnEdge(e, f)) out.push_back({e.ring, f.ring, p0.x, p0.y});
                }
    }
    return out;
}

// The closed outlines of a technology sheet: the outlines of the sheet and
// of its parts (closed by construction), and every contour whose ends meet,
// of the cut kind and of the marking kinds.
inline std::vector<Ring> ClosedOutlines(const fw::TechSheet& sheet, double tol = kCrossingTolerance) {
    std::vector<Ring> rings;
    auto closingKind = [](int32_t kind) { return kind >= fw::kKindCut && kind <= fw::kKindMark5; };
    auto add = [&](const fw::List<fw::ContourVertex>& v, std::string what) {
        if (v.count < 3 || !v.items) return;
        Ring r{{}, std::move(what)};
        for (int i = 0; i < v.count; ++i) r.points.push_back({v.items[i].x, v.items[i].y});
        rings.push_back(std::move(r));
    };
    auto contours = [&](const fw::List<fw::Contour>& l, const std::string& owner) {
        for (int i = 0; i < l.count; ++i) {
            const fw::List<fw::ContourVertex>& v = l.items[i].vertices;
            if (!closingKind(l.items[i].kind) || v.count < 3) continue;
            if (std::hypot(v.items[0].x - v.items[v.count - 1].x, v.items[0].y - v.items[v.count - 1].y) > tol)
                continue;
            add(v, owner + "contour " + std::to_string(i));
        }
    };
    if (closingKind(sheet.kind)) add(sheet.outline, "sheet outline");
    contours(sheet.contours, "");
    for (int p = 0; p < sheet.parts.count; ++p) {
        const fw::TechPart& part = sheet.parts.items[p];
        const std::string owner = "part " + std::to_string(p) + " ";
        if (closingKind(part.kind)) add(part.outline, owner + "outline");
        contours(part.contours, owner);
    }
    return rings;
}

}  // namespace fig::test
