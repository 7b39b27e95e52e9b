// A calculation input built in code for the chamfered transitions, and the
// outlines of one builder call.
#pragma once

#include <cmath>
#include <vector>

#include "calc_input_builder.h"
#include "chamfered.h"
#include "tilted.h"

namespace fig::chamfered::test {

using fig::test::Input;
using recttrans::SeamLayout;

// Parameter values by meaning; MakeInput puts them at the figure's
// positions (the round-end figures read X1, Y1, C1, R1 as their
// rectangle's).  The defaults are those of the worked examples of 021100.
struct Values {
    double X1 = 400, Y1 = 200, C1 = 50, R1 = 0, D = 300;
    double X2 = 300, Y2 = 150, C2 = 40, R2 = 0;
    double H = 500, xc = 30, yc = -20, t = 2;
    int seam = 2, fibreFirst = 1, fibreSecond = 1;
    int divisions = 2;
    int outerSurface = 0;  // option 7
};

inline Input MakeInput(const ChamferedFigure& f, const Values& v = {}) {
    Input input(17, 102, 20);
    const ChamferedPositions& at = f.at;
    input.Param(at.X1, v.X1).Param(at.Y1, v.Y1).Param(at.C1, v.C1).Param(at.R1, v.R1).Param(at.D, v.D);
    input.Param(at.X2, v.X2).Param(at.Y2, v.Y2).Param(at.C2, v.C2).Param(at.R2, v.R2);
    input.Param(at.H, v.H).Param(at.xc, v.xc).Param(at.yc, v.yc).Param(at.t, v.t);
    input.Choice(at.seam, v.seam).Choice(at.fibreFirst, v.fibreFirst).Choice(at.fibreSecond, v.fibreSecond);
    input.Divisions(v.divisions).OuterSurface(v.outerSurface);
    return input;
}

// Both outlines of one builder call, cut to the piece's points.
struct Outlines {
    std::vector<fw::Point3> first, second;
};

inline Outlines BuildPiece(const ChamferedFigure& f, const Input& input, SeamLayout layout, int piece, int side,
                           int b) {
    std::vector<fw::Point3> p(size_t(recttrans::ChamferedRingCount(b))), q(p.size());
    const int count = BuildContours(f, ReadParams(f, &input.in), layout, piece, side, p.data(), q.data(), b);
    return {{p.begin(), p.begin() + count}, {q.begin(), q.begin() + count}};
}

inline double Distance(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The point lies at (x, y, z) to five decimals.
inline testing::AssertionResult At(const fw::Point3& p, double x, double y, double z) {
    if (std::fabs(p.x - x) < 5e-6 && std::fabs(p.y - y) < 5e-6 && std::fabs(p.z - z) < 5e-6)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not (" << x << ", "
                                       << y << ", " << z << ")";
}

inline bool Same(const fw::Point3& a, const fw::Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace fig::chamfered::test
