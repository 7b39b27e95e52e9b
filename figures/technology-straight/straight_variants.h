// Technology variants of the straight figures: the pipes, the round-end
// transitions and the rectangle-to-oblong transitions of family 018.  A
// plug-in binds its own bend-line callback with WithCallback.
//
// Edge layouts (n the division value):
//  - rectangle, k = 4n + 9: corner arcs C1 [1, n+1], C2 [n+3, 2n+3],
//    C3 [2n+5, 3n+5], C4 [3n+7, 4n+7]; side middles at 0, n+2, 2n+4, 3n+6, 4n+8;
//  - round, k = 4n + 1: 4n equal steps round the end, 0 and 4n on the seam;
//  - oblong, k = 4n + 5: half circles H1 [1, 2n+1] and H2 [2n+3, 4n+3].
#pragma once

#include "technology_pass.h"

namespace tech {

namespace detail {

constexpr Linear N(int32_t perN, int32_t c) { return {perN, c}; }
constexpr Linear M(int32_t perM, int32_t c) { return {perM, c}; }

// A fan over range [firstA, firstA + count) of edge A and the range of edge B
// that lies on the same generators, walked backwards.
constexpr BendLineFan Fan(Linear firstA, Linear firstB, Linear count, int32_t tag, Linear lines) {
    return {firstA, count, tag, firstB, count, tag | 1, lines};
}
// A bend-point call on the same range [a0, a1] of edge A and of edge B, edge B
// counted from its last vertex.
constexpr BendPointMark FanMark(Linear a0, Linear a1, int32_t tag, Linear lines) {
    return {BendPointMark::kFan, a0, a1, tag, a0, a1, tag | 1, lines};
}

inline constexpr Linear kPerM{1, 0};
inline constexpr Linear kOne{0, 1};

// Corner fans of the rectangular duct, and its bend-point calls last fan first.
constexpr TechnologyVariant RectangleCorners(int32_t tag, Linear lines, Linear callbackCount,
                                             Linear allocated, Linear left) {
    TechnologyVariant v{};
    v.options = kOptionMapA;
    v.sheetGroup = SheetGroup::kFixed;
    v.fixedGroup = 1;
    v.edgeCount = N(4, 9);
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
    v.finalLayout = FinalLayout::kNone;
    return v;
}

constexpr TechnologyVariant Round() {
    TechnologyVariant v{};
    v.options = kOptionMapA;
    v.sheetGroup = SheetGroup::kFixed;
    v.fixedGroup = 1;
    v.edgeCount = N(4, 1);
    v.guardStepsPerDivision = 4;
    v.fanCount = 1;
    v.fans[0] = {N(0, 0), N(4, 1), 0x10, N(0, 0), N(4, 1), 0x11, kPerM};
    v.fanOuterEdges = FanOuterEdges::kAlways;
    v.callbackCount = kPerM;
    v.callbackAllocated = M(1, 2);
    v.callbackLeft = M(1, 2);
    v.markCount = 1;
    v.marks[0] = {BendPointMark::kChain, {}, {}, 0x10, {}, {}, 0x11, kPerM};
    v.finalLayout = FinalLayout::kNone;
    return v;
}

constexpr TechnologyVariant Oblong() {
    TechnologyVariant v{};
    v.options = kOptionMapA;
    v.sheetGroup = SheetGroup::kFixed;
    v.fixedGroup = 1;
    v.edgeCount = N(4, 5);
    v.guardStepsPerDivision = 2;
    v.fanCount = 2;
    v.fans[0] = Fan(N(0, 1), N(2, 3), N(2, 1), 0x20, kPerM);
    v.fans[1] = Fan(N(2, 3), N(0, 1), N(2, 1), 0x20, kPerM);
    v.fanOuterEdges = FanOuterEdges::kAlways;
    v.callbackCount = kPerM;
    v.callbackAllocated = M(2, 7);
    v.callbackLeft = M(2, 6);
    v.markCount = 2;
    v.marks[0] = FanMark(N(2, 3), N(4, 3), 0x20, kPerM);
    v.marks[1] = FanMark(N(0, 1), N(2, 1), 0x20, kPerM);
    v.finalLayout = FinalLayout::kNone;
    return v;
}

constexpr TechnologyVariant WithFanOuterEdges(TechnologyVariant v, FanOuterEdges rule) {
    v.fanOuterEdges = rule;
    return v;
}

}  // namespace detail

// ---- pipes ----------------------------------------------------------------------

// Rectangular duct with inner corner radius (the reference pass): four corner
// fans of m interior lines and both end lines, 4m + 8 lines in all.
inline constexpr TechnologyVariant kPipeRectCorner = detail::RectangleCorners(
    0x20, detail::kPerM, detail::kPerM, detail::M(4, 13), detail::M(4, 10));
// Rectangular pipe with folded corners: one line in the middle of each corner.
inline constexpr TechnologyVariant kPipeRectFolded = detail::RectangleCorners(
    0x10, detail::kOne, detail::kOne, detail::M(0, 17), detail::M(0, 6));
// Round and elliptic pipes: one fan of m interior lines over both whole edges.
inline constexpr TechnologyVariant kPipeRound = detail::Round();
// Oblong pipe: two half-circle fans of m + 2 lines.
inline constexpr TechnologyVariant kPipeOblong = detail::Oblong();

// ---- round-end transitions --------------------------------------------------------

inline constexpr TechnologyVariant kRoundPlainFans =
    detail::WithFanOuterEdges(kPipeRound, FanOuterEdges::kNever);
inline constexpr TechnologyVariant kRoundAllowanceFans =
    detail::WithFanOuterEdges(kPipeRound, FanOuterEdges::kWithAllowance);
inline constexpr TechnologyVariant kRoundShapedAllowanceFans =
    detail::WithFanOuterEdges(kPipeRound, FanOuterEdges::kWithShapedAllowance);
inline constexpr TechnologyVariant kOblongPlainFans =
    detail::WithFanOuterEdges(kPipeOblong, FanOuterEdges::kNever);

// ---- rectangle-to-oblong transitions -----------------------------------------------

// Family 018: the reference pass with the bend lines ending on the developed
// edges.
inline constexpr TechnologyVariant kRectOblong018 =
    detail::WithFanOuterEdges(kPipeRectCorner, FanOuterEdges::kNever);

namespace detail {
// Family 017: the rectangle's corners are sharp inside, so each corner's bend
// points fan from one apex, the middle of the rectangle's arc on edge B, to
// the oblong's quarter arc on edge A; the corners are taken from the end of
// edge B towards its start, so an inserted apex moves no arc still to come.
constexpr TechnologyVariant RectOblong017() {
    TechnologyVariant v = kRectOblong018;
    const Linear arcA[4][2] = {{N(3, 7), N(4, 7)}, {N(2, 5), N(3, 5)}, {N(1, 3), N(2, 3)},
                               {N(0, 1), N(1, 1)}};
    const Linear arcB[4] = {N(3, 7), N(2, 5), N(1, 3), N(0, 1)};
    for (int c = 0; c < 4; ++c)
        v.marks[c] = {BendPointMark::kApex, arcA[c][0], arcA[c][1], 0x21,
                      arcB[c], {arcB[c].perUnit + 1, arcB[c].constant}, 0, kPerM};
    return v;
}
}  // namespace detail

inline constexpr TechnologyVariant kRectOblong017 = detail::RectOblong017();

}  // namespace tech
