/*
 * Turns a box figure's parameters into paired point rings, where foot[i] and top[i] are the two
 * ends of one generator, and hands them on as flat sheets, solid bodies or bend lines. SideOf
 * derives the sizes of one wall surface, BuildBoxRings makes the box's rings from them, and
 * DevelopBox, MeshBox and BoxBendLineContours all start from those rings, so they share one point
 * numbering. The condition check goes its own way: BoxValuesOf works from the outer sizes alone
 * and repeats SideOf's formulas for the foot's height and the end walls.
 */
#include "box.h"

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
struct BoxSide {
    // R and r are the radii of the pipe and the top circle. The foot's centre is the zero of z, so
    // the pipe runs from -p to L - p, and v is the z of the top circle's centre.
    double R, r, halfLength, halfWidth, H, v, p, L;
    double X;       // sqrt(Dk^2 - wk^2): the long sides lie at x = X / 2
    double b1, b2;  // end-wall inclinations
    // z of the +z and -z end walls at height x.
    double EndPlus(double x) const { return v + r + std::tan(b1) * (H - x); }
    // The sign is mirrored against EndPlus, so a positive inclination makes either wall lean
    // outwards from the top towards the foot.
    double EndMinus(double x) const { return v - r - std::tan(b2) * (H - x); }
};

// k is the number of wall thicknesses taken off each diameter, length and width; height, shift,
// position and pipe length are the same on every surface.
BoxSide SideOf(const BoxFigure& f, const fw::CalcInput* in, int side) {
    const double k = Walls(side);
    const double s = Param(in, f.at.boxWall);
    const double Dk = Param(in, f.at.pipeDiameter) - k * Param(in, f.at.pipeWall);
    const double dk = Param(in, f.at.topDiameter) - k * s;
    const double lk = Param(in, f.at.footLength) - k * s;
    const double wk = Param(in, f.at.footWidth) - k * s;
    BoxSide b{};
    b.R = Dk / 2;
    b.r = dk / 2;
    b.halfLength = lk / 2;
    b.halfWidth = wk / 2;
    b.H = Param(in, f.at.height);
    b.v = Param(in, f.at.topShift);
    b.p = Param(in, f.at.position);
    b.L = Param(in, f.at.pipeLength);
    // A point of the pipe at y = wk / 2 has x = X / 2: with Dk = 100 and wk = 60, X is 80 and the
    // long sides lie at x = 40, y = 30. A foot wider than the pipe gives NaN here.
    b.X = std::sqrt(Dk * Dk - wk * wk);
    // The slope runs from the top circle's edge to the foot's end: lk = 120, dk = 60, v = 0, H =
    // 100 and X = 80 give tan(b1) = 60 / 120, so EndPlus(40) = 30 + 0.5 * 60 = 60, half the foot's
    // length.
    b.b1 = std::atan2(lk - dk - 2 * b.v, 2 * b.H - b.X);
    b.b2 = std::atan2(lk - dk + 2 * b.v, 2 * b.H - b.X);
    return b;
}

// An end curve across the pipe from y = y1 to y = -y1 with n steps, on the
// end wall `plus` (+z) or not, all its generators from the top point.
void FillEndCurve(const BoxSide& b, bool plus, double y1, fw::Point3* foot, fw::Point3* top, int first, int n) {
    const fw::Point3 apex{b.H, 0, plus ? b.v + b.r : b.v - b.r};
    for (int j = 0; j <= n; ++j) {
        // Equal steps in y, not in angle: y1 = 30 and n = 4 give 30, 15, 0, -15, -30. A negative
        // y1 runs the curve the other way.
        const double y = y1 * (1 - 2.0 * j / n);
        const double x = std::sqrt(b.R * b.R - y * y);
        foot[first + j] = {x, y, plus ? b.EndPlus(x) : b.EndMinus(x)};
        top[first + j] = apex;
    }
}

}  // namespace

void BuildBoxRings(const BoxFigure& f, const fw::CalcInput* in, int side, fw::Point3* foot, fw::Point3* top,
                   int n) {
    // n = 0 would divide by zero in the end curves. Both rings need room for BoxRingPoints(n)
    // points.
    if (!foot || !top || n < 1) return;
    const BoxSide b = SideOf(f, in, side);
    const double x = b.X / 2, y = b.halfWidth, z = b.halfLength, r = b.r, v = b.v, H = b.H;
    // Side middles and corner fans; the end curves follow after the
    // projection.
    foot[0] = {x, y, 0};
    top[0] = {H, r, v};
    foot[3 * n + 4] = {x, -y, 0};
    top[3 * n + 4] = {H, -r, v};
    foot[6 * n + 8] = foot[0];
    top[6 * n + 8] = top[0];
    // In each fan the foot stays on its corner while the top walks a quarter of the circle; the
    // quarters follow one another round the ring, so neighbouring fans and side middles join up.
    for (int j = 0; j <= n; ++j) {
        const auto [c, s] = QuarterSteps(j, n);
        foot[1 + j] = {x, y, z};
        top[1 + j] = {H, r * c, v + r * s};
        foot[2 * n + 3 + j] = {x, -y, z};
        top[2 * n + 3 + j] = {H, -r * s, v + r * c};
        foot[3 * n + 5 + j] = {x, -y, -z};
        top[3 * n + 5 + j] = {H, -r * c, v - r * s};
        foot[5 * n + 7 + j] = {x, y, -z};
        top[5 * n + 7 + j] = {H, r * s, v - r * c};
    }
    // A corner hidden behind the pipe's curvature from its top point moves
    // up its generator to where the generator first meets the pipe.
    for (int i = 0; i < BoxRingPoints(n); ++i) ProjectOntoPipe(top[i], foot[i], b.R, true);
    // The curves take their y from the projected corner, the last point of the fan before them, so
    // they join it even where the projection has moved it. The second starts at a negative y and
    // so runs back to +y.
    FillEndCurve(b, true, foot[n + 1].y, foot, top, n + 2, n);
    FillEndCurve(b, false, foot[4 * n + 5].y, foot, top, 4 * n + 6, n);
    // Must come last, since the steps above address the points by their unreversed indices.
    roundbodies::ApplyOuterSurfaceRule(in, side, foot, top, BoxRingPoints(n) - 1);
}

void BuildBoxPipeRings(const BoxFigure& f, const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b,
                       int nB) {
    roundbodies::BuildRoundPipeBodyRings({f.at.pipeDiameter, f.at.pipeWall, f.at.pipeLength, f.at.position}, in,
                                         side, a, b, nB);
}

int DevelopBox(const BoxFigure& f, const fw::CalcInput* in, fw::PlaneResult* plane) {
    if (!plane) return fw::kExportDone;
    try {
        const int nB = roundbodies::BodyCount(in);
        const int n = QuarterDivisions(in);
        // One size serves both kinds of ring: nB + 1 points for the pipe and 6n + 9 for the box.
        // With nB = 36 and n = 4 the pipe decides, with 37 points.
        const size_t size = size_t(std::max(nB, BoxRingPoints(n) - 1)) + 1;
        Ring a(size), b(size);
        BuildBoxPipeRings(f, in, kDevelopmentSurface, a.data(), b.data(), nB);
        Ring foot(size), top(size);
        BuildBoxRings(f, in, kDevelopmentSurface, foot.data(), top.data(), n);
        std::vector<fw::Point2> hole(size_t(BoxRingPoints(n)));
        const BoxSide s = SideOf(f, in, kDevelopmentSurface);
        // The hole comes from the same foot ring as the box sheet, so both edges have matching
        // points.
        UnrollHole(in, kDevelopmentSurface, foot.data(), BoxRingPoints(n), s.p, s.R, nB, hole.data());
        AppendPipeWithHole(plane, a, b, nB, hole);
        AppendDevelopedSheet(plane, foot.data(), top.data(), BoxRingPoints(n) - 1);
    } catch (const std::bad_alloc&) {
    }
    // Running out of memory also ends here, with whatever had been appended by then.
    return fw::kExportDone;
}

int MeshBox(const BoxFigure& f, const fw::CalcInput* in, fw::SpaceResult* space) {
    if (!space) return fw::kExportDone;
    try {
        const int nB = roundbodies::BodyCount(in);
        const int n = QuarterDivisions(in);
        const size_t size = size_t(std::max(nB, BoxRingPoints(n) - 1)) + 1;
        Ring a0(size), b0(size), a1(size), b1(size);
        fw::SpaceBody* pipe = fw::AppendSpaceBody(space);
        if (!pipe) return fw::kExportDone;
        // The strips under the box take the foot's angle and the end walls'
        // inclinations from the outer sizes on every side.
        const BoxSide outer = SideOf(f, in, kOuterSurface);
        const double g0 = std::asin(outer.halfWidth / outer.R);
        // One strip covers the angles -g0 to g0, from the pipe's start to the -z end wall or from
        // the +z end wall to the pipe's end. Its edge at the box follows the wall's slope, as x
        // changes with the angle.
        auto strip = [&](int side, Ring& a, Ring& b, bool start) {
            BoxSide s = SideOf(f, in, side);
            s.b1 = outer.b1;
            s.b2 = outer.b2;
            for (int i = 0; i <= nB; ++i) {
                const double t = -g0 + 2 * g0 * i / nB;
                const double x = s.R * std::cos(t), y = s.R * std::sin(t);
                a[size_t(i)] = {x, y, start ? -s.p : s.EndPlus(x)};
                b[size_t(i)] = {x, y, start ? s.EndMinus(x) : s.L - s.p};
            }
            roundbodies::ApplyOuterSurfaceRule(in, side, a.data(), b.data(), nB);
        };
        // The first part of the pipe runs its full length beside the opening. The same four rings
        // are refilled for each part and then for the box, so each AppendWall must come before the
        // next fill.
        for (auto [side, a, b] : {std::tuple{kOuterSurface, &a1, &b1}, std::tuple{kInnerSurface, &a0, &b0}}) {
            const BoxSide s = SideOf(f, in, side);
            BuildPipeArcRings(s.R, std::asin(s.halfWidth / s.R), -s.p, s.L - s.p, a->data(), b->data(), nB);
        }
        AppendWall(pipe, a0, b0, a1, b1, nB);
        AppendCutEdges(pipe, a0, b0, a1, b1, nB);
        for (bool start : {false, true}) {
            strip(kOuterSurface, a1, b1, start);
            strip(kInnerSurface, a0, b0, start);
            AppendWall(pipe, a0, b0, a1, b1, nB);
        }
        fw::SpaceBody* box = fw::AppendSpaceBody(space);
        if (!box) return fw::kExportDone;
        BuildBoxRings(f, in, kOuterSurface, a1.data(), b1.data(), n);
        BuildBoxRings(f, in, kInnerSurface, a0.data(), b0.data(), n);
        AppendWall(box, a0, b0, a1, b1, BoxRingPoints(n) - 1);
    } catch (const std::bad_alloc&) {
    }
    return fw::kExportDone;
}

void BoxBendLineContours(const BoxFigure& f, const fw::CalcInput* in, fw::Point3** foot, fw::Point3** top,
                         int n) {
    if (!foot || !top || !*foot || !*top || n < 0) return;
    // n lines inside a fan need n + 1 divisions. The caller's buffers must hold the full ring of
    // 6n + 15 points, although only 4n + 10 remain.
    const int b = n + 1;
    BuildBoxRings(f, in, kDevelopmentSurface, *foot, *top, b);
    // Keep the four corner fans and the seam at both ends: drop the -z end
    // curve, the middle of the -y side and the +z end curve (the same
    // indices in the reversed rings of option 7).
    int to = 0;
    // Compacting in place works because `to` never passes i. For n = 3, b is 4: of 33 points, 6 to
    // 10, 16 and 22 to 26 go and 22 stay. Reversal maps i to 32 - i, which swaps the two curves
    // and keeps 16.
    for (int i = 0; i < BoxRingPoints(b); ++i) {
        const bool endCurve = (i >= b + 2 && i <= 2 * b + 2) || (i >= 4 * b + 6 && i <= 5 * b + 6);
        if (endCurve || i == 3 * b + 4) continue;
        (*foot)[to] = (*foot)[i];
        (*top)[to] = (*top)[i];
        ++to;
    }
}

BoxValues BoxValuesOf(const BoxFigure& f, const fw::CalcInput* in) {
    BoxValues v{};
    v.D = Param(in, f.at.pipeDiameter);
    v.s = Param(in, f.at.boxWall);
    v.d = Param(in, f.at.topDiameter);
    v.L = Param(in, f.at.pipeLength);
    v.p = Param(in, f.at.position);
    v.v = Param(in, f.at.topShift);
    v.l = Param(in, f.at.footLength);
    v.w = Param(in, f.at.footWidth);
    v.H = Param(in, f.at.height);
    v.t = Param(in, f.at.pipeWall);
    v.rule = f.rule;
    // Keep these three formulas in step with SideOf. They run before any condition is tested, so a
    // foot wider than the pipe gives NaN, and the stop at "footfits" guards the conditions that
    // read them.
    v.X = std::sqrt(v.D * v.D - v.w * v.w);
    v.b1 = std::atan2(v.l - v.d - 2 * v.v, 2 * v.H - v.X);
    v.b2 = std::atan2(v.l - v.d + 2 * v.v, 2 * v.H - v.X);
    return v;
}

int CheckBox(const BoxFigure& f, fw::CalcInput* input) {
    return RunChecks(input, BoxValuesOf(f, input), f.conditions);
}

}  // namespace fig::saddles
