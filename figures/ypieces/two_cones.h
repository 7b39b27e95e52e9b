// The Y-pieces of two oblique cones from one common round end to two branch
// ends, trimmed where they meet along the crotch.  In 061000 and 061100 each
// branch end is square to its branch axis, in 062000 and 062100 parallel to
// the common end; 061000 and 062000 are symmetric about x = 0, 061100 and
// 062100 give each branch end its own diameter, height and distance.
//
// Frame: the common end's centre at the origin in z = 0, z towards the
// branch ends, branch end 1 on the -x side.  Pieces, sheets and bodies:
// 0 cone 1, 1 cone 2; in both the common end is P and the branch end Q.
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

enum class BranchEnds {
    kSquareToAxis,       // 061
    kParallelToCommon,   // 062
};

struct TwoConePositions {
    int8_t s;    // distance between the branch-end centres (symmetric)
    int8_t H;    // height of the branch-end centres (symmetric)
    int8_t D1;   // diameter of branch end 1 (both, symmetric)
    int8_t D2;   // diameter of branch end 2
    int8_t H1;   // height of branch end 1's centre
    int8_t H2;   // height of branch end 2's centre
    int8_t a1;   // distance of branch end 1's centre from the z axis, towards -x
    int8_t a2;   // distance of branch end 2's centre, towards +x
    int8_t t;    // thickness
    int8_t D0;   // diameter of the common end

    static constexpr auto Names() {
        using P = TwoConePositions;
        return std::to_array<PositionName<P>>(
            {{&P::s, "s"}, {&P::H, "H"}, {&P::D1, "D1"}, {&P::D2, "D2"}, {&P::H1, "H1"}, {&P::H2, "H2"},
             {&P::a1, "a1"}, {&P::a2, "a2"}, {&P::t, "t"}, {&P::D0, "D0"}});
    }
};

struct TwoConeRow {
    const char* code;
    BranchEnds ends;
    bool symmetric;
    TwoConePositions at;
    const tech::TechnologyVariant& variant;
    // The most divisions: 50000 calculate in 1.4 to 1.8 s within 500 MB
    // with every switch on (count bench on the loaded machine; 64000 took
    // 1.9 to 2.1 s and 620 MB, 100000 3.5 to 4.3 s and 980 MB).
    int32_t divisionsBound;
};

//                                                                                   s   H   D1  D2  H1  H2  a1  a2  t  D0
inline constexpr TwoConeRow k061000{"061000", BranchEnds::kSquareToAxis, true, {0, 1, 2, -1, -1, -1, -1, -1, 3, 4}, kPiecesPass, 50000};
inline constexpr TwoConeRow k061100{"061100", BranchEnds::kSquareToAxis, false, {-1, -1, 0, 1, 2, 3, 6, 7, 4, 5}, kPiecesPass, 50000};
inline constexpr TwoConeRow k062000{"062000", BranchEnds::kParallelToCommon, true, {0, 1, 2, -1, -1, -1, -1, -1, 3, 4}, kPiecesPass, 50000};
inline constexpr TwoConeRow k062100{"062100", BranchEnds::kParallelToCommon, false, {-1, -1, 0, 1, 2, 3, 6, 7, 4, 5}, kPiecesPass, 50000};

enum TwoConePiece : int { kCone1, kCone2, kTwoConePieces };

// The values as entered; a symmetric figure's s, H and D1 also give both
// branches' a = s/2, H and D.
struct TwoConeValues {
    BranchEnds ends = BranchEnds::kSquareToAxis;
    bool symmetric = true;
    double s = 0, H = 0, D1 = 0, D2 = 0, H1 = 0, H2 = 0, a1 = 0, a2 = 0, t = 0, D0 = 0;
    bool reversedFace = false;
};

TwoConeValues ReadValues(const TwoConeRow& row, const fw::CalcInput* input);

void BuildBranchPieceCurves(const TwoConeValues& v, int piece, int side, fw::Point3* p,
                            fw::Point3* q, int n);

// The crotch point of the asymmetric figures for a side: where the two
// innermost generators cross in the plane y = 0.
fw::Point3 TwoConeCrotchPoint(const TwoConeValues& v, int side);

Checks<TwoConeValues> Conditions(const TwoConeRow& row);

constexpr int PieceCount(const TwoConeRow&) { return kTwoConePieces; }
constexpr SheetPlacement PlacementOf(const TwoConeRow&) { return SheetPlacement::kMinYOnAxis; }

}  // namespace fig::ypieces
