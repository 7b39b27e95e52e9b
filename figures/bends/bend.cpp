#include "bend.h"

#include <cmath>
#include <vector>

#include "layouts.h"
#include "orient.h"

namespace fig::bends {
namespace {

fw::Point3 RotateZ(const fw::Point3& p, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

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

// Joint 0 of radius rho at generator angle w, before its turn to joint j.
fw::Point3 FirstJoint(const BendGeometry& g, const Side& s, double rho, double w) {
    const double y = g.radius + rho * std::sin(w);
    return {-std::tan(s.halfStep) * y, y, rho * std::cos(w)};
}

// The free ends in the start piece's and in the end piece's own frame.
fw::Point3 StartEnd(const BendGeometry& g, const Side& s, double w) {
    const double rho = s.startRadius;
    return {s.startLength + std::tan(g.startTilt) * rho * std::sin(w + g.startTurn),
            g.radius + rho * std::sin(w), rho * std::cos(w)};
}
fw::Point3 EndEnd(const BendGeometry& g, const Side& s, double w) {
    const double rho = s.endRadius;
    return {-s.endLength - std::tan(g.endTilt) * rho * std::sin(w + g.endTurn),
            g.radius + rho * std::sin(w), rho * std::cos(w)};
}

fw::Point3 ToFrame(const BendGeometry& g, const fw::Point3& p) {
    const fw::Point3 q = g.frameTurn != 0 ? RotateZ(p, g.frameTurn) : p;
    return g.aboutY ? fw::Point3{-q.x, q.z, q.y} : q;
}

}  // namespace

double WallRadius(double d, double thickness, int side) {
    return side > 0 ? d / 2 : side == 0 ? d / 2 - thickness / 2 : d / 2 - thickness;
}

void BendPieceCurves(const BendGeometry& g, int a, int side, fw::Point3* first, fw::Point3* last, int k) {
    const int c = g.segments + 1;
    if (!first || !last || k < 1 || a < 0 || a > c) return;
    const Side s = SideOf(g, side);
    for (int i = 0; i <= k; ++i) {
        const double w = GeneratorAngle(g, a, i, k);
        // Joint j is joint 0 turned by j segments.
        auto joint = [&](int j) { return RotateZ(FirstJoint(g, s, s.JointRadius(j), w), j * s.step); };
        if (a == 0) {
            first[i] = StartEnd(g, s, w);
            last[i] = joint(0);
        } else if (a == c) {
            first[i] = joint(c - 1);
            last[i] = RotateZ(EndEnd(g, s, w), g.angle);
        } else {
            first[i] = joint(a - 1);
            last[i] = joint(a);
        }
        first[i] = ToFrame(g, first[i]);
        last[i] = ToFrame(g, last[i]);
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
    for (int i = 0; i <= k; ++i) {
        const double w = GeneratorAngle(g, a, i, k);
        if (!atEnd) {
            first[i] = StartEnd(g, s, w);
            last[i] = FirstJoint(g, s, s.JointRadius(0), w);
        } else {
            // The last joint seen from the end piece: the mirror of joint 0.
            fw::Point3 j = FirstJoint(g, s, s.JointRadius(g.segments), w);
            j.x = -j.x;
            first[i] = j;
            last[i] = EndEnd(g, s, w);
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
