// The result codes of the framework's operations and of a plug-in's exports.
//
// Plug-ins and the host compare results against these numbers, so every
// function keeps returning a plain int and the values never change.
//
// Operations whose result says more than done or failed (a crossing at an
// end, a point inside, on or outside a polygon, the kind of a blank or of a
// piece spacing, a count) keep their own documented numbers.
#pragma once

namespace fw {

// ---- framework operations ----------------------------------------------------

// The operation did its work (or had nothing to do).
inline constexpr int kDone = 1;
// A null, empty or unusable argument (a bad index, a negative width, a
// degenerate piece): nothing was changed.
inline constexpr int kBadArgument = -1;
// The arguments were good but the operation could not be carried out (a
// block could not be allocated, no crossing was found); what it was to fill
// is left empty.  The same value as kBadArgument: a caller sees one failure,
// the name at the return says its cause.
inline constexpr int kFailed = -1;

// ---- plug-in exports ---------------------------------------------------------

// The geometry, technology and free exports return this whatever happened: a
// failed calculation shows up as an empty result.
inline constexpr int kExportDone = 0;

// The condition check: every condition holds, or at least one does not.
inline constexpr int kConditionsHold = 1;
inline constexpr int kConditionsFail = 0;

// Plug-ins built before a change and the host still compare against these.
static_assert(kDone == 1 && kBadArgument == -1 && kFailed == -1 && kExportDone == 0 &&
                  kConditionsHold == 1 && kConditionsFail == 0,
              "the result codes are part of the plug-in interface");

}  // namespace fw
