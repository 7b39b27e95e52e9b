// What every figure reads from its calculation input besides its own
// parameters: the surface an outline builder describes, the option
// positions the figure code reads, parameters by a position that may be
// absent, and the division value of the drivers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <type_traits>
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

// One member of a row's positions struct and the name its data table gives
// that position.  A positions struct lists every member once, in a
//
//     static constexpr auto Names() {
//         using P = PipePositions;
//         return std::to_array<PositionName<P>>({{&P::length, "L"}, ...});
//     }
//
// and ParameterNames and ParameterCount below serve every row whose `at`
// is such a struct.  Where a name depends on the row's form, the row's
// family offers `const char* RenamedPosition(const Row&, const char* name)`
// beside the row, which gives the name the row's data table uses.
template <typename P>
struct PositionName {
    int8_t P::*member;
    const char* name;
};

template <typename Row>
concept RowWithNamedPositions = requires(const Row& row) { std::remove_cvref_t<decltype(row.at)>::Names(); };

// The positions the row reads (not -1), by the names of its data table, in
// the order of its positions struct.
template <RowWithNamedPositions Row>
std::vector<NamedPosition> ParameterNames(const Row& row) {
    std::vector<NamedPosition> out;
    for (const auto& p : std::remove_cvref_t<decltype(row.at)>::Names()) {
        const int8_t at = row.at.*p.member;
        if (at < 0) continue;
        const char* name = p.name;
        if constexpr (requires { RenamedPosition(row, name); }) name = RenamedPosition(row, name);
        out.push_back({name, at});
    }
    return out;
}

// The parameter positions of the row's description file: the highest
// position it reads, plus one.
template <RowWithNamedPositions Row>
int ParameterCount(const Row& row) {
    int n = 0;
    for (const auto& p : std::remove_cvref_t<decltype(row.at)>::Names()) n = std::max(n, row.at.*p.member + 1);
    return n;
}

// Every other row: the highest position of its ParameterNames, plus one.
// (A row with a position it does not read above those keeps its own.)
template <typename Row>
    requires(!RowWithNamedPositions<Row>) && requires(const Row& row) { ParameterNames(row); }
int ParameterCount(const Row& row) {
    int n = 0;
    for (const NamedPosition& p : ParameterNames(row)) n = std::max(n, p.at + 1);
    return n;
}

// The division value n of the drivers and the contour test: the Divisions
// option, values below 2 counting as 1 (clamped in the shared place).
int DivisionValue(const fw::CalcInput* input);

// For the development side with option 7 at 1 both outlines of `count`
// points are reversed: the pattern is laid out from the other face.
void ApplyDevelopmentFace(const fw::CalcInput* input, int side, fw::Point3* first, fw::Point3* second,
                          int count);

}  // namespace fig
