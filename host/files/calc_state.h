// The calculation state of the loaded figure (its input and the host's own
// results made from it), and the ownership rules of the input's texts.
//
// One CalcState serves a whole run of the program, a tool or a test: its
// owner makes it and hands it by reference to the files, views, dialogs and
// calls that read or write it.
//
// The host owns every text and array of a CalcInput.  Each text is a zeroed
// char16_t buffer of the capacity given below (NUL included), made with
// platform::NewText and released with platform::FreeText, so that a text may
// be rewritten in place up to that capacity.  Records are arrays made with
// new[] of exactly `count` records, null when the count is 0.
#pragma once

#include <cstddef>

#include "calc_input.h"
#include "records.h"

namespace host {

inline constexpr std::size_t kPathChars = 256;       // bitmap, plug-in and help path
inline constexpr std::size_t kNameChars = 256;       // name of a parameter or option
inline constexpr std::size_t kUnitChars = 32;        // unit text
inline constexpr std::size_t kChoicesChars = 256;    // choices text
inline constexpr std::size_t kRuleChars = 256;       // visibility rule
inline constexpr std::size_t kFontFaceChars = 64;    // label font face
inline constexpr std::size_t kConditionChars = 256;  // condition text

// Frees every text and array of `input` and zeroes it.
void FreeCalcInput(fw::CalcInput& input);

struct CalcState {
    CalcState() = default;
    // Frees the input and both results.
    ~CalcState();
    CalcState(const CalcState&) = delete;
    CalcState& operator=(const CalcState&) = delete;

    // Frees the tables of the loaded figure (the input) and zeroes them.
    void FreeFigureTables() { FreeCalcInput(input); }
    // Frees both results and zeroes them.
    void FreeResults();

    // The calculation input of the loaded figure; all zero when none is
    // loaded.
    fw::CalcInput input{};
    // A deep copy of the last technology result and the 3D drawing made
    // from the last space result; zero until calculated.
    fw::TechResult techResult{};
    fw::SpaceDrawing spaceDrawing{};
};

}  // namespace host
