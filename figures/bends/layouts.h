// The layout drivers of the bends and offsets: each piece developed from its
// two cut curves into a sheet of its own, oriented and moved to touch both
// axes, then
//  - single pieces: each piece's first seam image placed a gap to the right
//    of the previous piece's last seam image, so that the joint edges nest
//    at that gap along every generator;
//  - one sheet: the same with half the gap at the first joint and the whole
//    gap at the others, then merged into one sheet whose outline runs along
//    the two free ends and whose polylines are the joints;
//  - single pieces with a joint allowance: every inner joint edge lengthened
//    along the generators, the pieces a gap apart between those edges;
//  - nested tapered pieces: the sheets centred on y = 0 and each placed just
//    clear of its neighbour's joint edge on every generator, plus a gap.
//
// A developed sheet's outline has 2k + 3 points: the first curve at 0 .. k,
// the last curve backwards at k + 1 .. 2k + 1, point 0 again at 2k + 2.
// Sheets are appended behind those the plane result already holds.
#pragma once

#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "calc_input.h"
#include "figure_input.h"
#include "plugin_input.h"
#include "records.h"

namespace fig::bends {

inline constexpr double kPi = std::numbers::pi;

// An int or choice parameter at position `at`; 0 where the figure has none (-1).
inline int ParamInt(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0 : fw::ParamInt(in, at); }
inline int ParamChoice(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0 : fw::ParamChoice(in, at); }

// The options every bend and offset curve reads.
struct CurveOptions {
    int k;         // divisions round the circumference: 4 times the Divisions value
    double seam;   // option 19, degrees
    bool reverse;  // option 7's choice is 1: development curves reversed
};
CurveOptions ReadCurveOptions(const fw::CalcInput* input);

// Option 15: the gap between the pieces of the one-sheet layout.
inline constexpr int kOptionSheetGap = 15;

// The two cut curves of one piece, k + 1 points each.
struct PieceCurves {
    std::vector<fw::Point3> first;
    std::vector<fw::Point3> last;
};

// Space geometry: which pairs of curves the four surfaces of a piece join.
enum class RimOrder {
    // inner wall, outer wall, end rim (outer last to inner last), start rim
    // (inner first to outer first), each from its first curve to its last
    kBend,
    // the walls from the last curve to the first, the start rim from outer
    // to inner, the end rim from inner to outer
    kOffset,
};

// One body of four surfaces per piece, from its outer and its inner curves.
int MeshPieces(fw::SpaceResult* space, std::span<const PieceCurves> outer, std::span<const PieceCurves> inner,
               RimOrder order);

// One merged sheet at option 15's gap when `oneSheet`, else single pieces
// at the gap parameter `gapAt`.
int DevelopChosenLayout(fw::PlaneResult* plane, std::span<const PieceCurves> pieces, const fw::CalcInput* input,
                        bool oneSheet, int8_t gapAt);

int DevelopSinglePieces(fw::PlaneResult* plane, std::span<const PieceCurves> pieces, double gap);
int DevelopPiecesOneSheet(fw::PlaneResult* plane, std::span<const PieceCurves> pieces, double gap);
// Each inner joint edge lengthened by `allowance` along the generators, the
// two free ends not; the pieces `gap` apart between the lengthened edges.
int DevelopWithJointAllowance(fw::PlaneResult* plane, std::span<const PieceCurves> pieces, double allowance,
                              double gap);
// The pieces given in sheet order (each piece's first curve is the joint of
// the next sheet's piece), placed left to right, 4 % of the widest sheet
// apart at their tightest generator.
int DevelopNestedPieces(fw::PlaneResult* plane, std::span<const PieceCurves> pieces);

}  // namespace fig::bends
