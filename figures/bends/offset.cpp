/*
 * Computes where each generator of a three-piece pipe offset meets the ends and mitres. The
 * dimensions are first reduced to one displacement and one inclination, the points are laid out
 * with that displacement along +y, then turned about x. The end check uses the same generators as
 * the curves.
 */
#include "offset.h"

#include <cmath>
#include <vector>

#include "bend.h"
#include "layouts.h"
#include "orient.h"

namespace fig::bends {

OffsetShape ShapeOf(const OffsetGeometry& g) {
    OffsetShape s;
    s.size = std::hypot(g.offset1, g.offset2);
    s.direction = std::atan2(g.offset2, g.offset1);
    // Without a second component this is L0 - S - E itself.
    const double along = g.overall - g.startLength - g.endLength;
    // The root drops the sign, so it is restored; a negative middle inclines the piece beyond 90
    // degrees. L0 = 800, S = E = 200, e2 = 300 give middle 500 and far end 900, past L0.
    s.middle = std::copysign(std::hypot(along, g.offset2), along);
    s.farEnd = s.middle + g.startLength + g.endLength;
    s.incline = std::atan2(s.size, s.middle);
    return s;
}

namespace {

// The four points of generator angle w (before the turn): start end, first
// mitre, second mitre, far end.
struct Generator {
    fw::Point3 start, mitre1, mitre2, far;
};

Generator GeneratorAt(const OffsetGeometry& g, const OffsetShape& s, double rho, double w) {
    const double y = rho * std::sin(w), z = rho * std::cos(w);
    const double t = std::tan(s.incline / 2);
    Generator p;
    p.start = {-std::tan(g.startTilt) * rho * std::sin(w + g.startTurn), y, z};
    // Both mitres use the same slope t, so mitre2 - mitre1 is (middle, size, 0) for any w and the
    // middle piece's generators are equally long.
    p.mitre1 = {g.startLength - t * y, y, z};
    p.mitre2 = {s.farEnd - g.endLength - t * y, y + s.size, z};
    p.far = {s.farEnd - std::tan(g.endTilt) * rho * std::sin(w + g.endTurn), y + s.size, z};
    return p;
}

double GeneratorAngle(const OffsetGeometry& g, const OffsetShape& s, int piece, int i, int k) {
    // With this half turn, adjoining edges follow the same curve along their own axes, so they can
    // nest when developed.
    const double base = piece == 1 ? kPi / 2 : -kPi / 2;
    return i * 2 * kPi / k + base + g.seam - s.direction;
}

fw::Point3 TurnAboutX(const fw::Point3& p, double a) {
    const double c = std::cos(a), sn = std::sin(a);
    return {p.x, p.y * c - p.z * sn, p.y * sn + p.z * c};
}

}  // namespace

void OffsetPieceCurves(const OffsetGeometry& g, int piece, int side, fw::Point3* first, fw::Point3* last, int k) {
    if (!first || !last || k < 1 || piece < 0 || piece >= kOffsetPieces) return;
    const OffsetShape s = ShapeOf(g);
    const double rho = WallRadius(g.diameter, g.thickness, side);
    for (int i = 0; i <= k; ++i) {
        const Generator p = GeneratorAt(g, s, rho, GeneratorAngle(g, s, piece, i, k));
        const fw::Point3& a = piece == 0 ? p.start : piece == 1 ? p.mitre1 : p.mitre2;
        const fw::Point3& b = piece == 0 ? p.mitre1 : piece == 1 ? p.mitre2 : p.far;
        first[i] = TurnAboutX(a, s.direction);
        last[i] = TurnAboutX(b, s.direction);
    }
    // Both curves are reversed together, so point i still pairs with point i.
    if (side == kDevelopmentSurface && g.reverse) {
        fw::ReversePoints(first, k + 1);
        fw::ReversePoints(last, k + 1);
    }
}

bool OffsetEndClear(const OffsetGeometry& g, bool atEnd, int k) {
    if (k < 1) return false;
    const OffsetShape s = ShapeOf(g);
    const double rho = WallRadius(g.diameter, g.thickness, kOuterSurface);
    const int piece = atEnd ? 2 : 0;
    for (int i = 0; i <= k; ++i) {
        const Generator p = GeneratorAt(g, s, rho, GeneratorAngle(g, s, piece, i, k));
        // The turn about x keeps x, so it can be skipped here; equality counts as not clear.
        const bool clear = atEnd ? p.mitre2.x < p.far.x : p.start.x < p.mitre1.x;
        if (!clear) return false;
    }
    return true;
}

}  // namespace fig::bends
