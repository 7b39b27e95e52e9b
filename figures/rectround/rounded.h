// The rectangle-to-round transitions with rounded rectangle corners (family
// 016): a rectangular duct end with a corner radius at each corner in the
// plane z = 0, centred at the origin with its sides along x and y, joined to
// a round end above it that is concentric (016000), shifted (016100), tilted
// about the y direction (016200), shifted and tilted (016210), shifted,
// tilted and turned about the vertical (016211), or shifted and tilted about
// two axes with a radius of its own at each corner (016212).
//
// The ring is the one of the sharp-cornered family (corner_ring.h): each
// corner arc of n steps pairs step by step with a quarter of the round end,
// each side is a flat triangle.  The development surface is always the
// middle fibre.  The figures offer the layouts cut at side middles (Whole,
// Halves, CornerQuarters) with the drivers of set S2 and the technology
// passes of round_end_passes.h.  A figure is its table row below; the
// builders and the check are plain functions over the parameter view that
// the row reads.
#pragma once

#include <cstdint>
#include <vector>

#include "calc_input.h"
#include "corner_ring.h"
#include "drivers.h"
#include "figure_input.h"
#include "layout_passes.h"
#include "placement.h"
#include "records.h"
#include "round_end_passes.h"
#include "row_binding.h"
#include "seams.h"
#include "transition_checks.h"
#include "rectround_plugin.h"

namespace fig::rectround {

using recttrans::SeamLayout;

// Parameter positions; -1 where the figure has none.
struct RoundedPositions {
    int8_t D;      // outer diameter of the round end
    int8_t H;      // height of the round end's centre above the rectangle
    int8_t B;      // outer side of the rectangle along y
    int8_t A;      // outer side of the rectangle along x
    int8_t yc;     // offset of the round end's centre along y
    int8_t xc;     // offset along x
    int8_t t;      // sheet thickness
    // Inner corner radius of arcs C0 .. C3, at (-x, -y), (+x, -y), (+x, +y)
    // and (-x, +y); the same position four times where one radius serves.
    int8_t r[4];
    int8_t alpha;  // tilt about the y direction, degrees
    int8_t beta;   // 016211: turn of the tilt about the vertical; 016212: tilt about x (degrees)
    int8_t seam;   // SeamPosition
};

struct RoundedFigure {
    const char* code;
    Placement placement;
    RoundedPositions at;
};

// Positions: D, H, B, A, yc, xc, t, radii of C0 .. C3, alpha, beta,
// SeamPosition.
inline constexpr RoundedFigure k016000{"016000", Placement::kOffset,   {0, 1, 2, 3, -1, -1, 4, {5, 5, 5, 5}, -1, -1, 7}};
inline constexpr RoundedFigure k016100{"016100", Placement::kOffset,   {0, 1, 2, 3, 4, 5, 6, {7, 7, 7, 7}, -1, -1, 9}};
inline constexpr RoundedFigure k016200{"016200", Placement::kTilted,   {0, 1, 2, 3, -1, -1, 4, {5, 5, 5, 5}, 6, -1, 8}};
inline constexpr RoundedFigure k016210{"016210", Placement::kTilted,   {0, 1, 2, 3, 4, 5, 6, {7, 7, 7, 7}, 8, -1, 10}};
inline constexpr RoundedFigure k016211{"016211", Placement::kTurned,   {0, 1, 2, 3, 4, 5, 6, {7, 7, 7, 7}, 8, 9, 11}};
inline constexpr RoundedFigure k016212{"016212", Placement::kTwoTilts, {0, 1, 2, 3, 4, 5, 6, {9, 10, 7, 8}, 11, 12, 14}};

// Whether the figure has a radius of its own at each corner.
constexpr bool FourRadii(const RoundedFigure& f) { return f.at.r[0] != f.at.r[2]; }

// ---- the parameter view ------------------------------------------------------------

// What the builders and the check read, taken from the input by the
// figure's positions (0 where it has none).
struct RoundedParams {
    double D, H, B, A, t, xc, yc;
    double r[4];        // inner corner radii of arcs C0 .. C3
    double alpha, beta;  // degrees
    int seam;
    bool reverse;   // option 7 at 1: the development outlines reversed
    int divisions;  // option 17 as entered
};
RoundedParams ReadParams(const RoundedFigure& figure, const fw::CalcInput* input);

// The ring's dimensions on one surface: the entered sides and diameter less
// twice the thickness on the inner surface, less once on the development
// surface (the middle fibre), as entered on the outer one; the corner radii
// grown by 0, t/2 and t, so that all three rectangles share their arc
// centres.  A negative side counts as the inner, a positive one as the outer
// surface.
CornerRing RingFor(const RoundedFigure& figure, const RoundedParams& p, int side);

// ---- builders ----------------------------------------------------------------------

// The ring of 4n + 9 points as built, index 0 at the middle of the -x side,
// not reversed.  Nothing is written for n < 1.
void BuildRing(const RoundedFigure& figure, const RoundedParams& p, int side, fw::Point3* rectangle,
               fw::Point3* round, int n);

// A layout's contour builder: the ring, turned to the seams of the
// SeamPosition value, piece `piece` cut to the front and, on the
// development surface with option 7 at 1, reversed.  Both arrays hold
// 4n + 9 points.  Returns the points of the piece.
int BuildContours(const RoundedFigure& figure, const RoundedParams& p, SeamLayout layout, int piece,
                  int side, fw::Point3* rectangle, fw::Point3* round, int n);

// The whole ring from the middle of the -x side, reversed as the layout
// builders reverse it: the outline the above-the-plane condition tests.
void BuildCheckContours(const RoundedFigure& figure, const RoundedParams& p, int side,
                        fw::Point3* rectangle, fw::Point3* round, int n);

// ---- conditions --------------------------------------------------------------------

// What the conditions read: the row and the entered values.
using RoundedValues = recttrans::TransitionValues<RoundedFigure, RoundedParams>;

// The figure's conditions in their order, each named; record k of the
// condition list reports condition k.
Checks<RoundedValues> Conditions(const RoundedFigure& figure);

// The condition-check export: clears every ok flag, sets the flag of each
// condition that holds, returns 1 when all hold, else 0.
int CheckConditions(const RoundedFigure& figure, fw::CalcInput* input);

// The positions the figure reads, by the names of its data table.
std::vector<NamedPosition> ParameterNames(const RoundedFigure& figure);

// The figure's pass at the default seam layout (the Whole one).
constexpr const tech::TechnologyVariant& Variant(const RoundedFigure&) {
    return recttrans::kRoundEndFanPasses[int(SeamLayout::kWhole)];
}

// ---- binding -----------------------------------------------------------------------

// The most rows of pieces of a rounded-corner transition: 3000 calculate in
// about 2.7 s with every switch on (count bench, 8000 rows: 6.1-7.3 s,
// 390-455 MB).
inline constexpr int32_t kRoundedRowsCap = 3000;

// The plug-in of the figure F: the layouts cut at side middles, the drivers
// of set S2, the rounded-corner fan passes.
template <const RoundedFigure& F>
struct Plugin<F>
    : recttrans::TransitionPlugin<
          recttrans::RowBinding<F, recttrans::SeamTable::kSideMiddleSeams, recttrans::DriverSet::kS2>::kBinding,
          recttrans::kRoundEndFanPasses, kRoundedRowsCap> {
    static constexpr const char* kCode = F.code;
    static int Check(fw::CalcInput* input) { return CheckConditions(F, input); }
};

}  // namespace fig::rectround
