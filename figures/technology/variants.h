// Named builders of technology variants and the base passes of the three
// ring forms.  A family builds its own variants from these (in its own
// folder); a plug-in binds its bend-line callback with WithCallback.
#pragma once

#include "option_maps.h"
#include "sheet_forms.h"
#include "technology_pass.h"

namespace tech {

namespace build {

// An index or count growing with the division value n, or with the
// bend-line count m.
constexpr Linear N(int32_t perN, int32_t c) { return {perN, c}; }
constexpr Linear M(int32_t perM, int32_t c) { return {perM, c}; }

inline constexpr Linear kPerM{1, 0};
inline constexpr Linear kOne{0, 1};

// A fan over range [firstA, firstA + count) of edge A and the range of edge B
// that lies on the same generators, walked backwards.
constexpr BendLineFan Fan(Linear firstA, Linear firstB, Linear count, int32_t tag, Linear lines) {
    return {firstA, count, tag, firstB, count, tag | kTagReversed, lines};
}
// A bend-point call on the same range [a0, a1] of edge A and of edge B, edge B
// counted from its last vertex.
constexpr BendPointMark FanMark(Linear a0, Linear a1, int32_t tag, Linear lines) {
    return {BendPointMark::kFan, a0, a1, tag, a0, a1, tag | kTagReversed, lines};
}

// A variant of map A, one group, no final layout, on the sheet form.
constexpr TechnologyVariant OneGroup(SheetForm form) {
    TechnologyVariant v{};
    v.options = kOptionMapA;
    v.sheetGroup = SheetGroup::kFixed;
    v.fixedGroup = 1;
    v.edgeCount = EdgeCountOf(form);
    v.finalLayout = FinalLayout::kNone;
    return v;
}

// The rectangle ring's four corner fans, and its bend-point calls last fan
// first.
constexpr TechnologyVariant RectangleCorners(int32_t tag, Linear lines, Linear callbackCount,
                                             Linear allocated, Linear left) {
    TechnologyVariant v = OneGroup(SheetForm::kRectangle);
    v.fanCount = 4;
    v.fans[0] = Fan(N(0, 1), N(3, 7), N(1, 1), tag, lines);
    v.fans[1] = Fan(N(1, 3), N(2, 5), N(1, 1), tag, lines);
    v.fans[2] = Fan(N(2, 5), N(1, 3), N(1, 1), tag, lines);
    v.fans[3] = Fan(N(3, 7), N(0, 1), N(1, 1), tag, lines);
    v.fanOuterEdges = FanOuterEdges::kAlways;
    v.callbackCount = callbackCount;
    v.callbackAllocated = allocated;
    v.callbackLeft = left;
    v.markCount = 4;
    v.marks[0] = FanMark(N(3, 7), N(4, 7), tag, lines);
    v.marks[1] = FanMark(N(2, 5), N(3, 5), tag, lines);
    v.marks[2] = FanMark(N(1, 3), N(2, 3), tag, lines);
    v.marks[3] = FanMark(N(0, 1), N(1, 1), tag, lines);
    return v;
}

// The round ring: one fan of m interior lines over both whole edges.
constexpr TechnologyVariant RoundFan() {
    TechnologyVariant v = OneGroup(SheetForm::kRound);
    v.guardStepsPerDivision = 4;
    v.fanCount = 1;
    v.fans[0] = {N(0, 0), N(4, 1), kTagInterior, N(0, 0), N(4, 1), kTagInterior | kTagReversed, kPerM};
    v.fanOuterEdges = FanOuterEdges::kAlways;
    v.callbackCount = kPerM;
    v.callbackAllocated = M(1, 2);
    v.callbackLeft = M(1, 2);
    v.markCount = 1;
    v.marks[0] = {BendPointMark::kChain, {}, {}, kTagInterior, {}, {}, kTagInterior | kTagReversed, kPerM};
    return v;
}

// The oblong ring: two half-circle fans of m + 2 lines.
constexpr TechnologyVariant OblongFans() {
    TechnologyVariant v = OneGroup(SheetForm::kOblong);
    v.guardStepsPerDivision = 2;
    v.fanCount = 2;
    v.fans[0] = Fan(N(0, 1), N(2, 3), N(2, 1), kTagEndLines, kPerM);
    v.fans[1] = Fan(N(2, 3), N(0, 1), N(2, 1), kTagEndLines, kPerM);
    v.fanOuterEdges = FanOuterEdges::kAlways;
    v.callbackCount = kPerM;
    v.callbackAllocated = M(2, 7);
    v.callbackLeft = M(2, 6);
    v.markCount = 2;
    v.marks[0] = FanMark(N(2, 3), N(4, 3), kTagEndLines, kPerM);
    v.marks[1] = FanMark(N(0, 1), N(2, 1), kTagEndLines, kPerM);
    return v;
}

constexpr TechnologyVariant WithFanOuterEdges(TechnologyVariant v, FanOuterEdges rule) {
    v.fanOuterEdges = rule;
    return v;
}

}  // namespace build

// ---- the base passes of the ring forms ---------------------------------------------

// The reference pass, the rectangle with inner corner radius: four corner
// fans of m interior lines and both end lines, 4m + 8 lines in all.
inline constexpr TechnologyVariant kRectangleCornerPass = build::RectangleCorners(
    kTagEndLines, build::kPerM, build::kPerM, build::M(4, 13), build::M(4, 10));
// The rectangle with folded corners: one line in the middle of each corner.
inline constexpr TechnologyVariant kRectangleFoldedPass = build::RectangleCorners(
    kTagInterior, build::kOne, build::kOne, build::M(0, 17), build::M(0, 6));
// The round ring: one fan of m interior lines over both whole edges.
inline constexpr TechnologyVariant kRoundPass = build::RoundFan();
// The oblong ring: two half-circle fans of m + 2 lines.
inline constexpr TechnologyVariant kOblongPass = build::OblongFans();

}  // namespace tech
