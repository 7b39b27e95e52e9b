/*
 * Computes the point rings of a cone and of a round branch through its wall, and runs the figure's
 * conditions on the same parameters. Both ring builders read a ConeWallValues, reduce its
 * diameters by the wall thickness times Walls(side), let Rings write the points and finish with
 * the outer-surface rule. The check adds the caller's method to such a struct and hands it to
 * RunChecks.
 */
#include "cone_wall_branch.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "branch_pipes.h"
#include "plugin_input.h"
#include "rings.h"

namespace fig::branches {

namespace {

constexpr double kPi = std::numbers::pi;

// Two rings about the z axis shifted by x, of radii r1 at z1 and r2 at z2,
// from -180 degrees plus the option's angle.
void Rings(const fw::CalcInput* in, int option, double x, double r1, double z1, double r2, double z2,
           fw::Point3* a, fw::Point3* b, int count) {
    const double start = -kPi + fw::OptionValue(in, option) * kDegree;
    const RingTrig trig = KeptRingTrig(StepAngle, count, start);
    // The loop includes count, so a and b each need room for count + 1 points.
    for (int i = 0; i <= count; ++i) {
        const double c = trig.Cos(i), s = trig.Sin(i);
        a[i] = {x + r1 * c, r1 * s, z1};
        b[i] = {x + r2 * c, r2 * s, z2};
    }
}

ConeWallValues ValuesOf(const fw::CalcInput* in) {
    ConeWallValues v{};
    v.input = in;
    // Entry k receives parameter k, so this order must match the positions in ParameterNames.
    double* fields[] = {&v.D0, &v.H, &v.h, &v.tb, &v.D2, &v.D1, &v.Df, &v.x0, &v.tc};
    for (int k = 0; k < int(std::size(fields)); ++k) *fields[k] = fw::ParamValue(in, k);
    return v;
}

}  // namespace

void BuildConeWallBodyRings(const fw::CalcInput* in, int side, fw::Point3* lower, fw::Point3* upper, int count) {
    if (!lower || !upper || count < 1) return;
    const ConeWallValues v = ValuesOf(in);
    // Half of t comes off the radius: with Walls(side) at 1, D1 = 300 and tc = 2 give 149.
    const double t = Walls(side) * v.tc;
    Rings(in, roundbodies::kOptionBodySeamAngle, 0, (v.D1 - t) / 2, -v.H, (v.D2 - t) / 2, 0, lower, upper, count);
    roundbodies::ApplyOuterSurfaceRule(in, side, lower, upper, count);
}

void BuildConeWallBranchRings(const fw::CalcInput* in, int side, fw::Point3* free, fw::Point3* upper, int count) {
    if (!free || !upper || count < 1) return;
    const ConeWallValues v = ValuesOf(in);
    const double t = Walls(side) * v.tb;
    Rings(in, roundbodies::kOptionBranchSeamAngle, v.x0, (v.Df - t) / 2, -v.h, (v.D0 - t) / 2, 0, free, upper,
          count);
    roundbodies::ApplyOuterSurfaceRule(in, side, free, upper, count);
}

int CheckConeWallBranch(const ConeWallBranchFigure& f, const roundbodies::BranchOnBody& method,
                        fw::CalcInput* input) {
    ConeWallValues v = ValuesOf(input);
    // Must be set before RunChecks, because the hit condition passes it to BranchMeetsBody.
    v.method = method;
    return RunChecks(input, v, f.conditions);
}

std::vector<NamedPosition> ParameterNames(const ConeWallBranchFigure&) {
    return {{"D0", 0}, {"H", 1}, {"h", 2}, {"tb", 3}, {"D2", 4}, {"D1", 5}, {"Df", 6}, {"x0", 7}, {"tc", 8}};
}

}  // namespace fig::branches
