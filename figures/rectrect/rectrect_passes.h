// The technology pass of the sharp-cornered rectangle-to-rectangle
// transitions in the four layout forms they offer: the one pass of
// figures/technology with a variant per SeamLayout, for the straight
// figures (022000, 022100) and for the tilted ones (022200 to 022212).
//
// The straight figures develop their corner arcs with n divisions (n from
// option 17; SideQuarters, which cuts inside the arcs, with 2n), so a
// developed edge holds 4n + 9, 2n + 5, n + 3 or 2n + 3 vertices.  Every
// corner arc gets one interior bend line across its middle, whatever option
// 55 says, and the sharp-corner callback leaves exactly the seams and one
// generator per arc.  The side middles are flat: no side fans.  The side
// quarters carry no bend at all.
#pragma once

#include "corner_fans.h"
#include "seams.h"
#include "technology_pass.h"
#include "variants.h"

namespace fig::rectrect {

namespace detail {

using namespace tech::build;
using tech::Linear;

inline constexpr int32_t kArcTag = tech::kTagInterior;

// Arc fans (first vertex on edge A, on edge B, each n + 1 vertices) and their
// bend-point ranges on both edges, highest first; the callback given one
// line per arc into blocks of 17 points, leaving `left` generators.
template <size_t F>
constexpr tech::TechnologyVariant ArcFans(Linear k, const Linear (&fans)[F][2], Linear left) {
    return recttrans::CornerRunFans(k, fans, kArcTag, kOne, M(0, 17), left);
}

inline constexpr Linear kWholeFans[4][2] = {{N(0, 1), N(3, 7)}, {N(1, 3), N(2, 5)},
                                            {N(2, 5), N(1, 3)}, {N(3, 7), N(0, 1)}};
inline constexpr Linear kHalfFans[2][2] = {{N(0, 1), N(1, 3)}, {N(1, 3), N(0, 1)}};
inline constexpr Linear kQuarterFans[1][2] = {{N(0, 1), N(0, 1)}};

constexpr tech::TechnologyVariant SideQuarters() {
    tech::TechnologyVariant v = tech::build::OneGroup(tech::SheetForm::kRectangle);
    v.edgeCount = N(2, 3);
    return recttrans::SheetPerPiece(v);
}

}  // namespace detail

// By SeamLayout; the corner-seam layouts are not offered (their entries are
// never run).
inline constexpr tech::TechnologyVariant kStraightPasses[recttrans::kLayoutCount] = {
    detail::ArcFans(tech::build::N(4, 9), detail::kWholeFans, tech::build::M(0, 6)),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
    recttrans::SheetPerPiece(detail::ArcFans(tech::build::N(2, 5), detail::kHalfFans, tech::build::M(0, 4))),
    tech::build::OneGroup(tech::SheetForm::kRectangle),
    recttrans::SheetPerPiece(detail::ArcFans(tech::build::N(1, 3), detail::kQuarterFans, tech::build::M(0, 3))),
    detail::SideQuarters(),
};

// ---- the tilted figures ------------------------------------------------------------
//
// Their pieces carry a side generator beside every corner arc (the split
// points and the side middles of the tilted frame), so an edge holds
// 4n + 11, 2n + 7, n + 5 or 2n + 5 vertices.  A side fan draws its one
// generator as a bend line when the side faces are split along diagonals
// (the figure's FaceDiagonal above 0), none otherwise; the corner fans are
// those of the straight figures.  The side quarters' side lines take their
// values from the piece itself, built with 2n divisions.

namespace detail {

// Every slot from the line style on one option higher, no bend-line count.
constexpr tech::OptionMap ShiftedOptionMap() {
    tech::OptionMap map = tech::ShiftOptionMap(tech::kOptionMapA, 53, 1);
    map.index[tech::kBendLineCount] = -1;
    return map;
}

// A fan over one side generator (first vertex on edge A, on edge B), or over
// a corner arc of n + 1 generators.
struct TiltedFan {
    Linear a, b;
    bool side;
};

constexpr tech::TechnologyVariant TiltedBase(Linear k) {
    tech::TechnologyVariant v = tech::build::OneGroup(tech::SheetForm::kRectangle);
    v.options = ShiftedOptionMap();
    v.edgeCount = k;
    v.fanOuterEdges = tech::FanOuterEdges::kNever;
    v.callbackCount = kOne;
    v.callbackAllocated = M(0, 17);
    return v;
}

// What a corner fan draws: the tag of its ranges and its line count.  Sharp
// corners one interior line across the arc, rounded ones the option-55
// interior lines and both end lines.
struct CornerLines {
    int32_t tag;
    Linear lines;
};
inline constexpr CornerLines kSharpCornerLines{kArcTag, kOne};
inline constexpr CornerLines kRoundCornerLines{tech::kTagEndLines, kPerM};

template <size_t F>
constexpr void SetTiltedFans(tech::TechnologyVariant& v, const TiltedFan (&fans)[F],
                             CornerLines corner = kSharpCornerLines) {
    v.fanCount = int32_t(F);
    for (size_t f = 0; f < F; ++f) {
        v.fans[f] = fans[f].side ? Fan(fans[f].a, fans[f].b, kOne, kArcTag, kOne)
                                 : Fan(fans[f].a, fans[f].b, N(1, 1), corner.tag, corner.lines);
        v.fans[f].sideLine = fans[f].side;
    }
}

// Fans in table order; the corner arcs' bend points highest range first.
template <size_t F>
constexpr tech::TechnologyVariant TiltedFans(tech::TechnologyVariant v, const TiltedFan (&fans)[F],
                                             CornerLines corner = kSharpCornerLines) {
    SetTiltedFans(v, fans, corner);
    v.markCount = 0;
    for (size_t f = F; f-- > 0;)
        if (!fans[f].side)
            v.marks[v.markCount++] =
                FanMark(fans[f].a, {fans[f].a.perUnit + 1, fans[f].a.constant}, corner.tag, corner.lines);
    return v;
}
template <size_t F>
constexpr tech::TechnologyVariant TiltedFans(Linear k, const TiltedFan (&fans)[F]) {
    return TiltedFans(TiltedBase(k), fans);
}

inline constexpr TiltedFan kTiltedWholeFans[] = {
    {N(0, 1), N(4, 9), true},  {N(0, 2), N(3, 8), false}, {N(1, 3), N(3, 7), true},
    {N(1, 4), N(2, 6), false}, {N(2, 5), N(2, 5), true},  {N(2, 6), N(1, 4), false},
    {N(3, 7), N(1, 3), true},  {N(3, 8), N(0, 2), false}, {N(4, 9), N(0, 1), true},
};
inline constexpr TiltedFan kTiltedHalfFans[] = {
    {N(0, 1), N(2, 5), true}, {N(0, 2), N(1, 4), false}, {N(1, 3), N(1, 3), true},
    {N(1, 4), N(0, 2), false}, {N(2, 5), N(0, 1), true},
};
inline constexpr TiltedFan kTiltedQuarterFans[] = {
    {N(0, 1), N(1, 3), true}, {N(0, 2), N(0, 2), false}, {N(1, 3), N(0, 1), true},
};
inline constexpr TiltedFan kTiltedSideFans[] = {
    {N(1, 1), N(1, 3), true}, {N(1, 2), N(1, 2), true}, {N(1, 3), N(1, 1), true},
};

// The side quarters: no bend points (their corners lie on the seams); the
// doubled division count must stay a positive int.
constexpr tech::TechnologyVariant TiltedSideQuarters() {
    tech::TechnologyVariant v = TiltedBase(N(2, 5));
    SetTiltedFans(v, kTiltedSideFans);
    v.guardStepsPerDivision = 2;
    return v;
}

}  // namespace detail

// By SeamLayout, as kStraightPasses; the figure binds its side-line switch
// and its callbacks.
inline constexpr tech::TechnologyVariant kTiltedPasses[recttrans::kLayoutCount] = {
    detail::TiltedFans(tech::build::N(4, 11), detail::kTiltedWholeFans),
    detail::TiltedBase(tech::build::N(4, 11)),
    recttrans::SheetPerPiece(detail::TiltedFans(tech::build::N(2, 7), detail::kTiltedHalfFans)),
    detail::TiltedBase(tech::build::N(2, 7)),
    recttrans::SheetPerPiece(detail::TiltedFans(tech::build::N(1, 5), detail::kTiltedQuarterFans)),
    recttrans::SheetPerPiece(detail::TiltedSideQuarters()),
};

// ---- the tilted rounded figures (019200 to 019212) -----------------------------------
//
// The pieces of the tilted frame (4n + 11, 2n + 7 or n + 5 vertices per
// edge) with the side fans of the sharp-cornered ones, read through option
// map A: a corner fan covers the n + 1 generators of its arc and draws the
// option-55 interior lines and both tangent lines, so its callback builds
// the piece with option 55 + 1 divisions into blocks of 4m + 13 points.  Its
// bend points are marked on both edges; the side generators never get one.

namespace detail {

constexpr tech::TechnologyVariant RoundedBase(Linear k) {
    tech::TechnologyVariant v = tech::build::OneGroup(tech::SheetForm::kRectangle);
    v.edgeCount = k;
    v.fanOuterEdges = tech::FanOuterEdges::kNever;
    v.callbackCount = kPerM;
    v.callbackAllocated = M(4, 13);
    return v;
}
template <size_t F>
constexpr tech::TechnologyVariant RoundedFans(Linear k, const TiltedFan (&fans)[F]) {
    return TiltedFans(RoundedBase(k), fans, kRoundCornerLines);
}

}  // namespace detail

// By SeamLayout: Whole, Halves and CornerQuarters; the figure binds its
// side-line switch and its callbacks.
inline constexpr tech::TechnologyVariant kRoundedTiltedPasses[recttrans::kLayoutCount] = {
    detail::RoundedFans(tech::build::N(4, 11), detail::kTiltedWholeFans),
    detail::RoundedBase(tech::build::N(4, 11)),
    recttrans::SheetPerPiece(detail::RoundedFans(tech::build::N(2, 7), detail::kTiltedHalfFans)),
    detail::RoundedBase(tech::build::N(2, 7)),
    recttrans::SheetPerPiece(detail::RoundedFans(tech::build::N(1, 5), detail::kTiltedQuarterFans)),
    detail::RoundedBase(tech::build::N(1, 5)),
};

}  // namespace fig::rectrect
