// The rectangle-to-round transitions over a round base (family 015): the
// round end lies flat in the plane z = 0, centred at the origin, and the
// rectangle end lies above it, its centre shifted along x (015000) or along
// x and y (015100) and the rectangle tilted about the line through its
// centre parallel to y, so that its +x side (the low side) lies lower than
// its -x side (the high side).
//
// Both ends are one ring of 4n + 9 index-paired points (seams.h), built from
// the middle of the high side and running clockwise seen from above: M1 is
// the +y side middle, M3 the -y side middle.  Each side of the rectangle is
// joined to the round end by a flat triangle whose plane touches the round
// end; each corner by a fan of generators over the arc of the round end
// between two points of contact.  The corner arcs of the rectangle (radius
// r) are laid out over the same angles as their round arcs.  Offsets, sizes,
// fibres and the seam are read by the 014 positions' view (rectround.h):
// xc and yc are the rectangle centre's offsets, alpha its tilt.
#pragma once

#include <vector>

#include "binding.h"
#include "calc_input.h"
#include "drivers.h"
#include "layout_passes.h"
#include "records.h"
#include "seams.h"
#include "technology_pass.h"
#include "transition_checks.h"
#include "variants.h"
#include "sharp_corners.h"

namespace fig::rectround {

struct TiltedBaseFigure {
    const char* code;
    RectRoundPositions at;  // no beta; yc only in 015100
};

// Positions: D, H, B (side along y), A (side along x), t, yc, xc, alpha,
// (none), SeamPosition, fibre of the rectangle end, fibre of the round end.
inline constexpr TiltedBaseFigure k015000{"015000", {3, 1, 2, 0, 5, -1, 4, 6, -1, 8, 10, 11}};
inline constexpr TiltedBaseFigure k015100{"015100", {3, 1, 2, 0, 6, 5, 4, 7, -1, 9, 11, 12}};

RectRoundParams ReadParams(const TiltedBaseFigure& figure, const fw::CalcInput* input);
std::vector<NamedPosition> ParameterNames(const TiltedBaseFigure& figure);

// ---- geometry ----------------------------------------------------------------------

// Where the two sides along x meet the base plane (x = E, y = dy +- W) and
// the polar angles, seen from above, of the points at which their flat
// triangles touch the round end of radius R: thetaPlus for the +y side,
// -thetaMinus for the -y side (radians).  A base point inside the round end
// (refused by the check) gives the point of the round end nearest to it.
struct Contacts {
    double E, thetaPlus, thetaMinus;
};
Contacts ContactsOf(const RectRoundParams& p, double W, double R);

// The ring of 4n + 9 points on one surface, from the middle of the high
// side, not reversed.  Nothing is written for n < 1.
void BuildTiltedBaseRing(const RectRoundParams& p, int side, fw::Point3* rectangle, fw::Point3* round, int n);

// A layout's contour builder (Whole, Halves or CornerQuarters): the ring,
// turned to the seams of the SeamPosition value, piece `piece` cut to the
// front and, on the development surface with option 7 at 1, reversed.  Both
// arrays hold 4n + 9 points.  Returns the points of the piece.
int BuildTiltedBaseContours(const RectRoundParams& p, recttrans::SeamLayout layout, int piece, int side,
                            fw::Point3* rectangle, fw::Point3* round, int n);

// ---- conditions --------------------------------------------------------------------

// What the conditions read: the row and the entered values.
using TiltedBaseValues = recttrans::TransitionValues<TiltedBaseFigure, RectRoundParams>;
// The figure's conditions in their order, each named.
Checks<TiltedBaseValues> Conditions(const TiltedBaseFigure& figure);
int CheckConditions(const TiltedBaseFigure& figure, fw::CalcInput* input);

// ---- technology --------------------------------------------------------------------
//
// The developed edges hold 4n + 9, 2n + 5 or n + 3 vertices (n from option
// 17 as entered).  Edge A is the developed round end, edge B the rectangle
// end read backwards.  Each corner is one fan of n + 1 generators with its
// two end lines and m interior lines (m from option 55); in bend-point mode
// the lines fan out from the corner's middle on edge B (a vertex inserted
// halfway between the two middle ones for odd n) to edge A.

namespace detail {

using tech::Linear;

// Corners by their first vertex on edge A and on edge B, in fan order; the
// callback leaves `left` generators.
template <size_t F>
constexpr tech::TechnologyVariant RoundEndApexPass(Linear k, bool pieces, const Linear (&corners)[F][2],
                                                   Linear left) {
    using namespace tech::build;
    tech::TechnologyVariant v = OneGroup(tech::SheetForm::kRectangle);
    v.edgeCount = k;
    if (pieces) {
        v.sheetGroup = tech::SheetGroup::kPosition;
        v.finalLayout = tech::FinalLayout::kMinYOnAxis;
    }
    v.fanCount = int32_t(F);
    for (size_t c = 0; c < F; ++c)
        v.fans[c] = Fan(corners[c][0], corners[c][1], N(1, 1), tech::kTagEndLines, kPerM);
    // The lines end on the developed edges, inside any blank or allowance.
    v.fanOuterEdges = tech::FanOuterEdges::kNever;
    v.callbackCount = kPerM;
    v.callbackAllocated = M(4, 13);
    v.callbackLeft = left;
    // Marked in fan order: the corner's run of edge B, counted from edge B's
    // start, and the same numbers on edge A taken backwards, from the highest
    // run of edge B down, so that inserted apexes move no run still to come.
    v.markCount = int32_t(F);
    for (size_t c = 0; c < F; ++c) {
        const Linear b0 = corners[c][1], b1{b0.perUnit + 1, b0.constant};
        v.marks[c] = {tech::BendPointMark::kApex, b0, b1, tech::kTagEndLines | tech::kTagReversed, b0, b1, 0,
                      kPerM};
    }
    return v;
}

using tech::build::N;
inline constexpr Linear kWholeCorners[4][2] = {{N(0, 1), N(3, 7)}, {N(1, 3), N(2, 5)}, {N(2, 5), N(1, 3)},
                                               {N(3, 7), N(0, 1)}};
inline constexpr Linear kHalfCorners[2][2] = {{N(0, 1), N(1, 3)}, {N(1, 3), N(0, 1)}};
inline constexpr Linear kQuarterCorner[1][2] = {{N(0, 1), N(0, 1)}};

}  // namespace detail

// By SeamLayout; the layouts that cut inside the arcs are not offered.
inline constexpr tech::TechnologyVariant kTiltedBasePasses[recttrans::kLayoutCount] = {
    detail::RoundEndApexPass(tech::build::N(4, 9), false, detail::kWholeCorners, tech::build::M(4, 10)),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
    detail::RoundEndApexPass(tech::build::N(2, 5), true, detail::kHalfCorners, tech::build::M(2, 6)),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
    detail::RoundEndApexPass(tech::build::N(1, 3), true, detail::kQuarterCorner, tech::build::M(1, 4)),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
};

// The figure's pass at the default seam layout (the Whole one).
constexpr const tech::TechnologyVariant& Variant(const TiltedBaseFigure&) {
    return kTiltedBasePasses[int(recttrans::SeamLayout::kWhole)];
}

// ---- binding -----------------------------------------------------------------------

// The builders of the figure F and their binding for the shared set-S2
// drivers, callbacks and layout passes.
template <const TiltedBaseFigure& F>
struct TiltedBaseBinding {
    template <recttrans::SeamLayout L>
    static void Build(int piece, const fw::CalcInput* input, int side, fw::Point3* rectangle,
                      fw::Point3* round, int n) {
        BuildTiltedBaseContours(ReadParams(F, input), L, piece, side, rectangle, round, n);
    }
    static constexpr recttrans::RectTransitionBinding kBinding{
        recttrans::SeamTable::kSideMiddleSeams,
        F.at.seam,
        recttrans::DriverSet::kS2,
        {&Build<recttrans::SeamLayout::kWhole>, nullptr, &Build<recttrans::SeamLayout::kHalves>, nullptr,
         &Build<recttrans::SeamLayout::kCornerQuarters>, nullptr}};
};

// The most rows of pieces of a tilted-base transition: 3000 calculate in
// about 2.3 s with every switch on (count bench, 8000 rows: 5.8-6.1 s,
// 420-450 MB).
inline constexpr int32_t kTiltedBaseRowsCap = 3000;

// The plug-in's exports.
template <const TiltedBaseFigure& F>
struct Plugin<F> : recttrans::TransitionPlugin<TiltedBaseBinding<F>::kBinding, kTiltedBasePasses, kTiltedBaseRowsCap> {
    static constexpr const char* kCode = F.code;
    static int Check(fw::CalcInput* input) { return CheckConditions(F, input); }
};

}  // namespace fig::rectround
