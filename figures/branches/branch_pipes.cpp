/*
 * Turns a figure's parameters into the body and branch rings and into the values its conditions
 * read. Both branch forms lay out circles in the branch's own frame, turn them into the world and
 * then slide the near points along their generators onto a plane x = const, so the far ring must
 * be finished first. The check path derives its values once and carries the ring method with them,
 * which lets a condition build the real rings and measure them.
 */
#include "branch_pipes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "plugin_input.h"
#include "results.h"
#include "rings.h"

namespace fig::branches {

namespace {

constexpr double kPi = std::numbers::pi;

// The branch axis tilted by beta from the body's axis towards +x, as its
// cosine and sine: one ring's points all share it.
struct Tilt {
    double c, s;
    explicit Tilt(double beta) : c(std::cos(beta)), s(std::sin(beta)) {}
};

// A point (m, v, l) of the branch frame in the world: the frame's l axis
// is the branch axis.
fw::Point3 World(double m, double v, double l, const Tilt& tilt) {
    // At beta = 90 degrees this gives (l, v, -m), a branch straight along +x; at beta = 0 the
    // point is unchanged.
    return {m * tilt.c + l * tilt.s, v, l * tilt.c - m * tilt.s};
}

// Moves a onto the plane x = x0 along the generator towards b.
void MoveOntoPlane(fw::Point3& a, const fw::Point3& b, double x0) {
    const double dx = b.x - a.x;
    // A generator parallel to the plane never crosses it, so the point stays where it is and the
    // division below is avoided.
    if (dx == 0) return;
    // u is not held to 0 .. 1, so the point may also move away from b. From a.x = -20 and b.x = 80
    // to x0 = 0, u is 0.2.
    const double u = (x0 - a.x) / dx;
    a = {x0, a.y + u * (b.y - a.y), a.z + u * (b.z - a.z)};
}

// The branch ring's angles from -90 degrees turned by the seam.
double BranchAngle(int i, int count, double seam) { return 2 * kPi * i / count - kPi / 2 + seam; }

double BranchSeam(const fw::CalcInput* input) {
    return fw::OptionValue(input, roundbodies::kOptionBranchSeamAngle) * kDegree;
}

void BuildConeBranch(const PipeBranchFigure& f, const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b,
                     int count, bool forBendLines) {
    const ConeBranch c{(Param(in, f.at.branchDiameter) - Walls(side) * Param(in, f.at.branchWall)) / 2,
                       Param(in, f.at.coneAngle) * kDegree / 2, Param(in, f.at.beta) * kDegree,
                       Param(in, f.at.branchLength), Param(in, f.at.offset)};
    const double apex = BuildConeBranchRings(c, in, a, b, count);
    // When the cone does not close, the returned distance is 0 and both choices give the plane x =
    // 0.
    const double plane = forBendLines ? 0.0 : apex;
    for (int i = 0; i <= count; ++i) MoveOntoPlane(a[i], b[i], plane);
}

void BuildTiltedEndBranch(const PipeBranchFigure& f, const fw::CalcInput* in, int side, fw::Point3* a,
                          fw::Point3* b, int count, bool forBendLines) {
    const double r = (Param(in, f.at.branchDiameter) - Walls(side) * Param(in, f.at.branchWall)) / 2;
    const double beta = Param(in, f.at.beta) * kDegree;
    const double length = Param(in, f.at.branchLength);
    const double y = Param(in, f.at.offset);
    // A zero tangent removes the tilt term below, which leaves the far end square for the bend
    // lines.
    const double tilt = forBendLines ? 0.0 : std::tan(Param(in, f.at.tilt) * kDegree);
    const double turn = Param(in, f.at.turn) * kDegree;
    const RingTrig trig = KeptRingTrig(BranchAngle, count, BranchSeam(in));
    const Tilt axis(beta);
    for (int i = 0; i <= count; ++i) {
        // The angle itself is needed for the turn, and it takes the seam kept in trig so that it
        // matches the tabled sines and cosines.
        const double t = BranchAngle(i, count, trig.seam);
        const double m = r * trig.Cos(i), v = r * trig.Sin(i) + y;
        a[i] = World(m, v, 0, axis);
        // The far end is longest where the ring angle equals turn and shortest opposite. With r =
        // 50 and a tilt of 45 degrees it runs from length + 50 to length - 50.
        b[i] = World(m, v, length + r * std::cos(t - turn) * tilt, axis);
        // Both points have the same m and v, so the move runs parallel to the branch axis and
        // keeps the point on the cylinder.
        MoveOntoPlane(a[i], b[i], 0.0);
    }
}

}  // namespace

double BuildConeBranchRings(const ConeBranch& c, const fw::CalcInput* in, fw::Point3* a, fw::Point3* b,
                            int count) {
    // The radius the cone would have at the axis point; zero or less means that it has closed
    // before reaching it.
    const double rho = c.r + c.length * std::tan(c.alpha);
    // With the apex between the body and the far end the near ring is the
    // apex itself (a cylinder has none).
    const bool toApex = rho <= 0 && c.alpha != 0;
    // For positive r and length, alpha is negative here, so the second term shortens the distance.
    // With r = 50, length = 200 and alpha = -30 degrees, rho is about -65.5 and the apex lies at
    // about 113.4.
    const double apex = toApex ? c.length + c.r / std::tan(c.alpha) : 0.0;
    const RingTrig trig = KeptRingTrig(BranchAngle, count, BranchSeam(in));
    const Tilt axis(c.beta);
    for (int i = 0; i <= count; ++i) {
        const double cos = trig.Cos(i), sin = trig.Sin(i);
        b[i] = World(c.r * cos, c.r * sin + c.offset, c.length, axis);
        a[i] = toApex ? World(0, c.offset, apex, axis) : World(rho * cos, rho * sin + c.offset, 0, axis);
    }
    return apex;
}

void BuildPipeBodyRings(const PipeBranchFigure& f, const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b,
                        int count) {
    roundbodies::BuildRoundPipeBodyRings({f.at.bodyDiameter, f.at.bodyWall, f.at.bodyLength, f.at.position}, in,
                                         side, a, b, count);
}

void BuildPipeBranchRings(const PipeBranchFigure& f, const fw::CalcInput* in, int side, fw::Point3* a,
                          fw::Point3* b, int count, bool forBendLines) {
    // Returns with the rings untouched; otherwise count + 1 points are written to each.
    if (!a || !b || count < 1) return;
    if (f.form == BranchForm::kCone)
        BuildConeBranch(f, in, side, a, b, count, forBendLines);
    else
        BuildTiltedEndBranch(f, in, side, a, b, count, forBendLines);
    roundbodies::ApplyOuterSurfaceRule(in, side, a, b, count);
}

PipeValues PipeValuesOf(const PipeBranchFigure& f, const roundbodies::BranchOnBody& method,
                        const fw::CalcInput* in) {
    PipeValues v{};
    v.input = in;
    v.figure = &f;
    v.method = method;
    v.D = Param(in, f.at.bodyDiameter);
    v.tD = Param(in, f.at.bodyWall);
    v.L = Param(in, f.at.bodyLength);
    v.z = Param(in, f.at.position);
    v.d = Param(in, f.at.branchDiameter);
    v.td = Param(in, f.at.branchWall);
    v.betaDeg = Param(in, f.at.beta);
    v.l = Param(in, f.at.branchLength);
    v.coneDeg = Param(in, f.at.coneAngle);
    v.y = Param(in, f.at.offset);
    v.holeOffset = Param(in, f.at.holeOffset);
    v.beta = v.betaDeg * kDegree;
    v.alpha = v.coneDeg * kDegree / 2;
    v.R = v.D / 2;
    // The axis leaves the body's surface R / sin beta from the axis point, and the cone widens
    // over the rest of l. With D = 200, beta = 90, l = 150, d = 80 and a cone angle of 90 degrees
    // this is 80 + 2 * 50 = 180. It is computed before the conditions run, so beta = 0 gives a
    // value that is not finite; the conditions that read it are marked gated.
    v.dAxis = v.d + 2 * (v.l - v.R / std::sin(v.beta)) * std::tan(v.alpha);
    return v;
}

bool BranchMeetsBody(const PipeValues& v) { return roundbodies::BranchMeetsBody(v.input, v.method); }

bool FarEndClearOfBody(const PipeValues& v) {
    const int nR = roundbodies::BranchCount(v.input);
    try {
        std::vector<fw::Point3> a(size_t(nR) + 1), b(size_t(nR) + 1);
        v.method.buildBranchRings(v.input, kOuterSurface, a.data(), b.data(), nR);
        // The closing point is left out because it repeats the first. A point exactly at the
        // body's radius counts as not clear.
        for (int i = 0; i < nR; ++i)
            if (std::hypot(b[size_t(i)].x, b[size_t(i)].y) <= v.D / 2) return false;
    } catch (const std::bad_alloc&) {
        // Without memory for the rings the condition counts as not met.
        return false;
    }
    return true;
}

int CheckPipeBranch(const PipeBranchFigure& f, const roundbodies::BranchOnBody& method, fw::CalcInput* input) {
    return RunChecks(input, PipeValuesOf(f, method, input), f.conditions);
}

}  // namespace fig::branches
