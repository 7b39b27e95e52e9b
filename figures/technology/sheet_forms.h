// The forms of developed sheet the passes treat, one enum, and for each the
// number of vertices of one developed edge, k, from the division value n
// (and the second division value n2 of the gore).
#pragma once

#include "technology_pass.h"

namespace tech {

enum class SheetForm {
    // The rectangle ring, k = 4n + 9: corner arcs C1 [1, n+1], C2 [n+3, 2n+3],
    // C3 [2n+5, 3n+5], C4 [3n+7, 4n+7]; side middles at 0, n+2, 2n+4, 3n+6, 4n+8.
    kRectangle,
    // The round ring, k = 4n + 1: 4n equal steps round the end, 0 and 4n on the seam.
    kRound,
    // The oblong ring, k = 4n + 5: half circles H1 [1, 2n+1] and H2 [2n+3, 4n+3].
    kOblong,
    // The gore, k = n + n2 + 2 (n crown and n2 knuckle divisions, both at least
    // 2): vertex 0 the rim end, knuckle [1, n2+1], crown [n2+1, n+n2+1], the
    // last vertex the apex, where both edges end in one point (seam 1).
    kGore,
    // The side piece of the three-part form, k = 4n + 1.
    kSidePiece,
    // The band of the three-part form, k = 4n + 3: the top corners 0 and
    // 4n+2, its lower arc [1, 4n+1] between the two straight tangent lines.
    kBand,
    // The branch sheets of the branch-on-body passes: the box, k = 6n + 9;
    // the vertical saddle, k = 8n + 1; the two parts of the special branch,
    // k = 2n + 2 and n + 3.
    kBox,
    kVerticalSaddle,
    kSpecialFirst,
    kSpecialSecond,
};

constexpr Linear EdgeCountOf(SheetForm form) {
    switch (form) {
        case SheetForm::kRectangle: return {4, 9};
        case SheetForm::kRound: return {4, 1};
        case SheetForm::kOblong: return {4, 5};
        case SheetForm::kGore: return {1, 2, 1};
        case SheetForm::kSidePiece: return {4, 1};
        case SheetForm::kBand: return {4, 3};
        case SheetForm::kBox: return {6, 9};
        case SheetForm::kVerticalSaddle: return {8, 1};
        case SheetForm::kSpecialFirst: return {2, 2};
        case SheetForm::kSpecialSecond: return {1, 3};
    }
    return {0, 0};
}

}  // namespace tech
