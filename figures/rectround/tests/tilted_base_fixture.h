// A calculation input built in code for the rectangle-to-round transitions
// over a round base, and the outlines of one builder call.
#pragma once

#include <cmath>
#include <vector>

#include "calc_input_builder.h"
#include "rectround.h"

namespace fig::rectround::test {

using fig::test::Input;
using recttrans::SeamLayout;

// Parameter values by meaning; MakeInput puts them at the figure's
// positions.  The defaults are the worked example of the family: sides 600
// along x and 400 along y, diameter 300, height 400, offset 50 along the
// tilt, thickness 2, tilt 30 degrees.
struct BaseValues {
    double A = 600, H = 400, B = 400, D = 300, xc = 50, yc = 0, t = 2, alpha = 30;
    int seam = 2, fibreRect = 1, fibreRound = 1;
    int divisions = 2;
};

inline Input MakeInput(const TiltedBaseFigure& f, const BaseValues& v = {}) {
    Input input(ParameterCount(f), 102, ConditionCount(f) + 1);
    const RectRoundPositions& at = f.at;
    input.Param(at.A, v.A).Param(at.H, v.H).Param(at.B, v.B).Param(at.D, v.D).Param(at.xc, v.xc);
    input.Param(at.yc, v.yc).Param(at.t, v.t).Param(at.alpha, v.alpha);
    input.Choice(at.seam, v.seam).Choice(at.fibreRect, v.fibreRect).Choice(at.fibreRound, v.fibreRound);
    input.Divisions(v.divisions);
    return input;
}

// Both outlines of one builder call, cut to the piece's points.
struct BaseOutlines {
    std::vector<fw::Point3> rect, round;
};

inline BaseOutlines BuildBasePiece(const TiltedBaseFigure& f, const Input& input, SeamLayout layout, int piece,
                                   int side, int n) {
    BaseOutlines o;
    o.rect.resize(size_t(recttrans::RingCount(n)));
    o.round.resize(o.rect.size());
    const int count = BuildTiltedBaseContours(ReadParams(f, &input.in), layout, piece, side, o.rect.data(),
                                              o.round.data(), n);
    o.rect.resize(size_t(count));
    o.round.resize(size_t(count));
    return o;
}

inline double Dist(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace fig::rectround::test
