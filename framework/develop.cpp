#include "develop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fw {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// Below this a generator (or diagonal) counts as shrunk to a point.
constexpr double kZeroGenerator = 1e-12;

double Dist(const Point3& a, const Point3& b) {
    return Distance3DXYZ(a.x, a.y, a.z, b.x, b.y, b.z);
}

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
    if (!(den > 0)) return kPi;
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
    if (!p || !q || !sheet) return -1;
    const int32_t n = std::min(nP, nQ);
    if (n < 0) return -1;
    const int64_t total = 2 * int64_t(n) + 3;
    if (total > INT32_MAX) return -1;
    auto* out = static_cast<Point2*>(AllocArray(total, sizeof(Point2)));
    if (!out) return -1;

    double r = Dist(p[0], q[0]);
    out[0] = {0, 0};
    out[2 * n + 1] = {r, 0};
    // Direction of the current generator from its P end to its Q end; the
    // direction of angle phi is (sin phi, cos phi), so pi/2 is +x.
    double phi = kHalfPi;
    for (int32_t j = 0; j < n; ++j) {
        const double d = Dist(p[j], q[j + 1]);
        const double qs = Dist(q[j], q[j + 1]);
        const double ps = Dist(p[j], p[j + 1]);
        const double rNext = Dist(p[j + 1], q[j + 1]);
        double alpha, beta;
        if (d > kZeroGenerator) {
            alpha = CornerAngle(r, d, qs);     // at P[j] in (P[j], Q[j], Q[j+1])
            beta = CornerAngle(rNext, d, ps);  // at Q[j+1] in (P[j], Q[j+1], P[j+1])
        } else {
            // Q[j+1] coincides with P[j]: the diagonal has no direction, so
            // the step is laid by the one real triangle (P[j], Q[j], P[j+1])
            // and the new generator runs from P[j+1] back to P[j].  This
            // keeps the true lengths where the diagonal's angles would be
            // undefined.
            alpha = CornerAngle(r, ps, Dist(q[j], p[j + 1]));
            beta = kPi;
        }
        phi -= alpha;
        const Point2 base = out[j];
        const Point2 qNext = {base.x + d * std::sin(phi), base.y + d * std::cos(phi)};
        out[2 * n - j] = qNext;
        phi += beta;
        const double psi = kPi - phi;
        out[j + 1] = {qNext.x - rNext * std::sin(psi), qNext.y + rNext * std::cos(psi)};
        r = rNext;
    }
    out[2 * n + 2] = out[0];
    ReplaceList(sheet->outline, out, int32_t(total));
    return 1;
}

int BuildStripMesh(const Point3* p, int32_t nP, int32_t /*reservedP*/, const Point3* q, int32_t nQ,
                   int32_t /*reservedQ*/, SpaceSurface* surface) {
    if (!surface || !p || !q) return -1;
    const int32_t n = std::min(nP, nQ);
    if (n < 0) return -1;
    if (n == 0) {
        ReplaceList<Triangle>(surface->triangles, nullptr, 0);
        return -1;
    }
    auto* buffer = static_cast<Triangle*>(AllocArray(2 * int64_t(n), sizeof(Triangle)));
    if (!buffer) return -1;
    int32_t k = 0;
    for (int32_t j = 0; j < n; ++j) {
        // A length that is not a number fails the comparison: no triangle.
        if (Distance3D(&p[j], &p[j + 1]) >= 1e-6) buffer[k++] = {p[j], p[j + 1], q[j]};
        if (Distance3D(&q[j], &q[j + 1]) >= 1e-6) buffer[k++] = {q[j + 1], q[j], p[j + 1]};
    }
    if (k == 0) {
        ReleaseArray(buffer);
        ReplaceList<Triangle>(surface->triangles, nullptr, 0);
        return -1;
    }
    Triangle* block = buffer;
    if (k < 2 * int64_t(n)) {
        block = static_cast<Triangle*>(AllocArray(k, sizeof(Triangle)));
        if (block) std::memcpy(static_cast<void*>(block), buffer, sizeof(Triangle) * size_t(k));
        ReleaseArray(buffer);
        if (!block) return -1;
    }
    ReplaceList(surface->triangles, block, k);
    return 1;
}

int TrimPolyline3D(const Point3* points, int32_t count, Point3** outPoints, int32_t* outCount,
                   double a, double b) {
    if (!(a > 0) || !(b > 0) || !points || count <= 0 || !outPoints || !outCount) return -1;
    const double length = Polyline3DLength(points, count);
    *outCount = 0;
    if (!(2 * (a + b) < length)) return -1;

    // At most the start point, count - 1 vertices and the end point.
    auto* buffer = static_cast<Point3*>(AllocArray(int64_t(count) + 1, sizeof(Point3)));
    if (!buffer) return -1;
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
            return -1;
        }
        std::memcpy(block, buffer, sizeof(Point3) * size_t(k));
        *outPoints = block;
    }
    *outCount = k;
    ReleaseArray(buffer);
    return 1;
}

}  // namespace fw
