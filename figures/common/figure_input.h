// What every figure reads from its calculation input besides its own
// parameters: the surface an outline builder describes, the option
// positions the figure code reads, parameters by a position that may be
// absent, and the division value of the drivers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "calc_input.h"
#include "plugin_input.h"
#include "records.h"

namespace fig {

// Which surface an outline builder describes.
enum SurfaceSide : int {
    kInnerSurface = -1,
    kDevelopmentSurface = 0,
    kOuterSurface = 1,
};

// Option positions the figure code reads.
inline constexpr int kOptionOuterSurface = 7;  // choice 1: lay the pattern out from the other face
inline constexpr int kOptionDivisions = 17;    // divisions per quarter arc
inline constexpr int kOptionSeamAngle = 19;    // degrees added to the seam's start angle

inline constexpr double kDegree = std::numbers::pi / 180.0;

// The parameter at position `at`; 0 where the figure has none (-1).
inline double Param(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0.0 : fw::ParamValue(in, at); }
// The choice of the listing at position `at`; 0 where the figure has none.
inline int Choice(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0 : fw::ParamChoice(in, at); }

// The number of parameter positions a table row names: its highest
// position plus one.
inline int PositionCount(std::initializer_list<int8_t> positions) {
    int n = 0;
    for (int8_t at : positions) n = std::max(n, at + 1);
    return n;
}

// A parameter position by the name the figure's data table gives it.
struct NamedPosition {
    const char* name;
    int8_t at;
};

// The division value n of the drivers and the contour test: the Divisions
// option, values below 2 counting as 1 (clamped in the shared place).
int DivisionValue(const fw::CalcInput* input);

// For the development side with option 7 at 1 both outlines of `count`
// points are reversed: the pattern is laid out from the other face.
void ApplyDevelopmentFace(const fw::CalcInput* input, int side, fw::Point3* first, fw::Point3* second,
                          int count);

}  // namespace fig
