// The plug-in of a rectangle-transition figure whose family gives, for its
// table row F, the overloads
//
//     ReadParams(F, input)                                  the parameter view
//     BuildContours(F, params, layout, piece, side, first, second, n)
//     CheckConditions(F, input)
//
// (found by the row's namespace): its contour builder of every layout the
// SeamPosition table offers, the binding for the shared drivers and
// callbacks, the layout passes V of the family and the check, as the
// plug-in's exports.
#pragma once

#include "drivers.h"
#include "layout_passes.h"
#include "seams.h"
#include "technology_pass.h"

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

template <const auto& F, SeamTable Table, DriverSet Drivers, const tech::TechnologyVariant (&V)[kLayoutCount],
          CornerBends Corners = CornerBends::kWholeFan>
struct LayoutPlugin {
    static constexpr const char* kCode = F.code;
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
    using Exports = RectTransitionExports<kBinding>;
    using Passes = LayoutTechnology<kBinding, V>;
    static int Check(fw::CalcInput* input) { return CheckConditions(F, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return Exports::Plane(input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return Exports::Space(input, space); }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech) {
        return Passes::Technology(input, plane, tech);
    }
    // The first piece's bend-line contours of the input's layout, in the
    // one-sheet callback form.
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int k) {
        Exports::FirstPieceBendLineContours(input, first, second, k);
    }
};

}  // namespace recttrans
