#include "horizontal_saddle.h"

#include <algorithm>

#include "plugin_input.h"
#include "rings.h"

namespace fig::saddles {

namespace {

// One ring of the section: half width r across the pipe, half length h of
// the straight sides along it, centre (yc, zc), in the plane x.
void SectionRing(double x, double r, double h, double yc, double zc, int f, fw::Point3* ring) {
    // The common oblong starts at the middle of its -y side with its
    // semicircles along x; turned into the saddle's (y, z) plane, its x
    // runs along +z and its y along -y.
    int i = 0;
    OblongRing(h, r, f, [&](double ox, double oy, double) { ring[i++] = {x, yc - oy, zc + ox}; });
}

}  // namespace

int HalfCircleDivisions(const fw::CalcInput* input) { return roundbodies::BranchCount(input) / 2; }

void BuildSaddleRings(const HorizontalSaddleFigure& f, const fw::CalcInput* in, int side, fw::Point3* foot,
                      fw::Point3* top, int divisions) {
    if (!foot || !top || divisions < 1) return;
    const SaddlePositions& p = f.at;
    const double k = 1.0 - side;  // walls off the outer sizes
    const double s = Param(in, p.wall);
    const double Rk = (Param(in, p.pipeDiameter) - k * Param(in, p.pipeWall)) / 2;
    const double H = Param(in, p.height);
    const double a = Param(in, p.top) - k * s;
    const double b = f.top == SaddleTop::kOblong ? Param(in, p.topLength) - k * s : a;
    const double l = Param(in, p.footLength) - k * s;
    const double w = Param(in, p.footWidth) - k * s;
    // The section changes linearly from the top down to the crest plane
    // x = Rk; extended to x = 0.
    const double g = H / (H - Rk);
    const double w0 = a + (w - a) * g;
    const double l0 = b + (l - b) * g;
    double yT = 0, zT = 0, y0 = 0, z0 = 0;
    if (f.placement == SaddlePlacement::kOffset) {
        yT = y0 = Param(in, p.offset);
    } else if (f.placement == SaddlePlacement::kShifted) {
        // The centre line passes z = 0 at the crest and z = v at the top.
        const double v = Param(in, p.shift);
        zT = v;
        z0 = -v * Rk / (H - Rk);
    }
    SectionRing(H, a / 2, (b - a) / 2, yT, zT, divisions, top);
    SectionRing(0.0, w0 / 2, (l0 - w0) / 2, y0, z0, divisions, foot);
    roundbodies::ApplyOuterSurfaceRule(in, side, foot, top, SaddleRingCount(divisions));
}

void BuildSaddleBodyRings(const HorizontalSaddleFigure& f, const fw::CalcInput* in, int side, fw::Point3* a,
                          fw::Point3* b, int count) {
    roundbodies::BuildRoundPipeBodyRings({f.at.pipeDiameter, f.at.pipeWall, f.at.pipeLength, f.at.position}, in,
                                         side, a, b, count);
}

SaddleValues SaddleValuesOf(const HorizontalSaddleFigure& f, const roundbodies::BranchOnBody& method,
                            const fw::CalcInput* in) {
    const SaddlePositions& p = f.at;
    SaddleValues v{};
    v.input = in;
    v.method = method;
    v.D = Param(in, p.pipeDiameter);
    v.s = Param(in, p.wall);
    v.a = Param(in, p.top);
    v.b = f.top == SaddleTop::kOblong ? Param(in, p.topLength) : v.a;
    v.L = Param(in, p.pipeLength);
    v.p = Param(in, p.position);
    v.v = Param(in, p.shift);
    v.l = Param(in, p.footLength);
    v.w = Param(in, p.footWidth);
    v.e = Param(in, p.offset);
    v.H = Param(in, p.height);
    v.t = Param(in, p.pipeWall);
    v.u = (f.placement == SaddlePlacement::kOffset ? std::abs(v.e) : 0.0) + v.a / 2;
    return v;
}

double FlareLimit(const SaddleValues& v) {
    const double R = v.D / 2, Q = std::hypot(v.u, v.H);
    return v.a + 2 * (v.H - R) * std::tan(std::numbers::pi / 2 - std::atan2(v.u, v.H) - std::acos(R / Q));
}

bool WithinFlareLimit(const SaddleValues& v) {
    if (!(v.w < FlareLimit(v))) return false;
    // The rings need the walls inside every size and the top above the
    // crest; without them other conditions fail.
    const bool rings = v.t > 0 && v.D > 2 * v.t && v.s > 0 && v.a > 2 * v.s && v.b > 2 * v.s && v.l > 2 * v.s &&
                       v.w > 2 * v.s && v.H > v.D / 2 && v.L > 0;
    return !rings || roundbodies::BranchMeetsBody(v.input, v.method, roundbodies::HitTest::kStrict);
}

int CheckHorizontalSaddle(const HorizontalSaddleFigure& f, const roundbodies::BranchOnBody& method,
                          fw::CalcInput* input) {
    return RunChecks(input, SaddleValuesOf(f, method, input), f.conditions);
}

}  // namespace fig::saddles
