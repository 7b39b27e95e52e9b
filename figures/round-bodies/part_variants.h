// One-sheet variants of the technology pass for the branch-on-body figures:
// the body sheet with its hole and the branch sheets.  Each runs
// RunPartTechnology on one plane sheet into a result of its own; the figure's
// export merges the results, converts their dashed elements and lays them
// out.  A plug-in binds its own bend-line callback with WithCallback.
#pragma once

#include "technology_pass.h"
#include "variants.h"

namespace tech {

// Option maps.  Body and branch share the options of the outer surface, the
// tolerance, the bridged cuts, the leads, the notches and the joint marks;
// the body's own block is 80 to 129, the branch's the same block at 131 to
// 180.  The body reads its divisions from option 17 and has the hole's
// options, the branch reads its divisions from option 18 and has no hole.
inline constexpr OptionMap kBodyOptionMap{{
    7,   17,  19,  23,  30,  37,  51,  44,  65,  70,   // outer surface .. notch depth
    80,  81,  85,  87,  88,  90,  92,                  // bend lines
    95,  96,  97,  98,  99,                            // blank
    101, 102, 104, 106, 107, 108, 110, 112,            // seam flanges and seam lines
    115, 116, 117, 118, 120, 122,                      // edge allowances
    125, 127, 128, 129,                                // division
    182, 183, 184,                                     // joint marks
    14,  18,                                           // the hole
    -1,  -1,  -1,  -1,  -1,                            // no slot of the special forms
}};
inline constexpr OptionMap kBranchOptionMap = [] {
    OptionMap map = kBodyOptionMap;
    for (int& i : map.index)
        if (i >= 80 && i <= 129) i += 51;
    map.index[kDivisions] = 18;
    map.index[kHoleContourKind] = map.index[kHoleDivisions] = -1;
    return map;
}();

namespace detail {

using namespace build;

// The special saddle reads its joint-mark type and length two options apart.
constexpr OptionMap WithSpecialJointMarks(OptionMap map) {
    map.index[kJointMarkType] = 184;
    map.index[kJointMarkLength] = 186;
    return map;
}

constexpr TechnologyVariant Part(TechnologyVariant v, const OptionMap& map, int32_t group) {
    v.options = map;
    v.sheetGroup = SheetGroup::kFixed;
    v.fixedGroup = group;
    v.guardStepsPerDivision = 0;
    v.finalLayout = FinalLayout::kNone;
    v.divisionCap = 180;
    return v;
}

// A branch sheet divides into at most 8000 rows of pieces, a body sheet
// into 5000: those calculate in about 2.7 s with every switch on (count
// bench, 8000 rows: the branch of 031000 2.7 s, 170 MB; the body of 041000
// 4.2 s, 220 MB).  The saddles' branch sheets, whose pieces carry more bend
// lines, divide into fewer (below).
constexpr TechnologyVariant Branch(TechnologyVariant v) {
    v = Part(v, kBranchOptionMap, 2);
    v.fanOuterEdges = FanOuterEdges::kNever;
    v.edgeQuarterMarks = true;
    v.rowsCap = 8000;
    return v;
}

constexpr TechnologyVariant Body(Linear quarterCount) {
    TechnologyVariant v = Part(kRoundPass, kBodyOptionMap, 1);
    v.setsSurfaceFlag = true;
    v.hole = {true, false, 1, true, quarterCount};
    v.rowsCap = 5000;
    return v;
}

constexpr TechnologyVariant BranchBox() {
    TechnologyVariant v = Branch(kRoundPass);
    v.edgeCount = EdgeCountOf(SheetForm::kBox);
    v.fanCount = 4;
    v.fans[0] = Fan(N(0, 1), N(5, 7), N(1, 1), kTagEndLines, kPerM);
    v.fans[1] = Fan(N(2, 3), N(3, 5), N(1, 1), kTagEndLines, kPerM);
    v.fans[2] = Fan(N(3, 5), N(2, 3), N(1, 1), kTagEndLines, kPerM);
    v.fans[3] = Fan(N(5, 7), N(0, 1), N(1, 1), kTagEndLines, kPerM);
    v.callbackAllocated = M(6, 15);
    v.callbackLeft = M(4, 10);
    // Each corner fans from one vertex of edge B, highest range first.
    const Linear ranges[4][3] = {{N(5, 7), N(6, 7), N(0, 1)},
                                 {N(3, 5), N(4, 5), N(3, 3)},
                                 {N(2, 3), N(3, 3), N(3, 5)},
                                 {N(0, 1), N(1, 1), N(6, 7)}};
    v.markCount = 4;
    for (int c = 0; c < 4; ++c)
        v.marks[c] = {BendPointMark::kApex, ranges[c][0], ranges[c][1], kTagEndLines,
                      ranges[c][2], ranges[c][2], 0, kPerM};
    return v;
}

constexpr TechnologyVariant BranchVerticalSaddle() {
    TechnologyVariant v = Branch(kRoundPass);
    const Linear lines{2, 0};
    v.edgeCount = EdgeCountOf(SheetForm::kVerticalSaddle);
    v.fanCount = 2;
    v.fans[0] = Fan(N(1, 0), N(5, 0), N(2, 1), kTagEndLines, lines);
    v.fans[1] = Fan(N(5, 0), N(1, 0), N(2, 1), kTagEndLines, lines);
    v.callbackAllocated = M(8, 9);
    v.callbackLeft = M(4, 6);
    // The ends of both fans' lines as bend points, the higher range first;
    // edge B's ranges counted from its last vertex are the same numbers.
    v.markCount = 2;
    v.marks[0] = FanMark(N(5, 0), N(7, 0), kTagEndLines, lines);
    v.marks[1] = FanMark(N(1, 0), N(3, 0), kTagEndLines, lines);
    return v;
}

constexpr TechnologyVariant BranchSpecialFirst() {
    TechnologyVariant v = Branch(kRoundPass);
    v.options = WithSpecialJointMarks(kBranchOptionMap);
    v.edgeQuarterMarks = false;
    v.edgeCount = EdgeCountOf(SheetForm::kSpecialFirst);
    v.fanCount = 2;
    v.fans[0] = {N(0, 0), N(1, 1), kTagInterior, N(1, 1), N(1, 1), kTagInterior | kTagReversed, kPerM};
    v.fans[1] = {N(1, 1), N(1, 1), kTagFirstLine, N(0, 0), N(1, 1), kTagFirstLine | kTagReversed, kPerM};
    v.callbackAllocated = M(2, 4);
    v.callbackLeft = M(2, 3);
    v.markCount = 2;
    v.marks[0] = FanMark(N(1, 1), N(2, 1), kTagInterior, kPerM);
    v.marks[1] = FanMark(N(0, 0), N(1, 0), kTagInterior, kPerM);
    return v;
}

constexpr TechnologyVariant BranchSpecialSecond() {
    TechnologyVariant v = BranchSpecialFirst();
    v.fixedGroup = 3;
    v.edgeCount = EdgeCountOf(SheetForm::kSpecialSecond);
    v.fanCount = 1;
    v.fans[0] = Fan(N(0, 1), N(0, 1), N(1, 1), kTagEndLines, kPerM);
    v.callbackAllocated = M(1, 4);
    v.callbackLeft = M(1, 4);
    v.markCount = 1;
    v.marks[0] = FanMark(N(0, 1), N(1, 1), kTagEndLines, kPerM);
    return v;
}

constexpr TechnologyVariant BodySpecial() {
    TechnologyVariant v = Body(N(4, 0));
    v.options = WithSpecialJointMarks(kBodyOptionMap);
    v.hole = {true, true, fw::kKindBodyIntermediate, false, N(4, 0)};
    return v;
}

}  // namespace detail

// ---- branch sheets ------------------------------------------------------------------

inline constexpr TechnologyVariant kBranchRound = detail::Branch(kRoundPass);
inline constexpr TechnologyVariant kBranchCone =
    build::WithFanOuterEdges(kBranchRound, FanOuterEdges::kWithShapedAllowance);
// At 8000 rows the horizontal saddles take 5.1-6.3 s (300-340 MB), the box
// 7.2-8.1 s (405 MB), the vertical saddle 4.8-5.6 s (315-340 MB).
inline constexpr TechnologyVariant kBranchSaddle = WithRowsCap(detail::Branch(kOblongPass), 3000);
inline constexpr TechnologyVariant kBranchBox = WithRowsCap(detail::BranchBox(), 2000);
inline constexpr TechnologyVariant kBranchVerticalSaddle = WithRowsCap(detail::BranchVerticalSaddle(), 4000);
inline constexpr TechnologyVariant kBranchSpecialFirst = detail::BranchSpecialFirst();
inline constexpr TechnologyVariant kBranchSpecialSecond = detail::BranchSpecialSecond();

// ---- body sheets ----------------------------------------------------------------------

// Quarter marks of the hole at h/4 and 3h/4 with h = 4p (round holes) or
// 4p + 4 (the oblong holes of the horizontal saddles).
inline constexpr TechnologyVariant kBodyRound = detail::Body(build::N(4, 0));
inline constexpr TechnologyVariant kBodySaddle = detail::Body(build::N(4, 4));
inline constexpr TechnologyVariant kBodyCone =
    build::WithFanOuterEdges(kBodyRound, FanOuterEdges::kWithShapedAllowance);
inline constexpr TechnologyVariant kBodySpecial = detail::BodySpecial();

}  // namespace tech
