// The binding of a rectangle-transition figure whose family gives, for its
// table row F, the overloads
//
//     ReadParams(F, input)                                  the parameter view
//     BuildContours(F, params, layout, piece, side, first, second, n)
//
// (found by the row's namespace): its contour builder of every layout the
// SeamPosition table offers, for the shared drivers and callbacks
// (RectTransitionBinding) and the plug-in's exports (TransitionPlugin in
// layout_passes.h).
#pragma once

#include "drivers.h"
#include "seams.h"

namespace recttrans {

// Whether a SeamPosition table has a value that selects the layout.
constexpr bool TableOffers(SeamTable table, SeamLayout layout) {
    switch (table) {
        case SeamTable::kAllSeams: return true;
        case SeamTable::kSideMiddleSeams:
            return layout == SeamLayout::kWhole || layout == SeamLayout::kHalves ||
                   layout == SeamLayout::kCornerQuarters;
        case SeamTable::kRectRectSeams:
            return TableOffers(SeamTable::kSideMiddleSeams, layout) || layout == SeamLayout::kSideQuarters;
    }
    return false;
}

template <const auto& F, SeamTable Table, DriverSet Drivers, CornerBends Corners = CornerBends::kWholeFan>
struct RowBinding {
    template <SeamLayout L>
    static void Build(int piece, const fw::CalcInput* input, int side, fw::Point3* first, fw::Point3* second,
                      int n) {
        BuildContours(F, ReadParams(F, input), L, piece, side, first, second, n);
    }
    template <SeamLayout L>
    static constexpr ContourBuilder kBuilder = TableOffers(Table, L) ? &Build<L> : nullptr;
    static constexpr RectTransitionBinding kBinding{
        Table,
        F.at.seam,
        Drivers,
        {kBuilder<SeamLayout::kWhole>, kBuilder<SeamLayout::kCornerSeam>, kBuilder<SeamLayout::kHalves>,
         kBuilder<SeamLayout::kDiagonalHalves>, kBuilder<SeamLayout::kCornerQuarters>,
         kBuilder<SeamLayout::kSideQuarters>},
        Corners};
};

}  // namespace recttrans
