/*
 * Computes the two end outlines of a rectangle-to-oblong transition on one surface and tests the
 * input against the figure's conditions. Both jobs are driven by the figure's row, whose positions
 * say where each value sits in the input. The outer dimensions first become effective sizes for
 * the surface, then two flat rings of equal point count, and only then is the oblong ring moved to
 * its place in space. The check gathers its values separately, but its end-crossing condition runs
 * this same builder.
 */
#include "rectoblong.h"

#include <algorithm>
#include <cmath>

#include "figure_input.h"
#include "pieces.h"
#include "plugin_input.h"

namespace fig::rectoblong {
namespace {

// 018212 reads a radius per corner; the others one position for all four.
bool FourRadii(const RectOblongFigure& f) { return f.at.r[0] != f.at.r[3]; }

// The effective sizes of both ends on one surface.
struct EndSizes {
    double a, b;      // rectangle sides
    double rho[4];    // rectangle corner radii in ring order (+x,-y), (+x,+y), (-x,+y), (-x,-y)
    double L, W;      // oblong length and width
};

// A negative side is the inner surface, a positive one the outer, and 0 the developed one.
EndSizes SizesFor(const RectOblongFigure& f, const fw::CalcInput* in, int side) {
    const double a = Param(in, f.at.a), b = Param(in, f.at.b);
    const double L = Param(in, f.at.L), W = Param(in, f.at.W), t = Param(in, f.at.t);
    EndSizes s{};
    auto allCorners = [&](double r) { std::fill(std::begin(s.rho), std::end(s.rho), r); };
    if (f.corners == RectCorners::kFolded) {
        if (side < 0) {
            s.a = a - 2 * t, s.b = b - 2 * t, s.L = L - 2 * t, s.W = W - 2 * t;
            allCorners(0.0);
        } else if (side > 0) {
            s.a = a, s.b = b, s.L = L, s.W = W;
            allCorners(t);
        } else {
            // Each end picks its fibre separately. With a = 100 and t = 4, choice 0 gives side 92
            // and radius 0, choice 1 gives 96 and 2, choice 2 gives 100 and 4; other values keep
            // 100 with sharp corners.
            switch (fw::ParamChoice(in, f.at.fibreRect)) {
                case 0: s.a = a - 2 * t, s.b = b - 2 * t, allCorners(0.0); break;
                case 1: s.a = a - t, s.b = b - t, allCorners(t / 2); break;
                case 2: s.a = a, s.b = b, allCorners(t); break;
                default: s.a = a, s.b = b, allCorners(0.0); break;
            }
            switch (fw::ParamChoice(in, f.at.fibreOblong)) {
                case 0: s.L = L - 2 * t, s.W = W - 2 * t; break;
                case 1: s.L = L - t, s.W = W - t; break;
                default: s.L = L, s.W = W; break;
            }
        }
        return s;
    }
    // Inner radii r1..r4 belong to the corners (+x,+y), (-x,+y), (-x,-y),
    // (+x,-y); the ring starts with (+x,-y).
    const double extra = side < 0 ? 0.0 : side == 0 ? t / 2 : t;
    const double inset = side < 0 ? 2 * t : side == 0 ? t : 0.0;
    // The index shift turns r1..r4 into ring order: c = 0 takes r[3], c = 1 takes r[0]. Since
    // extra equals t - inset / 2, the arc centres lie at a / 2 - r - t from the middle on all
    // three surfaces.
    for (int c = 0; c < 4; ++c) s.rho[c] = Param(in, f.at.r[(c + 3) % 4]) + extra;
    s.a = a - inset, s.b = b - inset, s.L = L - inset, s.W = W - inset;
    return s;
}

}  // namespace

std::vector<NamedPosition> ParameterNames(const RectOblongFigure& f) {
    const RectOblongPositions& at = f.at;
    std::vector<NamedPosition> all = {
        {"a", at.a},   {"b", at.b},   {"L", at.L},         {"W", at.W},
        {"H", at.H},   {"dx", at.dx}, {"dy", at.dy},       {"t", at.t},
        {"al", at.alpha},
        {f.placement == Placement::kTwoTilts ? "tilt2" : "turn", at.beta},
        {"Fr", at.fibreRect},
        {"Fo", at.fibreOblong},
    };
    // A single radius fills all four slots with the same position, so it is listed once as "r"; a
    // folded figure's -1 is dropped below.
    if (FourRadii(f)) {
        for (const NamedPosition& r : {NamedPosition{"r1", at.r[0]}, NamedPosition{"r2", at.r[1]},
                                       NamedPosition{"r3", at.r[2]}, NamedPosition{"r4", at.r[3]}})
            all.push_back(r);
    } else {
        all.push_back({"r", at.r[0]});
    }
    std::vector<NamedPosition> out;
    for (const NamedPosition& p : all)
        if (p.at >= 0) out.push_back(p);
    return out;
}

void BuildRectOblongContours(const RectOblongFigure& f, const fw::CalcInput* in, int side,
                             fw::Point3* rect, fw::Point3* oblong, int n) {
    if (!rect || !oblong || n < 0) return;
    const int count = PointCount(OutlineForm::kRectangle, n);
    const EndSizes s = SizesFor(f, in, side);
    // The rings start on the middle of the -y side; the oblong end is a ring
    // whose four radii are its half width.
    RoundedRectangleRing(s.a / 2, s.b / 2, s.rho, n, RingStart::kMinusY, ArcForm::kFromSide, rect);
    // Radii of half the width use up the short sides, leaving two half circles.
    const double rho = s.W / 2;
    const double round[4] = {rho, rho, rho, rho};
    RoundedRectangleRing(s.L / 2, rho, round, n, RingStart::kMinusY, ArcForm::kFromSide, oblong);

    const EndPose pose = MakeEndPose(Param(in, f.at.dx), Param(in, f.at.dy), Param(in, f.at.H),
                                     Param(in, f.at.alpha) * kDegree, Param(in, f.at.beta) * kDegree);
    // PlaceEnd reads only x and y, so the oblong ring must still be flat here.
    for (int k = 0; k < count; ++k) oblong[k] = PlaceEnd(f.placement, pose, oblong[k].x, oblong[k].y);
    ApplyDevelopmentFace(in, side, rect, oblong, count);
}

bool checks::EndAbove(const V& v) {
    return EndsApart(v.input, OutlineForm::kRectangle, [&](int side, fw::Point3* p, fw::Point3* q, int n) {
        BuildRectOblongContours(*v.figure, v.input, side, p, q, n);
    });
}

// The initialiser follows the field order of RectOblongConditionValues; swapped doubles would
// still compile.
int CheckRectOblongConditions(const RectOblongFigure& f, fw::CalcInput* in) {
    RectOblongConditionValues v{&f,
                       in,
                       Param(in, f.at.a),
                       Param(in, f.at.b),
                       Param(in, f.at.L),
                       Param(in, f.at.W),
                       Param(in, f.at.H),
                       Param(in, f.at.t),
                       Param(in, f.at.alpha),
                       Param(in, f.at.beta),
                       0.0,
                       true};
    if (f.corners == RectCorners::kRadius) {
        if (FourRadii(f)) {
            // R starts at 0, so a negative radius shows only in the flag: 5, -1, 8, 3 give R = 8
            // and false.
            for (int8_t at : f.at.r) {
                v.radiiNotNegative = v.radiiNotNegative && Param(in, at) >= 0;
                v.R = std::max(v.R, Param(in, at));
            }
        } else {
            // A single radius keeps its sign, which the "radius" condition tests.
            v.R = Param(in, f.at.r[0]);
        }
    }
    return RunChecks(in, v, f.conditions);
}

}  // namespace fig::rectoblong
