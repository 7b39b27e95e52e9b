// The technology pass of the rectangle transitions whose corners are fans of
// generators over rounded rectangle corners, in the three layouts cut at side
// middles: the one pass of figures/technology with a variant per SeamLayout.
// The rectangle-to-round transitions with rounded corners run it, and so do
// the rounded rectangle-to-rectangle transitions that share their ring, each
// bound to its own bend-line callbacks (LayoutTechnology in
// layout_passes.h).
//
// The plane drivers build every corner arc with n divisions (n from option
// 17, as entered), so a developed edge holds 4n + 9, 2n + 5 or n + 3
// vertices.  Edge A is the developed second end (the round end of the
// rectangle-to-round figures), edge B the rectangle end read backwards; a
// corner is a run of n + 1 vertices, the side middles between the runs lie
// inside flat side faces.  Every corner fans m interior lines (m from option
// 55) and both its end lines, the tangents to the side faces; the lines end
// on the developed edges, inside any blank or allowance.  In bend-point mode
// the same ranges are marked on both edges, highest first, on a blank's or
// allowance's edge where one replaces the developed edge.
// The callback is given m, builds with m + 1 divisions into blocks of
// 4m + 13 points and leaves the seam, the corners' m + 2 generators each
// and the last seam.
#pragma once

#include "corner_fans.h"
#include "seams.h"
#include "technology_pass.h"
#include "variants.h"

namespace recttrans {

namespace round_end {

using tech::build::N;
using tech::Linear;

// Every corner m interior lines and both end lines; the callback builds
// into blocks of 4m + 13 points and leaves `left` generators.
template <size_t F>
constexpr tech::TechnologyVariant Corners(Linear k, const Linear (&corners)[F][2], Linear left) {
    return CornerRunFans(k, corners, tech::kTagEndLines, tech::build::kPerM, tech::build::M(4, 13), left);
}

inline constexpr Linear kWholeCorners[4][2] = {{N(0, 1), N(3, 7)}, {N(1, 3), N(2, 5)},
                                               {N(2, 5), N(1, 3)}, {N(3, 7), N(0, 1)}};
inline constexpr Linear kHalfCorners[2][2] = {{N(0, 1), N(1, 3)}, {N(1, 3), N(0, 1)}};
inline constexpr Linear kQuarterCorners[1][2] = {{N(0, 1), N(0, 1)}};

}  // namespace round_end

// By SeamLayout (kAllLayouts order); the corner-seam layouts and the side
// quarters are not offered (their entries are never run).
inline constexpr tech::TechnologyVariant kRoundEndFanPasses[kLayoutCount] = {
    round_end::Corners(tech::build::N(4, 9), round_end::kWholeCorners, tech::build::M(4, 10)),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
    SheetPerPiece(round_end::Corners(tech::build::N(2, 5), round_end::kHalfCorners, tech::build::M(2, 6))),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
    SheetPerPiece(round_end::Corners(tech::build::N(1, 3), round_end::kQuarterCorners, tech::build::M(1, 4))),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
};

}  // namespace recttrans
