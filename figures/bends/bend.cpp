#include "bend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "layouts.h"
#include "orient.h"

namespace fig::bends {
namespace {

// The radii and angles of one surface side.
struct Side {
    double startRadius;
    double endRadius;
    double step;       // segment angle
    double halfStep;   // beta
    double taper;      // radius lost per segment
    double startLength;
    double endLength;

    // Radius of joint j: the middle of its segment's taper.
    double JointRadius(int j) const { return startRadius - (j + 0.5) * taper; }
};

Side SideOf(const BendGeometry& g, int side) {
    Side s;
    s.startRadius = WallRadius(g.startDiameter, g.thickness, side);
    s.endRadius = WallRadius(g.endDiameter, g.thickness, side);
    const int c = g.segments + 1;
    s.step = g.angle / c;
    s.halfStep = s.step / 2;
    s.taper = (s.startRadius - s.endRadius) / c;
    s.startLength = g.startLength + g.lengthPerRadius * s.startRadius;
    s.endLength = g.endLength + g.lengthPerRadius * s.endRadius;
    return s;
}

double GeneratorAngle(const BendGeometry& g, int a, int i, int k) {
    const double s = a % 2 == 0 ? -kPi / 2 : kPi / 2;
    return i * 2 * kPi / k + s + g.seam;
}

// A turn about z by a fixed angle, its cosine and sine taken once.
struct TurnZ {
    double c, s;
    explicit TurnZ(double a) : c(std::cos(a)), s(std::sin(a)) {}
    fw::Point3 operator()(const fw::Point3& p) const { return {p.x * c - p.y * s, p.x * s + p.y * c, p.z}; }
};

// Joint 0 of radius rho at a generator angle of sine sw and cosine cw,
// before its turn to joint j; tanHalf the tangent of the half segment.
fw::Point3 FirstJoint(const BendGeometry& g, double tanHalf, double rho, double sw, double cw) {
    const double y = g.radius + rho * sw;
    return {-tanHalf * y, y, rho * cw};
}

// The free ends in the start piece's and in the end piece's own frame, at
// generator angle w of sine sw and cosine cw; tanTilt the tangent of the
// end's tilt.
fw::Point3 StartEnd(const BendGeometry& g, const Side& s, double tanTilt, double w, double sw, double cw) {
    const double rho = s.startRadius;
    return {s.startLength + tanTilt * rho * std::sin(w + g.startTurn), g.radius + rho * sw, rho * cw};
}
fw::Point3 EndEnd(const BendGeometry& g, const Side& s, double tanTilt, double w, double sw, double cw) {
    const double rho = s.endRadius;
    return {-s.endLength - tanTilt * rho * std::sin(w + g.endTurn), g.radius + rho * sw, rho * cw};
}

}  // namespace

double WallRadius(double d, double thickness, int side) {
    return side > 0 ? d / 2 : side == 0 ? d / 2 - thickness / 2 : d / 2 - thickness;
}

GeneratorAngles::GeneratorAngles(const BendGeometry& g, int k) : k_(std::max(k, 0)) {
    for (int parity = 0; parity < 2; ++parity) {
        sin_[parity].resize(size_t(k_) + 1);
        cos_[parity].resize(size_t(k_) + 1);
        for (int i = 0; i <= k_; ++i) {
            const double w = GeneratorAngle(g, parity, i, std::max(k, 1));
            sin_[parity][size_t(i)] = std::sin(w);
            cos_[parity][size_t(i)] = std::cos(w);
        }
    }
}

void BendPieceCurves(const BendGeometry& g, int a, int side, fw::Point3* first, fw::Point3* last, int k) {
    BendPieceCurves(g, GeneratorAngles(g, k), a, side, first, last, k);
}

void BendPieceCurves(const BendGeometry& g, const GeneratorAngles& angles, int a, int side, fw::Point3* first,
                     fw::Point3* last, int k) {
    const int c = g.segments + 1;
    if (!first || !last || k < 1 || a < 0 || a > c || angles.Count() != k) return;
    const Side s = SideOf(g, side);
    const double tanHalf = std::tan(s.halfStep);
    // Joint j is joint 0 turned by j segments: the joints at the piece's
    // two cuts (the first unused on the start piece, the second on the end
    // piece).
    const int j0 = std::max(a - 1, 0), j1 = std::min(a, c - 1);
    const double rho0 = s.JointRadius(j0), rho1 = s.JointRadius(j1);
    const TurnZ turn0(j0 * s.step), turn1(j1 * s.step), endTurn(g.angle), frameTurn(g.frameTurn);
    const double tanStart = a == 0 ? std::tan(g.startTilt) : 0, tanEnd = a == c ? std::tan(g.endTilt) : 0;
    auto toFrame = [&](const fw::Point3& p) {
        const fw::Point3 q = g.frameTurn != 0 ? frameTurn(p) : p;
        return g.aboutY ? fw::Point3{-q.x, q.z, q.y} : q;
    };
    for (int i = 0; i <= k; ++i) {
        const double sw = angles.Sin(a, i), cw = angles.Cos(a, i);
        fw::Point3 f, l;
        if (a == 0) {
            f = StartEnd(g, s, tanStart, GeneratorAngle(g, a, i, k), sw, cw);
            l = turn1(FirstJoint(g, tanHalf, rho1, sw, cw));
        } else if (a == c) {
            f = turn0(FirstJoint(g, tanHalf, rho0, sw, cw));
            l = endTurn(EndEnd(g, s, tanEnd, GeneratorAngle(g, a, i, k), sw, cw));
        } else {
            f = turn0(FirstJoint(g, tanHalf, rho0, sw, cw));
            l = turn1(FirstJoint(g, tanHalf, rho1, sw, cw));
        }
        first[i] = toFrame(f);
        last[i] = toFrame(l);
    }
    if (side == kDevelopmentSurface && g.reverse) {
        fw::ReversePoints(first, k + 1);
        fw::ReversePoints(last, k + 1);
    }
}

void EndPieceOwnCurves(const BendGeometry& g, bool atEnd, fw::Point3* first, fw::Point3* last, int k) {
    if (!first || !last || k < 1) return;
    const Side s = SideOf(g, kOuterSurface);
    const int a = atEnd ? g.segments + 1 : 0;
    const GeneratorAngles angles(g, k);
    const double tanHalf = std::tan(s.halfStep);
    const double tanTilt = std::tan(atEnd ? g.endTilt : g.startTilt);
    const double rho = s.JointRadius(atEnd ? g.segments : 0);
    for (int i = 0; i <= k; ++i) {
        const double w = GeneratorAngle(g, a, i, k), sw = angles.Sin(a, i), cw = angles.Cos(a, i);
        if (!atEnd) {
            first[i] = StartEnd(g, s, tanTilt, w, sw, cw);
            last[i] = FirstJoint(g, tanHalf, rho, sw, cw);
        } else {
            // The last joint seen from the end piece: the mirror of joint 0.
            fw::Point3 j = FirstJoint(g, tanHalf, rho, sw, cw);
            j.x = -j.x;
            first[i] = j;
            last[i] = EndEnd(g, s, tanTilt, w, sw, cw);
        }
    }
}

bool EndPieceClear(const BendGeometry& g, bool atEnd, int k) {
    if (k < 1) return false;
    std::vector<fw::Point3> first(size_t(k) + 1), last(first.size());
    EndPieceOwnCurves(g, atEnd, first.data(), last.data(), k);
    for (size_t i = 0; i < first.size(); ++i)
        if (!(last[i].x < first[i].x)) return false;
    return true;
}

}  // namespace fig::bends
