// The variant data the passes of the rectangle transitions build from their
// corner runs: one fan over each run of n + 1 vertices (a corner arc of the
// developed piece), the same ranges marked as bend points, highest first so
// that insertions move no range still to come, the lines ending on the
// developed edges inside any blank or allowance.
#pragma once

#include <cstddef>

#include "technology_pass.h"
#include "variants.h"

namespace recttrans {

// k vertices per edge; runs by their first vertex on edge A and on edge B,
// in ring order; the fans' tag and interior lines (also the count handed to
// the callback), the callback's blocks and the generators it leaves.
template <size_t F>
constexpr tech::TechnologyVariant CornerRunFans(tech::Linear k, const tech::Linear (&runs)[F][2], int32_t tag,
                                                tech::Linear lines, tech::Linear allocated, tech::Linear left) {
    using namespace tech::build;
    tech::TechnologyVariant v = OneGroup(tech::SheetForm::kRectangle);
    v.edgeCount = k;
    v.fanCount = int32_t(F);
    for (size_t f = 0; f < F; ++f) v.fans[f] = Fan(runs[f][0], runs[f][1], N(1, 1), tag, lines);
    v.fanOuterEdges = tech::FanOuterEdges::kNever;
    v.callbackCount = lines;
    v.callbackAllocated = allocated;
    v.callbackLeft = left;
    v.markCount = int32_t(F);
    for (size_t f = 0; f < F; ++f) {
        const tech::Linear a0 = runs[F - 1 - f][0];
        v.marks[f] = FanMark(a0, {a0.perUnit + 1, a0.constant}, tag, lines);
    }
    return v;
}

// The pieces of a multi-piece layout: group = sheet position + 1, laid out
// side by side resting on y = 0.
constexpr tech::TechnologyVariant SheetPerPiece(tech::TechnologyVariant v) {
    v.sheetGroup = tech::SheetGroup::kPosition;
    v.finalLayout = tech::FinalLayout::kMinYOnAxis;
    return v;
}

}  // namespace recttrans
