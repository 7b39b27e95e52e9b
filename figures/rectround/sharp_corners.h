// The rectangle-to-round transitions with sharp rectangle corners (family
// 014): a rectangular duct end in the plane z = 0, centred at the origin with
// its sides along x and y, joined to a round end above it that is concentric
// (014000), shifted (014100), tilted about the y direction (014200), shifted
// and tilted (014210), shifted, tilted and turned (014211), or shifted and
// tilted about two axes (014212).
//
// Both ends are one ring of 4n + 9 index-paired points (seams.h): each
// rectangle corner arc pairs with a quarter of the round end, and the last
// point of an arc, the following side middle and the first point of the next
// arc pair with one round point, so each rectangle side forms a flat
// triangle with it.  A figure is its table row below; the builders and the
// check are plain functions over the parameter view that the row reads.
// The figures over a round base (015, tilted_base.h) read the same view;
// those with rounded corners (016) have rows of their own (rounded.h); the
// family header rectround.h declares all three groups' figures.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "binding.h"
#include "rectround_plugin.h"
#include "calc_input.h"
#include "transition_checks.h"
#include "drivers.h"
#include "figure_input.h"
#include "layout_passes.h"
#include "placement.h"
#include "records.h"
#include "row_binding.h"
#include "seams.h"

namespace fig::rectround {

// The rows whose positions struct names its members (figure_input.h)
// beside the family's own overloads.
using fig::ParameterCount;
using fig::ParameterNames;

using recttrans::SeamLayout;

// Parameter positions; -1 where the figure has none.
struct RectRoundPositions {
    int8_t D;      // outer diameter of the round end
    int8_t H;      // height of the round end's centre above the rectangle
    int8_t B;      // outer side of the rectangle along y
    int8_t A;      // outer side of the rectangle along x
    int8_t t;      // sheet thickness
    int8_t yc;     // offset of the round end's centre along y
    int8_t xc;     // offset along x
    int8_t alpha;  // tilt in degrees
    int8_t beta;   // 014211: plan direction of the tilt; 014212: tilt about x (degrees)
    int8_t seam;   // SeamPosition
    int8_t fibreRect;   // DevelopmentFibre of the rectangle end
    int8_t fibreRound;  // DevelopmentFibre of the round end

    // The names of the data table; beta is tilt2 of the two tilts (below).
    static constexpr auto Names() {
        using P = RectRoundPositions;
        return std::to_array<PositionName<P>>(
            {{&P::D, "D"}, {&P::H, "H"}, {&P::B, "B"}, {&P::A, "A"}, {&P::t, "t"}, {&P::yc, "yc"}, {&P::xc, "xc"},
             {&P::alpha, "al"}, {&P::beta, "turn"}, {&P::seam, "Seam"}, {&P::fibreRect, "Fr"},
             {&P::fibreRound, "Fo"}});
    }
};

struct RectRoundFigure {
    const char* code;
    Placement placement;
    RectRoundPositions at;
};

// The second angle is the turn, and with two tilts the second tilt.
constexpr const char* RenamedPosition(const RectRoundFigure& f, const char* name) {
    return f.placement == Placement::kTwoTilts && std::string_view(name) == "turn" ? "tilt2" : name;
}

// Positions: D, H, B, A, t, yc, xc, alpha, beta, SeamPosition, fibre of the
// rectangle end, fibre of the round end.
inline constexpr RectRoundFigure k014000{"014000", Placement::kOffset,   {0, 1, 2, 3, 4, -1, -1, -1, -1, 6, 8, 9}};
inline constexpr RectRoundFigure k014100{"014100", Placement::kOffset,   {0, 1, 2, 3, 6, 4, 5, -1, -1, 8, 10, 11}};
inline constexpr RectRoundFigure k014200{"014200", Placement::kTilted,   {0, 1, 2, 3, 4, -1, -1, 5, -1, 7, 9, 10}};
inline constexpr RectRoundFigure k014210{"014210", Placement::kTilted,   {0, 1, 2, 3, 6, 4, 5, 7, -1, 9, 11, 12}};
inline constexpr RectRoundFigure k014211{"014211", Placement::kTurned,   {0, 1, 2, 3, 6, 4, 5, 7, 8, 10, 12, 13}};
inline constexpr RectRoundFigure k014212{"014212", Placement::kTwoTilts, {0, 1, 2, 3, 6, 4, 5, 7, 8, 10, 12, 13}};

// ---- the parameter view ------------------------------------------------------------

// What the builders and the check read, taken from the input by the
// figure's positions (0 where it has none).
struct RectRoundParams {
    double D, H, B, A, t, xc, yc;
    double alpha, beta;  // degrees
    int seam, fibreRect, fibreRound;
    bool reverse;   // option 7 at 1: the development outlines reversed
    int divisions;  // option 17 as entered
};
RectRoundParams ReadParams(const RectRoundFigure& figure, const fw::CalcInput* input);

// Sides a (along x) and b (along y) and corner radius r of the rectangle
// outline, radius R of the round outline, on one surface.
struct EndSizes {
    double a, b, r, R;
};
EndSizes SizesFor(const RectRoundParams& p, int side);

// ---- builders ----------------------------------------------------------------------

// The ring of 4n + 9 points as built, index 0 at the middle of the -x side,
// not reversed.  Nothing is written for n < 1.
void BuildRing(const RectRoundFigure& figure, const RectRoundParams& p, int side,
               fw::Point3* rectangle, fw::Point3* round, int n);

// A layout's contour builder: the ring, turned to the seams of the
// SeamPosition value, piece `piece` cut to the front and, on the
// development surface with option 7 at 1, reversed.  Both arrays hold
// 4n + 9 points.  Returns the points of the piece.
int BuildContours(const RectRoundFigure& figure, const RectRoundParams& p, SeamLayout layout,
                  int piece, int side, fw::Point3* rectangle, fw::Point3* round, int n);

// The whole ring from the middle of the -x side, reversed as the layout
// builders reverse it: the outline the above-the-plane condition tests.
void BuildCheckContours(const RectRoundFigure& figure, const RectRoundParams& p, int side,
                        fw::Point3* rectangle, fw::Point3* round, int n);

// ---- conditions --------------------------------------------------------------------

// What the conditions read: the row and the entered values.
using RectRoundValues = recttrans::TransitionValues<RectRoundFigure, RectRoundParams>;

// The figure's conditions in their order, each named; record k of the
// condition list reports condition k.
Checks<RectRoundValues> Conditions(const RectRoundFigure& figure);

// The first conditions of the figures over this view (V reads it as v.p):
// height, thickness, the three entered sizes, and each size above twice the
// thickness.
template <typename V>
constexpr std::array<Check<V>, 8> SizeChecks() {
    return {{
        {"height", [](const V& v) { return v.p.H > 0; }},
        {"thickness", [](const V& v) { return v.p.t > 0; }},
        {"A", [](const V& v) { return v.p.A > 0; }},
        {"B", [](const V& v) { return v.p.B > 0; }},
        {"D", [](const V& v) { return v.p.D > 0; }},
        {"Awall", [](const V& v) { return v.p.A > 2 * v.p.t; }},
        {"Bwall", [](const V& v) { return v.p.B > 2 * v.p.t; }},
        {"Dwall", [](const V& v) { return v.p.D > 2 * v.p.t; }},
    }};
}

// The condition-check export: clears every ok flag, sets the flag of each
// condition that holds, returns 1 when all hold, else 0.
int CheckConditions(const RectRoundFigure& figure, fw::CalcInput* input);

// The figure's pass at the default seam layout (the Whole one).
constexpr const tech::TechnologyVariant& Variant(const RectRoundFigure&) {
    return recttrans::LayoutPassOf(SeamLayout::kWhole);
}

// ---- binding -----------------------------------------------------------------------

// The most rows of pieces of a sharp-cornered transition: 2000 calculate
// in about 3 s with every switch on (count bench, 8000 rows: 8.4-12.1 s,
// 560-780 MB).
inline constexpr int32_t kSharpCornerRowsCap = 2000;
// The most divisions: 50000 calculate in about 1.7 s within 400 MB with
// every switch on (count bench on the loaded machine; 100000 took 3.7 to
// 5.0 s and 750 to 780 MB).
inline constexpr int32_t kSharpCornerDivisionsBound = 50000;

// The plug-in's exports.
template <const RectRoundFigure& F>
struct Plugin<F>
    : recttrans::TransitionPlugin<recttrans::RowBinding<F, recttrans::SeamTable::kAllSeams, recttrans::DriverSet::kS1>::kBinding,
                                  recttrans::kLayoutPasses, kSharpCornerRowsCap, kSharpCornerDivisionsBound> {
    static constexpr const char* kCode = F.code;
    static int Check(fw::CalcInput* input) { return CheckConditions(F, input); }
};

}  // namespace fig::rectround

