// The chamfered-corner transitions: a rectangular duct end in the plane
// z = 0, centred at the origin with its sides along x and y, whose four
// corners are cut at 45 degrees, both ends of every cut rounded by a small
// arc of 45 degrees; joined to a round end (family 020: concentric 020000,
// shifted 020100, shifted with an entered arc radius 020110) or to a second
// chamfered rectangle (family 021: concentric 021000, shifted 021100,
// shifted with an arc radius per end 021110) in the plane z = height.
//
// Both ends are one chamfered ring of 8b + 5 index-paired points
// (seams.h): side middle with side middle, arc point j with point j of the
// same arc.  The round end follows the same index layout, each rectangle
// point paired with the circle point in the direction of its outward
// normal, so that every side and every cut forms flat triangles and only
// the arc zones are curved.  Sides and chamfers are outer dimensions, the
// arc radius that of the inner surface.  A figure is its table row below;
// the builders and the check are plain functions over the parameter view
// that the row reads.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "binding.h"
#include "calc_input.h"
#include "chamfered_passes.h"
#include "drivers.h"
#include "figure_input.h"
#include "layout_passes.h"
#include "records.h"
#include "seams.h"
#include "transition_checks.h"

namespace fig::chamfered {

using recttrans::SeamLayout;

// ---- the chamfered ring --------------------------------------------------------

// One chamfered end on one surface, in millimetres.
struct ChamferedRing {
    double cx, cy, z;      // centre of the rectangle and height of its plane
    double sideX, sideY;   // side lengths along x and y
    double chamfer;        // distance from a corner at which its cut's rounding begins, on both sides
    double radius;         // radius of the two arcs that round the ends of every cut
};

// The ring as built: 8b + 5 points from the middle of the -x side,
// counter-clockwise seen from +z, the last repeating the first.  Arc point j
// lies at j (pi/4)/(b - 1) into its arc; with one point per arc the step is
// 0, every arc its first point.  Nothing is written for b < 1.
void SampleChamferedRing(const ChamferedRing& ring, int b, fw::Point3* points);

// The ring of an end with outer sides X and Y, outer chamfer c and inner
// arc radius r0 on a surface of the sheet of thickness t (the development
// surface by the end's DevelopmentFibre): the three surfaces' rings are
// offsets of one another, the arc centres the same points.
ChamferedRing RingOnSurface(double X, double Y, double c, double r0, double t, int side, int fibre);

// The round end with the ring's index layout: its side middle k at the
// plan angle 180 + 90k degrees, the points of each arc in the direction of
// the rectangle's outward normal there.  8b + 5 points.
void SampleRoundEnd(double cx, double cy, double z, double radius, int b, fw::Point3* points);

// The round end's diameter on a surface (outer diameter d).
double RoundDiameterOnSurface(double d, double t, int side, int fibre);

// ---- the figures ------------------------------------------------------------------

enum class SecondEnd { kRound, kChamfered };

// Parameter positions; -1 where the figure has none.
struct ChamferedPositions {
    int8_t X1, Y1, C1, R1;  // first end: outer sides along x and y, outer chamfer, inner arc radius
    int8_t D;               // outer diameter of the round end
    int8_t X2, Y2, C2, R2;  // second chamfered end, as the first
    int8_t H;               // height of the second end
    int8_t xc, yc;          // offsets of the second end's centre
    int8_t t;               // sheet thickness
    int8_t seam;            // SeamPosition
    int8_t fibreFirst, fibreSecond;  // DevelopmentFibre of each end

    // The names of two chamfered ends; a round second end renames the first's below.
    static constexpr auto Names() {
        using P = ChamferedPositions;
        return std::to_array<PositionName<P>>(
            {{&P::X1, "X1"}, {&P::Y1, "Y1"}, {&P::C1, "C1"}, {&P::R1, "R1"}, {&P::D, "D"}, {&P::X2, "X2"},
             {&P::Y2, "Y2"}, {&P::C2, "C2"}, {&P::R2, "R2"}, {&P::H, "H"}, {&P::xc, "xc"}, {&P::yc, "yc"},
             {&P::t, "t"}, {&P::seam, "Seam"}, {&P::fibreFirst, "F1"}, {&P::fibreSecond, "F2"}});
    }
};

struct ChamferedFigure {
    const char* code;
    SecondEnd second;
    // The bend-line callbacks' kind and with it the pass: every point of the
    // arcs (a fan of bend lines per arc), or the arcs' inner points only
    // (one bend line per arc).
    recttrans::CornerBends bends;
    ChamferedPositions at;
    // The most rows of pieces: those that calculate in about 3 s with every
    // switch on (count bench, 8000 rows: fans over whole arcs 10.4-10.8 s,
    // 505-550 MB; one line per arc 5.3-5.4 s, 255-275 MB).
    int32_t rowsCap;
    // The most divisions: 50000 calculate in 1.4 to 1.9 s within 300 to
    // 500 MB with every switch on (count bench on the loaded machine;
    // 100000 took 2.9 to 5.6 s and 520 to 1045 MB).
    int32_t divisionsBound;
};

// With a round second end the first end's sizes are X, Y, c and r.
constexpr const char* RenamedPosition(const ChamferedFigure& f, const char* name) {
    if (f.second != SecondEnd::kRound) return name;
    const std::string_view n = name;
    return n == "X1" ? "X" : n == "Y1" ? "Y" : n == "C1" ? "c" : n == "R1" ? "r" : name;
}

using recttrans::CornerBends;
// Positions: X1, Y1, C1, R1, D, X2, Y2, C2, R2, H, xc, yc, t, SeamPosition,
// fibre of the first end, fibre of the second end.
inline constexpr ChamferedFigure k020000{"020000", SecondEnd::kRound, CornerBends::kWholeFan,
                                         {3, 2, 5, -1, 0, -1, -1, -1, -1, 1, -1, -1, 4, 7, 9, 10}, 2000, 50000};
inline constexpr ChamferedFigure k020100{"020100", SecondEnd::kRound, CornerBends::kWholeFan,
                                         {3, 2, 7, -1, 0, -1, -1, -1, -1, 1, 4, 5, 6, 9, 11, 12}, 2000, 50000};
inline constexpr ChamferedFigure k020110{"020110", SecondEnd::kRound, CornerBends::kWholeFan,
                                         {3, 2, 7, 8, 0, -1, -1, -1, -1, 1, 4, 5, 6, 10, 12, 13}, 2000, 50000};
inline constexpr ChamferedFigure k021000{"021000", SecondEnd::kChamfered, CornerBends::kArcMiddle,
                                         {0, 1, 6, -1, -1, 2, 3, 7, -1, 4, -1, -1, 5, 9, 11, 12}, 4000, 50000};
inline constexpr ChamferedFigure k021100{"021100", SecondEnd::kChamfered, CornerBends::kArcMiddle,
                                         {0, 1, 8, -1, -1, 2, 3, 9, -1, 4, 5, 6, 7, 11, 13, 14}, 4000, 50000};
inline constexpr ChamferedFigure k021110{"021110", SecondEnd::kChamfered, CornerBends::kWholeFan,
                                         {0, 1, 8, 9, -1, 2, 3, 10, 11, 4, 5, 6, 7, 13, 15, 16}, 2000, 50000};

// The passes of a figure's kind, by SeamLayout.
constexpr const tech::TechnologyVariant (&PassesOf(CornerBends bends))[recttrans::kLayoutCount] {
    return bends == CornerBends::kWholeFan ? kPasses<CornerBends::kWholeFan> : kPasses<CornerBends::kArcMiddle>;
}

// ---- the parameter view ------------------------------------------------------------

// What the builders and the check read, taken from the input by the
// figure's positions (0 where it has none).
struct ChamferedParams {
    double X1, Y1, C1, R1, D, X2, Y2, C2, R2, H, xc, yc, t;
    int seam, fibreFirst, fibreSecond;
    bool reverse;  // option 7 at 1: the development outlines reversed
};
ChamferedParams ReadParams(const ChamferedFigure& figure, const fw::CalcInput* input);

// ---- builders ----------------------------------------------------------------------

// Both ends as built for `side`, 8b + 5 points each, not reversed.  Nothing
// is written for b < 1.
void BuildRing(const ChamferedFigure& figure, const ChamferedParams& p, int side, fw::Point3* first,
               fw::Point3* second, int b);

// A layout's contour builder: both rings, turned to the seams of the
// SeamPosition value, piece `piece` cut to the front and, on the
// development surface with option 7 at 1, reversed.  Both arrays hold
// 8b + 5 points.  Returns the points of the piece (0 for b < 1).
int BuildContours(const ChamferedFigure& figure, const ChamferedParams& p, SeamLayout layout, int piece,
                  int side, fw::Point3* first, fw::Point3* second, int b);

// ---- conditions --------------------------------------------------------------------

// What the conditions read: the row and the entered values.
using ChamferedValues = recttrans::TransitionValues<ChamferedFigure, ChamferedParams>;

// The figure's conditions in their order, each named; record k of the
// condition list reports condition k.
Checks<ChamferedValues> Conditions(const ChamferedFigure& figure);

// The condition-check export: clears every ok flag, sets the flag of each
// condition that holds, returns 1 when all hold, else 0.
int CheckConditions(const ChamferedFigure& figure, fw::CalcInput* input);

// The figure's pass at the default seam layout (the Whole one).
constexpr const tech::TechnologyVariant& Variant(const ChamferedFigure& f) {
    return PassesOf(f.bends)[int(SeamLayout::kWhole)];
}

// ---- binding -----------------------------------------------------------------------

// The builders of the figure F and their binding for the shared drivers and
// callbacks on the chamfered ring.
template <const ChamferedFigure& F>
struct Builders {
    template <SeamLayout L>
    static void Build(int piece, const fw::CalcInput* input, int side, fw::Point3* first,
                      fw::Point3* second, int b) {
        BuildContours(F, ReadParams(F, input), L, piece, side, first, second, b);
    }
    static constexpr recttrans::RectTransitionBinding kBinding{
        recttrans::SeamTable::kSideMiddleSeams,
        F.at.seam,
        recttrans::DriverSet::kS2,
        {&Build<SeamLayout::kWhole>, nullptr, &Build<SeamLayout::kHalves>, nullptr,
         &Build<SeamLayout::kCornerQuarters>, nullptr},
        F.bends,
        fig::OutlineForm::kChamfered};
};

// The plug-in of figure F: its exports over that binding with the passes of
// its kind, and its check.
template <const ChamferedFigure& F>
struct Plugin : recttrans::TransitionPlugin<Builders<F>::kBinding, kPasses<F.bends>, F.rowsCap, F.divisionsBound> {
    static constexpr const char* kCode = F.code;
    static int Check(fw::CalcInput* input) { return CheckConditions(F, input); }
};

// The family's figures: every row of its table, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::array kFigures{
    &k020000, &k020100, &k020110, &k021000, &k021100, &k021110,
};

}  // namespace fig::chamfered
