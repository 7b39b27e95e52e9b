// Technology variants of the special forms: the dished head of flat gores
// (the gore sheet form), the three-part form (side pieces and band) and the
// helical flight (the round pass with its bend lines reaching an edge
// allowance).  The binding adds each plug-in's own bend-line callback.
#pragma once

#include <utility>

#include "dished_head.h"
#include "option_maps.h"
#include "sheet_forms.h"
#include "technology_pass.h"
#include "variants.h"

namespace fig::special {

namespace detail {

using namespace tech;

// The dished head's own map: the two bend-line gaps, the two seam-line gaps
// and the two allowance widths share one option each; no lead switch, blank,
// flange on seam 1, allowance form, division or joint marks.  Set slot by
// slot, every other slot -1.
constexpr OptionMap DishedHeadOptions() {
    OptionMap m{};
    for (int& i : m.index) i = -1;
    const std::pair<Slot, int> slots[] = {
        {tech::kOuterSurface, 7},          {kDivisions, 17},           {kKnuckleDivisions, 18},
        {kTolerance, 19},            {kBridgeDashLength, 22},    {kBridgeLength, 24},
        {kLeadInLength, 28},         {kLeadOutLength, 30},       {kNotchWidth, 34},
        {kNotchDepth, 36},           {kBendLineSwitch, 40},      {kBendLineOutput, 41},
        {kBendLineStyle, 43},        {kBendLineCount, 45},       {kKnuckleBendLineCount, 46},
        {kBendLineGapA, 47},         {kBendLineGapB, 47},        {kBendLineStubLength, 49},
        {kSeamFlangeSwitch, 52},     {kSeamFlangeType, 53},      {kSeamLineStyle, 55},
        {kSeamFlangeWidth2, 57},     {kSeamLineGapA, 58},        {kSeamLineGapB, 58},
        {kSeamLineStubLength, 60},   {kEdgeAllowanceSwitch, 63}, {kEdgeAllowanceLineKind, 64},
        {kEdgeAllowanceA, 65},       {kEdgeAllowanceB, 65},
    };
    for (const auto& [slot, option] : slots) m.index[slot] = option;
    return m;
}
inline constexpr OptionMap kDishedHeadOptions = DishedHeadOptions();

constexpr TechnologyVariant DishedHead() {
    TechnologyVariant v{};
    v.options = kDishedHeadOptions;
    v.sheetGroup = SheetGroup::kPosition;
    v.minDivisions = 2;
    v.divisionCap = kMaxGoreArcDivisions;  // both arcs
    v.edgeCount = EdgeCountOf(SheetForm::kGore);
    // Knuckle fan with both end lines (m2 + 2 lines), then the crown's m
    // interior lines; edge B's ranges lie on the same generators.
    v.fanCount = 2;
    v.fans[0] = {{0, 1, 0}, {0, 1, 1}, kTagEndLines, {1, 0, 0}, {0, 1, 1}, kTagEndLines | kTagReversed, {0, 0, 1}};
    v.fans[1] = {{0, 1, 1}, {1, 1, 0}, kTagInterior, {0, 0, 0}, {1, 1, 0}, kTagInterior | kTagReversed, {1, 0, 0}};
    v.fanOuterEdges = FanOuterEdges::kNever;
    // The gore form: m + m2 + 4 points per end.
    v.callbackAllocated = {1, 4, 1};
    v.callbackLeft = {1, 4, 1};
    v.markCount = 2;
    v.marks[0] = {BendPointMark::kFan, {0, 1, 1}, {1, 1, 1}, kTagInterior, {0, 1, 1}, {1, 1, 1},
                  kTagInterior | kTagReversed, {1, 0, 0}};
    v.marks[1] = {BendPointMark::kFan, {0, 1, 0}, {0, 1, 1}, kTagEndLines, {0, 1, 0}, {0, 1, 1},
                  kTagEndLines | kTagReversed, {0, 0, 1}};
    v.finalLayout = FinalLayout::kNone;
    // Both edges get an offset allowance, and their edge lines stay whatever
    // their kind.
    v.absentChoice[kEdgeAllowanceType] = 1;
    v.absentChoice[kEdgeAllowanceEdges] = 2;
    v.edgeLinesEveryKind = true;
    return v;
}

// Map A up to the notch depth, the side-piece strip at 48 to 50, and every
// later slot four options higher.
constexpr OptionMap ThreePartOptions() {
    OptionMap m = ShiftOptionMap(kOptionMapA, 48, 4);
    m.index[kSideFlangeSwitch] = 48;
    m.index[kSideFlangeLineKind] = 49;
    m.index[kSideFlangeWidth] = 50;
    return m;
}

constexpr TechnologyVariant ThreePart() {
    TechnologyVariant v{};
    v.options = ThreePartOptions();
    v.sheetGroup = SheetGroup::kFixed;
    v.fixedGroup = 1;
    v.sideSheets = {true, EdgeCountOf(SheetForm::kSidePiece)};
    v.edgeCount = EdgeCountOf(SheetForm::kBand);
    v.guardStepsPerDivision = 4;
    // One fan over the band's arc with its start and end lines on the
    // tangent points.
    v.fanCount = 1;
    v.fans[0] = {{0, 1}, {4, 1}, kTagEndLines, {0, 1}, {4, 1}, kTagEndLines | kTagReversed, {1, 0}};
    v.fanOuterEdges = FanOuterEdges::kAlways;
    // The round form over the band: m + 4 points per end.
    v.callbackCount = {1, 0};
    v.callbackAllocated = {1, 4};
    v.callbackLeft = {1, 4};
    v.markCount = 1;
    v.marks[0] = {BendPointMark::kFan, {0, 1}, {4, 1}, kTagEndLines, {0, 1}, {4, 1}, kTagEndLines | kTagReversed,
                  {1, 0}};
    v.finalLayout = FinalLayout::kCenterOnY;
    return v;
}

}  // namespace detail

inline constexpr tech::TechnologyVariant kDishedHeadPass = detail::DishedHead();
inline constexpr tech::TechnologyVariant kThreePartPass = detail::ThreePart();
// The flight divides into at most 4000 rows of pieces, which calculate in
// about 2.5 s with every switch on (count bench, 8000 rows: 5.0-5.1 s,
// 325-340 MB).
inline constexpr tech::TechnologyVariant kFlightPass = tech::WithRowsCap(
    tech::build::WithFanOuterEdges(tech::kRoundPass, tech::FanOuterEdges::kWithAllowance), 4000);

}  // namespace fig::special
