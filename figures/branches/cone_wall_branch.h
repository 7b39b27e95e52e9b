// A branch pipe through a cone wall (101000): a hopper, the cone's wide end
// on top at z = 0, with a round branch parallel to its axis, offset by x0,
// that passes down through the sloping wall.  Its upper ring lies inside the
// cone's upper end, its free end below the wall, outside; what is made is
// the cone with the hole and the branch from its free end up to the wall.
//
// P0 D0 branch diameter at z = 0, P1 H cone height, P2 h depth of the free
// end, P3 tb, P4 D2 cone's upper diameter, P5 D1 its lower one (at z = -H),
// P6 Df branch diameter at the free end, P7 x0, P8 tc.
#pragma once

#include <array>

#include "branch_on_body.h"
#include "figures/common/conditions.h"
#include "figure_input.h"
#include "technology_pass.h"

namespace fig::branches {

struct ConeWallValues {
    const fw::CalcInput* input;
    roundbodies::BranchOnBody method;
    double D0, H, h, tb, D2, D1, Df, x0, tc;
};

struct ConeWallBranchFigure {
    const char* code;
    Checks<ConeWallValues> conditions;
    const tech::TechnologyVariant& variant;  // the branch sheet's pass
    const tech::TechnologyVariant& bodyVariant;
};

void BuildConeWallBodyRings(const fw::CalcInput* input, int side, fw::Point3* lower, fw::Point3* upper, int count);
// Ring A the free end, ring B the upper ring, both from -180 degrees plus
// option 21.
void BuildConeWallBranchRings(const fw::CalcInput* input, int side, fw::Point3* free, fw::Point3* upper,
                              int count);

int CheckConeWallBranch(const ConeWallBranchFigure& f, const roundbodies::BranchOnBody& method,
                        fw::CalcInput* input);

std::vector<NamedPosition> ParameterNames(const ConeWallBranchFigure& f);

namespace detail {

using CV = ConeWallValues;
inline bool ConeHasHeight(const CV& v) { return v.H > 0; }

inline constexpr std::array<Check<CV>, 18> kConeWall{{
    {"lowerdiameter", [](const CV& v) { return v.D1 > 0; }},
    {"upperdiameter", [](const CV& v) { return v.D2 > 0; }},
    {"freediameter", [](const CV& v) { return v.Df > 0; }},
    {"branchdiameter", [](const CV& v) { return v.D0 > 0; }},
    {"conewall", [](const CV& v) { return v.tc > 0; }},
    {"branchwall", [](const CV& v) { return v.tb > 0; }},
    {"height", [](const CV& v) { return v.H > 0; }},
    {"depth", [](const CV& v) { return v.h > 0; }},
    {"offset", [](const CV& v) { return v.x0 > 0; }},
    {"lowerdiameterwall", [](const CV& v) { return v.D1 > 2 * v.tc; }},
    {"upperdiameterwall", [](const CV& v) { return v.D2 > 2 * v.tc; }},
    {"freediameterwall", [](const CV& v) { return v.Df > 2 * v.tb; }},
    {"branchdiameterwall", [](const CV& v) { return v.D0 > 2 * v.tb; }},
    {"widensupward", [](const CV& v) { return v.D2 > v.D1; }},
    {"branchnarrows", [](const CV& v) { return v.D0 >= v.Df; }},
    // After a stop for a cone without height.
    {.name = "freeendoutside",
     .holds = [](const CV& v) { return v.x0 > ((v.D1 - v.D2) * v.h / v.H + v.Df + v.D2) / 2; },
     .stopUnless = &ConeHasHeight},
    {"upperringinside", [](const CV& v) { return v.x0 < (v.D2 - v.D0) / 2; }},
    {"hit", [](const CV& v) { return roundbodies::BranchMeetsBody(v.input, v.method); }},
}};

}  // namespace detail

inline constexpr auto kConeWallChecks = detail::kConeWall;

}  // namespace fig::branches
