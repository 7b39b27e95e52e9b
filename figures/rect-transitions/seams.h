// Seams of the rectangle transitions: how a figure is cut into pieces, where
// its SeamPosition value puts the seams, and how a piece is cut out of the
// ring of index-paired end points.
//
// The ring.  Both end outlines of a rectangle transition are one closed ring
// of 4n + 9 index-paired points, n divisions per corner arc: the side middles
// M0 .. M3 at indexes 0, n+2, 2n+4, 3n+6 (index 4n+8 repeats M0) and the
// corner arcs C0 .. C3 of n + 1 points between them, arc Ck from Mk towards
// Mk+1.  The middle of arc Ck is index k(n+2) + n/2 + 1; the layouts that cut
// inside an arc are built with an even n, so that it is a ring point.  In the
// figures' frame M0 is the middle of the -x side and the ring runs
// counter-clockwise seen from +z (M0 .. M3 at the plan angles 180, 270, 0 and
// 90 degrees), except where a family says it runs the other way round.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records.h"

namespace recttrans {

// How a transition is cut into pieces.
enum class SeamLayout : int {
    kWhole,           // one piece, seam at a side middle
    kCornerSeam,      // one piece, seam in the middle of a corner arc
    kHalves,          // two pieces cut at opposite side middles
    kDiagonalHalves,  // two pieces cut in the middles of opposite corner arcs
    kCornerQuarters,  // four pieces cut at the side middles, one corner each
    kSideQuarters,    // four pieces cut in the corner arcs, one side each
};
inline constexpr int kLayoutCount = 6;
inline constexpr SeamLayout kAllLayouts[kLayoutCount] = {
    SeamLayout::kWhole,          SeamLayout::kCornerSeam,     SeamLayout::kHalves,
    SeamLayout::kDiagonalHalves, SeamLayout::kCornerQuarters, SeamLayout::kSideQuarters,
};

// Which SeamPosition values a family accepts.
enum class SeamTable : int {
    kAllSeams,          // 014: values 0 .. 13, every layout
    kSideMiddleSeams,   // 015, 016, 019: values 0 .. 6, seams at side middles only
    kRectRectSeams,     // 022: values 0 .. 7, the side-middle values and SideQuarters
};

// Named places on the ring.
enum class RingPosition : int { kM0, kM1, kM2, kM3, kMidC0, kMidC1, kMidC2, kMidC3 };

constexpr int RingCount(int n) { return 4 * n + 9; }
// Indexes repeat with this period; the last ring point repeats the first.
constexpr int RingPeriod(int n) { return 4 * n + 8; }
constexpr int SideMiddle(int k, int n) { return k * (n + 2); }
constexpr int MidCorner(int k, int n) { return k * (n + 2) + n / 2 + 1; }
constexpr int RingIndex(RingPosition p, int n) {
    const int k = int(p);
    return k < 4 ? SideMiddle(k, n) : MidCorner(k - 4, n);
}

constexpr int PieceCount(SeamLayout layout) {
    return layout == SeamLayout::kWhole || layout == SeamLayout::kCornerSeam ? 1
           : layout == SeamLayout::kHalves || layout == SeamLayout::kDiagonalHalves ? 2
                                                                                     : 4;
}
// Points per end of one piece: 4n + 9, 2n + 5 or n + 3.
constexpr int PiecePoints(SeamLayout layout, int n) {
    const int pieces = PieceCount(layout);
    return pieces == 1 ? 4 * n + 9 : pieces == 2 ? 2 * n + 5 : n + 3;
}
// The piece a piece index stands for: the halves take every index above 0
// as the second half, the quarters every index outside 1 .. 3 as the first.
constexpr int PieceIndex(SeamLayout layout, int piece) {
    const int pieces = PieceCount(layout);
    return pieces == 1 ? 0 : pieces == 2 ? (piece > 0 ? 1 : 0) : (piece >= 1 && piece <= 3 ? piece : 0);
}
// Ring offset of a piece from the layout's first seam.
constexpr int PieceOffset(SeamLayout layout, int piece, int n) {
    const int p = PieceIndex(layout, piece);
    return PieceCount(layout) == 2 ? p * (2 * n + 4) : p * (n + 2);
}

// What a SeamPosition value selects: the layout and the ring position of its
// first seam (the further seams follow from the layout).
struct SeamChoice {
    SeamLayout layout;
    RingPosition start;
};
// Null for a value outside the table (the exports then build nothing).
std::optional<SeamChoice> SeamChoiceOf(SeamTable table, int value);

// The ring index at which a layout's builder starts: the start of the
// value's choice when the value selects this layout, otherwise the layout's
// own first seam (M0, or mid C0 for the layouts that cut in the arcs; the
// quarters always start there).
int SeamStart(SeamTable table, SeamLayout layout, int value, int n);

// Moves piece `piece` of the layout to the front of both rings (4n + 9
// points each, as built): point i becomes ring point
// (start + offset + i) mod (4n + 8).  With `reverse` both pieces are then
// reversed over their points.  Returns the points per piece; nothing is
// done for n < 1.
int CutPiece(SeamLayout layout, int start, int piece, fw::Point3* first, fw::Point3* second, int n,
             bool reverse);

// CutPiece from the ring index at which the layout's builder starts for the
// SeamPosition value (SeamStart).
int CutPieceAtSeams(SeamTable table, SeamLayout layout, int value, int piece, fw::Point3* first,
                    fw::Point3* second, int n, bool reverse);

// The same on any ring of four quarters of `quarter` steps each, side
// middle to side middle (4 quarter + 1 points, the last repeating the
// first): a piece holds 4 quarter / pieces + 1 points.  Nothing is done
// for quarter < 1.
int CutRingPiece(SeamLayout layout, int quarter, int start, int piece, fw::Point3* first,
                 fw::Point3* second, bool reverse);

// The ring position at which a layout's builder starts (SeamStart before
// it is counted on a ring).
RingPosition SeamStartPosition(SeamTable table, SeamLayout layout, int value);

// ---- the chamfered ring ----------------------------------------------------------
//
// The ends of the chamfered transitions: a rectangle whose corners are cut
// at 45 degrees, both ends of every cut rounded by a small arc of b points.
// 8b + 5 index-paired points: side middle Mk at k(2b + 1) (k = 0 .. 3, from
// the middle of the -x side counter-clockwise; index 8b + 4 repeats M0),
// corner k between Mk and Mk+1 as the b points of the arc leaving side k and
// the b points of the arc reaching side k + 1.  Only the side-middle
// layouts cut it.

constexpr int ChamferedQuarter(int b) { return 2 * b + 1; }
constexpr int ChamferedRingCount(int b) { return 8 * b + 5; }
constexpr int ChamferedSideMiddle(int k, int b) { return k * ChamferedQuarter(b); }
// Points per end of one piece: 8b + 5, 4b + 3 or 2b + 2.
constexpr int ChamferedPiecePoints(SeamLayout layout, int b) {
    return 4 * ChamferedQuarter(b) / PieceCount(layout) + 1;
}

// ---- what the seam choices mean on the sheet ----------------------------------

enum class RingTurn { kCounterClockwise, kClockwise };

// Plan angles in degrees (0 to 359, measured from +x towards +y) of every
// seam of the value's layout, ascending; empty for a value outside the table.
std::vector<int> SeamPlanAngles(SeamTable table, int value,
                                RingTurn turn = RingTurn::kCounterClockwise);

// The host's seam term that names where the value puts the seams: "at 45°",
// "at 0° and 180°", "at four middles", "at four angles"; empty outside the
// table (UTF-8).  The description files list these terms by value.
std::string SeamTerm(SeamTable table, int value, RingTurn turn = RingTurn::kCounterClockwise);

}  // namespace recttrans
