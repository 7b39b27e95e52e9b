#include "rounded.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plugin_input.h"

namespace fig::rectround {
namespace {

constexpr double kPi = std::numbers::pi;

double Param(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0.0 : fw::ParamValue(in, at); }
double Radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

int ParameterCount(const RoundedFigure& f) {
    const RoundedPositions& at = f.at;
    int n = 0;
    for (int8_t k : {at.D, at.H, at.B, at.A, at.yc, at.xc, at.t, at.r[0], at.r[1], at.r[2], at.r[3], at.alpha,
                     at.beta, at.seam})
        n = std::max(n, k + 1);
    return n;
}

RoundedParams ReadParams(const RoundedFigure& f, const fw::CalcInput* in) {
    const RoundedPositions& at = f.at;
    RoundedParams p{};
    p.D = Param(in, at.D), p.H = Param(in, at.H), p.B = Param(in, at.B), p.A = Param(in, at.A);
    p.t = Param(in, at.t), p.xc = Param(in, at.xc), p.yc = Param(in, at.yc);
    for (int k = 0; k < 4; ++k) p.r[k] = Param(in, at.r[k]);
    p.alpha = Param(in, at.alpha), p.beta = Param(in, at.beta);
    p.seam = at.seam < 0 ? 0 : fw::ParamChoice(in, at.seam);
    p.reverse = fw::OptionChoice(in, recttrans::kOptionOuterSurface) == 1;
    p.divisions = fw::OptionInt(in, recttrans::kOptionDivisions);
    return p;
}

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

std::vector<NamedCheck> EvaluateConditions(const RoundedFigure& f, const RoundedParams& p) {
    // The corner radius each side must leave a straight part beside: the
    // largest where every corner has its own.
    const bool four = FourRadii(f);
    const double radius = four ? std::max({0.0, p.r[0], p.r[1], p.r[2], p.r[3]}) : p.r[0];
    const bool radiiKept = p.r[0] >= 0 && p.r[1] >= 0 && p.r[2] >= 0 && p.r[3] >= 0;
    std::vector<NamedCheck> c = {
        {"height", p.H > 0},
        {"radius", radiiKept},
        {"thickness", p.t > 0},
        {"A", p.A > 0},
        {"B", p.B > 0},
        {"D", p.D > 0},
        {"Aradius", p.A > 2 * (radius + p.t)},
        {"Bradius", p.B > 2 * (radius + p.t)},
        {"Dwall", p.D > 2 * p.t},
    };
    if (f.placement == Placement::kOffset) return c;
    c.push_back({"alphabelow", p.alpha < 90});
    c.push_back({"alphaabove", p.alpha > -90});
    if (f.placement != Placement::kTwoTilts) {
        // The lowest point of the tilted outer round end above the rectangle.
        c.push_back({"endabove", p.H > std::fabs(std::sin(p.alpha * kPi / 180)) * (p.D * 0.5)});
        return c;
    }
    c.push_back({"betabelow", p.beta < 90});
    c.push_back({"betaabove", p.beta > -90});
    // Every point of the outer round outline above its rectangle point, at
    // the drivers' division count; no simple formula gives the lowest point
    // of a circle tilted about two axes.  A height that is not a number is
    // not above the plane: the check fails there as every other condition
    // that reads a value out of range does.
    const auto build = [&](fw::Point3* rect, fw::Point3* round, int n) {
        BuildCheckContours(f, p, recttrans::kOuterSurface, rect, round, n);
    };
    c.push_back({"endplane", RoundEndAbove(build, fw::ClampLoopCount(p.divisions))});
    return c;
}

std::vector<NamedPosition> ParameterNames(const RoundedFigure& f) {
    const RoundedPositions& at = f.at;
    std::vector<NamedPosition> out = {{"D", at.D}, {"H", at.H}, {"B", at.B}, {"A", at.A}};
    for (const NamedPosition& p : {NamedPosition{"yc", at.yc}, NamedPosition{"xc", at.xc}, NamedPosition{"t", at.t}})
        if (p.at >= 0) out.push_back(p);
    if (FourRadii(f)) {
        // The corners by position: (+x, +y), (-x, +y), (-x, -y), (+x, -y).
        for (const NamedPosition& p : {NamedPosition{"r1", at.r[2]}, NamedPosition{"r2", at.r[3]},
                                       NamedPosition{"r3", at.r[0]}, NamedPosition{"r4", at.r[1]}})
            out.push_back(p);
    } else {
        out.push_back({"r", at.r[0]});
    }
    for (const NamedPosition& p :
         {NamedPosition{"al", at.alpha},
          NamedPosition{f.placement == Placement::kTwoTilts ? "tilt2" : "turn", at.beta},
          NamedPosition{"Seam", at.seam}})
        if (p.at >= 0) out.push_back(p);
    return out;
}

int ConditionCount(const RoundedFigure& f) { return int(EvaluateConditions(f, {}).size()); }

int CheckConditions(const RoundedFigure& f, fw::CalcInput* input) {
    return recttrans::ReportConditions(input, EvaluateConditions(f, ReadParams(f, input)));
}

}  // namespace fig::rectround
