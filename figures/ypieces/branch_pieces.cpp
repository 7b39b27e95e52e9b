/*
 * Carries out the geometry between a piece's two curves and its finished sheet or body. The trims
 * work on single generators and must come before FinishCurves, which copies point 0 to point n; a
 * later trim of point 0 would leave the curve open. The closed curves then go to DevelopPieceSheet
 * or MakePieceBody. Only RingAngles keeps state between calls.
 */
#include "branch_pieces.h"

#include <algorithm>
#include <cmath>

#include "develop.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "results.h"

namespace fig::ypieces {

const RingAngles::CosSin* RingAngles::Of(double phi0, int n) {
    for (const Ring& r : rings_)
        if (r.phi0 == phi0 && r.n == n) return r.values.data();
    // Growing rings_ moves the inner vectors without reallocating their values, so pointers handed
    // out earlier stay valid.
    Ring& r = rings_.emplace_back(Ring{phi0, n, std::vector<CosSin>(size_t(std::max(n, 0)))});
    for (int i = 0; i < n; ++i) {
        const double phi = PieceAngle(i, n, phi0);
        r.values[size_t(i)] = {std::cos(phi), std::sin(phi)};
    }
    return r.values.data();
}

void FinishCurves(bool reversedFace, int side, fw::Point3* p, fw::Point3* q, int n) {
    if (!p || !q || n < 1) return;
    // Closing comes before reversing: with n = 4 the order 0 1 2 3 0 becomes 0 3 2 1 0, still
    // closed and still paired.
    p[n] = p[0];
    q[n] = q[0];
    if (side == kDevelopmentSurface && reversedFace) {
        fw::ReversePoints(p, n + 1);
        fw::ReversePoints(q, n + 1);
    }
}


fw::Point3 CrossCrotchPlane(const fw::Point3& x, const fw::Point3& y, const fw::Point3& k) {
    const double den = (y.x - x.x) * k.z - (y.z - x.z) * k.x;
    // The plane is x * k.z - z * k.x = 0. From (1, 0, 0) to (-1, 0, 2) with k = (0, 0, 1), den is
    // -2 and lambda 0.5, giving (0, 0, 1).
    const double lambda = -(x.x * k.z - x.z * k.x) / den;
    // A line parallel to the plane (or a plane that is not one) has no crossing.
    if (!std::isfinite(lambda)) return x;
    return {x.x + lambda * (y.x - x.x), x.y + lambda * (y.y - x.y), x.z + lambda * (y.z - x.z)};
}

void TrimExact(Generator& g, int towards, bool testLast) {
    const bool beyond = towards < 0 ? g.p.x > 0 : g.p.x < 0;
    const bool ownSide = towards < 0 ? g.q.x < 0 : g.q.x > 0;
    if (!beyond || (testLast && !ownSide)) return;
    g.p = CrossCrotchPlane(g.p, g.q, kSymmetryPlanePoint);
    // Removes the rounding left by the interpolation, so trimmed points lie exactly on the plane.
    g.p.x = 0.0;
}

fw::Point3 TrimAveraged(const Generator& own, const Generator& other, const fw::Point3& k) {
    const fw::Point3 a = CrossCrotchPlane(own.p, own.q, k);
    const fw::Point3 b = CrossCrotchPlane(other.p, other.q, k);
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

fw::Point3 CrossingInPlaneY0(const Generator& a, const Generator& b) {
    // a.p + s (a.q - a.p) = b.p + u (b.q - b.p) in x and z.
    const double ax = a.q.x - a.p.x, az = a.q.z - a.p.z;
    const double bx = b.q.x - b.p.x, bz = b.q.z - b.p.z;
    const double den = ax * bz - az * bx;
    // For a from (0, 0) to (1, 1) and b from (2, 0) to (1, 1) in x and z, den is 2 and s is 1:
    // they cross at (1, 1).
    const double s = ((b.p.x - a.p.x) * bz - (b.p.z - a.p.z) * bx) / den;
    return {a.p.x + s * ax, 0.0, a.p.z + s * az};
}

void DevelopPieceSheet(fw::PlaneSheet* sheet, const fw::Point3* p, const fw::Point3* q, int n,
                       SheetPlacement placement) {
    fw::DevelopStrip(p, n, 0, q, n, 0, sheet);
    fw::OrientSheet(sheet);
    fw::MoveToMinX(sheet, 0.0);
    if (placement == SheetPlacement::kCenterOnY)
        fw::CenterPlaneSheetOnY(sheet, 0.0);
    else
        fw::MoveToMinY(sheet, 0.0);
}

void MakePieceBody(fw::SpaceBody* body, const fw::Point3* op, const fw::Point3* oq, const fw::Point3* ip,
                   const fw::Point3* iq, int n) {
    const fw::Point3* strips[4][2] = {{ip, iq}, {op, oq}, {ip, op}, {oq, iq}};
    for (auto& strip : strips) {
        fw::SpaceSurface* surface = fw::AppendSpaceSurface(body);
        // Without a surface the body keeps those already built.
        if (!surface) return;
        fw::BuildStripMesh(strip[0], n, 0, strip[1], n, 0, surface);
    }
}

}  // namespace fig::ypieces
