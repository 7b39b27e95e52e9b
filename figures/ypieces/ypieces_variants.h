// The technology variants of the Y-pieces: the round pass over a sheet per
// piece, each piece a sheet group of its own; a row of the family's tables
// names its variant, the binding adds the bend-line callback of the sheet's
// own piece.
#pragma once

#include "option_maps.h"
#include "technology_pass.h"
#include "variants.h"

namespace fig::ypieces {

namespace detail {

// The round pass over every piece's sheet, a sheet group per piece: the one
// fan of interior lines over both whole edges, the bend values from the
// sheet's own piece.
constexpr tech::TechnologyVariant PiecesPass(tech::OptionMap options, tech::FanOuterEdges outerEdges,
                                             tech::FinalLayout layout) {
    tech::TechnologyVariant v = tech::kRoundPass;
    v.options = options;
    v.sheetGroup = tech::SheetGroup::kPosition;
    v.fanOuterEdges = outerEdges;
    v.finalLayout = layout;
    return v;
}

}  // namespace detail

// The two-cone, round-branch and five-piece figures: map A, the bend lines
// ending on the developed edges, the groups centred on y = 0; at most 2500
// rows of pieces, which calculate in about 2.7 s with every switch on
// (count bench, 8000 rows: 6.2-8.7 s, 360-545 MB).
inline constexpr tech::TechnologyVariant kPiecesPass = tech::WithRowsCap(
    detail::PiecesPass(tech::kOptionMapA, tech::FanOuterEdges::kNever, tech::FinalLayout::kCenterOnY), 2500);
// The three cylinders: their seam options sit at 19 to 21, so every slot
// from 21 on lies two options higher; the bend lines reach the outer edges
// and the groups stand on y = 0; at most 24000 rows of pieces (count
// bench: 3.1 s and 300 MB at 32000 rows).
inline constexpr tech::TechnologyVariant kRegisteredPass = tech::WithRowsCap(
    detail::PiecesPass(tech::ShiftOptionMap(tech::kOptionMapA, 21, 2), tech::FanOuterEdges::kAlways,
                       tech::FinalLayout::kMinYOnAxis),
    24000);

}  // namespace fig::ypieces
