/*
 * Maps a seam value to a layout and a first ring position, counts that position as an index on a
 * ring of n divisions, and rotates the two paired rings so that one piece lies at the front.
 * CutPieceAtSeams runs the whole path: SeamStart looks the value up, then CutPiece hands the index
 * to CutRingPiece, which moves the points. SeamPlanAngles and SeamTerm start from the same lookup
 * but end in degrees and text, so a changed table entry moves both the cut and its label.
 */
#include "seams.h"

#include <algorithm>

#include "orient.h"

namespace recttrans {
namespace {

using L = SeamLayout;
using P = RingPosition;

// 014: the even values 0 to 6 put the seam at a side middle at 45 v degrees;
// the odd values 1 to 7 in the corner at 180 - 45 v degrees.
constexpr SeamChoice kAllSeams[14] = {
    {L::kWhole, P::kM2},           {L::kCornerSeam, P::kMidC3},     {L::kWhole, P::kM3},
    {L::kCornerSeam, P::kMidC2},   {L::kWhole, P::kM0},             {L::kCornerSeam, P::kMidC1},
    {L::kWhole, P::kM1},           {L::kCornerSeam, P::kMidC0},     {L::kHalves, P::kM0},
    {L::kDiagonalHalves, P::kMidC0}, {L::kHalves, P::kM1},          {L::kDiagonalHalves, P::kMidC1},
    {L::kCornerQuarters, P::kM0},  {L::kSideQuarters, P::kMidC0},
};
// One array serves two tables. SeamChoiceOf stops kSideMiddleSeams after the first seven entries,
// so the entry that only kRectRectSeams may reach has to stay last.
constexpr SeamChoice kSideMiddleSeams[8] = {
    {L::kWhole, P::kM2},  {L::kWhole, P::kM3},  {L::kWhole, P::kM0},
    {L::kWhole, P::kM1},  {L::kHalves, P::kM0}, {L::kHalves, P::kM1},
    {L::kCornerQuarters, P::kM0},
    {L::kSideQuarters, P::kMidC0},  // 022 only
};

// The first seam of a layout built for a value that does not select it.
constexpr RingPosition DefaultStart(SeamLayout layout) {
    return layout == L::kCornerSeam || layout == L::kDiagonalHalves || layout == L::kSideQuarters
               ? P::kMidC0
               : P::kM0;
}

// Plan angle of a ring position in the counter-clockwise ring.
constexpr int PlanAngle(RingPosition p) {
    // Indexed by the enumerator's number, side middles first. Each arc middle lies 45 degrees past
    // its side middle: 180 gives 225, and 90 gives 135.
    constexpr int kAngles[8] = {180, 270, 0, 90, 225, 315, 45, 135};
    return kAngles[int(p)];
}

}  // namespace

std::optional<SeamChoice> SeamChoiceOf(SeamTable table, int value) {
    // Compared as unsigned numbers: negative values are outside every table.
    const unsigned v = unsigned(value);
    switch (table) {
        case SeamTable::kAllSeams:
            if (v < 14) return kAllSeams[v];
            break;
        case SeamTable::kSideMiddleSeams:
            if (v < 7) return kSideMiddleSeams[v];
            break;
        case SeamTable::kRectRectSeams:
            if (v < 8) return kSideMiddleSeams[v];
            break;
    }
    return std::nullopt;
}

RingPosition SeamStartPosition(SeamTable table, SeamLayout layout, int value) {
    RingPosition start = DefaultStart(layout);
    if (layout != L::kCornerQuarters && layout != L::kSideQuarters)
        if (const auto choice = SeamChoiceOf(table, value); choice && choice->layout == layout)
            start = choice->start;
    return start;
}

int SeamStart(SeamTable table, SeamLayout layout, int value, int n) {
    return RingIndex(SeamStartPosition(table, layout, value), n);
}

int CutPiece(SeamLayout layout, int start, int piece, fw::Point3* first, fw::Point3* second, int n,
             bool reverse) {
    // Checked here because n = 0 would give a quarter of 2 steps, which CutRingPiece accepts.
    if (n < 1) return PiecePoints(layout, n);
    return CutRingPiece(layout, n + 2, start, piece, first, second, reverse);
}

int CutRingPiece(SeamLayout layout, int quarter, int start, int piece, fw::Point3* first,
                 fw::Point3* second, bool reverse) {
    // The division leaves no remainder, since a layout has 1, 2 or 4 pieces. With n = 4 the
    // quarter is 6 and the period 24, so a half has 12 steps and 13 points.
    const int period = 4 * quarter, pieceSteps = period / PieceCount(layout);
    const int count = pieceSteps + 1;
    if (!first || !second || quarter < 1) return count;
    const int from = start + PieceIndex(layout, piece) * pieceSteps;
    // Through a copy of the ring, so that the piece may overlap its old place.
    const std::vector<fw::Point3> p(first, first + period + 1), q(second, second + period + 1);
    for (int i = 0; i < count; ++i) {
        // The second modulo keeps a negative start in range. A whole piece reads its seam point
        // twice, at i = 0 and i = period, and so closes on its own seam.
        const int at = ((from + i) % period + period) % period;
        first[i] = p[size_t(at)];
        second[i] = q[size_t(at)];
    }
    if (reverse) {
        fw::ReversePoints(first, count);
        fw::ReversePoints(second, count);
    }
    return count;
}

int CutPieceAtSeams(SeamTable table, SeamLayout layout, int value, int piece, fw::Point3* first,
                    fw::Point3* second, int n, bool reverse) {
    return CutPiece(layout, SeamStart(table, layout, value, n), piece, first, second, n, reverse);
}

std::vector<int> SeamPlanAngles(SeamTable table, int value, RingTurn turn) {
    const auto choice = SeamChoiceOf(table, value);
    if (!choice) return {};
    const int first = PlanAngle(choice->start);
    const int pieces = PieceCount(choice->layout);
    std::vector<int> angles;
    for (int k = 0; k < pieces; ++k) {
        // Clockwise mirrors the angle, 90 to 270; the outer modulo keeps 0 from becoming 360.
        const int a = (first + k * 360 / pieces) % 360;
        angles.push_back(turn == RingTurn::kClockwise ? (360 - a) % 360 : a);
    }
    // Ring order may descend: value 10 of kAllSeams yields 270, then 90. SeamTerm relies on the
    // smallest angle coming first.
    std::sort(angles.begin(), angles.end());
    return angles;
}

std::string SeamTerm(SeamTable table, int value, RingTurn turn) {
    const std::vector<int> a = SeamPlanAngles(table, value, turn);
    if (a.empty()) return {};
    // Four sorted seams begin at 0 for side middles and at 45 for arc middles, in either turn.
    if (a.size() == 4) return a[0] == 0 ? "at four middles" : "at four angles";
    std::string term = "at " + std::to_string(a[0]) + "\u00b0";
    if (a.size() == 2) term += " and " + std::to_string(a[1]) + "\u00b0";
    return term;
}

}  // namespace recttrans
