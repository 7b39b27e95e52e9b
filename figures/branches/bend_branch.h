// A branch pipe on a 90 degree segmented bend (110000): only the branch, a
// straight round pipe from its plane end at x = P5 to its intersection with
// the bend's outer side, found segment by segment.  A one-piece ruled strip
// of the common drivers with the round technology pass.
//
// The bend's centre line is the quarter circle of radius P0 in the x-z plane
// from the x axis to the z axis; with m = int P6 full segments between two
// half segments, segment j is a straight pipe of diameter P1 along the
// centre line's tangent at j (pi/2)/(m + 1).  The branch axis is y = 0,
// z = P3, parallel to x.
#pragma once

#include <array>
#include <cmath>

#include "figures/common/conditions.h"
#include "figure_input.h"
#include "technology_pass.h"

namespace fig::branches {

struct BendBranchValues {
    const fw::CalcInput* input;
    double R0, Db, t, h, d, x, m;
};

struct BendBranchFigure {
    const char* code;
    Checks<BendBranchValues> conditions;
    const tech::TechnologyVariant& variant;
};

// The branch's plane end (first) and its end on the bend (second), count + 1
// points from the side nearest the bend's start plane.
void BuildBendBranchRings(const fw::CalcInput* input, int side, fw::Point3* endRing, fw::Point3* bendRing,
                          int count);
// Every generator of the outer surface runs from its plane end towards -x
// to the bend.
bool BendBranchEndsApart(const BendBranchValues& v);

int CheckBendBranch(const BendBranchFigure& f, fw::CalcInput* input);

std::vector<NamedPosition> ParameterNames(const BendBranchFigure& f);

namespace detail {

using BV = BendBranchValues;
inline bool CentreNotInside(const BV& v) { return v.h < v.R0 - v.d / 2; }

// The Part's rows, and before the stop the branch no wider than the bend's
// pipe (wider, its side generators pass beside the segments).
inline constexpr std::array<Check<BV>, 13> kBendBranch{{
    {"radius", [](const BV& v) { return v.R0 > 0; }},
    {"bendDiameter", [](const BV& v) { return v.Db > 0; }},
    {"height", [](const BV& v) { return v.h > 0; }},
    {"endplane", [](const BV& v) { return v.x > 0; }},
    {"branchdiameter", [](const BV& v) { return v.d > 0; }},
    {"branchwall", [](const BV& v) { return v.t > 0; }},
    {"segments", [](const BV& v) { return v.m >= 0; }},
    {"branchdiameterwall", [](const BV& v) { return v.d > 2 * v.t; }},
    {"radiuspipe", [](const BV& v) { return v.R0 > v.Db / 2; }},
    {"heightbranch", [](const BV& v) { return v.h > v.d / 2; }},
    {"branchfits", [](const BV& v) { return v.d <= v.Db; }},
    {.name = "heightradius", .holds = &CentreNotInside, .stopUnless = &CentreNotInside},
    {.name = "endsapart", .holds = &BendBranchEndsApart, .gated = true},
}};

}  // namespace detail

inline constexpr auto kBendBranchChecks = detail::kBendBranch;

}  // namespace fig::branches
