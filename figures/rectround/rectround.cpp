/*
 * Turns the entered values of a rectangle-to-round transition into paired point outlines and tests
 * them against the figure's conditions. The input is first read into a plain parameter struct;
 * SizesFor reduces it to the dimensions of one sheet surface, and BuildRing passes these to the
 * shared corner ring builder. The contour builders then cut the finished ring in the caller's
 * arrays, so it has to be built first. For an end tilted about two axes, the conditions sample the
 * outline from that same path.
 */
#include "rectround.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "corner_ring.h"
#include "plugin_input.h"

namespace fig::rectround {
namespace {

constexpr double kPi = std::numbers::pi;

double Radians(double degrees) { return degrees * kPi / 180; }

// Any placement but kOffset counts, kConcentric included, so a row without a tilt has to carry
// kOffset to get the shorter condition list.
bool Tilted(const RectRoundFigure& f) {
    return f.placement != Placement::kOffset;
}

}  // namespace

RectRoundParams ReadParams(const RectRoundFigure& f, const fw::CalcInput* in) {
    const RectRoundPositions& at = f.at;
    RectRoundParams p{};
    p.D = Param(in, at.D), p.H = Param(in, at.H), p.B = Param(in, at.B), p.A = Param(in, at.A);
    p.t = Param(in, at.t), p.xc = Param(in, at.xc), p.yc = Param(in, at.yc);
    p.alpha = Param(in, at.alpha), p.beta = Param(in, at.beta);
    p.seam = Choice(in, at.seam);
    p.fibreRect = Choice(in, at.fibreRect), p.fibreRound = Choice(in, at.fibreRound);
    p.reverse = fw::OptionChoice(in, recttrans::kOptionOuterSurface) == 1;
    p.divisions = fw::OptionInt(in, recttrans::kOptionDivisions);
    return p;
}

// The outer surface rounds its corners by t around the sharp inner edge: with A = 100 and t = 2
// its half side is 50 and its radius 2, which puts the arc centre at 48, exactly the inner half
// side.
EndSizes SizesFor(const RectRoundParams& p, int side) {
    const double A = p.A, B = p.B, D = p.D, t = p.t;
    switch (side) {
        case recttrans::kInnerSurface: return {A - 2 * t, B - 2 * t, 0.0, (D - 2 * t) / 2};
        case recttrans::kOuterSurface: return {A, B, t, D / 2};
        case recttrans::kDevelopmentSurface: break;
        default: return {A, B, 0.0, D / 2};
    }
    EndSizes s{};
    // Choices 0, 1 and 2 keep that arc centre, with half sides 48, 49, 50 and radii 0, 1, 2. Any
    // other choice takes the entered sides with sharp corners.
    switch (p.fibreRect) {
        case 0: s.a = A - 2 * t, s.b = B - 2 * t, s.r = 0.0; break;
        case 1: s.a = A - t, s.b = B - t, s.r = t / 2; break;
        case 2: s.a = A, s.b = B, s.r = t; break;
        default: s.a = A, s.b = B, s.r = 0.0; break;
    }
    // Chosen independently of the rectangle's fibre; a choice other than 0 or 1 gives the outer
    // radius.
    s.R = p.fibreRound == 0 ? (D - 2 * t) / 2 : p.fibreRound == 1 ? (D - t) / 2 : D / 2;
    return s;
}

void BuildRing(const RectRoundFigure& f, const RectRoundParams& p, int side, fw::Point3* rect,
               fw::Point3* round, int n) {
    const EndSizes s = SizesFor(p, side);
    const CornerRing ring{s.a / 2, s.b / 2, {s.r, s.r, s.r, s.r}, s.R, f.placement,
                          MakeEndPose(p.xc, p.yc, p.H, Radians(p.alpha), Radians(p.beta)),
                          f.placement == Placement::kTurned};
    BuildCornerRing(ring, rect, round, n);
}

int BuildContours(const RectRoundFigure& f, const RectRoundParams& p, SeamLayout layout, int piece,
                  int side, fw::Point3* rect, fw::Point3* round, int n) {
    if (n < 1) return 0;
    BuildRing(f, p, side, rect, round, n);
    return recttrans::CutPieceAtSeams(recttrans::SeamTable::kAllSeams, layout, p.seam, piece, rect, round, n,
                                      side == recttrans::kDevelopmentSurface && p.reverse);
}

void BuildCheckContours(const RectRoundFigure& f, const RectRoundParams& p, int side,
                        fw::Point3* rect, fw::Point3* round, int n) {
    if (n < 1) return;
    BuildRing(f, p, side, rect, round, n);
    // The start is fixed at 0, so the entered seam has no influence on the conditions.
    recttrans::CutPiece(SeamLayout::kWhole, 0, 0, rect, round, n,
                        side == recttrans::kDevelopmentSurface && p.reverse);
}

namespace {

using V = RectRoundValues;

// Every point of the outer round outline above the rectangle plane, at the
// drivers' doubled division count.
bool EndPlaneAbove(const V& v) {
    const auto build = [&](fw::Point3* rect, fw::Point3* round, int n) {
        BuildCheckContours(*v.figure, v.p, recttrans::kOuterSurface, rect, round, n);
    };
    return RoundEndAbove(build, 2 * fw::ClampLoopCount(v.p.divisions));
}
using Tilt = RoundEndTiltChecks<V, &EndPlaneAbove>;

constexpr auto kOffsetChecks = SizeChecks<V>();
constexpr auto kTiltedChecks = Join(Join(kOffsetChecks, Tilt::kLimits), Tilt::kEndAbove);
constexpr auto kTwoTiltsChecks = Join(Join(kOffsetChecks, Tilt::kLimits), Tilt::kSecondTilt);

}  // namespace

Checks<RectRoundValues> Conditions(const RectRoundFigure& f) {
    if (!Tilted(f)) return kOffsetChecks;
    // kTurned belongs here too: a turn about the vertical changes no height, so the lowest point
    // still follows from alpha, D and H alone.
    if (f.placement != Placement::kTwoTilts) return kTiltedChecks;
    return kTwoTiltsChecks;
}

int CheckConditions(const RectRoundFigure& f, fw::CalcInput* input) {
    return RunChecks(input, RectRoundValues{&f, ReadParams(f, input)}, Conditions(f));
}

}  // namespace fig::rectround
