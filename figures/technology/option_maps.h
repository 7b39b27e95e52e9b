// Where the technology pass finds its options: the option maps shared by
// several figures, and the key each slot's option has in the figure data
// tables (a test compares every figure's map with its description data).
#pragma once

#include <string_view>

#include "technology_pass.h"

namespace tech {

// The map of the reference pass and of most figures.
inline constexpr OptionMap kOptionMapA{{
    7,  17, 18, 21, 24, 27, 30, 33, 39, 42,  // outer surface .. notch depth
    48, 49, 53, 55, 56, 58, 60,              // bend lines
    63, 64, 65, 66, 67,                      // blank
    69, 70, 72, 74, 75, 77, 79, 81,          // seam flanges and seam lines
    83, 84, 85, 86, 88, 90,                  // edge allowances
    93, 95, 96, 97,                          // division
    99, 100, 101,                            // joint marks
    -1, -1,                                  // no hole
    -1, -1, -1, -1, -1,                      // no slot of the special forms
}};

// The map with every slot that sits at option `first` or later moved `by`
// options up (the figures that insert options of their own into the block).
constexpr OptionMap ShiftOptionMap(OptionMap map, int first, int by) {
    for (int& i : map.index)
        if (i >= first) i += by;
    return map;
}

// The key of each slot's option in the figure data tables.
inline constexpr const char* kSlotKeys[kSlotCount] = {
    "surface", "divisions", "tolerance", "dash", "bridge", "leads", "leadin", "leadout", "notchwidth",
    "notchdepth", "bend", "bendout", "bendstyle", "bendcount", "bendgapa", "bendgapb", "bendstub", "blank",
    "blankline", "blankside", "blanka", "blankb", "flange", "flangetype", "seamstyle", "flange1", "flange2",
    "seamgapa", "seamgapb", "seamstub", "allow", "allowtype", "allowedges", "allowline", "allowa", "allowb",
    "divide", "rows", "pieces", "piecegap", "joint", "jointtype", "jointlength", "holekind", "holedivisions",
    "knuckdiv", "knuckcount", "sideflange", "sideline", "sidewidth",
};

// Whether a data table's option key is the option of the slot: its own key,
// or the key of an option that serves two slots at once (one gap of the
// bend lines or of the seam lines, one allowance width) or that names the
// first division value after the arc it divides.
constexpr bool SlotKeyMatches(Slot slot, std::string_view key) {
    if (key == kSlotKeys[slot]) return true;
    switch (slot) {
        case kDivisions: return key == "crowndiv";
        case kBendLineGapA:
        case kBendLineGapB: return key == "bendgap";
        case kSeamLineGapA:
        case kSeamLineGapB: return key == "seamgap";
        case kEdgeAllowanceA:
        case kEdgeAllowanceB: return key == "allowwidth";
        default: return false;
    }
}

}  // namespace tech
