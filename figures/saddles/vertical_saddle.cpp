/*
 * Builds a tapered saddle joining a round top opening to a foot with straight sides and round ends
 * on a pipe, and delivers it as curves, flat patterns, solids and checks. Parameters become the
 * sizes of one surface side; the foot is drawn in the plane x = R, then each point moves along its
 * generator onto the pipe, whose axis is z. The flat pattern, the saddle solid, the bend lines and
 * the foot check share one closed curve construction. The pipe solid uses a split version of the
 * same outline, so its opening follows the saddle's foot.
 */
#include "vertical_saddle.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <tuple>

#include "lists.h"
#include "pipe_body.h"
#include "plugin_input.h"
#include "result_codes.h"
#include "results.h"

namespace fig::saddles {

namespace {

// The sizes of one surface side.
struct SaddleSide {
    double R, r, u, a;  // pipe radius, top radius, half foot width, half length of the straight sides
    // X is the height of the top circle above the pipe axis and Z its shift along that axis. The
    // origin lies p from the pipe's start, so a pipe of length L spans z from -p to L - p.
    double X, Z, p, L;
};

SaddleSide SideOf(const VerticalSaddleFigure& f, const fw::CalcInput* in, int side) {
    const double k = Walls(side);
    const double t = Param(in, f.at.saddleWall);
    SaddleSide s{};
    s.R = (Param(in, f.at.pipeDiameter) - k * Param(in, f.at.pipeWall)) / 2;
    s.r = (Param(in, f.at.topDiameter) - k * t) / 2;
    s.u = (Param(in, f.at.footWidth) - k * t) / 2;
    // The wall term cancels, so both surfaces share the same straight sides and only the round
    // ends differ in radius. With foot length 300, width 100 and k * t = 4, a is (296 - 96) / 2 =
    // 100 while u is 48.
    s.a = ((Param(in, f.at.footLength) - k * t) - (Param(in, f.at.footWidth) - k * t)) / 2;
    s.X = Param(in, f.at.height);
    s.Z = Param(in, f.at.topShift);
    s.p = Param(in, f.at.position);
    s.L = Param(in, f.at.pipeLength);
    return s;
}

// Projects every foot point onto the pipe from its top point; whether
// every generator met it properly within its length on the +x half.
bool ProjectFoot(const SaddleSide& s, const fw::Point3* top, fw::Point3* foot, int count) {
    bool on = true;
    for (int i = 0; i < count; ++i) {
        const double delta = ProjectOntoPipe(top[i], foot[i], s.R, false);
        // The projection comes before this test and the loop never stops early, so one bad point
        // still leaves the whole foot projected for callers that ignore the result. The bounds are
        // strict: with p = 200 and L = 1000, z must lie between -200 and 800, ends excluded.
        on = on && delta > 0 && foot[i].x > 0 && foot[i].z > -s.p && foot[i].z < s.L - s.p;
    }
    return on;
}

// The saddle curves before option 7's rule; whether the foot lies on the
// pipe.
bool SaddleCurves(const SaddleSide& s, fw::Point3* top, fw::Point3* foot, int b) {
    // The curve is closed, with 8 * b + 1 points starting and ending at the middle of the side z =
    // -u. For b = 2, indices 0-2 and 14-16 are the halves of that side, 2-6 the round end at y <
    // 0, 6-10 the side z = +u and 10-14 the other round end. Neighbouring sections write the same
    // point at their shared index.
    const fw::Point3 low{s.X, 0, s.Z - s.r}, high{s.X, 0, s.Z + s.r};
    for (int i = 0; i <= b; ++i) {
        // All generators of a straight side start from one top point, which makes that side a flat
        // triangle; the round ends form the conical parts.
        top[i] = low;
        foot[i] = {s.R, -s.a * i / b, -s.u};
        top[7 * b + i] = low;
        foot[7 * b + i] = {s.R, s.a * (b - i) / b, -s.u};
    }
    for (int j = 0; j <= 2 * b; ++j) {
        // psi = 3 pi / 2 - phi on the side y < 0, pi / 2 - phi on y > 0.
        const auto [c, sn] = QuarterSteps(j, b);
        top[b + j] = {s.X, -s.r * sn, s.Z - s.r * c};
        foot[b + j] = {s.R, -s.u * sn - s.a, -s.u * c};
        top[3 * b + j] = high;
        foot[3 * b + j] = {s.R, s.a * (j - b) / b, s.u};
        top[5 * b + j] = {s.X, s.r * sn, s.Z + s.r * c};
        foot[5 * b + j] = {s.R, s.a + s.u * sn, s.u * c};
    }
    return ProjectFoot(s, top, foot, SaddleCurvePoints(b));
}

// The half of the foot curve with z <= 0 (sign -1) or z >= 0 (sign +1), 4b
// + 1 points from its y < 0 end to its y > 0 end, projected onto the pipe.
void HalfFoot(const SaddleSide& s, int sign, fw::Point3* top, fw::Point3* foot, int b) {
    for (int i = 0; i <= b; ++i) {
        // psi = pi - phi on the side y < 0, pi / 2 - phi on y > 0.
        const auto [c, sn] = QuarterSteps(i, b);
        // At i = 0 the sign has no effect, and likewise at the last point, so both halves of the
        // foot meet in the same two end points.
        top[i] = {s.X, -s.r * c, s.Z + sign * s.r * sn};
        foot[i] = {s.R, -s.u * c - s.a, sign * s.u * sn};
        top[3 * b + i] = {s.X, s.r * sn, s.Z + sign * s.r * c};
        foot[3 * b + i] = {s.R, s.a + s.u * sn, sign * s.u * c};
    }
    for (int j = 0; j <= 2 * b; ++j) {
        top[b + j] = {s.X, 0, s.Z + sign * s.r};
        foot[b + j] = {s.R, s.a * (j - b) / b, sign * s.u};
    }
    ProjectFoot(s, top, foot, 4 * b + 1);
}

// The pipe between its start and the foot's half facing it (start) or
// between the other half and its end.
void BuildPartRings(const VerticalSaddleFigure& f, const fw::CalcInput* in, int side, bool start, Ring& a,
                    Ring& b, int count) {
    const SaddleSide s = SideOf(f, in, side);
    Ring top(a.size());
    // The foot goes into the ring with the larger z for the start part and the smaller z for the
    // end part, so a precedes b along the axis in both.
    HalfFoot(s, start ? -1 : 1, top.data(), start ? b.data() : a.data(), count);
    // Each foot point keeps its x and y and only z moves to the pipe's end, which gives wall lines
    // parallel to the axis.
    for (int i = 0; i <= 4 * count; ++i) {
        const fw::Point3 on = start ? b[size_t(i)] : a[size_t(i)];
        (start ? a : b)[size_t(i)] = {on.x, on.y, start ? -s.p : s.L - s.p};
    }
    roundbodies::ApplyOuterSurfaceRule(in, side, a.data(), b.data(), 4 * count);
}

// The polar angle of the foot's outermost point on the pipe.
double FootAngle(const SaddleSide& s, double halfLength) {
    fw::Point3 foot{s.R, halfLength, 0};
    // The top shift can be left out because the angle depends on x alone, and a shift along the
    // axis does not change where the line meets the pipe in x and y.
    ProjectOntoPipe({s.X, s.r, 0}, foot, s.R, false);
    // Rounding can push the ratio just past 1, where acos would return NaN; the clamp turns that
    // into angle 0.
    return std::acos(std::clamp(foot.x / s.R, -1.0, 1.0));
}

}  // namespace

void BuildVerticalSaddleCurves(const VerticalSaddleFigure& f, const fw::CalcInput* in, int side, fw::Point3* top,
                               fw::Point3* foot, int b) {
    // Both arrays need room for 8 * b + 1 points. A b below 1 would divide by zero in the curve
    // formulas.
    if (!top || !foot || b < 1) return;
    SaddleCurves(SideOf(f, in, side), top, foot, b);
    roundbodies::ApplyOuterSurfaceRule(in, side, top, foot, SaddleCurvePoints(b) - 1);
}

void BuildVerticalSaddlePipeRings(const VerticalSaddleFigure& f, const fw::CalcInput* in, int side,
                                  fw::Point3* a, fw::Point3* b, int count) {
    roundbodies::BuildRoundPipeBodyRings({f.at.pipeDiameter, f.at.pipeWall, f.at.pipeLength, f.at.position}, in,
                                         side, a, b, count);
}

int DevelopVerticalSaddle(const VerticalSaddleFigure& f, const fw::CalcInput* in, fw::PlaneResult* plane) {
    if (!plane) return fw::kExportDone;
    try {
        const int nB = roundbodies::BodyCount(in);
        const int e = QuarterDivisions(in);
        // The same size serves the pipe rings with 4 * nB steps and the saddle curves with 8 * e
        // steps; the extra one is the closing point.
        const size_t size = size_t(std::max(4 * nB, 8 * e)) + 1;
        Ring a(size), b(size), top(size), foot(size);
        BuildVerticalSaddlePipeRings(f, in, kDevelopmentSurface, a.data(), b.data(), nB);
        BuildVerticalSaddleCurves(f, in, kDevelopmentSurface, top.data(), foot.data(), e);
        std::vector<fw::Point2> hole(size_t(SaddleCurvePoints(e)));
        const SaddleSide s = SideOf(f, in, kDevelopmentSurface);
        // The hole is unrolled from the foot curve just built for the development surface, so s
        // must come from that same side.
        UnrollHole(in, kDevelopmentSurface, foot.data(), SaddleCurvePoints(e), s.p, s.R, nB, hole.data());
        AppendPipeWithHole(plane, a, b, nB, hole);
        AppendDevelopedSheet(plane, foot.data(), top.data(), 8 * e);
    } catch (const std::bad_alloc&) {
    }
    return fw::kExportDone;
}

int MeshVerticalSaddle(const VerticalSaddleFigure& f, const fw::CalcInput* in, fw::SpaceResult* space) {
    if (!space) return fw::kExportDone;
    try {
        const int nB = roundbodies::BodyCount(in);
        const int e = QuarterDivisions(in);
        const size_t size = size_t(std::max(4 * nB, 8 * e)) + 1;
        Ring a0(size), b0(size), a1(size), b1(size);
        fw::SpaceBody* pipe = fw::AppendSpaceBody(space);
        if (!pipe) return fw::kExportDone;
        for (auto [side, a, b] : {std::tuple{kOuterSurface, &a1, &b1}, std::tuple{kInnerSurface, &a0, &b0}}) {
            const SaddleSide s = SideOf(f, in, side);
            // This equals a + u, the y of the foot's tip in HalfFoot, so the arc piece ends where
            // the pieces beside the foot begin.
            const double halfLength = (Param(in, f.at.footLength) - Walls(side) * Param(in, f.at.saddleWall)) / 2;
            BuildPipeArcRings(s.R, FootAngle(s, halfLength), -s.p, s.L - s.p, a->data(), b->data(), nB);
        }
        AppendWall(pipe, a0, b0, a1, b1, nB);
        // The arc piece above covers the part of the circumference clear of the foot over the full
        // length; these two passes add the pipe before and behind the foot.
        for (bool start : {false, true}) {
            BuildPartRings(f, in, kOuterSurface, start, a1, b1, nB);
            BuildPartRings(f, in, kInnerSurface, start, a0, b0, nB);
            AppendWall(pipe, a0, b0, a1, b1, 4 * nB);
        }
        fw::SpaceBody* saddle = fw::AppendSpaceBody(space);
        if (!saddle) return fw::kExportDone;
        // The ring buffers are reused: the a rings now hold the top curves and the b rings the
        // feet, again outer in a1, b1 and inner in a0, b0.
        BuildVerticalSaddleCurves(f, in, kOuterSurface, a1.data(), b1.data(), e);
        BuildVerticalSaddleCurves(f, in, kInnerSurface, a0.data(), b0.data(), e);
        AppendWall(saddle, a0, b0, a1, b1, 8 * e);
    } catch (const std::bad_alloc&) {
    }
    return fw::kExportDone;
}

void VerticalSaddleBendLineContours(const VerticalSaddleFigure& f, const fw::CalcInput* in, fw::Point3** top,
                                    fw::Point3** foot, int n) {
    if (!top || !foot || !*top || !*foot || n < 0) return;
    // The arrays must hold the full curve of 8 * b + 1 points while it is built, although only 4 *
    // n + 6 remain. With n = 1, 17 points are built and 10 kept.
    const int b = n + 1;
    // The bend values come from the surface that is developed: its own
    // curves, the flat foot in the plane x = R.
    BuildVerticalSaddleCurves(f, in, kDevelopmentSurface, *top, *foot, b);
    int to = 0;
    for (int i = 0; i < SaddleCurvePoints(b); ++i) {
        // Only the round ends stay, including their border points. Packing in place works because
        // the write index never passes the read index.
        if (!((i >= b && i <= 3 * b) || (i >= 5 * b && i <= 7 * b))) continue;
        (*top)[to] = (*top)[i];
        (*foot)[to] = (*foot)[i];
        ++to;
    }
}

bool FootOnPipe(const VerticalSaddleValues& v) {
    // The finer of the two divisions is used, so the foot is sampled at least as densely as in the
    // development or the mesh.
    const int b = std::max(roundbodies::BodyCount(v.input), QuarterDivisions(v.input));
    try {
        Ring top(size_t(SaddleCurvePoints(b))), foot(top.size());
        for (int side : {kOuterSurface, kDevelopmentSurface})
            if (!SaddleCurves(SideOf(*v.figure, v.input, side), top.data(), foot.data(), b)) return false;
    } catch (const std::bad_alloc&) {
        // Without memory the foot cannot be confirmed, so the condition counts as not met.
        return false;
    }
    return true;
}

VerticalSaddleValues VerticalSaddleValuesOf(const VerticalSaddleFigure& f, const fw::CalcInput* in) {
    VerticalSaddleValues v{};
    v.input = in;
    // Only pointers are stored, so the figure and the input must outlive the returned values.
    v.figure = &f;
    v.D = Param(in, f.at.pipeDiameter);
    v.t = Param(in, f.at.saddleWall);
    v.d = Param(in, f.at.topDiameter);
    v.L = Param(in, f.at.pipeLength);
    v.p = Param(in, f.at.position);
    v.Z = Param(in, f.at.topShift);
    v.W = Param(in, f.at.footWidth);
    v.X = Param(in, f.at.height);
    v.T = Param(in, f.at.pipeWall);
    v.F = Param(in, f.at.footLength);
    return v;
}

int CheckVerticalSaddle(const VerticalSaddleFigure& f, fw::CalcInput* input) {
    // The values are read once, before the checks start.
    return RunChecks(input, VerticalSaddleValuesOf(f, input), f.conditions);
}

}  // namespace fig::saddles
