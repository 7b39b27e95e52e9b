// One turn of a helical flight (092000, 092100).
//
// A ring between an inner and an outer helix of the same pitch, ruled by
// radial lines; the thickness lies along the axis.
#pragma once

#include <array>
#include <cstdint>

#include "calc_input.h"
#include "figures/common/conditions.h"
#include "figure_input.h"
#include "records.h"
#include "technology_pass.h"

namespace fig::special {

// Parameter positions; both inner diameters at one position where the inner
// diameter stays the same over the turn.
struct FlightPositions {
    int8_t pitch;       // P
    int8_t outer;       // Da
    int8_t innerStart;  // Di0 (Di)
    int8_t innerEnd;    // Di1 (Di)
    int8_t thickness;   // t, along the axis
};

struct FlightConditionValues {
    double P, da, di0, di1, t;
};
using FlightCheck = Check<FlightConditionValues>;

inline constexpr std::array<FlightCheck, 5> kFlightChecks{{
    {"pitch", [](const FlightConditionValues& v) { return v.P > 0; }},
    {"outer", [](const FlightConditionValues& v) { return v.da > 0; }},
    {"inner", [](const FlightConditionValues& v) { return v.di0 > 0; }},
    {"thickness", [](const FlightConditionValues& v) { return v.t > 0; }},
    {"outerinner", [](const FlightConditionValues& v) { return v.da > v.di0; }},
}};
inline constexpr std::array<FlightCheck, 7> kTaperedFlightChecks{{
    {"pitch", [](const FlightConditionValues& v) { return v.P > 0; }},
    {"outer", [](const FlightConditionValues& v) { return v.da > 0; }},
    {"innerstart", [](const FlightConditionValues& v) { return v.di0 > 0; }},
    {"innerend", [](const FlightConditionValues& v) { return v.di1 > 0; }},
    {"thickness", [](const FlightConditionValues& v) { return v.t > 0; }},
    {"innerstartouter", [](const FlightConditionValues& v) { return v.di0 < v.da; }},
    {"innerendouter", [](const FlightConditionValues& v) { return v.di1 < v.da; }},
}};

struct FlightFigure {
    const char* code;
    bool taperedInner;  // the inner diameter changes linearly over the turn (092100)
    FlightPositions at;
    Checks<FlightConditionValues> conditions;
    const tech::TechnologyVariant& variant;
};

// The positions the figure reads, by the names of its data table.
std::vector<NamedPosition> ParameterNames(const FlightFigure& figure);

// Fills m + 1 points per array, the inner and the outer helix, from -180
// degrees and z = -P/2 to +180 degrees and z = +P/2 (side +1 and -1 shifted
// by half the thickness along z); never reversed.
void BuildFlightContours(const FlightFigure& figure, const fw::CalcInput* input, int side,
                         fw::Point3* inner, fw::Point3* outer, int m);

int CheckFlight(const FlightFigure& figure, fw::CalcInput* input);
int MeshFlight(const FlightFigure& figure, fw::CalcInput* input, fw::SpaceResult* space);

}  // namespace fig::special
