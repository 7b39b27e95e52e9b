// A calculation input built in code for the pipe figures.
#pragma once

#include <cmath>
#include <string>

#include "calc_input_builder.h"
#include "result_owners.h"
#include "pipes.h"

namespace fig::test {

using namespace fig::pipes;


// Parameter values by meaning; MakeInput puts them at the figure's positions.
struct PipeValues {
    double L = 400, X = 200, Y = 120, t = 2, r = 10;
    double ex = 30, ey = 20, b2 = 20, b1 = -10, g2 = 30, g1 = 60;
    int fibre = 1;
};

inline Input MakeInput(const PipeFigure& f, const PipeValues& v = {}) {
    Input input(12, 102, 12);
    const PipePositions& at = f.at;
    input.Param(at.sizeY, v.Y).Param(at.sizeX, v.X);  // a round pipe's D is X
    input.Param(at.length, v.L).Param(at.thickness, v.t).Param(at.radius, v.r);
    input.Param(at.offsetX, v.ex).Param(at.offsetY, v.ey);
    input.Param(at.incline2, v.b2).Param(at.incline1, v.b1);
    input.Param(at.turn2, v.g2).Param(at.turn1, v.g1);
    input.Choice(at.fibre, v.fibre);
    input.Divisions(4);
    return input;
}

inline std::string Name(const PipeFigure& f) { return std::string("calc") + f.code; }

}  // namespace fig::test
