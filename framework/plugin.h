// The plug-in interface: the six exports every calculation plug-in provides,
// and the frame that binds them to a figure's code.
//
// Ownership: the host owns the CalcInput and the result roots (passed
// zeroed); every block inside a result is allocated by the plug-in that made
// it and released only by that plug-in's lpfnFreeAllocationForCalculation,
// which leaves the roots zeroed.  The host copies what it keeps before it
// asks the plug-in to free a result.  No exception crosses an export.
#pragma once

#include "calc_input.h"
#include "records.h"
#include "result_codes.h"

namespace fw {

using IdentifyFn = const char* (*)();
using ErrorCheckingFn = int (*)(CalcInput*);
using SpaceGeometryFn = int (*)(CalcInput*, SpaceResult*);
using PlaneGeometryFn = int (*)(CalcInput*, PlaneResult*);
using PlaneTechnologyFn = int (*)(CalcInput*, PlaneResult*, TechResult*);
using FreeAllocationFn = int (*)(SpaceResult*, SpaceDrawing*, PlaneResult*, TechResult*);

inline constexpr const char* kExportIdentify = "lpfnIdentify";
inline constexpr const char* kExportErrorChecking = "lpfnFunctionForErrorChecking";
inline constexpr const char* kExportSpaceGeometry = "lpfnFunctionForSpaceGeometry";
inline constexpr const char* kExportPlaneGeometry = "lpfnFunctionForPlaneGeometry";
inline constexpr const char* kExportPlaneTechnology = "lpfnFunctionForPlaneTechnology";
inline constexpr const char* kExportFreeAllocation = "lpfnFreeAllocationForCalculation";

// The shared free export: frees each non-null root (space, drawing, plane,
// tech, in this order) and leaves it zeroed.  Always kExportDone.
int FreeAllocationForCalculation(SpaceResult* space, SpaceDrawing* drawing, PlaneResult* plane,
                                 TechResult* tech);

// Runs an export body and turns any escaping exception into `failure`.
template <typename Body>
int GuardExport(int failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

}  // namespace fw

// Defines the six exports of a plug-in.  `code` is the six-digit figure code;
// the four functions have the signatures of the exports without the "lpfn"
// prefix semantics: check(CalcInput*) -> int, space(CalcInput*, SpaceResult*),
// plane(CalcInput*, PlaneResult*), tech(CalcInput*, PlaneResult*, TechResult*).
// A geometry or technology body that throws leaves its result freed.
#define FW_EXPORT extern "C" __attribute__((visibility("default")))
#define FW_DEFINE_PLUGIN(code, check, space, plane, tech)                                      \
    FW_EXPORT const char* lpfnIdentify() { return code; }                                      \
    FW_EXPORT int lpfnFunctionForErrorChecking(::fw::CalcInput* input) {                       \
        return ::fw::GuardExport(::fw::kConditionsFail,                                        \
                                 [&] { return input ? (check)(input) : ::fw::kConditionsFail; }); \
    }                                                                                          \
    FW_EXPORT int lpfnFunctionForSpaceGeometry(::fw::CalcInput* input, ::fw::SpaceResult* s) { \
        if (!input || !s) return ::fw::kExportDone;                                            \
        if (::fw::GuardExport(::fw::kFailed, [&] { (space)(input, s); return ::fw::kDone; }) != \
            ::fw::kDone)                                                                       \
            ::fw::FreeAllocationForCalculation(s, nullptr, nullptr, nullptr);                  \
        return ::fw::kExportDone;                                                              \
    }                                                                                          \
    FW_EXPORT int lpfnFunctionForPlaneGeometry(::fw::CalcInput* input, ::fw::PlaneResult* p) { \
        if (!input || !p) return ::fw::kExportDone;                                            \
        if (::fw::GuardExport(::fw::kFailed, [&] { (plane)(input, p); return ::fw::kDone; }) != \
            ::fw::kDone)                                                                       \
            ::fw::FreeAllocationForCalculation(nullptr, nullptr, p, nullptr);                  \
        return ::fw::kExportDone;                                                              \
    }                                                                                          \
    FW_EXPORT int lpfnFunctionForPlaneTechnology(::fw::CalcInput* input, ::fw::PlaneResult* p, \
                                                 ::fw::TechResult* t) {                        \
        if (!input || !p || !t) return ::fw::kExportDone;                                      \
        if (::fw::GuardExport(::fw::kFailed, [&] { (tech)(input, p, t); return ::fw::kDone; }) != \
            ::fw::kDone)                                                                       \
            ::fw::FreeAllocationForCalculation(nullptr, nullptr, nullptr, t);                  \
        return ::fw::kExportDone;                                                              \
    }                                                                                          \
    FW_EXPORT int lpfnFreeAllocationForCalculation(::fw::SpaceResult* s, ::fw::SpaceDrawing* d, \
                                                   ::fw::PlaneResult* p, ::fw::TechResult* t) { \
        return ::fw::FreeAllocationForCalculation(s, d, p, t);                                 \
    }
