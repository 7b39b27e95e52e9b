// A calculation input built in code for the sharp-cornered
// rectangle-to-round transitions, and the outlines of one builder call.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "calc_input_builder.h"
#include "rectround.h"

namespace fig::rectround::test {

using fig::test::Input;
using recttrans::SeamLayout;

// Parameter values by meaning; MakeInput puts them at the figure's positions.
struct Values {
    double D = 300, H = 500, B = 400, A = 600, t = 2, xc = 50, yc = -30, alpha = 30, beta = 20;
    int seam = 4, fibreRect = 1, fibreRound = 1;
    int divisions = 2;
};

inline Input MakeInput(const RectRoundFigure& f, const Values& v = {}) {
    Input input(14, 102, 13);
    const RectRoundPositions& at = f.at;
    input.Param(at.D, v.D).Param(at.H, v.H).Param(at.B, v.B).Param(at.A, v.A).Param(at.t, v.t);
    input.Param(at.xc, v.xc).Param(at.yc, v.yc).Param(at.alpha, v.alpha).Param(at.beta, v.beta);
    input.Choice(at.seam, v.seam).Choice(at.fibreRect, v.fibreRect).Choice(at.fibreRound, v.fibreRound);
    input.Divisions(v.divisions);
    return input;
}

// Both outlines of one builder call, cut to the piece's points.
struct Outlines {
    std::vector<fw::Point3> rect, round;
};

inline Outlines BuildPiece(const RectRoundFigure& f, const Input& input, SeamLayout layout,
                           int piece, int side, int n) {
    Outlines o;
    o.rect.resize(size_t(recttrans::RingCount(n)));
    o.round.resize(o.rect.size());
    const int count =
        BuildContours(f, ReadParams(f, &input.in), layout, piece, side, o.rect.data(), o.round.data(), n);
    o.rect.resize(size_t(count));
    o.round.resize(size_t(count));
    return o;
}

// The Whole layout from the -x side middle (SeamPosition 4 as the fixture sets it).
inline Outlines BuildWhole(const RectRoundFigure& f, const Input& input, int side, int n) {
    return BuildPiece(f, input, SeamLayout::kWhole, 0, side, n);
}

inline double Distance(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

inline constexpr double kDeg = std::numbers::pi / 180;

}  // namespace fig::rectround::test
