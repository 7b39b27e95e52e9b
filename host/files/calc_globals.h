// The calculation input of the loaded figure, a program global shared by
// every part of the host, and the ownership rules of its texts.
//
// The host owns every text and array of a CalcInput.  Each text is a zeroed
// char16_t buffer of the capacity given below (NUL included), made with
// platform::NewText and released with platform::FreeText, so that a text may
// be rewritten in place up to that capacity.  Records are arrays made with
// new[] of exactly `count` records, null when the count is 0.
#pragma once

#include <cstddef>

#include "calc_input.h"

namespace host {

inline constexpr std::size_t kPathChars = 256;       // bitmap, plug-in and help path
inline constexpr std::size_t kNameChars = 256;       // name of a parameter or option
inline constexpr std::size_t kUnitChars = 32;        // unit text
inline constexpr std::size_t kChoicesChars = 256;    // choices text
inline constexpr std::size_t kRuleChars = 256;       // visibility rule
inline constexpr std::size_t kFontFaceChars = 64;    // label font face
inline constexpr std::size_t kConditionChars = 256;  // condition text

// The calculation input of the loaded figure; all zero when none is loaded.
extern fw::CalcInput gCalcInput;

// Frees every text and array of `input` and zeroes it.
void FreeCalcInput(fw::CalcInput& input);
// Frees the tables of the loaded figure (gCalcInput).
void FreeFigureTables();

}  // namespace host
