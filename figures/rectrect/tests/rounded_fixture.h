// A calculation input built in code for the rounded-corner
// rectangle-to-rectangle transitions, and the outlines of one builder call.
#pragma once

#include <cmath>
#include <vector>

#include "rectrect_fixture.h"

namespace fig::rectrect::test {

// Parameter values by meaning; MakeInput puts them at the figure's
// positions.  Radii by corner in ring order (-x-y, +x-y, +x+y, -x+y); a
// figure with one radius per end reads the last of them.
struct RoundedValues {
    double A1 = 400, B1 = 300, A2 = 200, B2 = 150, H = 500, xc = 10, yc = -20, t = 2;
    double r1[4] = {20, 20, 20, 20}, r2[4] = {10, 10, 10, 10};
    double tilt = 30, beta = 20;
    int seam = 2, faceDiagonal = 0;
    int divisions = 2;
    int outer = 0;     // option 7
    int bendForm = 0;  // option 49
    RoundedValues& Radii(double first, double second) {
        for (int c = 0; c < 4; ++c) r1[c] = first, r2[c] = second;
        return *this;
    }
};

inline Input MakeInput(const RoundedRectFigure& f, const RoundedValues& v = {}) {
    Input input(22, 102, 18);
    const RoundedPositions& at = f.at;
    input.Param(at.A1, v.A1).Param(at.B1, v.B1).Param(at.A2, v.A2).Param(at.B2, v.B2).Param(at.H, v.H);
    input.Param(at.xc, v.xc).Param(at.yc, v.yc).Param(at.t, v.t).Param(at.tilt, v.tilt).Param(at.beta, v.beta);
    for (int c = 0; c < 4; ++c) input.Param(at.r1[c], v.r1[c]).Param(at.r2[c], v.r2[c]);
    input.Choice(at.seam, v.seam).Choice(at.faceDiagonal, v.faceDiagonal);
    input.Divisions(v.divisions).OuterSurface(v.outer);
    input.options[recttrans::kOptionBendForm].choiceIndex = v.bendForm;
    return input;
}

// The figure's own builder of the layout: by value for the straight
// figures, in the tilted frame for the others.
inline Outlines BuildPiece(const RoundedRectFigure& f, const Input& input, SeamLayout layout, int piece,
                                  int side, int d) {
    const RoundedParams p = ReadParams(f, &input.in);
    recttrans::OutlineBlocks blocks(recttrans::RingCount(d));
    const int count = TiltedFrame(f) ? BuildTiltedContours(f, p, layout, piece, side, &blocks.first, &blocks.second, d)
                                     : BuildContours(f, p, layout, piece, side, blocks.first, blocks.second, d);
    return {{blocks.first, blocks.first + count}, {blocks.second, blocks.second + count}};
}

// The tilted figures, the straight ones.
inline constexpr const RoundedRectFigure* kTiltedRounded[] = {&k019200, &k019210, &k019211, &k019212};
inline constexpr const RoundedRectFigure* kStraightRounded[] = {&k019000, &k019100};

// Points per end of a piece: two more in the tilted frame.
inline int PiecePointsOf(const RoundedRectFigure& f, SeamLayout layout, int d) {
    return TiltedFrame(f) ? recttrans::TiltedPiecePoints(layout, d) : recttrans::PiecePoints(layout, d);
}

// The point lies at (x, y, z) to `decimals` decimals.
inline testing::AssertionResult Near(const fw::Point3& p, double x, double y, double z, int decimals = 3) {
    const double tol = 0.5 * std::pow(10.0, -decimals);
    if (std::fabs(p.x - x) < tol && std::fabs(p.y - y) < tol && std::fabs(p.z - z) < tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not (" << x << ", "
                                       << y << ", " << z << ")";
}

}  // namespace fig::rectrect::test
