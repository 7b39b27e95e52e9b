// A calculation input built in code for the rectangle-to-oblong transitions.
#pragma once

#include <string>
#include <vector>

#include "calc_input_builder.h"
#include "rectoblong.h"

namespace fig::test {

using namespace fig::rectoblong;

// Parameter values by meaning; MakeInput puts them at the figure's positions.
struct RectOblongValues {
    double a = 400, b = 300, L = 500, W = 200, H = 300, dx = 10, dy = 20, t = 2;
    double r[4] = {10, 10, 10, 10};  // r1 .. r4
    double alpha = 30, beta = 10;
    int fibreRect = 1, fibreOblong = 1;
};

inline Input MakeInput(const RectOblongFigure& f, const RectOblongValues& v = {}) {
    Input input(14, 102, 17);
    const RectOblongPositions& at = f.at;
    input.Param(at.a, v.a).Param(at.b, v.b).Param(at.L, v.L).Param(at.W, v.W).Param(at.H, v.H);
    input.Param(at.dx, v.dx).Param(at.dy, v.dy).Param(at.t, v.t);
    for (int c = 3; c >= 0; --c) input.Param(at.r[c], v.r[c]);  // one position: r1 wins
    input.Param(at.alpha, v.alpha).Param(at.beta, v.beta);
    input.Choice(at.fibreRect, v.fibreRect).Choice(at.fibreOblong, v.fibreOblong);
    input.Divisions(4);
    return input;
}

// Both rings of one builder call.
struct Rings {
    std::vector<fw::Point3> rect, oblong;
};

template <typename Build>
Rings BuildRings(Build build, const Input& input, int side, int n) {
    Rings r;
    r.rect.resize(size_t(4 * n + 9));
    r.oblong.resize(r.rect.size());
    build(&input.in, side, r.rect.data(), r.oblong.data(), n);
    return r;
}

inline Rings BuildRings(const RectOblongFigure& f, const Input& input, int side, int n) {
    return BuildRings(
        [&](const fw::CalcInput* in, int s, fw::Point3* p, fw::Point3* q, int m) {
            BuildRectOblongContours(f, in, s, p, q, m);
        },
        input, side, n);
}

}  // namespace fig::test
