/*
 * Builds the two end rings of the branch and checks its parameters. A generator keeps its y and z
 * and only its x differs between the rings: fixed at the plane end, solved against the bend's
 * segments at the other. The check that the ends lie apart calls the same ring builder, so it
 * measures the rings rather than a separate formula.
 */
#include "bend_branch.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "plugin_input.h"
#include "rings.h"

namespace fig::branches {

namespace {

constexpr double kPi = std::numbers::pi;

BendBranchValues ValuesOf(const fw::CalcInput* in) {
    return {in,
            fw::ParamValue(in, 0),
            fw::ParamValue(in, 1),
            fw::ParamValue(in, 2),
            fw::ParamValue(in, 3),
            fw::ParamValue(in, 4),
            fw::ParamValue(in, 5),
            double(fw::ParamInt(in, 6))};
}

// The x of the bend's outer surface at height z on the line through
// (., y, z) parallel to x: segment by segment from the start, 0 when none of
// segments 0 .. m holds the point.
double BendSurfaceX(double centreRadius, double pipeRadius, int m, double y, double z) {
    // The loop in j stops at m: a segment at 90 degrees would divide by cos a = 0. With m = 1, l
    // is 45 degrees and the segments tried cover -22.5 to 22.5 and 22.5 to 67.5 degrees.
    const double l = kPi / 2 / (m + 1);
    const double w = std::asin(y / pipeRadius);
    const double rho = pipeRadius * std::cos(w) + centreRadius;
    for (int j = 0; j <= m; ++j) {
        const double a = j * l;
        const double x = rho * std::cos(a) - std::sin(a) * (z - rho * std::sin(a)) / std::cos(a);
        const double angle = std::atan(z / x);
        if (angle >= a - l / 2 && angle <= a + l / 2) return x;
    }
    return 0.0;
}

}  // namespace

void BuildBendBranchRings(const fw::CalcInput* in, int side, fw::Point3* endRing, fw::Point3* bendRing,
                          int count) {
    if (!endRing || !bendRing || count < 1) return;
    const BendBranchValues v = ValuesOf(in);
    // Side 1, 0 or -1 takes off 0, 1 or 2 walls: d = 100 and t = 4 give radii 50, 48 and 46.
    const double h = (v.d - (1 - side) * v.t) / 2;
    const int m = std::clamp(fw::ParamInt(in, 6), 0, fw::kMaxLoopCount);
    const double start = -kPi + fw::OptionValue(in, kOptionSeamAngle) * kDegree;
    // The last point repeats the first, so both buffers need count + 1 places.
    for (int i = 0; i <= count; ++i) {
        const double th = 2 * kPi * i / count + start;
        const double y = h * std::sin(th), z = v.h + h * std::cos(th);
        endRing[i] = {v.x, y, z};
        bendRing[i] = {BendSurfaceX(v.R0, v.Db / 2, m, y, z), y, z};
    }
    ApplyDevelopmentFace(in, side, endRing, bendRing, count + 1);
}

bool BendBranchEndsApart(const BendBranchValues& v) {
    const int n = BuilderCount(OutlineForm::kRound, DivisionValue(v.input));
    try {
        std::vector<fw::Point3> endRing(size_t(n) + 1), bendRing(size_t(n) + 1);
        BuildBendBranchRings(v.input, kOuterSurface, endRing.data(), bendRing.data(), n);
        // Equal x values fail too.
        for (int i = 0; i <= n; ++i)
            if (!(bendRing[size_t(i)].x < endRing[size_t(i)].x)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int CheckBendBranch(const BendBranchFigure& f, fw::CalcInput* input) {
    return RunChecks(input, ValuesOf(input), f.conditions);
}

std::vector<NamedPosition> ParameterNames(const BendBranchFigure&) {
    return {{"R0", 0}, {"Db", 1}, {"t", 2}, {"h", 3}, {"d", 4}, {"x", 5}, {"m", 6}};
}

}  // namespace fig::branches
