// The Y-pieces of three mitred cylinders of one diameter: a trunk and two
// branches, each cut by the planes where it meets the others.  060000 is a
// T (both branches square to the trunk), 060100 a symmetric Y, 060110 a Y
// with its own angle and length for each branch.
//
// Frame: z along the trunk axis towards the branches, branch 1 on the -x
// side, branch 2 on the +x side.  Origin at the centre of the trunk end
// (060000) or at the junction of the three axes (060100, 060110).  Pieces,
// sheets and bodies: 0 branch 1, 1 branch 2, 2 trunk.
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

enum class CylinderForm {
    kTee,          // 060000
    kSymmetricY,   // 060100
    kAsymmetricY,  // 060110
};

// Parameter positions; -1 where the figure has none.
struct ThreeCylinderPositions {
    int8_t L1;    // length of branch 1 (trunk axis or junction to branch end)
    int8_t L2;    // length of branch 2
    int8_t h;     // height of the branch axis above the trunk end (T)
    int8_t s;     // distance between the centres of the branch ends (symmetric Y)
    int8_t H;     // height of the branch-end centres above the trunk end (symmetric Y)
    int8_t l;     // trunk length, trunk end to junction
    int8_t phi1;  // angle between trunk axis and branch 1 axis, degrees
    int8_t phi2;  // the same for branch 2
    int8_t t;     // thickness
    int8_t D;     // diameter of all three pipes

    static constexpr auto Names() {
        using P = ThreeCylinderPositions;
        return std::to_array<PositionName<P>>(
            {{&P::L1, "L1"}, {&P::L2, "L2"}, {&P::h, "h"}, {&P::s, "s"}, {&P::H, "H"}, {&P::l, "l"},
             {&P::phi1, "phi1"}, {&P::phi2, "phi2"}, {&P::t, "t"}, {&P::D, "D"}});
    }
};

struct ThreeCylinderRow {
    const char* code;
    CylinderForm form;
    ThreeCylinderPositions at;
    const tech::TechnologyVariant& variant;
    // The most divisions: 40000 calculate in about 1 s within 600 MB with
    // every switch on (count bench on the loaded machine; 64000 took 1.2 s
    // and 915 MB, 100000 2.3 to 2.7 s and 1.4 GB).
    int32_t divisionsBound;
};

//                                                                    L1  L2  h   s   H   l  phi1 phi2 t  D
inline constexpr ThreeCylinderRow k060000{"060000", CylinderForm::kTee, {0, 1, 2, -1, -1, -1, -1, -1, 3, 4}, kRegisteredPass, 40000};
inline constexpr ThreeCylinderRow k060100{"060100", CylinderForm::kSymmetricY, {-1, -1, -1, 0, 1, 3, -1, -1, 2, 4}, kRegisteredPass, 40000};
inline constexpr ThreeCylinderRow k060110{"060110", CylinderForm::kAsymmetricY, {2, 3, -1, -1, -1, 4, 0, 1, 5, 6}, kRegisteredPass, 40000};

// Options that turn the seams of branch 1, branch 2 and the trunk (degrees).
inline constexpr int kOptionSeamBranch1 = 19;
inline constexpr int kOptionSeamBranch2 = 20;
inline constexpr int kOptionSeamTrunk = 21;

enum ThreeCylinderPiece : int { kCylBranch1, kCylBranch2, kCylTrunk, kThreeCylinderPieces };

// The figure's values as entered (angles in degrees), with its seam turns
// (radians) and the face of the development.
struct ThreeCylinderValues {
    CylinderForm form = CylinderForm::kTee;
    double L1 = 0, L2 = 0, h = 0, s = 0, H = 0, l = 0, phi1 = 0, phi2 = 0, t = 0, D = 0;
    double seam[kThreeCylinderPieces] = {};
    bool reversedFace = false;
};

ThreeCylinderValues ReadValues(const ThreeCylinderRow& row, const fw::CalcInput* input);

// Fills P and Q (n + 1 points each) of a piece for a side.
void BuildBranchPieceCurves(const ThreeCylinderValues& v, int piece, int side, fw::Point3* p,
                            fw::Point3* q, int n);

// The conditions of the figure in their order.
Checks<ThreeCylinderValues> Conditions(const ThreeCylinderRow& row);

constexpr int PieceCount(const ThreeCylinderRow&) { return kThreeCylinderPieces; }
constexpr SheetPlacement PlacementOf(const ThreeCylinderRow&) { return SheetPlacement::kMinYOnAxis; }

}  // namespace fig::ypieces
