// The dished head of flat gores (090000).
//
// n equal gores, flat across, whose centre line follows the head's profile:
// spherical crown, toroidal knuckle, straight rim.  Gore edge i of the first
// array lies in the plane y = +x tan(pi/n), of the second in y = -x tan(pi/n).
#pragma once

#include <array>
#include <cstdint>

#include "calc_input.h"
#include "figures/common/conditions.h"
#include "figure_input.h"
#include "records.h"
#include "technology_pass.h"

namespace fig::special {

// The dished head's own count below beside every other row's.
using fig::ParameterCount;

struct DishedHeadPositions {
    int8_t height = 0;     // H, rim included
    int8_t depth = 1;      // e: apex below the knuckle-rim junction
    int8_t knuckle = 2;    // r: knuckle radius of the inner surface
    int8_t thickness = 3;  // t
    int8_t diameter = 4;   // D, outer
    int8_t gores = 6;      // n (integer value)
    int8_t distance = 7;   // a: gores' distance from the layout centre
};
inline constexpr DishedHeadPositions kDishedHead{};

// Options the dished head reads: crown and knuckle divisions, and the edge
// allowance of its technology pass, which also spaces the laid-out gores.
inline constexpr int kOptionKnuckleDivisions = 18;
inline constexpr int kOptionGoreAllowanceSwitch = 63;
inline constexpr int kOptionGoreAllowanceWidth = 65;

struct DishedHeadConditionValues {
    double H, e, r, t, D;
    int n;
};
using DishedHeadCheck = Check<DishedHeadConditionValues>;

inline constexpr std::array<DishedHeadCheck, 10> kDishedHeadChecks{{
    {"height", [](const DishedHeadConditionValues& v) { return v.H > 0; }},
    {"depth", [](const DishedHeadConditionValues& v) { return v.e > 0; }},
    {"diameter", [](const DishedHeadConditionValues& v) { return v.D > 0; }},
    {"knuckle", [](const DishedHeadConditionValues& v) { return v.r > 0; }},
    {"thickness", [](const DishedHeadConditionValues& v) { return v.t > 0; }},
    {"diameterwall", [](const DishedHeadConditionValues& v) { return v.D > 2 * v.t; }},
    // The crown's radius has the divisor e - r - 2t on every face: the
    // depth must exceed the knuckle radius plus twice the thickness.
    {"depthknuckle", [](const DishedHeadConditionValues& v) { return v.e > v.r + 2 * v.t; }},
    // Below twice the knuckle radius plus four thicknesses the knuckle's
    // centre lies across the axis on some face and the gore folds back
    // over it.
    {"diameterknuckle", [](const DishedHeadConditionValues& v) { return v.D > 2 * (v.r + 2 * v.t); }},
    {"heightdepth", [](const DishedHeadConditionValues& v) { return v.H > v.e; }},
    // Fewer than three gores have no width (one) or an unbounded one (two).
    {"gores", [](const DishedHeadConditionValues& v) { return v.n >= 3; }},
}};

struct DishedHeadFigure {
    const char* code;
    DishedHeadPositions at;
    Checks<DishedHeadConditionValues> conditions;
    const tech::TechnologyVariant& variant;
    // The most gores: 50000 calculate in about 0.8 s within 420 MB with
    // every switch on (count bench on the loaded machine; 64000 took 1.0 s
    // and 610 MB, 100000 2.3 to 3.1 s and 1.1 to 1.6 GB).
    int32_t goresBound;
};

// Number of parameter positions of the figure (the unread one included).
constexpr int ParameterCount(const DishedHeadFigure&) { return 8; }
// The positions the figure reads, by the names of its data table.
std::vector<NamedPosition> ParameterNames(const DishedHeadFigure& figure);

// The most divisions of a crown or knuckle arc: 25000 calculate in 1.9 to
// 2.1 s within 380 MB with every switch on (count bench on the loaded
// machine; 32000 took 2.7 s and 470 MB, 50000 2.6 to 3.3 s and 730 to
// 780 MB, the technology step growing by about 2.4 per doubling).
inline constexpr int kMaxGoreArcDivisions = 25000;

// Divisions of a crown or knuckle arc from its option: values below 3 count
// as 2, values above kMaxGoreArcDivisions as that.
int GoreArcDivisions(int optionValue);

// Fills nc + nk + 2 points per array: the apex, the crown (nc steps), the
// knuckle (nk steps) and the rim end.  For the development side both arrays
// come back reversed (the development starts at the rim) whatever option 7
// holds.  Nothing is written for nc or nk below 1.
void BuildGoreContours(const fw::CalcInput* input, int side, fw::Point3* first,
                       fw::Point3* second, int nc, int nk);
// The gore form of the bend-line callback: the development gore with a + 1
// crown and b + 1 knuckle divisions into arrays of a + b + 4 points.
void GoreBendLineContours(const fw::CalcInput* input, fw::Point3* first, fw::Point3* second,
                          int a, int b);

int CheckDishedHead(const DishedHeadFigure& figure, fw::CalcInput* input);
// One sheet per gore, laid out as a ring about the origin.
int DevelopDishedHead(fw::CalcInput* input, fw::PlaneResult* plane);
// One body per gore, turned into place about the z axis.
int MeshDishedHead(fw::CalcInput* input, fw::SpaceResult* space);

}  // namespace fig::special
