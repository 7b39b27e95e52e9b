// A calculation input built in code for the round-end transitions.
#pragma once

#include <string>

#include "calc_input_builder.h"
#include "roundends.h"

namespace fig::test {

using namespace fig::roundends;

// Parameter values by meaning; MakeInput puts them at the figure's
// positions.  x1/y1 and x2/y2 are the two ends' sizes (D1, D2; A1, B1 and
// A2, B2; L, W and D), written in this order so that a round end's single
// position takes x.
struct EndValues {
    double H = 300, x1 = 400, y1 = 300, x2 = 200, y2 = 150, t = 2;
    double ex = 40, ey = 25, i1 = 20, i2 = 10, r = 30, f1 = 10, f2 = 15;
};

inline Input MakeInput(const RoundEndFigure& f, const EndValues& v = {}) {
    Input input(12, 102, 16);
    const RoundEndPositions& at = f.at;
    input.Param(at.y1, v.y1).Param(at.x1, v.x1).Param(at.y2, v.y2).Param(at.x2, v.x2);
    input.Param(at.height, v.H).Param(at.thickness, v.t);
    input.Param(at.offsetX, v.ex).Param(at.offsetY, v.ey);
    input.Param(at.incline1, v.i1).Param(at.incline2, v.i2).Param(at.turn, v.r);
    input.Param(at.cut1, v.f1).Param(at.cut2, v.f2);
    input.Divisions(4);
    return input;
}

inline std::string Name(const RoundEndFigure& f) { return std::string("calc") + f.code; }

}  // namespace fig::test
