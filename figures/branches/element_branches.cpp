/*
 * Computes the point rings of a round transition and of the branch standing on it, tells on which
 * side of the dividing plane a point lies, and runs the figure's conditions. Parameters are read
 * through the positions in f.at, so the same functions serve figures that order them differently.
 * The branch is first built whole, then its base ring is moved into the dividing plane, the same
 * plane the side test uses.
 */
#include "element_branches.h"

#include <cmath>
#include <numbers>

#include "branch_pipes.h"
#include "plugin_input.h"
#include "rings.h"

namespace fig::branches {

namespace {

constexpr double kPi = std::numbers::pi;

// The dividing plane's normal (H, 0, -e) and offset e a: n . p = c.
struct DividingPlane {
    double H, e, a;
    // Zero on the plane, positive towards +x while H > 0; the normal is not of unit length, so use
    // only signs and ratios. With H = 300, e = 100, a = 100 the end centres (0, 0, -100) and (100,
    // 0, 200) both give 0.
    double Side(const fw::Point3& p) const { return H * p.x - e * p.z - e * a; }
};

DividingPlane PlaneOf(const ElementBranchFigure& f, const fw::CalcInput* in) {
    return {Param(in, f.at.height), Param(in, f.at.upperOffset), Param(in, f.at.depth)};
}

}  // namespace

void BuildElementBodyRings(const ElementBranchFigure& f, const fw::CalcInput* in, int side, fw::Point3* lower,
                           fw::Point3* upper, int count) {
    if (!lower || !upper || count < 1) return;
    const double t = Walls(side) * Param(in, f.at.elementWall);
    const double r1 = (Param(in, f.at.lowerDiameter) - t) / 2, r2 = (Param(in, f.at.upperDiameter) - t) / 2;
    const double gamma = Param(in, f.at.gamma) * kDegree;
    const double cg = std::cos(gamma), sg = std::sin(gamma);
    const double H = Param(in, f.at.height), a = Param(in, f.at.depth), e = Param(in, f.at.upperOffset);
    const double start = -kPi + fw::OptionValue(in, roundbodies::kOptionBodySeamAngle) * kDegree;
    const RingTrig trig = KeptRingTrig(StepAngle, count, start);
    for (int i = 0; i <= count; ++i) {
        const double c = trig.Cos(i), s = trig.Sin(i);
        lower[i] = {r1 * c, r1 * s, -a};
        // Tilting about y leaves r2 * s alone and splits r2 * c between x and z; at gamma = 90
        // degrees the ring lies in the plane x = e.
        upper[i] = {e + r2 * c * cg, r2 * s, H - a - r2 * c * sg};
    }
    roundbodies::ApplyOuterSurfaceRule(in, side, lower, upper, count);
}

void BuildElementBranchRings(const ElementBranchFigure& f, const fw::CalcInput* in, int side, fw::Point3* base,
                             fw::Point3* free, int count) {
    if (!base || !free || count < 1) return;
    const ConeBranch c{(Param(in, f.at.branchDiameter) - Walls(side) * Param(in, f.at.branchWall)) / 2,
                       Param(in, f.at.coneAngle) * kDegree / 2, Param(in, f.at.beta) * kDegree,
                       Param(in, f.at.branchLength), Param(in, f.at.offset)};
    BuildConeBranchRings(c, in, base, free, count);
    // Each base point along its generator into the dividing plane; a
    // generator parallel to the plane keeps its point.
    const DividingPlane plane = PlaneOf(f, in);
    for (int i = 0; i <= count; ++i) {
        fw::Point3& A = base[i];
        const fw::Point3& B = free[i];
        const double across = plane.H * (B.x - A.x) - plane.e * (B.z - A.z);
        if (across == 0) continue;
        // Side changes linearly along the generator and vanishes at this w: with H = 300, e = 0,
        // A.x = -50 and B.x = 150 it is 15000 / 60000 = 0.25. Since w is not clamped, a negative
        // one lengthens the generator past A.
        const double w = -plane.Side(A) / across;
        // Upright (e = 0) the plane is x = 0 itself.
        A = {plane.e == 0 ? 0.0 : A.x + w * (B.x - A.x), A.y + w * (B.y - A.y), A.z + w * (B.z - A.z)};
    }
    roundbodies::ApplyOuterSurfaceRule(in, side, base, free, count);
}

int IsOnElementBranchSide(const ElementBranchFigure& f, const fw::CalcInput* in, const fw::Point3* p) {
    // A null point gives -1 and is tested before Side reads it.
    return p && PlaneOf(f, in).Side(*p) > 0 ? 1 : -1;
}

int CheckElementBranch(const ElementBranchFigure& f, const roundbodies::BranchOnBody& method, fw::CalcInput* in) {
    const ElementPositions& p = f.at;
    // Filled by position, so the order must follow the members of ElementValues; two swapped
    // doubles would still compile. Angles stay in degrees, as the conditions convert them.
    const ElementValues v{in,
                          method,
                          Param(in, p.lowerDiameter),
                          Param(in, p.upperDiameter),
                          Param(in, p.branchDiameter),
                          Param(in, p.elementWall),
                          Param(in, p.branchWall),
                          Param(in, p.height),
                          Param(in, p.branchLength),
                          Param(in, p.beta),
                          Param(in, p.gamma),
                          Param(in, p.coneAngle),
                          Param(in, p.upperOffset),
                          Param(in, p.offset),
                          Param(in, p.depth)};
    return RunChecks(in, v, f.conditions);
}

}  // namespace fig::branches
