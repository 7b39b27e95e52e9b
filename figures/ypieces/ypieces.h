// The Y-pieces: three mitred cylinders (060), two cones (061, 062), the
// round branch (063) and five pieces (064).  A figure is a table row of its
// family; the functions here read the row's values from the calculation
// input and run its builders through the shared drivers, so that each
// figure's exports are these functions bound to its row (Plugin below).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "binding.h"
#include "calc_input.h"
#include "figure_input.h"
#include "five_pieces.h"
#include "option_maps.h"
#include "branch_pieces.h"
#include "records.h"
#include "round_branch.h"
#include "technology_pass.h"
#include "three_cylinders.h"
#include "two_cones.h"
#include "variants.h"
#include "ypieces_variants.h"

namespace fig::ypieces {

// The condition check: every flag cleared, then set for each condition that
// holds, in the figure's order; 1 when all hold.
template <typename Row>
int CheckFigure(const Row& row, fw::CalcInput* input) {
    return RunChecks(input, ReadValues(row, input), Conditions(row));
}

// Plane geometry: one sheet per piece in piece order (each range of pieces
// with values of its own: they keep a cache of ring angles).
template <typename Row>
int DevelopFigure(const Row& row, const fw::CalcInput* input, fw::PlaneResult* plane) {
    const auto v = ReadValues(row, input);
    return DevelopPieces(plane, PieceCount(row), DivisionCount(input), PlacementOf(row),
                         [v](int piece, int side, fw::Point3* p, fw::Point3* q, int n) {
                             BuildBranchPieceCurves(v, piece, side, p, q, n);
                         });
}

// Space geometry: one body per piece in piece order (each range of pieces
// with values of its own, as for the sheets).
template <typename Row>
int MeshFigure(const Row& row, const fw::CalcInput* input, fw::SpaceResult* space) {
    const auto v = ReadValues(row, input);
    return MeshPieces(space, PieceCount(row), DivisionCount(input),
                      [v](int piece, int side, fw::Point3* p, fw::Point3* q, int n) {
                          BuildBranchPieceCurves(v, piece, side, p, q, n);
                      });
}

// The bend-line contours of the piece that made sheet `piece`: its
// development-surface curves with k + 1 steps (k + 2 points per array).
// Nothing is written for a piece the figure does not have.
template <typename Row>
void FigureBendLineContours(const Row& row, int piece, const fw::CalcInput* input, fw::Point3** first,
                            fw::Point3** second, int k) {
    if (piece < 0 || piece >= PieceCount(row)) return;
    const auto v = ReadValues(row, input);
    PieceBendLineContours(piece, first, second, k, [&](int at, int side, fw::Point3* p, fw::Point3* q, int n) {
        BuildBranchPieceCurves(v, at, side, p, q, n);
    });
}

// ---- the exports of each plug-in, bound to its row -----------------------------------

template <const auto& Row>
struct Plugin {
    static constexpr const char* kCode = Row.code;
    static constexpr std::array kCountBounds = DivisionsBounds(Row.variant, Row.divisionsBound);
    static int Check(fw::CalcInput* input) { return CheckFigure(Row, input); }
    static int Plane(fw::CalcInput* input, fw::PlaneResult* plane) { return DevelopFigure(Row, input, plane); }
    static int Space(fw::CalcInput* input, fw::SpaceResult* space) { return MeshFigure(Row, input, space); }
    // Sheet k is piece k: its own curves with k + 2 points per array.
    static void BendLineContours(int32_t sheet, const fw::CalcInput* input, fw::Point3** first,
                                 fw::Point3** second, int k) {
        FigureBendLineContours(Row, sheet, input, first, second, k);
    }
    static int Technology(fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
        static constexpr tech::TechnologyVariant kVariant =
            tech::WithSheetCallback(Row.variant, &BendLineContours);
        return tech::RunPlaneTechnology(kVariant, input, plane, result);
    }
};

// The family's figures: every row of its tables, each plug-in's binding
// asserts that its row is here, and the tests walk this declaration.
inline constexpr std::tuple kFigures{
    &k060000, &k060100, &k060110, &k061000, &k061100, &k062000, &k062100, &k063000, &k064000, &k064100,
};

}  // namespace fig::ypieces
