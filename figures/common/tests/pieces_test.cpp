// The plane and space drivers in one, two or four pieces, on a cylinder whose
// development is known: each piece's generators keep the cylinder's height,
// its edge the chords of its own share of the ring.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "calc_input_builder.h"
#include "extents.h"
#include "pieces.h"
#include "result_owners.h"

namespace fig::test {
namespace {

constexpr double kRadius = 50, kHeight = 120;

// The whole ring of a cylinder in b steps, the three surfaces one apart.
void CylinderRing(int side, fw::Point3* first, fw::Point3* second, int b) {
    const double r = kRadius + side;
    for (int j = 0; j <= b; ++j) {
        const double a = 2 * std::numbers::pi * j / b;
        first[j] = {r * std::cos(a), r * std::sin(a), 0};
        second[j] = {r * std::cos(a), r * std::sin(a), kHeight};
    }
}

// Piece k of K: ring points k g .. (k + 1) g moved to the start of the arrays.
template <int K>
void Piece(int piece, const fw::CalcInput*, int side, fw::Point3* first, fw::Point3* second, int b) {
    CylinderRing(side, first, second, b);
    const int g = b / K;
    for (int j = 0; j <= g; ++j) {
        first[j] = first[piece * g + j];
        second[j] = second[piece * g + j];
    }
}

struct Case {
    int pieces;
    PieceBuilder build;
};

TEST(PieceDrivers, EachPieceDevelopsItsShareOfTheRing) {
    const int n = 3, b = 4 * n;  // round form: 4n steps
    const double chord = 2 * kRadius * std::sin(std::numbers::pi / b);
    for (const Case& c : {Case{1, &Piece<1>}, Case{2, &Piece<2>}, Case{4, &Piece<4>}}) {
        SCOPED_TRACE(c.pieces);
        Input input(0, 102, 0);
        input.Divisions(n);
        Plane plane;
        ASSERT_EQ(DevelopPieces(&input.in, &plane.result, OutlineForm::kRound, {c.pieces, 1}, c.build), 0);
        ASSERT_EQ(plane.result.sheets.count, c.pieces);
        const int g = b / c.pieces;
        for (int k = 0; k < c.pieces; ++k) {
            const fw::List<fw::Point2>& o = plane.sheet(k).outline;
            ASSERT_EQ(o.count, 2 * g + 3);
            const Box box = BoxOf(o);
            EXPECT_NEAR(box.minX, 0, 1e-9);
            EXPECT_NEAR(box.minY, 0, 1e-9);
            // Lengths are kept: the piece is a g chords by the height rectangle.
            const double w = box.maxX - box.minX, h = box.maxY - box.minY;
            EXPECT_NEAR(std::max(w, h), std::max(g * chord, kHeight), 1e-9);
            EXPECT_NEAR(std::min(w, h), std::min(g * chord, kHeight), 1e-9);
        }
        Space space;
        ASSERT_EQ(MeshPieces(&input.in, &space.result, OutlineForm::kRound, {c.pieces, 1}, c.build), 0);
        ASSERT_EQ(space.result.bodies.count, c.pieces);
        for (int k = 0; k < c.pieces; ++k) EXPECT_EQ(space.result.bodies.items[k].surfaces.count, 4);
    }
}

// The division factor doubles the builder's count; a piece count other than
// 2 or 4 develops one piece.
TEST(PieceDrivers, DivisionFactorAndOddPieceCounts) {
    Input input(0, 102, 0);
    input.Divisions(2);
    Plane doubled, odd;
    DevelopPieces(&input.in, &doubled.result, OutlineForm::kRound, {1, 2}, &Piece<1>);
    ASSERT_EQ(doubled.result.sheets.count, 1);
    EXPECT_EQ(doubled.sheet(0).outline.count, 2 * 16 + 3);
    DevelopPieces(&input.in, &odd.result, OutlineForm::kRound, {3, 1}, &Piece<1>);
    ASSERT_EQ(odd.result.sheets.count, 1);
    EXPECT_EQ(odd.sheet(0).outline.count, 2 * 8 + 3);
}

}  // namespace
}  // namespace fig::test
