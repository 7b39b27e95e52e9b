// Reading the calculation input from inside a plug-in.
//
// Parameters and options are read by position; a position beyond the count
// reads as 0, and condition flags are written only into records that exist,
// so a short or odd figure description file never makes a plug-in read or
// write past an array.
#pragma once

#include <algorithm>

#include "calc_input.h"

namespace fw {

inline const ParameterRecord* ParamAt(const CalcInput* in, int k) {
    return in && in->parameters && k >= 0 && k < in->parameterCount ? &in->parameters[k]
                                                                     : nullptr;
}
inline OptionRecord* OptionAt(const CalcInput* in, int k) {
    return in && in->options && k >= 0 && k < in->optionCount ? &in->options[k] : nullptr;
}

inline double ParamValue(const CalcInput* in, int k) {
    const ParameterRecord* r = ParamAt(in, k);
    return r ? r->value : 0.0;
}
inline int ParamInt(const CalcInput* in, int k) {
    const ParameterRecord* r = ParamAt(in, k);
    return r ? r->intValue : 0;
}
inline int ParamChoice(const CalcInput* in, int k) {
    const ParameterRecord* r = ParamAt(in, k);
    return r ? r->choiceIndex : 0;
}
inline double OptionValue(const CalcInput* in, int k) {
    const OptionRecord* r = OptionAt(in, k);
    return r ? r->value : 0.0;
}
inline int OptionInt(const CalcInput* in, int k) {
    const OptionRecord* r = OptionAt(in, k);
    return r ? r->intValue : 0;
}
inline int OptionChoice(const CalcInput* in, int k) {
    const OptionRecord* r = OptionAt(in, k);
    return r ? r->choiceIndex : 0;
}
// Writes an option's double value; positions beyond the count are ignored.
inline void SetOptionValue(CalcInput* in, int k, double v) {
    if (OptionRecord* r = OptionAt(in, k)) r->value = v;
}

// Clears every condition's ok flag.
inline void ClearConditions(CalcInput* in) {
    if (!in || !in->conditions) return;
    for (int i = 0; i < in->conditionCount; ++i) in->conditions[i].ok = 0;
}
// Sets condition k's ok flag when `holds`; returns `holds`.
inline bool SetCondition(CalcInput* in, int k, bool holds) {
    if (holds && in && in->conditions && k >= 0 && k < in->conditionCount)
        in->conditions[k].ok = 1;
    return holds;
}

// The bound of every decimal value of the input, in millimetres (or
// degrees): a larger magnitude is a typing or file fault, never a figure, and
// far beyond it the formulas overflow.  The plug-ins refuse to calculate
// beyond it; the host names it.
inline constexpr double kValueLimit = 1e9;

// Integer options that size arrays or loops (divisions, bend-line counts,
// division rows and pieces, segment counts) are clamped here, to
// 1 .. kMaxLoopCount, which keeps every array size far from overflow.
inline constexpr int kMaxLoopCount = 100000;
inline int ClampLoopCount(int v) { return v < 1 ? 1 : (v > kMaxLoopCount ? kMaxLoopCount : v); }

// A division into rows of pieces (the rows alternate `pieces` and pieces + 1)
// makes at most kMaxLoopCount pieces in all: the rows are capped to
// MaxDivisionRows(pieces).  Without the cap 100000 rows of 100000 pieces
// would ask for 10^10 sheets.
inline int MaxDivisionRows(int pieces) {
    const int64_t perRow = int64_t(pieces < 1 ? 1 : pieces) + 1;
    return int(std::max<int64_t>(1, kMaxLoopCount / perRow));
}

}  // namespace fw
