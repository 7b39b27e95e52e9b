// The Y-pieces of five pieces: a round trunk up to the junction point,
// mitred against two branch bodies that lean outwards to the two knees, and
// an outlet stub at each knee.  A branch body runs from the trunk diameter
// to its branch diameter (an oblique cone); the two bodies are trimmed
// along the crotch.  In 064000 both branches are equal with horizontal
// outlets; 064100 gives each branch its diameter, outlet length and outlet
// angle above the horizontal (0 to 90 degrees).
//
// Frame: origin at the junction point, z up the trunk axis, branch 1 on the
// -x side, knee centres at (-s/2, 0, h) and (s/2, 0, h), the trunk end in
// z = h - H.  Pieces, sheets and bodies: 0 outlet 1, 1 branch body 1,
// 2 outlet 2, 3 branch body 2, 4 trunk.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calc_input.h"
#include "figure_input.h"
#include "records.h"
#include "branch_pieces.h"
#include "technology_pass.h"
#include "ypieces_variants.h"

namespace fig::ypieces {

struct FivePiecePositions {
    int8_t s;      // distance between the two knee centres
    int8_t H;      // height of the knee centres above the trunk end
    int8_t h;      // height of the knee centres above the junction point
    int8_t D1;     // diameter of branch 1 (both, symmetric)
    int8_t D2;     // diameter of branch 2
    int8_t L1;     // outlet 1 length, knee centre to outlet end (both, symmetric)
    int8_t L2;     // outlet 2 length
    int8_t beta1;  // outlet 1 angle above the horizontal, degrees
    int8_t beta2;  // outlet 2 angle
    int8_t t;      // thickness
    int8_t D;      // trunk diameter

    static constexpr auto Names() {
        using P = FivePiecePositions;
        return std::to_array<PositionName<P>>(
            {{&P::s, "s"}, {&P::H, "H"}, {&P::h, "h"}, {&P::D1, "D1"}, {&P::D2, "D2"}, {&P::L1, "L1"}, {&P::L2, "L2"},
             {&P::beta1, "beta1"}, {&P::beta2, "beta2"}, {&P::t, "t"}, {&P::D, "D"}});
    }
};

struct FivePieceRow {
    const char* code;
    bool symmetric;
    FivePiecePositions at;
    const tech::TechnologyVariant& variant;
    // The most divisions: 25000 calculate in about 1.2 s within 600 MB with
    // every switch on (count bench on the loaded machine; 32000 took 1.4 s
    // and 765 MB, 100000 5.7 to 7.3 s and 2.4 GB).
    int32_t divisionsBound;
};

// The symmetric figure has one outlet length for both: L.
constexpr const char* RenamedPosition(const FivePieceRow& row, const char* name) {
    return row.symmetric && std::string_view(name) == "L1" ? "L" : name;
}

//                                                     s  H  h  D1  D2  L1  L2  b1  b2  t  D
inline constexpr FivePieceRow k064000{"064000", true, {0, 1, 2, 3, -1, 4, -1, -1, -1, 5, 6}, kPiecesPass, 25000};
inline constexpr FivePieceRow k064100{"064100", false, {10, 4, 5, 8, 9, 0, 1, 2, 3, 7, 6}, kPiecesPass, 25000};

enum FivePiece : int { kOutlet1, kBody1, kOutlet2, kBody2, kTrunk, kFivePieces };

// The values as entered (angles in degrees); a symmetric figure's D1 and L1
// also give branch 2's, its outlet angles are 0.
struct FivePieceValues {
    bool symmetric = true;
    double s = 0, H = 0, h = 0, D1 = 0, D2 = 0, L1 = 0, L2 = 0, beta1 = 0, beta2 = 0, t = 0, D = 0;
    bool reversedFace = false;
    // The ring angles of the pieces, filled as they are built.
    mutable RingAngles rings;
};

FivePieceValues ReadValues(const FivePieceRow& row, const fw::CalcInput* input);

void BuildBranchPieceCurves(const FivePieceValues& v, int piece, int side, fw::Point3* p,
                            fw::Point3* q, int n);

Checks<FivePieceValues> Conditions(const FivePieceRow& row);

constexpr int PieceCount(const FivePieceRow&) { return kFivePieces; }
constexpr SheetPlacement PlacementOf(const FivePieceRow&) { return SheetPlacement::kCenterOnY; }

}  // namespace fig::ypieces
