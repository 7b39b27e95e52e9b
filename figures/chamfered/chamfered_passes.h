// The technology pass of the chamfered transitions in the three layout
// forms they offer: the one pass of figures/technology with a variant per
// SeamLayout, in two kinds.
//
// The drivers build every small arc with n points (n from option 17), so a
// developed edge holds 8n + 5, 4n + 3 or 2n + 2 vertices: a seam, then per
// corner the n vertices of the arc leaving a side and the n of the arc
// reaching the next, with a side middle between two corners.  Each arc is a
// fan of bend lines between the same runs of both edges: with every point
// of the arcs (the round-end figures and 021110) its start and end lines
// and m lines between (m from option 55); with the arcs' inner points only
// (021000, 021100) one line across its middle.  The sides and cuts are flat
// and get no lines.
#pragma once

#include "drivers.h"
#include "seams.h"
#include "technology_pass.h"
#include "variants.h"

namespace fig::chamfered {

namespace detail {

using namespace tech::build;
using tech::Linear;

// The arc fans of a piece (first vertex on edge A and on edge B, each run n
// vertices long) and their bend points on the same runs, highest first;
// the callback told the line count fills blocks of the whole ring at that
// count and leaves two generators more than the fans draw lines.
template <size_t F>
constexpr tech::TechnologyVariant ArcFans(Linear k, const Linear (&fans)[F][2], recttrans::CornerBends bends,
                                          bool pieces) {
    const bool everyPoint = bends == recttrans::CornerBends::kWholeFan;
    const int32_t tag = everyPoint ? tech::kTagEndLines : tech::kTagInterior;
    const Linear lines = everyPoint ? kPerM : kOne;
    tech::TechnologyVariant v = OneGroup(tech::SheetForm::kRectangle);
    v.edgeCount = k;
    v.fanCount = int32_t(F);
    for (size_t f = 0; f < F; ++f) v.fans[f] = Fan(fans[f][0], fans[f][1], N(1, 0), tag, lines);
    // The lines end on the developed edges, inside any blank or allowance.
    v.fanOuterEdges = tech::FanOuterEdges::kNever;
    v.callbackCount = lines;
    v.callbackAllocated = everyPoint ? M(8, 21) : M(0, 29);
    v.callbackLeft = everyPoint ? M(int32_t(F), 2 * int32_t(F) + 2) : M(0, int32_t(F) + 2);
    v.markCount = int32_t(F);
    for (size_t f = 0; f < F; ++f) {
        const Linear a0 = fans[F - 1 - f][0];
        v.marks[f] = FanMark(a0, {a0.perUnit + 1, a0.constant - 1}, tag, lines);
    }
    if (pieces) {
        v.sheetGroup = tech::SheetGroup::kPosition;
        v.finalLayout = tech::FinalLayout::kMinYOnAxis;
    }
    return v;
}

inline constexpr Linear kWholeFans[8][2] = {{N(0, 1), N(7, 4)}, {N(1, 1), N(6, 4)}, {N(2, 2), N(5, 3)},
                                            {N(3, 2), N(4, 3)}, {N(4, 3), N(3, 2)}, {N(5, 3), N(2, 2)},
                                            {N(6, 4), N(1, 1)}, {N(7, 4), N(0, 1)}};
inline constexpr Linear kHalfFans[4][2] = {{N(0, 1), N(3, 2)}, {N(1, 1), N(2, 2)}, {N(2, 2), N(1, 1)},
                                           {N(3, 2), N(0, 1)}};
inline constexpr Linear kQuarterFans[2][2] = {{N(0, 1), N(1, 1)}, {N(1, 1), N(0, 1)}};

// A layout these figures do not offer (its entry is never run).
constexpr tech::TechnologyVariant NotOffered() { return OneGroup(tech::SheetForm::kRectangle); }

}  // namespace detail

// By SeamLayout, the passes of a kind of bend-line callback: a fan of
// m + 2 lines on every arc (kWholeFan: 020000, 020100, 020110, 021110) or one
// line across the middle of every arc (kArcMiddle: 021000, 021100).
template <recttrans::CornerBends Bends>
inline constexpr tech::TechnologyVariant kPasses[recttrans::kLayoutCount] = {
    detail::ArcFans(tech::build::N(8, 5), detail::kWholeFans, Bends, false),
    detail::NotOffered(),
    detail::ArcFans(tech::build::N(4, 3), detail::kHalfFans, Bends, true),
    detail::NotOffered(),
    detail::ArcFans(tech::build::N(2, 2), detail::kQuarterFans, Bends, true),
    detail::NotOffered(),
};

}  // namespace fig::chamfered
