// A calculation input built in code for the rectangle-to-round transitions
// with rounded corners, and the outlines of one builder call.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "calc_input_builder.h"
#include "figure_walk.h"
#include "rectround.h"

namespace fig::rectround::test {

using fig::test::Input;
using recttrans::SeamLayout;

// Parameter values by meaning; MakeRounded puts them at the figure's
// positions.  `radius` serves the figures of one corner radius, `radii`
// (arcs C0 .. C3) the one with a radius per corner.
struct RoundedValues {
    double D = 300, H = 500, B = 400, A = 600, t = 2, xc = 50, yc = -30, alpha = 30, beta = 20;
    double radius = 20;
    double radii[4] = {40, 10, 20, 30};
    int seam = 2;  // the Whole ring as built, from the -x side middle
    int divisions = 2;
};

inline Input MakeRounded(const RoundedFigure& f, const RoundedValues& v = {}) {
    Input input(15, 102, 15);
    const RoundedPositions& at = f.at;
    input.Param(at.D, v.D).Param(at.H, v.H).Param(at.B, v.B).Param(at.A, v.A).Param(at.t, v.t);
    input.Param(at.xc, v.xc).Param(at.yc, v.yc).Param(at.alpha, v.alpha).Param(at.beta, v.beta);
    for (int k = 0; k < 4; ++k) input.Param(at.r[k], FourRadii(f) ? v.radii[k] : v.radius);
    input.Choice(at.seam, v.seam);
    input.Divisions(v.divisions);
    return input;
}

// Both outlines of one builder call, cut to the piece's points.
struct RoundedOutlines {
    std::vector<fw::Point3> rect, round;
};

inline RoundedOutlines BuildRoundedPiece(const RoundedFigure& f, const Input& input, SeamLayout layout, int piece,
                                         int side, int n) {
    RoundedOutlines o;
    o.rect.resize(size_t(recttrans::RingCount(n)));
    o.round.resize(o.rect.size());
    const int count =
        BuildContours(f, ReadParams(f, &input.in), layout, piece, side, o.rect.data(), o.round.data(), n);
    o.rect.resize(size_t(count));
    o.round.resize(size_t(count));
    return o;
}

// The Whole layout of the input's SeamPosition.
inline RoundedOutlines BuildRoundedWhole(const RoundedFigure& f, const Input& input, int side, int n) {
    return BuildRoundedPiece(f, input, SeamLayout::kWhole, 0, side, n);
}

inline double Span(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

inline constexpr double kDegree = std::numbers::pi / 180;

// Every figure of the family with its plug-in's exports and callbacks.
using SheetCallback = void (*)(int32_t, const fw::CalcInput*, fw::Point3**, fw::Point3**, int);
struct RoundedExports {
    const RoundedFigure* figure;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
    int (*tech)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
    SheetCallback callbacks[recttrans::kLayoutCount];
};
template <const RoundedFigure& F>
RoundedExports RoundedExportsOf() {
    using P = Plugin<F>;
    using E = typename P::Exports;
    return {&F,
            &P::Plane,
            &P::Space,
            &P::Technology,
            {&E::template BendLineContours<SeamLayout::kWhole>, nullptr,
             &E::template BendLineContours<SeamLayout::kHalves>, nullptr,
             &E::template BendLineContours<SeamLayout::kCornerQuarters>, nullptr}};
}
inline const std::vector<RoundedExports> kRoundedExports = fig::test::EachRowOf<RoundedFigure, RoundedExports, kFigures>(
    []<const RoundedFigure& F>() { return RoundedExportsOf<F>(); });

inline SeamLayout RoundedLayoutOf(int seam) {
    return recttrans::SeamChoiceOf(recttrans::SeamTable::kSideMiddleSeams, seam)->layout;
}

}  // namespace fig::rectround::test
