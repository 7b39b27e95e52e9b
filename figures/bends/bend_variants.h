// Technology variants of the bends and offsets: the pieces laid out as one
// sheet (its cut curves marked inside it) or as single pieces (their joints
// marked on the edges, laid out again when a blank, an edge allowance or a
// division enlarges them), in two option maps, and the reducing bend's pass.
// The bindings add the figure's cut-curve count and bend-line callback.
#pragma once

#include <cstdint>
#include <utility>

#include "technology_pass.h"
#include "variants.h"

namespace fig::bends {

// The bend value of every line of a fan of L lines round a whole pipe: the
// L + 1 facets turn by 360 / (L + 1) degrees each.
double BendValueByFormula(int32_t line, int32_t lineCount);

// Option 13 of the one-sheet layouts: the line kind of the cut curves.
inline constexpr int kOptionCutCurveLineKind = 13;

namespace detail {

using namespace tech;
using namespace tech::build;

// A map set slot by slot from option 7 to the joint-mark length, in slot
// order; every later slot -1.
constexpr OptionMap MapOf(const int (&indexes)[kJointMarkLength + 1]) {
    OptionMap m{};
    for (int& i : m.index) i = -1;
    for (int s = 0; s <= kJointMarkLength; ++s) m.index[s] = indexes[s];
    return m;
}

// One fan over both whole edges (k = 4n + 1 vertices each), interior lines
// only, edge B walked from the same seam; its bend points by the chain call.
constexpr TechnologyVariant PipePiecePass(OptionMap map, bool oneSheet) {
    TechnologyVariant v{};
    v.options = map;
    v.sheetGroup = oneSheet ? SheetGroup::kFixed : SheetGroup::kPosition;
    v.fixedGroup = 1;
    v.edgeCount = N(4, 1);
    v.guardStepsPerDivision = 4;
    v.fanCount = 1;
    v.fans[0] = {N(0, 0), N(4, 1), kTagInterior, N(0, 0), N(4, 1), kTagInterior | kTagReversed, kPerM};
    v.fanOuterEdges = FanOuterEdges::kAlways;
    v.bendValueFormula = &BendValueByFormula;
    v.markCount = 1;
    v.marks[0] = {BendPointMark::kChain, N(0, 0), N(4, 0), kTagInterior, N(0, 0), N(4, 0),
                  kTagInterior | kTagReversed, kPerM};
    v.finalLayout = oneSheet ? FinalLayout::kNone : FinalLayout::kMinYOnAxis;
    if (oneSheet)
        v.joints = {nullptr, kOptionCutCurveLineKind, JointEdgeMarks::kNone, false};
    else
        v.joints = {nullptr, -1, JointEdgeMarks::kExtremes, true};
    return v;
}

// The reducing bend's pass: bend values from the figure's generators, the
// lines on the development's own edges, joint marks at the middles of the
// edges, groups centred on y = 0.
constexpr TechnologyVariant ReducingPass(OptionMap map) {
    TechnologyVariant v = PipePiecePass(map, false);
    v.fanOuterEdges = FanOuterEdges::kNever;
    v.bendValueFormula = nullptr;
    v.callbackCount = kPerM;
    v.callbackAllocated = M(4, 10);
    v.callbackLeft = M(1, 2);
    v.joints.edgeMarks = JointEdgeMarks::kMiddles;
    v.finalLayout = FinalLayout::kCenterOnY;
    return v;
}

}  // namespace detail

//                                            surf div tol dash bridge leads in out notch w/d
inline constexpr tech::OptionMap kBendOptionMap = detail::MapOf({
    7, 17, 18, 21, 25, 29, 33, 37, 45, 50,  // outer surface .. notch depth
    60, 61, 65, 67, 68, 70, 72,             // bend lines
    75, 76, 77, 78, 79,                     // blank
    81, 82, 84, 86, 87, 89, 91, 93,         // seam flanges and seam lines
    95, 96, 97, 98, 100, 102,               // edge allowances
    105, 107, 108, 109,                     // division
    111, 112, 113,                          // joint marks
});
// The map of the bend with joint allowances and of the reducing bend.
inline constexpr tech::OptionMap kSinglePieceOptionMap = detail::MapOf({
    7, 17, 18, 21, 24, 27, 30, 33, 39, 43,
    51, 52, 56, 58, 59, 61, 63,
    66, 67, 68, 69, 70,
    72, 73, 75, 77, 78, 80, 82, 84,
    86, 87, 88, 89, 91, 93,
    96, 98, 99, 100,
    102, 103, 104,
});

inline constexpr tech::TechnologyVariant kOneSheetPass = detail::PipePiecePass(kBendOptionMap, true);
inline constexpr tech::TechnologyVariant kSinglePiecesPass = detail::PipePiecePass(kBendOptionMap, false);
inline constexpr tech::TechnologyVariant kAllowancePiecesPass = detail::PipePiecePass(kSinglePieceOptionMap, false);
inline constexpr tech::TechnologyVariant kReducingPass = detail::ReducingPass(kSinglePieceOptionMap);

// The one-sheet pass with the figure's count of cut curves.
constexpr tech::TechnologyVariant WithCutCurves(tech::TechnologyVariant v, int32_t (*count)(const fw::CalcInput*)) {
    v.joints.cutCurveCount = count;
    return v;
}

// The technology export: the one-sheet pass when `oneSheet`, else the
// single-pieces pass, which gives 1 when it laid nothing out again.
int RunBendTechnology(const tech::TechnologyVariant& oneSheetPass, const tech::TechnologyVariant& piecesPass,
                      bool oneSheet, fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result);

}  // namespace fig::bends
