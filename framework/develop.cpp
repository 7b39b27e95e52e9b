#include "develop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <optional>
#include <vector>

#include "lists.h"
#include "mesh.h"
#include "meshcut_internal.h"
#include "parallel.h"
#include "plane.h"
#include "result_codes.h"

namespace fw {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// Below this a generator (or diagonal) counts as shrunk to a point.
constexpr double kZeroGenerator = 1e-12;
// Curve points a thread transfers at the least: a point's search costs a
// microsecond or more, so that 721 points are worth some eleven threads.
constexpr int64_t kTransfersPerRange = 64;
// Curve points the threads take at a time, as they finish the ones before:
// some points cost far more than others, and threads join late.
constexpr int64_t kTransfersPerChunk = 16;
// Strip triangles a thread bounds at the least (a box and a plane each).
constexpr int64_t kBoundedPerRange = 256;

double Dist(const Point3& a, const Point3& b) { return PointDistance3D(a, b); }

// The angle between the sides a and b of a triangle whose third side is
// `opposite`; 0 when a has shrunk to a point (or is not a number) and when
// b is 0.  This is the law-of-cosines angle, evaluated in the stable form
// for needle-like triangles: acos of a cosine near 1 loses half the digits,
// which on the thin triangles of an apex fan moved developed points by
// micrometres.  Lengths that break the triangle inequality by rounding give
// 0 or pi, as clamping the cosine would.
double CornerAngle(double a, double b, double opposite) {
    if (!(a > kZeroGenerator) || !(b > 0)) return 0;
    const double c = opposite;
    if (a < b) std::swap(a, b);
    double mu;
    if (b >= c) {
        mu = c - (a - b);
    } else {
        mu = b - (a - c);
    }
    if (!(mu > 0)) return 0;
    const double den = (a + (b + c)) * ((a - c) + b);
    if (!(den > 0)) return std::numbers::pi;
    const double angle = 2 * std::atan(std::sqrt(((a - b) + c) * mu / den));
    return std::isnan(angle) ? 0 : angle;
}

// Replaces a list's block by a new one, releasing the old block.
template <typename T>
void ReplaceList(List<T>& list, T* block, int32_t count) {
    if (list.items) ReleaseArray(list.items);
    list.items = block;
    list.count = count;
}

}  // namespace

int DevelopStrip(const Point3* p, int32_t nP, int32_t /*reservedP*/, const Point3* q, int32_t nQ,
                 int32_t /*reservedQ*/, PlaneSheet* sheet) {
    if (!p || !q || !sheet) return kBadArgument;
    const int32_t n = std::min(nP, nQ);
    if (n < 0) return kBadArgument;
    const int64_t total = 2 * int64_t(n) + 3;
    if (total > INT32_MAX) return kBadArgument;
    // Every point of the outline is written below: 0 and 2n + 1 here, 1 .. n
    // and n + 1 .. 2n in the steps, 2n + 2 at the end.
    auto* out = static_cast<Point2*>(AllocArrayUnset(total, sizeof(Point2)));
    if (!out) return kFailed;

    double r = Dist(p[0], q[0]);
    out[0] = {0, 0};
    out[2 * n + 1] = {r, 0};
    // The steps' lengths and corner angles depend on the 3D points alone, so
    // they are measured first, apart from the chain of directions that each
    // step continues: the measures of one step need not wait for the last.
    struct Step {
        double d, rNext, alpha, beta;
    };
    const Scratch<Step> stepRoom(n);
    Step* const steps = stepRoom.get();
    if (!steps) {
        ReleaseArray(out);
        return kFailed;
    }
    for (int32_t j = 0; j < n; ++j) {
        Step& s = steps[j];
        s.d = Dist(p[j], q[j + 1]);
        const double qs = Dist(q[j], q[j + 1]);
        const double ps = Dist(p[j], p[j + 1]);
        s.rNext = Dist(p[j + 1], q[j + 1]);
        const double rj = j == 0 ? r : steps[j - 1].rNext;
        if (s.d > kZeroGenerator) {
            s.alpha = CornerAngle(rj, s.d, qs);      // at P[j] in (P[j], Q[j], Q[j+1])
            s.beta = CornerAngle(s.rNext, s.d, ps);  // at Q[j+1] in (P[j], Q[j+1], P[j+1])
        } else {
            // Q[j+1] coincides with P[j]: the diagonal has no direction, so
            // the step is laid by the one real triangle (P[j], Q[j], P[j+1])
            // and the new generator runs from P[j+1] back to P[j].  This
            // keeps the true lengths where the diagonal's angles would be
            // undefined.
            s.alpha = CornerAngle(rj, ps, Dist(q[j], p[j + 1]));
            s.beta = std::numbers::pi;
        }
    }
    // Direction of the current generator from its P end to its Q end; the
    // direction of angle phi is (sin phi, cos phi), so pi/2 is +x.
    double phi = kHalfPi;
    for (int32_t j = 0; j < n; ++j) {
        const Step& s = steps[j];
        phi -= s.alpha;
        const Point2 base = out[j];
        const Point2 qNext = {base.x + s.d * std::sin(phi), base.y + s.d * std::cos(phi)};
        out[2 * n - j] = qNext;
        phi += s.beta;
        const double psi = std::numbers::pi - phi;
        out[j + 1] = {qNext.x - s.rNext * std::sin(psi), qNext.y + s.rNext * std::cos(psi)};
    }
    out[2 * n + 2] = out[0];
    ReplaceList(sheet->outline, out, int32_t(total));
    return kDone;
}

int BuildStripMesh(const Point3* p, int32_t nP, int32_t /*reservedP*/, const Point3* q, int32_t nQ,
                   int32_t /*reservedQ*/, SpaceSurface* surface) {
    if (!surface || !p || !q) return kBadArgument;
    const int32_t n = std::min(nP, nQ);
    if (n < 0) return kBadArgument;
    if (n == 0) {
        ReplaceList<Triangle>(surface->triangles, nullptr, 0);
        return kBadArgument;
    }
    // Only the triangles made are read, and the block handed on is copied whole.
    auto* buffer = static_cast<Triangle*>(AllocArrayUnset(2 * int64_t(n), sizeof(Triangle)));
    if (!buffer) return kFailed;
    int32_t k = 0;
    for (int32_t j = 0; j < n; ++j) {
        // A length that is not a number fails the comparison: no triangle.
        if (PointDistance3D(p[j], p[j + 1]) >= 1e-6) buffer[k++] = {p[j], p[j + 1], q[j]};
        if (PointDistance3D(q[j], q[j + 1]) >= 1e-6) buffer[k++] = {q[j + 1], q[j], p[j + 1]};
    }
    if (k == 0) {
        ReleaseArray(buffer);
        ReplaceList<Triangle>(surface->triangles, nullptr, 0);
        return kFailed;
    }
    Triangle* block = buffer;
    if (k < 2 * int64_t(n)) block = static_cast<Triangle*>(ShrinkArray(buffer, k, sizeof(Triangle)));
    ReplaceList(surface->triangles, block, k);
    return kDone;
}

int TrimPolyline3D(const Point3* points, int32_t count, Point3** outPoints, int32_t* outCount,
                   double a, double b) {
    if (!(a > 0) || !(b > 0) || !points || count <= 0 || !outPoints || !outCount) return kBadArgument;
    const double length = Polyline3DLength(points, count);
    *outCount = 0;
    if (!(2 * (a + b) < length)) return kBadArgument;

    // At most the start point, count - 1 vertices and the end point.
    auto* buffer = static_cast<Point3*>(AllocArray(int64_t(count) + 1, sizeof(Point3)));
    if (!buffer) return kFailed;
    int32_t k = 0;
    double e = 0;
    for (int32_t i = 1; i < count; ++i) {
        const Point3& from = points[i - 1];
        const Point3& to = points[i];
        const double f = Distance3D(&from, &to);
        if (!(f > 0)) continue;
        const double g = e + f;
        if (a > g) {
            e = g;
            continue;
        }
        if (e < a && a < g) buffer[k++] = Add3(from, Scale3(Sub3(to, from), (a - e) / f));
        // A vertex lying exactly at the end cut is left to the end point
        // below, so that it is not given twice.
        if (length - g > b) buffer[k++] = to;
        if (b > length - g) {
            buffer[k++] = Add3(to, Scale3(Sub3(from, to), (b - (length - g)) / f));
            break;
        }
        e = g;
    }
    if (k > 0) {
        auto* block = static_cast<Point3*>(AllocArray(k, sizeof(Point3)));
        if (!block) {
            ReleaseArray(buffer);
            return kFailed;
        }
        std::memcpy(block, buffer, sizeof(Point3) * size_t(k));
        *outPoints = block;
    }
    *outCount = k;
    ReleaseArray(buffer);
    return kDone;
}


// ---- development with transferred curves ------------------------------------------

namespace {

// The strip with its developed points, for the transfer of curve points.
// The strip triangle nearest to a point (DistanceToTriangle3D), as index
// 2j for (P[j], Q[j], P[j+1]) or 2j + 1 for (Q[j], P[j+1], Q[j+1]); the
// earlier one wins ties, as in a scan of all of them.  The scan is kept to
// the triangles whose boxes lie no farther than the triangle found for the
// previous point, since the points of a curve come in order; the box of a
// triangle encloses every point its distance can be measured to.
class NearestStripTriangle {
public:
    NearestStripTriangle(const Point3* p, const Point3* q, int32_t n) : p_(p), q_(q), n_(n) {
        try {
            // Each triangle's box and plane on its own: a long strip's in
            // ranges side by side.
            std::vector<detail::Box3> boxes(2 * size_t(n));
            planes_.resize(2 * size_t(n));
            ForRanges(2 * int64_t(n), kBoundedPerRange, [&](int64_t begin, int64_t end) {
                for (auto k = int32_t(begin); k < int32_t(end); ++k) {
                    const Triangle t = At(k);
                    boxes[size_t(k)] = detail::TriangleReach(t);
                    planes_[size_t(k)] = PlaneOf(t);
                }
            });
            tree_.emplace(std::move(boxes));
        } catch (const std::bad_alloc&) {
            tree_.reset();
        }
    }

    // What one run of searches keeps: the triangle found last, where the
    // next search begins (none before the run's first), and room for the
    // tree's answers.
    struct Search {
        std::vector<int32_t> near, stack;  // found boxes, the search's work list
        int32_t last = -1;
    };

    // The same whatever triangle the search begins with: only how many
    // triangles are looked at depends on it.
    int32_t Find(const Point3& x, Search& search) const {
        if (tree_) {
            if (search.last < 0) search.last = Seed(x, search);
            const double bound = DistanceTo(x, search.last);
            const double m = std::max({std::fabs(x.x), std::fabs(x.y), std::fabs(x.z)});
            const double h = bound * (1 + 1e-9) + 1e-9 * (1 + m);
            if (h < 1e300) {
                try {
                    tree_->Find({{x.x - h, x.y - h, x.z - h}, {x.x + h, x.y + h, x.z + h}}, search.near,
                                search.stack);
                    return search.last = Seeded(x, search, bound, m);
                } catch (const std::bad_alloc&) {
                }
            }
        }
        return search.last = Best(x);
    }

    Triangle At(int32_t k) const {
        const int32_t j = k / 2;
        return k % 2 == 0 ? Triangle{p_[j], q_[j], p_[j + 1]} : Triangle{q_[j], p_[j + 1], q_[j + 1]};
    }

private:
    // The unit normal of a triangle that has one.
    struct Plane {
        Point3 normal;
        double offset;  // normal . first corner
        double size;    // the largest coordinate of a corner
        bool flat;
    };

    static Plane PlaneOf(const Triangle& t) {
        const Point3 normal = TriangleNormal(t);
        const double size = std::sqrt(Dot3(normal, normal));
        // Only a normal formed at a corner of no small angle is true to the
        // triangle's plane to far within the slack.
        const Point3 u = Sub3(t.b, t.a), v = Sub3(t.c, t.a);
        Plane plane{{}, 0, 0, false};
        if (size > 1e-3 * std::sqrt(Dot3(u, u) * Dot3(v, v))) {
            plane.normal = Scale3(normal, 1 / size);
            plane.offset = Dot3(plane.normal, t.a);
            plane.size = std::max({std::fabs(t.a.x), std::fabs(t.a.y), std::fabs(t.a.z), std::fabs(t.b.x),
                                   std::fabs(t.b.y), std::fabs(t.b.z), std::fabs(t.c.x), std::fabs(t.c.y),
                                   std::fabs(t.c.z)});
            plane.flat = std::isfinite(plane.offset) && std::isfinite(plane.size);
        }
        return plane;
    }

    // Where a run's first search begins: the nearest of the triangles whose
    // boxes hold x (a point on the strip lies in its own triangle's box),
    // else triangle 0.  Begun far off, the first search would measure most
    // of the strip, once for every run of a curve cut into ranges.
    int32_t Seed(const Point3& x, Search& search) const {
        try {
            tree_->Find({x, x}, search.near, search.stack);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        int32_t seed = 0;
        double nearest = detail::kInf;
        for (const int32_t k : search.near) {
            const double d = DistanceTo(x, k);
            if (d < nearest) {
                nearest = d;
                seed = k;
            }
        }
        return seed;
    }

    double DistanceTo(const Point3& x, int32_t k) const {
        const Triangle t = At(k);
        return DistanceToTriangle3D(&x, &t);
    }
    // The first nearest of all triangles.
    int32_t Best(const Point3& x) const {
        int32_t best = 0;
        double nearest = 1e30;
        for (int32_t k = 0; k < 2 * n_; ++k) {
            const double d = DistanceTo(x, k);
            if (d < nearest) {
                nearest = d;
                best = k;
            }
        }
        return best;
    }

    // Best over the found triangles, begun with the previous point's
    // triangle at its distance `bound`: a found triangle replaces it when
    // nearer, or as near and earlier.  A triangle whose plane lies farther
    // from x (whose largest coordinate is m) than the best so far by more
    // than the roundings is passed over: no point of it is nearer.
    int32_t Seeded(const Point3& x, const Search& search, double bound, double m) const {
        int32_t best = search.last;
        double nearest = bound;
        for (const int32_t k : search.near) {
            const Plane& plane = planes_[size_t(k)];
            if (plane.flat && std::fabs(Dot3(plane.normal, x) - plane.offset) >
                                  nearest * (1 + 1e-9) + 1e-9 * (1 + m + plane.size))
                continue;
            const double d = DistanceTo(x, k);
            if (d < nearest || (d == nearest && k < best)) {
                nearest = d;
                best = k;
            }
        }
        return best;
    }

    const Point3* p_;
    const Point3* q_;
    int32_t n_;
    std::vector<Plane> planes_;
    std::optional<detail::BoxTree> tree_;
};

struct DevelopedStrip {
    const Point3* p;
    const Point3* q;
    int32_t n;
    const Point2* outline;
    const NearestStripTriangle* nearest;
    const Point2& P2(int32_t j) const { return outline[j]; }
    const Point2& Q2(int32_t j) const { return outline[2 * n + 1 - j]; }
};

// Crossing of the circle about a (radius ra) with the circle about b
// (radius rb), the root inside the triangle (a, b, c) preferred.  False when
// a and b coincide (no chord to solve along).  Circles that just miss each
// other by rounding give their nearest approach instead of a NaN root.
bool CircleCrossing(const Point2& a, double ra, const Point2& b, double rb, const Point2& c,
                    Point2* out) {
    auto inside = [&](const Point2& x) { return IsPointInTriangle2D(&x, &a, &b, &c) != -1; };
    bool have = false;
    if (std::fabs(a.x - b.x) > 1e-6) {
        const double k = -(b.y - a.y) / (b.x - a.x);
        const double cc = (ra * ra - rb * rb - a.x * a.x + b.x * b.x - a.y * a.y + b.y * b.y) *
                          0.5 / (b.x - a.x);
        const double h = k * (cc - a.x) - a.y;
        const double disc = h * h - ((cc - a.x) * (cc - a.x) + a.y * a.y - ra * ra) * (k * k + 1);
        const double root = std::sqrt(std::max(0.0, disc));
        const double y1 = (root - h) / (k * k + 1);
        const Point2 first{k * y1 + cc, y1};
        if (inside(first)) {
            *out = first;
            return true;
        }
        const double y2 = (-h - root) / (k * k + 1);
        *out = {k * y2 + cc, y2};
        if (inside(*out)) return true;
        have = true;
    }
    if (std::fabs(a.y - b.y) > 1e-6) {
        const double k = -(b.x - a.x) / (b.y - a.y);
        const double cc = (ra * ra - rb * rb - a.y * a.y + b.y * b.y - a.x * a.x + b.x * b.x) *
                          0.5 / (b.y - a.y);
        const double h = k * (cc - a.y) - a.x;
        const double disc = h * h - ((cc - a.y) * (cc - a.y) + a.x * a.x - ra * ra) * (k * k + 1);
        const double root = std::sqrt(std::max(0.0, disc));
        const double x1 = (root - h) / (k * k + 1);
        const Point2 first{x1, k * x1 + cc};
        if (inside(first)) {
            *out = first;
            return true;
        }
        const double x2 = (-h - root) / (k * k + 1);
        *out = {x2, k * x2 + cc};
        return true;
    }
    return have;
}

// The developed position of a point X on the strip.
Point2 TransferPoint(const DevelopedStrip& s, NearestStripTriangle::Search& search, const Point3& x) {
    // Nearest strip triangle, across the mesh diagonal Q[j]-P[j+1]; the
    // earlier one wins ties.
    const int32_t nearest = s.nearest->Find(x, search);
    const int32_t bestJ = nearest / 2;
    const bool second = nearest % 2 != 0;
    const int32_t j = bestJ;
    const Point3 corners[3] = {second ? s.q[j] : s.p[j], second ? s.p[j + 1] : s.q[j],
                               second ? s.q[j + 1] : s.p[j + 1]};
    const Point2 images[3] = {second ? s.Q2(j) : s.P2(j), second ? s.P2(j + 1) : s.Q2(j),
                              second ? s.Q2(j + 1) : s.P2(j + 1)};
    double r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = Distance3D(&x, &corners[i]);
        if (r[i] < 1e-6) return images[i];
    }
    Point2 out{};
    if (CircleCrossing(images[0], r[0], images[1], r[1], images[2], &out)) return out;
    // The first two developed corners coincide: cross the circles about the
    // first and the third instead, and failing that keep the first corner.
    if (CircleCrossing(images[0], r[0], images[2], r[2], images[1], &out)) return out;
    return images[0];
}

// The developed positions of points[0 .. count), a long curve's in chunks
// side by side: each point's is the same whichever run finds it.
void TransferPoints(const DevelopedStrip& s, const Point3* points, int32_t count, Point2* out) {
    ForChunks(count, kTransfersPerRange, kTransfersPerChunk, [&](int64_t begin, int64_t end) {
        NearestStripTriangle::Search search;
        for (int64_t k = begin; k < end; ++k) out[k] = TransferPoint(s, search, points[k]);
    });
}

// Appends a group to the sheet and transfers the points into its list.
// Returns the group, or null when the allocation fails.
PlaneGroup* TransferIntoNewGroup(const DevelopedStrip& s, const Point3* points, int32_t count,
                                 PlaneSheet* sheet) {
    PlaneGroup* group = AppendPlaneGroup(sheet);
    if (!group || count <= 0) return group;
    if (AppendBlankPoints2(&group->points.items, &group->points.count, count) != kDone) return group;
    TransferPoints(s, points, count, group->points.items);
    return group;
}

// Transfers one part of a curve split at the seam, trimmed at both ends by
// 0.01, and by twice as much each time its developed length exceeds the
// 3D length of the whole curve.
void TransferPart(const DevelopedStrip& s, const Point3* part, int32_t count, double curveLength,
                  PlaneSheet* sheet) {
    PlaneGroup* group = AppendPlaneGroup(sheet);
    if (!group) return;
    double trim = 0.01;
    // Each round doubles the trim; the trimming refuses long before 2^64.
    for (int round = 0; round < 64; ++round, trim *= 2) {
        Point3* trimmed = nullptr;
        int32_t trimmedCount = 0;
        if (TrimPolyline3D(part, count, &trimmed, &trimmedCount, trim, trim) != kDone) return;
        const bool ok = trimmedCount > 0 &&
                        AppendBlankPoints2(&group->points.items, &group->points.count,
                                           trimmedCount) == kDone;
        if (ok) TransferPoints(s, trimmed, trimmedCount, group->points.items);
        ReleaseArray(trimmed);
        if (!ok) return;
        if (!(Polyline2DLength(group->points.items, group->points.count, 0) > curveLength)) return;
        ReleaseArray(group->points.items);
        group->points = {};
    }
}

}  // namespace

int DevelopStripWithLines(const Point3* p, int32_t nP, int32_t reservedP, const Point3* q,
                          int32_t nQ, int32_t reservedQ, const Point3* curve, int32_t m,
                          PlaneSheet* sheet) {
    if (DevelopStrip(p, nP, reservedP, q, nQ, reservedQ, sheet) != kDone) return kBadArgument;
    if (!curve || m <= 0) return kDone;
    const int32_t n = std::min(nP, nQ);
    // A strip of no segments has no triangles to carry a curve.
    if (n <= 0) return kDone;
    NearestStripTriangle nearest(p, q, n);
    const DevelopedStrip strip{p, q, n, sheet->outline.items, &nearest};

    // Seam test: the curve runs around the seam when it meets both quarter
    // planes through the first generator.  Their corner indices need a
    // first polyline of at least 4 segments.
    bool aroundSeam = false;
    if (nP >= 4) {
        const Triangle quarter1{p[0], q[0], p[nP / 4 - 1]};
        const Triangle quarter2{p[0], q[0], p[3 * int64_t(nP) / 4 + 1]};
        bool met1 = false, met2 = false;
        for (int32_t k = 0; k < m && !(met1 && met2); ++k) {
            const Segment3 seg{curve[k], curve[k + 1]};
            Point3 hit;
            if (!met1 && IntersectSegmentWithPlane(&seg, &quarter1, &hit) != -1) met1 = true;
            if (!met2 && IntersectSegmentWithPlane(&seg, &quarter2, &hit) != -1) met2 = true;
        }
        aroundSeam = met1 && met2;
    }

    if (aroundSeam) {
        // Split walk: the curve's points with up to two seam points put in
        // where it crosses the middle plane.
        const Triangle middle{p[0], q[0], p[nP / 2]};
        auto* list = static_cast<Point3*>(AllocArray(int64_t(m) + 3, sizeof(Point3)));
        if (!list) return kDone;
        int32_t count = 0, seams[2] = {0, 0}, seamCount = 0;
        for (int32_t k = 0; k <= m; ++k) {
            list[count++] = curve[k];
            if (k == m || seamCount >= 2) continue;
            const Segment3 seg{curve[k], curve[k + 1]};
            Point3 hit;
            const int r = IntersectSegmentWithPlane(&seg, &middle, &hit);
            if (r == 1) {
                seams[seamCount++] = count;
                list[count++] = hit;
            } else if (r == 0 && Distance3D(&hit, &curve[k + 1]) < Distance3D(&hit, &curve[k])) {
                seams[seamCount++] = count;
                list[count++] = curve[k + 1];
            }
        }
        if (seamCount == 2) {
            const double curveLength = Polyline3DLength(curve, m + 1);
            const int32_t s1 = seams[0], s2 = seams[1];
            TransferPart(strip, list + s1, s2 - s1 + 1, curveLength, sheet);
            // Part B: from the second seam point to the end, then from the
            // start to the first seam point.
            const int32_t tail = count - s2;
            auto* partB = static_cast<Point3*>(AllocArray(int64_t(tail) + s1 + 1, sizeof(Point3)));
            if (partB) {
                std::memcpy(partB, list + s2, sizeof(Point3) * size_t(tail));
                std::memcpy(partB + tail, list, sizeof(Point3) * size_t(s1 + 1));
                TransferPart(strip, partB, tail + s1 + 1, curveLength, sheet);
                ReleaseArray(partB);
            }
            ReleaseArray(list);
            return kDone;
        }
        ReleaseArray(list);
    }
    TransferIntoNewGroup(strip, curve, m + 1, sheet);
    return kDone;
}

// ---- joining pieces into polylines ----------------------------------------------------

namespace {

struct LineRecordPieces {
    using Piece = LineRecord;
    using Vertex = ContourVertex;
    static const Vertex& Start(const Piece& r) { return r.start; }
    static const Vertex& End(const Piece& r) { return r.end; }
    static double Length(const Piece& r) { return LineRecordLength(&r); }
    static double Dist(const Vertex& a, const Vertex& b) { return VertexDistance(&a, &b); }
};

struct SegmentPieces {
    using Piece = Segment;
    using Vertex = Point2;
    static Vertex Start(const Piece& s) { return {s.x1, s.y1}; }
    static Vertex End(const Piece& s) { return {s.x2, s.y2}; }
    static double Length(const Piece& s) { return SegmentLength(&s); }
    static double Dist(const Vertex& a, const Vertex& b) { return Distance2D(&a, &b); }
};

// Emit(chain, count) appends one contour or polyline and returns whether it
// succeeded.
template <typename Pieces, typename Emit>
int JoinPieces(typename Pieces::Piece** pieces, int32_t* count, bool haveOwner, double t,
               Emit emit) {
    using Vertex = typename Pieces::Vertex;
    if (!pieces || !count) return 0;
    typename Pieces::Piece* list = *pieces;
    const int32_t n = list ? *count : 0;
    int added = 0;
    // A chain holds at most one vertex more than there are pieces.
    Vertex* chain = n > 0 && haveOwner
                        ? static_cast<Vertex*>(AllocArray(int64_t(n) + 1, sizeof(Vertex)))
                        : nullptr;
    if (chain) {
        int32_t k = 0;
        double length = 0;
        chain[k++] = Pieces::Start(list[0]);
        for (int32_t i = 0; i < n; ++i) {
            chain[k++] = Pieces::End(list[i]);
            length += Pieces::Length(list[i]);
            bool close = false, keep = false;
            if (i + 1 == n) {
                close = true;
                keep = length > t;
            } else {
                const double b = Pieces::Dist(chain[k - 1], chain[0]);
                const double c = Pieces::Dist(chain[k - 1], Pieces::Start(list[i + 1]));
                if (length > t && c > t) {
                    close = keep = true;
                } else if (length <= t && c > t) {
                    close = true;
                } else if (length > t && b < t / 2) {
                    close = keep = true;
                }
            }
            if (!close) continue;
            if (keep) {
                if (!emit(chain, k)) break;
                ++added;
            }
            if (i + 1 < n) {
                k = 0;
                length = 0;
                chain[k++] = Pieces::Start(list[i + 1]);
            }
        }
        ReleaseArray(chain);
    }
    if (list) ReleaseArray(list);
    *pieces = nullptr;
    *count = 0;
    return added;
}

// An exact-size copy of n points (null when memory runs out).
template <typename T>
T* CopyOf(const T* source, int32_t n) {
    T* block = static_cast<T*>(AllocArray(n, sizeof(T)));
    if (block) std::memcpy(static_cast<void*>(block), source, sizeof(T) * size_t(n));
    return block;
}

template <typename Owner, typename AppendFn>
int JoinIntoContours(LineRecord** records, int32_t* count, Owner* owner, double t,
                     AppendFn append) {
    return JoinPieces<LineRecordPieces>(
        records, count, owner != nullptr, t, [&](const ContourVertex* chain, int32_t k) {
            // The vertices are copied before the contour is appended, so that
            // a failure adds no empty contour behind the ones counted.
            ContourVertex* block = CopyOf(chain, k);
            Contour* c = block ? append(owner) : nullptr;
            if (!c) {
                ReleaseArray(block);
                return false;
            }
            c->vertices = {k, block};
            return true;
        });
}

template <typename Owner, typename AppendFn>
int JoinIntoPolylines(Segment** segments, int32_t* count, Owner* owner, double t,
                      AppendFn append) {
    return JoinPieces<SegmentPieces>(
        segments, count, owner != nullptr, t, [&](const Point2* chain, int32_t k) {
            Point2* block = CopyOf(chain, k);
            Polyline* pl = block ? append(owner) : nullptr;
            if (!pl) {
                ReleaseArray(block);
                return false;
            }
            pl->points = {k, block};
            return true;
        });
}

}  // namespace

int JoinLineRecordsIntoPartContours(LineRecord** records, int32_t* count, TechPart* part,
                                    double t) {
    return JoinIntoContours(records, count, part, t,
                            [](TechPart* o) { return AppendPartContour(o); });
}

int JoinLineRecordsIntoSheetContours(LineRecord** records, int32_t* count, TechSheet* sheet,
                                     double t) {
    return JoinIntoContours(records, count, sheet, t,
                            [](TechSheet* o) { return AppendContour(o); });
}

int JoinSegmentsIntoGroupPolylines(Segment** segments, int32_t* count, PlaneGroup* group,
                                   double t) {
    return JoinIntoPolylines(segments, count, group, t,
                             [](PlaneGroup* o) { return AppendGroupPolyline(o); });
}

int JoinSegmentsIntoSheetPolylines(Segment** segments, int32_t* count, PlaneSheet* sheet,
                                   double t) {
    return JoinIntoPolylines(segments, count, sheet, t,
                             [](PlaneSheet* o) { return AppendPolyline(o); });
}

}  // namespace fw
