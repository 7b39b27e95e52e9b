// Stand-ins for what the shared figure code offers every family: the surface
// sides, the option positions figure code reads, parameters by a position
// that may be absent, the division value and the named-check condition
// frame.  Kept small and apart so that the shared header can replace it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "calc_input.h"
#include "plugin_input.h"

namespace fig::bends {

// Which surface a curve builder describes.
enum SurfaceSide : int {
    kInnerSurface = -1,
    kDevelopmentSurface = 0,
    kOuterSurface = 1,
};

// Option positions the figure code reads.
inline constexpr int kOptionOuterSurface = 7;  // choice 1: lay the pattern out from the other face
inline constexpr int kOptionDivisions = 17;    // divisions per quarter of the circumference
inline constexpr int kOptionSeamAngle = 19;    // degrees added to the seam's start angle

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDegree = kPi / 180.0;

// The parameter at position `at`; 0 where the figure has none (-1).
inline double Param(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0.0 : fw::ParamValue(in, at); }
inline int ParamInt(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0 : fw::ParamInt(in, at); }
inline int ParamChoice(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0 : fw::ParamChoice(in, at); }

// The division value n: the Divisions option, values below 2 counting as 1.
inline int DivisionValue(const fw::CalcInput* in) { return fw::ClampLoopCount(fw::OptionInt(in, kOptionDivisions)); }

// ---- condition frame --------------------------------------------------------------
//
// A figure lists its conditions as named checks in the order of its
// description file's condition records.  A gated check is tested only when
// every ungated one holds (its formula needs them); otherwise it counts as
// not met.

template <typename V>
struct Check {
    const char* name;
    bool (*holds)(const V&);
    bool gated = false;
};

// Two lists of checks as one, the first one's first.
template <typename V, size_t A, size_t B>
constexpr std::array<Check<V>, A + B> Join(const std::array<Check<V>, A>& a, const std::array<Check<V>, B>& b) {
    std::array<Check<V>, A + B> out{};
    for (size_t i = 0; i < A; ++i) out[i] = a[i];
    for (size_t i = 0; i < B; ++i) out[A + i] = b[i];
    return out;
}

// The result of every check in order: 1 holds, 0 fails or not tested.
template <typename V>
std::vector<int8_t> EvaluateChecks(const V& values, std::span<const Check<V>> checks) {
    std::vector<int8_t> results(checks.size(), 0);
    bool ungatedHold = true;
    for (size_t k = 0; k < checks.size(); ++k) {
        if (checks[k].gated) continue;
        results[k] = checks[k].holds(values) ? 1 : 0;
        ungatedHold = ungatedHold && results[k];
    }
    if (ungatedHold)
        for (size_t k = 0; k < checks.size(); ++k)
            if (checks[k].gated) results[k] = checks[k].holds(values) ? 1 : 0;
    return results;
}

// Clears every flag, then sets the flag of each condition that holds
// (records beyond the table are not written).  1 when every one holds.
inline int WriteConditions(fw::CalcInput* input, const std::vector<int8_t>& results) {
    fw::ClearConditions(input);
    bool all = true;
    for (size_t k = 0; k < results.size(); ++k) all = fw::SetCondition(input, int(k), results[k] != 0) && all;
    return all ? 1 : 0;
}

}  // namespace fig::bends
