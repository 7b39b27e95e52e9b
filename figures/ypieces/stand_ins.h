// Small shared helpers the Y-pieces need that belong with the common figure
// code: surface sides, option positions, the division count, the round ring
// angle, diameters by side, the development face, and the condition frame.
// Kept in this one file so that the family can switch to the common ones
// without touching its builders.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>

#include "calc_input.h"
#include "plugin_input.h"
#include "records.h"

namespace fig::ypieces {

// Which surface a curve builder describes.
enum SurfaceSide : int {
    kInnerSurface = -1,
    kDevelopmentSurface = 0,
    kOuterSurface = 1,
};

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDegree = kPi / 180.0;

// Option positions the figure code reads.
inline constexpr int kOptionOuterSurface = 7;  // choice 1: lay the pattern out from the other face
inline constexpr int kOptionDivisions = 17;    // divisions per quarter circle

// The parameter at position `at`; 0 where the figure has none (-1).
inline double Param(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0.0 : fw::ParamValue(in, at); }

// Steps round every curve: four times the Divisions option, values below 1
// counting as 1 (clamped in the shared place).
inline int DivisionCount(const fw::CalcInput* in) {
    return 4 * fw::ClampLoopCount(fw::OptionInt(in, kOptionDivisions));
}

// True when the development-surface curves are laid out from the other face.
inline bool ReversedFace(const fw::CalcInput* in) { return fw::OptionChoice(in, kOptionOuterSurface) == 1; }

// A diameter entered as an outer size, on a surface of a wall of thickness
// t: whole on the outer surface, half a wall less on the development
// surface, a whole wall less on the inner one.  Any positive side counts as
// outer, any negative as inner.
inline double SideDiameter(double d, double t, int side) {
    return side > 0 ? d : side == 0 ? d - t : d - 2 * t;
}

// Angle of point i of n steps round a full turn starting at phi0.
inline double RingAngle(int i, int n, double phi0) { return phi0 + (n > 0 ? 2 * kPi * i / n : 0.0); }

// Closes both curves of n steps exactly on their first points and, for the
// development surface laid out from the other face, reverses them.
void FinishCurves(bool reversedFace, int side, fw::Point3* p, fw::Point3* q, int n);

// ---- condition frame ---------------------------------------------------------------

// One condition of a figure's check: its key (the name the figure's data
// table gives it) and its test on the figure's values V.  A stage gate,
// when given, is consulted before the condition with the values and with
// whether every earlier condition held: when it is closed the check stops
// there with 0, this flag and every later one left cleared.
template <typename V>
struct Check {
    const char* name;
    bool (*holds)(const V&);
    bool (*gate)(const V&, bool allBefore) = nullptr;
};

template <typename V>
using Checks = std::span<const Check<V>>;

// The two commonest conditions: a value is positive; a diameter is wider
// than two walls.
template <typename V, double V::*M>
bool Positive(const V& v) {
    return v.*M > 0;
}
template <typename V, double V::*D, double V::*T>
bool WiderThanWalls(const V& v) {
    return v.*D > 2 * v.*T;
}

// The gate of a stage that runs only on input that passed all before it.
template <typename V>
bool AllBefore(const V&, bool allBefore) {
    return allBefore;
}

// Two lists of checks as one, the first one's first.
template <typename V, size_t A, size_t B>
constexpr std::array<Check<V>, A + B> Join(const std::array<Check<V>, A>& a, const std::array<Check<V>, B>& b) {
    std::array<Check<V>, A + B> out{};
    for (size_t i = 0; i < A; ++i) out[i] = a[i];
    for (size_t i = 0; i < B; ++i) out[A + i] = b[i];
    return out;
}

// Clears every flag, then tests the conditions in order and sets flag k
// when condition k holds.  1 when every condition holds, else 0.
template <typename V>
int RunChecks(fw::CalcInput* in, const V& values, Checks<V> checks) {
    fw::ClearConditions(in);
    bool all = true;
    for (size_t k = 0; k < checks.size(); ++k) {
        if (checks[k].gate && !checks[k].gate(values, all)) return 0;
        all = fw::SetCondition(in, int(k), checks[k].holds(values)) && all;
    }
    return all ? 1 : 0;
}

}  // namespace fig::ypieces
