// The technology pass of the sharp-cornered rectangle-to-round transitions in
// its six layout forms: the one pass of figures/technology with a variant
// per SeamLayout, each bound to the figure's bend-line callback of that
// layout.  The other rectangle transitions build their variants from these.
//
// The plane drivers build every corner arc with 2n divisions (n from option
// 17), so a developed edge holds 8n + 9, 4n + 5 or 2n + 3 vertices.  Edge A
// is the developed round end, edge B the rectangle end read backwards: a
// whole corner is a run of 2n + 1 vertices of edge A fanned from the middle
// vertex of the rectangle's corner on edge B; a seam inside a corner leaves
// a half corner of n + 1 vertices, fanned from the cut corner itself (edge
// B's seam vertex).  A whole corner carries 2m + 1 interior lines and both
// end lines, a half corner m lines and only its line at the side face.
#pragma once

#include <array>

#include "count_bounds.h"
#include "drivers.h"
#include "seams.h"
#include "technology_pass.h"
#include "variants.h"

namespace recttrans {

namespace detail {

using namespace tech::build;
using tech::BendPointMark;
using tech::Linear;

inline constexpr Linear kWholeLines = M(2, 1);
inline constexpr int32_t kWholeTag = tech::kTagEndLines;
inline constexpr int32_t kStartHalfTag = tech::kTagLastLine;  // half corner at the start of edge A
inline constexpr int32_t kEndHalfTag = tech::kTagFirstLine;   // half corner at its end

// A corner's fan: `count` vertices from firstA on edge A facing those from
// firstB on edge B.
struct CornerFan {
    Linear firstA, firstB, count;
    int32_t tag;
};
// A corner's bend points: the run [a0, a1] of edge A counted from its end,
// fanned from vertex `apex` of edge B.
struct CornerMark {
    Linear apex, a0, a1;
    bool half;
};

template <size_t F, size_t K>
constexpr tech::TechnologyVariant LayoutPass(Linear k, bool multiPiece, Linear left, const CornerFan (&fans)[F],
                                             const CornerMark (&marks)[K]) {
    tech::TechnologyVariant v = OneGroup(tech::SheetForm::kRectangle);
    v.edgeCount = k;
    if (multiPiece) {
        v.sheetGroup = tech::SheetGroup::kPosition;
        v.finalLayout = tech::FinalLayout::kMinYOnAxis;
    }
    // The doubled division count must stay a positive int.
    v.guardStepsPerDivision = 2;
    v.fanCount = int32_t(F);
    for (size_t f = 0; f < F; ++f)
        v.fans[f] = Fan(fans[f].firstA, fans[f].firstB, fans[f].count, fans[f].tag,
                        fans[f].tag == kWholeTag ? kWholeLines : kPerM);
    // The lines end on the developed edges, inside any blank or allowance.
    v.fanOuterEdges = tech::FanOuterEdges::kNever;
    v.callbackCount = kWholeLines;
    v.callbackAllocated = M(8, 17);
    v.callbackLeft = left;
    v.markCount = int32_t(K);
    for (size_t i = 0; i < K; ++i)
        v.marks[i] = {BendPointMark::kApex, marks[i].a0, marks[i].a1, tech::kTagEndLines | tech::kTagReversed,
                      marks[i].apex, marks[i].apex, 0, marks[i].half ? kPerM : kWholeLines};
    return v;
}

constexpr CornerFan Whole(Linear a, Linear b) { return {a, b, N(2, 1), kWholeTag}; }
constexpr CornerFan StartHalf(Linear b) { return {N(0, 0), b, N(1, 1), kStartHalfTag}; }
constexpr CornerFan EndHalf(Linear a) { return {a, N(0, 0), N(1, 1), kEndHalfTag}; }

}  // namespace detail

// By SeamLayout (kAllLayouts order).  The corners are marked from the first
// corner of edge A to the last, so that bend points inserted into edge A
// (counted from its end) move no range still to come.
inline constexpr tech::TechnologyVariant kLayoutPasses[kLayoutCount] = {
    // Whole: S C S C S C S C S.
    detail::LayoutPass(tech::build::N(8, 9), false, tech::build::M(8, 14),
                       {detail::Whole(tech::build::N(0, 1), tech::build::N(6, 7)),
                        detail::Whole(tech::build::N(2, 3), tech::build::N(4, 5)),
                        detail::Whole(tech::build::N(4, 5), tech::build::N(2, 3)),
                        detail::Whole(tech::build::N(6, 7), tech::build::N(0, 1))},
                       {{tech::build::N(7, 7), tech::build::N(6, 7), tech::build::N(8, 7), false},
                        {tech::build::N(5, 5), tech::build::N(4, 5), tech::build::N(6, 5), false},
                        {tech::build::N(3, 3), tech::build::N(2, 3), tech::build::N(4, 3), false},
                        {tech::build::N(1, 1), tech::build::N(0, 1), tech::build::N(2, 1), false}}),
    // CornerSeam: H S C S C S C S H.
    detail::LayoutPass(tech::build::N(8, 9), false, tech::build::M(8, 13),
                       {detail::StartHalf(tech::build::N(7, 8)),
                        detail::Whole(tech::build::N(1, 2), tech::build::N(5, 6)),
                        detail::Whole(tech::build::N(3, 4), tech::build::N(3, 4)),
                        detail::Whole(tech::build::N(5, 6), tech::build::N(1, 2)),
                        detail::EndHalf(tech::build::N(7, 8))},
                       {{tech::build::N(8, 8), tech::build::N(7, 8), tech::build::N(8, 8), true},
                        {tech::build::N(6, 6), tech::build::N(5, 6), tech::build::N(7, 6), false},
                        {tech::build::N(4, 4), tech::build::N(3, 4), tech::build::N(5, 4), false},
                        {tech::build::N(2, 2), tech::build::N(1, 2), tech::build::N(3, 2), false},
                        {tech::build::N(0, 0), tech::build::N(0, 0), tech::build::N(1, 0), true}}),
    // Halves: S C S C S.
    detail::LayoutPass(tech::build::N(4, 5), true, tech::build::M(4, 8),
                       {detail::Whole(tech::build::N(0, 1), tech::build::N(2, 3)),
                        detail::Whole(tech::build::N(2, 3), tech::build::N(0, 1))},
                       {{tech::build::N(3, 3), tech::build::N(2, 3), tech::build::N(4, 3), false},
                        {tech::build::N(1, 1), tech::build::N(0, 1), tech::build::N(2, 1), false}}),
    // DiagonalHalves: H S C S H.
    detail::LayoutPass(tech::build::N(4, 5), true, tech::build::M(4, 7),
                       {detail::StartHalf(tech::build::N(3, 4)),
                        detail::Whole(tech::build::N(1, 2), tech::build::N(1, 2)),
                        detail::EndHalf(tech::build::N(3, 4))},
                       {{tech::build::N(4, 4), tech::build::N(3, 4), tech::build::N(4, 4), true},
                        {tech::build::N(2, 2), tech::build::N(1, 2), tech::build::N(3, 2), false},
                        {tech::build::N(0, 0), tech::build::N(0, 0), tech::build::N(1, 0), true}}),
    // CornerQuarters: S C S.
    detail::LayoutPass(tech::build::N(2, 3), true, tech::build::M(2, 5),
                       {detail::Whole(tech::build::N(0, 1), tech::build::N(0, 1))},
                       {{tech::build::N(1, 1), tech::build::N(0, 1), tech::build::N(2, 1), false}}),
    // SideQuarters: H S H.
    detail::LayoutPass(tech::build::N(2, 3), true, tech::build::M(2, 4),
                       {detail::StartHalf(tech::build::N(1, 2)), detail::EndHalf(tech::build::N(1, 2))},
                       {{tech::build::N(2, 2), tech::build::N(1, 2), tech::build::N(2, 2), true},
                        {tech::build::N(0, 0), tech::build::N(0, 0), tech::build::N(1, 0), true}}),
};

constexpr const tech::TechnologyVariant& LayoutPassOf(SeamLayout layout) { return kLayoutPasses[int(layout)]; }

// The technology export of a binding B over variants V (by SeamLayout): the
// pass of the input's layout with the binding's bend-line callback of that
// layout and at most RowsCap rows of pieces (0: the shared bound); nothing
// for a value outside the table.  Returns 0.
template <const auto& B, const tech::TechnologyVariant (&V)[kLayoutCount], int32_t RowsCap>
struct LayoutTechnology {
    template <SeamLayout L>
    static int Run(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech) {
        static constexpr tech::TechnologyVariant kVariant = tech::WithRowsCap(
            tech::WithSheetCallback(V[int(L)], &RectTransitionExports<B>::template BendLineContours<L>), RowsCap);
        return tech::RunPlaneTechnology(kVariant, input, plane, tech);
    }
    static constexpr TechnologyPass kPasses[kLayoutCount] = {
        &Run<SeamLayout::kWhole>,          &Run<SeamLayout::kCornerSeam>,     &Run<SeamLayout::kHalves>,
        &Run<SeamLayout::kDiagonalHalves>, &Run<SeamLayout::kCornerQuarters>, &Run<SeamLayout::kSideQuarters>,
    };
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech) {
        return PlaneTechnology(B, kPasses, input, plane, tech);
    }
};

// The geometry and technology exports of a plug-in over the binding B and
// the layout passes V, dividing into at most RowsCap rows of pieces and
// calculating at most DivisionsBound divisions (0: the shared bound for
// either), with its bend-line callback in the one-sheet form; the figure adds
// its code and its check.
template <const RectTransitionBinding& B, const tech::TechnologyVariant (&V)[kLayoutCount], int32_t RowsCap,
          int32_t DivisionsBound = 0>
struct TransitionPlugin {
    static constexpr const RectTransitionBinding& kBinding = B;
    static constexpr std::array kCountBounds = fig::DivisionsBounds(V[0], DivisionsBound);
    using Exports = RectTransitionExports<B>;
    using Passes = LayoutTechnology<B, V, RowsCap>;
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return Exports::Plane(input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return Exports::Space(input, space); }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* tech) {
        return Passes::Technology(input, plane, tech);
    }
    // The first piece's bend-line contours of the input's layout.
    static void BendLineContours(const fw::CalcInput* input, fw::Point3** first, fw::Point3** second, int k) {
        Exports::FirstPieceBendLineContours(input, first, second, k);
    }
};

}  // namespace recttrans
