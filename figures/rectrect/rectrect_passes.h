// The technology pass of the straight sharp-cornered rectangle-to-rectangle
// transitions (022000, 022100) in the four layout forms they offer: the one
// pass of figures/technology with a variant per SeamLayout.
//
// The straight figures develop their corner arcs with n divisions (n from
// option 17; SideQuarters, which cuts inside the arcs, with 2n), so a
// developed edge holds 4n + 9, 2n + 5, n + 3 or 2n + 3 vertices.  Every
// corner arc gets one interior bend line across its middle, whatever option
// 55 says, and the sharp-corner callback leaves exactly the seams and one
// generator per arc.  The side middles are flat: no side fans.  The side
// quarters carry no bend at all.
#pragma once

#include "seams.h"
#include "technology_pass.h"
#include "variants.h"

namespace fig::rectrect {

namespace detail {

using namespace tech::build;
using tech::Linear;

inline constexpr int32_t kArcTag = tech::kTagInterior;

// The pieces of a multi-piece layout: group = sheet position + 1, laid out
// side by side resting on y = 0.
constexpr tech::TechnologyVariant Pieces(tech::TechnologyVariant v) {
    v.sheetGroup = tech::SheetGroup::kPosition;
    v.finalLayout = tech::FinalLayout::kMinYOnAxis;
    return v;
}

// Arc fans (first vertex on edge A, on edge B, each n + 1 vertices) and their
// bend-point ranges [a0, a1] on both edges, highest first; the callback given
// one line per arc into blocks of 17 points, leaving `left` generators.
template <size_t F>
constexpr tech::TechnologyVariant ArcFans(Linear k, const Linear (&fans)[F][2], Linear left) {
    tech::TechnologyVariant v = tech::build::OneGroup(tech::SheetForm::kRectangle);
    v.edgeCount = k;
    v.fanCount = int32_t(F);
    for (size_t f = 0; f < F; ++f) v.fans[f] = Fan(fans[f][0], fans[f][1], N(1, 1), kArcTag, kOne);
    // The lines end on the developed edges, inside any blank or allowance.
    v.fanOuterEdges = tech::FanOuterEdges::kNever;
    v.callbackCount = kOne;
    v.callbackAllocated = M(0, 17);
    v.callbackLeft = left;
    v.markCount = int32_t(F);
    for (size_t f = 0; f < F; ++f) {
        const Linear a0 = fans[F - 1 - f][0];
        v.marks[f] = FanMark(a0, {a0.perUnit + 1, a0.constant}, kArcTag, kOne);
    }
    return v;
}

inline constexpr Linear kWholeFans[4][2] = {{N(0, 1), N(3, 7)}, {N(1, 3), N(2, 5)},
                                            {N(2, 5), N(1, 3)}, {N(3, 7), N(0, 1)}};
inline constexpr Linear kHalfFans[2][2] = {{N(0, 1), N(1, 3)}, {N(1, 3), N(0, 1)}};
inline constexpr Linear kQuarterFans[1][2] = {{N(0, 1), N(0, 1)}};

constexpr tech::TechnologyVariant SideQuarters() {
    tech::TechnologyVariant v = tech::build::OneGroup(tech::SheetForm::kRectangle);
    v.edgeCount = N(2, 3);
    return Pieces(v);
}

}  // namespace detail

// By SeamLayout; the corner-seam layouts are not offered (their entries are
// never run).
inline constexpr tech::TechnologyVariant kStraightPasses[recttrans::kLayoutCount] = {
    detail::ArcFans(tech::build::N(4, 9), detail::kWholeFans, tech::build::M(0, 6)),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
    detail::Pieces(detail::ArcFans(tech::build::N(2, 5), detail::kHalfFans, tech::build::M(0, 4))),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
    detail::Pieces(detail::ArcFans(tech::build::N(1, 3), detail::kQuarterFans, tech::build::M(0, 3))),
    detail::SideQuarters(),
};

}  // namespace fig::rectrect
