// Calculation inputs of the special forms built in code, and small helpers
// of their tests.
#pragma once

#include <cmath>
#include <vector>

#include "calc_input_builder.h"
#include "records.h"
#include "results.h"
#include "special.h"

namespace fig::test {

using namespace fig::special;

struct HeadValues {
    double H = 260, e = 200, r = 100, t = 3, D = 1000, a = 20;
    int n = 8;
};
// Positions come from kDishedHead, and the one parameter that no line here sets is the filler the
// head does not read. A test that needs other sizes passes its own HeadValues.
inline Input MakeHeadInput(const HeadValues& v = {}) {
    Input input(ParameterCount(k090000), 66, int(kDishedHeadChecks.size()));
    const DishedHeadPositions& at = kDishedHead;
    input.Param(at.height, v.H).Param(at.depth, v.e).Param(at.knuckle, v.r);
    input.Param(at.thickness, v.t).Param(at.diameter, v.D).Param(at.distance, v.a);
    // An INTEGER parameter, so the count goes into intValue instead of through Param.
    input.params[size_t(at.gores)].intValue = v.n;
    // Crown and knuckle are divided separately, 5 and 3 here; expected vertex counts in the pass
    // tests rest on these two numbers.
    input.options[17].intValue = 5;
    input.options[18].intValue = 3;
    return input;
}

struct ThreePartValues {
    double H = 600, W = 800, D = 400, t = 2, Lt = 500, f = 60, g = 40;
};
// Both three-part figures share one position table and one check table; only the parameter count
// depends on fig.
inline Input MakeThreePartInput(const ThreePartFigure& fig, const ThreePartValues& v = {}) {
    Input input(ParameterCount(fig), 106, int(kThreePartChecks.size()));
    const ThreePartPositions& at = kThreePart;
    input.Param(at.height, v.H).Param(at.width, v.W).Param(at.diameter, v.D);
    input.Param(at.thickness, v.t).Param(at.length, v.Lt).Param(at.frontInset, v.f);
    input.Param(at.backInset, v.g);
    input.Divisions(2);
    return input;
}

struct FlightValues {
    double P = 300, Da = 400, Di0 = 100, Di1 = 160, t = 4;
};
inline Input MakeFlightInput(const FlightFigure& fig, const FlightValues& v = {}) {
    Input input(ParameterCount(fig), 102, ConditionCount(fig));
    // The taper inserts Di1 at position 1 and moves Da behind Di0, so Da goes from 1 to 3 and t
    // from 3 to 4. Without taper Di1 is ignored.
    if (fig.taperedInner)
        input.Param(0, v.P).Param(1, v.Di1).Param(2, v.Di0).Param(3, v.Da).Param(4, v.t);
    else
        input.Param(0, v.P).Param(1, v.Da).Param(2, v.Di0).Param(3, v.t);
    input.Divisions(4);
    return input;
}

inline double Dist(const fw::Point3& a, const fw::Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
inline double Dist(const fw::Point2& a, const fw::Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Distance from the line through (x, z) parallel to the y axis: (3, 50, 4) against (0, 0) gives 5.
inline double DistXZ(const fw::Point3& a, double x, double z) { return std::hypot(a.x - x, a.z - z); }

}  // namespace fig::test
