// A calculation input built in code for the sharp-cornered
// rectangle-to-rectangle transitions, and the outlines of one builder call.
#pragma once

#include <cmath>
#include <vector>

#include "calc_input_builder.h"
#include "rectrect.h"

namespace fig::rectrect::test {

using fig::test::Input;
using recttrans::SeamLayout;

// Parameter values by meaning; MakeInput puts them at the figure's
// positions.  The defaults are those of the worked examples.
struct Values {
    double A1 = 400, B1 = 300, A2 = 200, B2 = 150, H = 500, xc = 10, yc = -20, t = 2;
    double tilt = 30, beta = 20;
    int seam = 2, faceDiagonal = 0, fibreFirst = 1, fibreSecond = 1;
    int divisions = 2;
    int bendForm = 0;  // option 49
};

inline Input MakeInput(const RectRectFigure& f, const Values& v = {}) {
    Input input(17, 102, 15);
    const RectRectPositions& at = f.at;
    input.Param(at.A1, v.A1).Param(at.B1, v.B1).Param(at.A2, v.A2).Param(at.B2, v.B2).Param(at.H, v.H);
    input.Param(at.xc, v.xc).Param(at.yc, v.yc).Param(at.t, v.t).Param(at.tilt, v.tilt).Param(at.beta, v.beta);
    input.Choice(at.seam, v.seam).Choice(at.faceDiagonal, v.faceDiagonal);
    input.Choice(at.fibreFirst, v.fibreFirst).Choice(at.fibreSecond, v.fibreSecond);
    input.Divisions(v.divisions);
    input.options[recttrans::kOptionBendForm].choiceIndex = v.bendForm;
    return input;
}

// Both outlines of one builder call, cut to the piece's points.
struct Outlines {
    std::vector<fw::Point3> first, second;
};

// The figure's own builder of the layout: by value for the straight
// figures, in the tilted frame for the others.
inline Outlines BuildPiece(const RectRectFigure& f, const Input& input, SeamLayout layout, int piece,
                           int side, int d) {
    const RectRectParams p = ReadParams(f, &input.in);
    recttrans::OutlineBlocks blocks(recttrans::RingCount(d));
    const int count = TiltedFrame(f)
                          ? BuildTiltedContours(f, p, layout, piece, side, &blocks.first, &blocks.second, d)
                          : BuildContours(f, p, layout, piece, side, blocks.first, blocks.second, d);
    return {{blocks.first, blocks.first + count}, {blocks.second, blocks.second + count}};
}

inline double Distance(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The point lies at (x, y, z) to four decimals.
inline testing::AssertionResult At(const fw::Point3& p, double x, double y, double z) {
    if (std::fabs(p.x - x) < 5e-5 && std::fabs(p.y - y) < 5e-5 && std::fabs(p.z - z) < 5e-5)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not ("
                                       << x << ", " << y << ", " << z << ")";
}

}  // namespace fig::rectrect::test
