// The symmetric round branch 063000: a round stem that divides into two
// legs inclined to either side, each leg a cone frustum from the stem's
// diameter at the branch point to its own diameter at its top end.  The
// stem ends in two mitre half planes; each leg starts on the stem's mitre
// on its outer half and on the plane of symmetry x = 0 (the crotch) on its
// inner half.
//
// Frame: the stem axis is the z axis, the branch point (where the three axes
// meet) the origin, the first leg's top centre at (-s/2, 0, h).  Pieces,
// sheets and bodies: 0 first leg, 1 second leg, 2 stem.
#pragma once

#include <array>
#include <cstdint>

#include "calc_input.h"
#include "figure_input.h"
#include "records.h"
#include "branch_pieces.h"
#include "technology_pass.h"
#include "ypieces_variants.h"

namespace fig::ypieces {

struct RoundBranchPositions {
    int8_t s;   // distance between the centres of the two legs' top ends
    int8_t H;   // total height, stem end to the legs' top ends
    int8_t h;   // height of the legs' top ends above the branch point
    int8_t D1;  // outer diameter of the legs' top ends
    int8_t t;   // wall thickness
    int8_t D;   // outer diameter of the stem

    static constexpr auto Names() {
        using P = RoundBranchPositions;
        return std::to_array<PositionName<P>>(
            {{&P::s, "s"}, {&P::H, "H"}, {&P::h, "h"}, {&P::D1, "D1"}, {&P::t, "t"}, {&P::D, "D"}});
    }
};

struct RoundBranchRow {
    const char* code;
    RoundBranchPositions at;
    const tech::TechnologyVariant& variant;
    // The most divisions: 40000 calculate in about 1.3 s within 600 MB with
    // every switch on (count bench on the loaded machine; 64000 took 2.7 s
    // and 930 MB, 100000 4.3 to 4.6 s and 1.5 GB).
    int32_t divisionsBound;
};

inline constexpr RoundBranchRow k063000{"063000", {0, 1, 2, 3, 4, 5}, kPiecesPass, 40000};

enum RoundBranchPiece : int { kLeg1, kLeg2, kStem, kRoundBranchPieces };

struct RoundBranchValues {
    double s = 0, H = 0, h = 0, D1 = 0, t = 0, D = 0;
    bool reversedFace = false;
};

RoundBranchValues ReadValues(const RoundBranchRow& row, const fw::CalcInput* input);

void BuildBranchPieceCurves(const RoundBranchValues& v, int piece, int side, fw::Point3* p,
                            fw::Point3* q, int n);

Checks<RoundBranchValues> Conditions(const RoundBranchRow& row);

constexpr int PieceCount(const RoundBranchRow&) { return kRoundBranchPieces; }
constexpr SheetPlacement PlacementOf(const RoundBranchRow&) { return SheetPlacement::kCenterOnY; }

}  // namespace fig::ypieces
