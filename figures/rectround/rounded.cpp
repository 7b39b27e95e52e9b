/*
 * Builds the outlines of a rectangle-to-round transition whose rectangle corners have their own
 * radii, and decides whether the entered values are acceptable. The parameter struct read from the
 * input feeds both jobs. RingFor derives one surface's dimensions, the shared ring builder fills
 * the arrays, and the contour builders cut the result, which therefore has to exist before the
 * seam start is applied. The condition lists are compile-time tables picked by placement.
 */
#include "rounded.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plugin_input.h"

namespace fig::rectround {
namespace {

constexpr double kPi = std::numbers::pi;

double Radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

RoundedParams ReadParams(const RoundedFigure& f, const fw::CalcInput* in) {
    const RoundedPositions& at = f.at;
    RoundedParams p{};
    p.D = Param(in, at.D), p.H = Param(in, at.H), p.B = Param(in, at.B), p.A = Param(in, at.A);
    p.t = Param(in, at.t), p.xc = Param(in, at.xc), p.yc = Param(in, at.yc);
    // Where one radius serves the figure, the four positions are equal and the same entry is read
    // four times, so later code can treat every corner alike.
    for (int k = 0; k < 4; ++k) p.r[k] = Param(in, at.r[k]);
    p.alpha = Param(in, at.alpha), p.beta = Param(in, at.beta);
    p.seam = at.seam < 0 ? 0 : fw::ParamChoice(in, at.seam);
    p.reverse = fw::OptionChoice(in, recttrans::kOptionOuterSurface) == 1;
    p.divisions = fw::OptionInt(in, recttrans::kOptionDivisions);
    return p;
}

// The half side loses as much as the radius falls short of its outer value, which holds the arc
// centre still. With A = 100, t = 2 and r = 5 the half sides are 48, 49 and 50, the radii 5, 6 and
// 7, and the centre stays at 43.
CornerRing RingFor(const RoundedFigure& f, const RoundedParams& p, int side) {
    const double t = p.t;
    // What the sides and the diameter lose, what the corner radii gain.
    const double less = side < 0 ? 2 * t : side == 0 ? t : 0.0;
    const double grow = side < 0 ? 0.0 : side == 0 ? t / 2 : t;
    CornerRing ring{};
    ring.ha = (p.A - less) / 2;
    ring.hb = (p.B - less) / 2;
    ring.R = (p.D - less) / 2;
    for (int k = 0; k < 4; ++k) ring.radius[k] = p.r[k] + grow;
    ring.placement = f.placement;
    // The parameters hold degrees, while the pose is made from radians.
    ring.pose = MakeEndPose(p.xc, p.yc, p.H, Radians(p.alpha), Radians(p.beta));
    ring.shiftByTurn = f.placement == Placement::kTurned;
    return ring;
}

void BuildRing(const RoundedFigure& f, const RoundedParams& p, int side, fw::Point3* rect, fw::Point3* round,
               int n) {
    BuildCornerRing(RingFor(f, p, side), rect, round, n);
}

int BuildContours(const RoundedFigure& f, const RoundedParams& p, SeamLayout layout, int piece, int side,
                  fw::Point3* rect, fw::Point3* round, int n) {
    if (n < 1) return 0;
    BuildRing(f, p, side, rect, round, n);
    // The start is an index into the ring and so depends on n: a side middle and its arc take n +
    // 2 points, which puts the middles at 0, 6, 12 and 18 for n = 4, with the closing point at 24.
    // The same n has to be used for building, seam start and cutting.
    const int start = recttrans::SeamStart(recttrans::SeamTable::kSideMiddleSeams, layout, p.seam, n);
    return recttrans::CutPiece(layout, start, piece, rect, round, n,
                               side == recttrans::kDevelopmentSurface && p.reverse);
}

void BuildCheckContours(const RoundedFigure& f, const RoundedParams& p, int side, fw::Point3* rect,
                        fw::Point3* round, int n) {
    if (n < 1) return;
    BuildRing(f, p, side, rect, round, n);
    recttrans::CutPiece(SeamLayout::kWhole, 0, 0, rect, round, n,
                        side == recttrans::kDevelopmentSurface && p.reverse);
}

namespace {

using V = RoundedValues;

// The corner radius each side must leave a straight part beside: the
// largest where every corner has its own.
double Radius(const V& v) {
    const double* r = v.p.r;
    // With four radii a negative one counts as 0 here and is left to the "radius" condition; a
    // single radius is returned as entered.
    return FourRadii(*v.figure) ? std::max({0.0, r[0], r[1], r[2], r[3]}) : r[0];
}

// The order is part of the interface, because a condition's index is also its record's index;
// inserting an entry shifts the records after it. "Aradius" and "Bradius" use the outer corner
// radius and are strict: radii 5, 8, 3, 2 with t = 2 need A and B above 20, and exactly 20 fails
// because no straight part is guaranteed. "Dwall" keeps the inner round radius above zero.
constexpr std::array<Check<V>, 9> kSizes{{
    {"height", [](const V& v) { return v.p.H > 0; }},
    {"radius", [](const V& v) { return v.p.r[0] >= 0 && v.p.r[1] >= 0 && v.p.r[2] >= 0 && v.p.r[3] >= 0; }},
    {"thickness", [](const V& v) { return v.p.t > 0; }},
    {"A", [](const V& v) { return v.p.A > 0; }},
    {"B", [](const V& v) { return v.p.B > 0; }},
    {"D", [](const V& v) { return v.p.D > 0; }},
    {"Aradius", [](const V& v) { return v.p.A > 2 * (Radius(v) + v.p.t); }},
    {"Bradius", [](const V& v) { return v.p.B > 2 * (Radius(v) + v.p.t); }},
    {"Dwall", [](const V& v) { return v.p.D > 2 * v.p.t; }},
}};
// Every point of the outer round outline above its rectangle point, at the
// drivers' division count.  A height that is not a number is not above the
// plane: the check fails there as every other condition that reads a value
// out of range does.
bool EndPlaneAbove(const V& v) {
    const auto build = [&](fw::Point3* rect, fw::Point3* round, int n) {
        BuildCheckContours(*v.figure, v.p, recttrans::kOuterSurface, rect, round, n);
    };
    // The count is not doubled here, so 10 divisions per arc test 49 points.
    return RoundEndAbove(build, fw::ClampLoopCount(v.p.divisions));
}
using Tilt = RoundEndTiltChecks<V, &EndPlaneAbove>;

constexpr auto kTiltedChecks = Join(Join(kSizes, Tilt::kLimits), Tilt::kEndAbove);
constexpr auto kTwoTiltsChecks = Join(Join(kSizes, Tilt::kLimits), Tilt::kSecondTilt);

}  // namespace

Checks<RoundedValues> Conditions(const RoundedFigure& f) {
    if (f.placement == Placement::kOffset) return kSizes;
    // kTurned also takes the single-tilt list, since turning about the vertical leaves the heights
    // unchanged; beta has no limits there.
    if (f.placement != Placement::kTwoTilts) return kTiltedChecks;
    return kTwoTiltsChecks;
}

// Positions of -1 are left out, so the length varies by figure: 016000 gives D, H, B, A, t, r and
// Seam.
std::vector<NamedPosition> ParameterNames(const RoundedFigure& f) {
    const RoundedPositions& at = f.at;
    std::vector<NamedPosition> out = {{"D", at.D}, {"H", at.H}, {"B", at.B}, {"A", at.A}};
    for (const NamedPosition& p : {NamedPosition{"yc", at.yc}, NamedPosition{"xc", at.xc}, NamedPosition{"t", at.t}})
        if (p.at >= 0) out.push_back(p);
    // The names r1 to r4 start at arc C2, not C0. For 016212 this yields positions 7, 8, 9 and 10
    // in rising order.
    if (FourRadii(f)) {
        // The corners by position: (+x, +y), (-x, +y), (-x, -y), (+x, -y).
        for (const NamedPosition& p : {NamedPosition{"r1", at.r[2]}, NamedPosition{"r2", at.r[3]},
                                       NamedPosition{"r3", at.r[0]}, NamedPosition{"r4", at.r[1]}})
            out.push_back(p);
    } else {
        out.push_back({"r", at.r[0]});
    }
    // The same field is a second tilt or a turn depending on the placement, so its name has to
    // follow the placement.
    for (const NamedPosition& p :
         {NamedPosition{"al", at.alpha},
          NamedPosition{f.placement == Placement::kTwoTilts ? "tilt2" : "turn", at.beta},
          NamedPosition{"Seam", at.seam}})
        if (p.at >= 0) out.push_back(p);
    return out;
}

int CheckConditions(const RoundedFigure& f, fw::CalcInput* input) {
    return RunChecks(input, RoundedValues{&f, ReadParams(f, input)}, Conditions(f));
}

}  // namespace fig::rectround
