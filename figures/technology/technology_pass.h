// The technology pass: turns the developed sheets of a plane result into
// manufacturing data (blank or edge allowances, seam flanges, bend lines or
// bend points, the chained cut contour, edge and seam lines, division into
// pieces, bridged cuts, layout).
//
// There is one pass.  What differs between the plug-ins that run it is data,
// a TechnologyVariant: where each technology option sits in the option list
// (OptionMap), how many outline vertices make one developed edge, where the
// bend lines lie (BendLineFan), where their bend values come from, how the
// bend points are marked, and how the sheets are grouped and laid out.  A
// plug-in's technology export is RunPlaneTechnology with its variant; the
// branch-on-body figures run RunPartTechnology once per plane sheet, each
// into a result of its own, and merge the results themselves.
//
// Working terms.  After the outline of a sheet is oriented counter-clockwise
// and split, edge A is outline vertices 0 .. k-1 and edge B vertices
// k .. 2k-1; vertex j of edge A and vertex k-1-j of edge B are the two ends
// of one generator.  Seam 1 runs from the last vertex of edge A to the first
// of edge B, seam 2 from the last of edge B to the first of edge A; outward
// is to the right of edge A, seam 1, edge B and seam 2.  (The blank and
// division operations of the framework name the seams the other way round.)
#pragma once

#include <cstdint>

#include "calc_input.h"
#include "records.h"
#include "technology.h"

namespace tech {

// ---- option slots -----------------------------------------------------------

// The technology options the pass reads.  Switches and listings are read as
// the choice index (0 off / first entry), counts as the int value, lengths
// (millimetres) as the double value.
enum Slot : int {
    kOuterSurface,         // choice: lay the pattern out from the other face
    kDivisions,            // int: divisions per quarter arc (n)
    kTolerance,            // double: contour tolerance
    kBridgeDashLength,     // double: cut dash of a bridged cut
    kBridgeLength,         // double: uncut bridge of a bridged cut
    kLeadSwitch,           // choice: leads of the bridged cuts
    kLeadInLength,         // double
    kLeadOutLength,        // double
    kNotchWidth,           // double: V notches at bend and joint points
    kNotchDepth,           // double
    kBendLineSwitch,       // choice
    kBendLineOutput,       // choice: 0 punch-marked, 1 powder-marked, 2 points, 3 notched points
    kBendLineStyle,        // choice: 0 long lines, otherwise two short lines
    kBendLineCount,        // int: interior lines per fan (m)
    kBendLineGapA,         // double: gap at the edge-A end
    kBendLineGapB,         // double: gap at the edge-B end
    kBendLineStubLength,   // double
    kBlankSwitch,          // choice
    kBlankEdgeLineKind,    // choice: line kind along the development inside the blank
    kBlankSideMargin,      // double: beyond the seams
    kBlankMarginA,         // double: beyond edge A
    kBlankMarginB,         // double: beyond edge B
    kSeamFlangeSwitch,     // choice
    kSeamFlangeType,       // choice: 0/1 seam line kind 3/2, 2 dashed cut, 3 notched, no line
    kSeamLineStyle,        // choice: 0 long line, otherwise two short lines
    kSeamFlangeWidth1,     // double: flange on seam 1
    kSeamFlangeWidth2,     // double: flange on seam 2
    kSeamLineGapA,         // double
    kSeamLineGapB,         // double
    kSeamLineStubLength,   // double
    kEdgeAllowanceSwitch,  // choice
    kEdgeAllowanceType,    // choice: 0 shaped like a blank, 1 each edge offset
    kEdgeAllowanceEdges,   // choice: 0 edge A only, 1 edge B only, otherwise both
    kEdgeAllowanceLineKind,  // choice: line kind along the development inside it
    kEdgeAllowanceA,       // double
    kEdgeAllowanceB,       // double
    kDivisionSwitch,       // choice
    kDivisionRows,         // int: rows R
    kDivisionPieces,       // int: pieces K of an even row (odd rows K + 1)
    kDivisionGap,          // double
    kJointMarkSwitch,      // choice
    kJointMarkType,        // choice: 0/1 mark lines of kind 3/2, 3 V notches
    kJointMarkLength,      // double
    kHoleContourKind,      // choice: 0 cut, 1 punch-marked, 2 powder-marked, 3 bridged cut
    kHoleDivisions,        // int: divisions of the hole (p)
    // Slots of the special forms only:
    kKnuckleDivisions,     // int: second division value (n2), the dished head's knuckle arc
    kKnuckleBendLineCount, // int: second bend-line count (m2), the knuckle fan's
    kSideFlangeSwitch,     // choice: strip along edge B of each side sheet
    kSideFlangeLineKind,   // choice: kind of the line left along edge B under the strip
    kSideFlangeWidth,      // double: width of that strip
    kSlotCount
};

// The option index behind every slot; -1 for a slot the figure does not have
// (it reads as 0, a choice as the variant's absentChoice, and is never
// written).
struct OptionMap {
    int index[kSlotCount];
};

// ---- bend lines --------------------------------------------------------------

// An index or a count that grows with a division value u: perUnit * u + constant,
// plus perSecond times a second value s (the second division value n2 or
// bend-line count m2 of the variants that have one).
struct Linear {
    int32_t perUnit;
    int32_t constant;
    int32_t perSecond = 0;
    constexpr int64_t At(int64_t u, int64_t s = 0) const { return perUnit * u + constant + perSecond * s; }
};

// Tags of the fan and bend-point ranges, as the framework's fan operations
// read them: which lines a fan draws (the tags of its two ranges are ANDed)
// and, in bit 0, whether a range is taken reversed.
inline constexpr int32_t kTagFirstLine = fw::kFanFirstLine;  // the start line
inline constexpr int32_t kTagLastLine = fw::kFanLastLine;    // the end line
inline constexpr int32_t kTagEndLines = fw::kFanEndLines;    // both end lines and the interior ones
inline constexpr int32_t kTagInterior = fw::kFanInterior;    // the interior lines only
inline constexpr int32_t kTagReversed = 1;

// One fan of bend lines between a vertex range of edge A and one of edge B.
// Ranges grow with n (the division value), the line count with m (the
// BendLineCount option); the tags are those above.
struct BendLineFan {
    Linear firstA, countA;
    int32_t tagA;
    Linear firstB, countB;
    int32_t tagB;
    Linear lines;
    // A side line: one interior line when the variant's side-line switch is
    // on, none otherwise (`lines` is not read).
    bool sideLine = false;
};

// One bend-point call.  Ranges are inclusive; a side whose tag has
// kTagReversed counts its range from that edge's last vertex.
struct BendPointMark {
    enum Operation : int32_t {
        kFan,    // MarkFanBendPoints on [a0, a1] of edge A and [b0, b1] of edge B
        kChain,  // MarkChainBendPoints over both whole edges
        // MarkApexBendPoints from [a0, a1] of edge A to an apex on edge B, the
        // middle of edge-B vertices [b0, b1] (in edge B's own order): the middle
        // vertex, or a vertex inserted halfway between the two middle ones.
        kApex,
    };
    Operation operation;
    Linear a0, a1;
    int32_t tagA;
    Linear b0, b1;
    int32_t tagB;
    Linear lines;
};

// Which outer edges (blank or allowance edges) the bend-line fans reach to.
enum class FanOuterEdges : int32_t {
    kAlways,                // whenever they exist
    kNever,                 // the lines end on the developed edges
    kWithAllowance,         // only when the edge allowance switch is on
    kWithShapedAllowance,   // only with an allowance of type 0
};

// The figure's callback that rebuilds its two 3D end outlines so that
// generator i + 1 (first[i+1] - second[i+1]) lies on bend line i.  The arrays
// come from fw::AllocArray and are passed by reference: the callback may
// replace them with shorter ones; the pass releases what they hold after it.
using BendLineCallback = void (*)(const fw::CalcInput* input, fw::Point3** first,
                                  fw::Point3** second, int lineCount);
// The same for figures of several sheets: told the sheet's position in the
// plane result, it builds that sheet's piece.  It may also replace the arrays
// by longer ones.
using SheetBendLineCallback = void (*)(int32_t sheet, const fw::CalcInput* input,
                                       fw::Point3** first, fw::Point3** second, int lineCount);

// The same with two counts, for figures whose two fans have counts of their
// own (the gore form: crown lines, knuckle lines).
using BendLineCallbackTwo = void (*)(const fw::CalcInput* input, fw::Point3** first,
                                     fw::Point3** second, int lineCount, int secondLineCount);

// Bend value of line i of the L lines of a group, for variants without a
// bend-line callback.
using BendValueFormula = double (*)(int32_t line, int32_t lineCount);

// ---- the variant ---------------------------------------------------------------

enum class SheetGroup : int32_t {
    kFixed,     // every sheet gets TechnologyVariant::fixedGroup
    kPosition,  // sheet i of the plane result gets i + 1
};

enum class FinalLayout : int32_t {
    kNone,
    kCenterOnY,  // groups side by side along x, each centred on y = 0
    kMinYOnAxis, // groups side by side along x, each with its lowest point on y = 0
};

// The hole of a body sheet (one-sheet passes): the sheet's part that the
// plane geometry made from the hole curve, made to run against the outline.
struct HoleStep {
    bool present;
    // The hole is the first part whenever the sheet has parts; otherwise a
    // sheet of exactly one part (the closed hole) or two (the hole split at
    // the seam).
    bool firstPartIsHole;
    // Kind of the hole cut for HoleContourKind 0.
    int32_t cutKind;
    // Quarter marks at hole vertices h/4 and 3h/4, h from the hole
    // divisions p; only on a single closed hole.
    bool quarterMarks;
    Linear quarterCount;
};

// Enough for every figure: nine fans of the rectangle-to-rectangle
// transitions, eight bend-point ranges of the chamfered ones.
inline constexpr int kMaxFans = 9;
inline constexpr int kMaxBendPointMarks = 8;

// Sheets treated lightly before the last one (the three-part form's side
// pieces): every sheet but the last gets group 1 and its position as piece
// number, is split with its own edge count, may get a strip along edge B
// (the kSideFlange slots) and becomes its cut contour, nothing else; the last
// sheet then runs the whole pass with the number of sheets as its group.
struct SideSheets {
    bool on;
    Linear edgeCount;
};

// The joints between the pipe pieces of the segmented bends and offsets.
enum class JointEdgeMarks : int32_t {
    kNone,
    // The x-extreme vertices of edge A (not on the last piece) and of edge B
    // (not on the first piece).
    kExtremes,
    // The middle vertex of edge B (not on the last piece) and of edge A (not
    // on the first piece).
    kMiddles,
};
struct PieceJoints {
    // One sheet: how many of the sheet's first contours are the cut curves
    // between the pieces (read once per pass); null when there are none.
    // After step 13 they become edge lines of the chosen kind, marked or
    // notched at their x-extremes when the joint marks are on.
    int32_t (*cutCurveCount)(const fw::CalcInput* input);
    // The option index of the cut curves' line-kind choice; -1 for none.
    int32_t cutCurveLineKindOption;
    // Single pieces: joint marks on the edges before step 5 (joint marks on,
    // no blank, no edge allowance), V notches in the cut outline after step
    // 11 for joint-mark type 3.
    JointEdgeMarks edgeMarks;
    // Step 17 only when a blank, an edge allowance or a division is on.
    bool layoutOnlyWhenEnlarged;
};

struct TechnologyVariant {
    OptionMap options;
    SheetGroup sheetGroup;
    int32_t fixedGroup;
    // Vertices per developed edge, k, from n.
    Linear edgeCount;
    // Guard before the sheet loop: the step count stepsPerDivision * n must
    // be a positive int (0: no guard).
    int32_t guardStepsPerDivision;

    // Bend lines, in group order.
    int32_t fanCount;
    BendLineFan fans[kMaxFans];
    FanOuterEdges fanOuterEdges;

    // Bend values: from the callback (count handed to it and Point3 records
    // allocated per end, from m and m2; the two-count callback below is
    // given m and m2), else from the formula, else 0.  Line i
    // takes generators i, i + 1 and i + 2; the callback leaves at least L + 2
    // records for the L lines, and where the figure's count is known
    // (callbackLeft not zero) no more than that is read.
    BendLineCallback callback;
    SheetBendLineCallback sheetCallback;
    Linear callbackCount;
    Linear callbackAllocated;
    Linear callbackLeft;
    BendValueFormula bendValueFormula;
    // The figure parameter whose choice switches the side lines on (> 0);
    // -1 for none.  It counts as off in bend-point mode.
    int32_t sideLineParameter = -1;
    // When set, decides the side lines instead of the parameter's choice:
    // for figures whose builders and callbacks read that choice through a
    // normalising rule of their own, so that all of them agree.
    bool (*sideLineSwitch)(const fw::CalcInput* input) = nullptr;

    // Bend points, in call order.
    int32_t markCount;
    BendPointMark marks[kMaxBendPointMarks];

    FinalLayout finalLayout;

    // One-sheet passes (RunPartTechnology; the front end is the entry point).
    // The outer-surface flag is set in the result only when setsSurfaceFlag;
    // the dashed elements stay for the caller (no step 16, no layout).
    // divisionCap (when positive) caps n (and n2) besides the shared bound,
    // in either front end.
    bool setsSurfaceFlag;
    int32_t divisionCap;
    HoleStep hole;
    // Joint marks at edge-B vertices q/4 and 3q/4 (q = k - 1) before the
    // blank, and their V notches in the edge-B cut contour.
    bool edgeQuarterMarks;

    // The special forms' differences, all off when zero:
    // the least division value n (and n2); 0 counts as 1;
    int32_t minDivisions;
    // the bend-line callback with two counts;
    BendLineCallbackTwo callbackTwo;
    // the choice a slot the figure does not have (index -1) reads as, by slot;
    int8_t absentChoice[kSlotCount];
    // edge lines along the allowances of every line kind (the reference
    // pass leaves out the dashed ones along offset allowances);
    bool edgeLinesEveryKind;
    SideSheets sideSheets;
    PieceJoints joints;
    // The most rows of pieces of the division (when positive), below the
    // shared bound fw::MaxDivisionRows where that many rows of the figure
    // with every switch on would not calculate in seconds within 1 GB: each
    // row piece is a strip across the whole sheet carrying its part of every
    // bend line.
    int32_t rowsCap = 0;
};

// The same variant with the plug-in's own bend-line callback.
constexpr TechnologyVariant WithCallback(TechnologyVariant v, BendLineCallback callback) {
    v.callback = callback;
    return v;
}
constexpr TechnologyVariant WithCallback(TechnologyVariant v, BendLineCallbackTwo callback) {
    v.callbackTwo = callback;
    return v;
}
// The same with at most `rows` rows of pieces in the division.
constexpr TechnologyVariant WithRowsCap(TechnologyVariant v, int32_t rows) {
    v.rowsCap = rows;
    return v;
}
// The same with the callback of a figure of several sheets.
constexpr TechnologyVariant WithSheetCallback(TechnologyVariant v, SheetBendLineCallback callback) {
    v.sheetCallback = callback;
    return v;
}

// ---- the pass --------------------------------------------------------------------

// Runs the pass over the whole plane result into `tech`, which is rebuilt
// from the plane result first.  Writes into the input only the two lead
// lengths, cleared when the lead switch is off (a map without a lead switch
// never clears them).  Returns 0 in every case.
int RunPlaneTechnology(const TechnologyVariant& variant, fw::CalcInput* input,
                       const fw::PlaneResult* plane, fw::TechResult* tech);

// Runs the one-sheet pass of the variant: appends a sheet made from `sheet`
// to `result` (or, when it is divided, its pieces) and treats it.  Writes
// into the input only the two lead lengths.  Returns 0 in every case.
int RunPartTechnology(const TechnologyVariant& variant, fw::CalcInput* input,
                      const fw::PlaneSheet* sheet, fw::TechResult* result);

// Lays the sheet groups out side by side along x in sheet order, each group
// 4 % of the result's whole width (measured before any move) beyond the
// previous one, the first at x = 0, and centres each on y = 0 (kCenterOnY)
// or puts its lowest point there (kMinYOnAxis).
void LayOutSheetGroups(fw::TechResult* result, FinalLayout layout);

// The technology export of a plug-in with the variant V.
template <const TechnologyVariant& V>
int RunPlaneTechnology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech) {
    return RunPlaneTechnology(V, input, plane, tech);
}
// The same with the family variant V and the plug-in's own callback C, for
// example RunPlaneTechnology<kRectangleCornerPass, &Figure::BendLineContours>.
template <const TechnologyVariant& V, BendLineCallback C>
int RunPlaneTechnology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech);

template <const TechnologyVariant& V, BendLineCallback C>
int RunPlaneTechnology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech) {
    static constexpr TechnologyVariant kVariant = WithCallback(V, C);
    return RunPlaneTechnology(kVariant, input, plane, tech);
}

// Whether a blank, an edge allowance or a division is switched on in the
// variant's options (the sheets grow or multiply, and the variants with
// layoutOnlyWhenEnlarged lay them out again).
bool SheetsEnlarged(const TechnologyVariant& variant, fw::CalcInput* input);

// The element kind of the cut curves by their line-kind choice: 0 cut (1),
// 1 punch-marked (3), 2 powder-marked (2), 3 one dash pair for bridged cuts
// (9); -1 for any other choice (the curve keeps its kind).
constexpr int32_t CutCurveKindOfChoice(int choice) {
    return choice == 0 ? 1 : choice == 1 ? 3 : choice == 2 ? 2 : choice == 3 ? 9 : -1;
}

// The element kind a line-kind choice gives: 0 punch-marked (3), 1
// powder-marked (2), 2 dashed cut with leads (8); -1 for any other choice
// (the element keeps its kind).
constexpr int32_t LineKindOfChoice(int choice) {
    return choice == 0 ? 3 : choice == 1 ? 2 : choice == 2 ? 8 : -1;
}

}  // namespace tech
