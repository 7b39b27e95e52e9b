// Seam dispatch: the value tables, where each value puts its seams, the
// pieces cut out of the ring and the seam terms the values stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ring_fixture.h"
#include "seams.h"

namespace recttrans::test {
namespace {

using L = SeamLayout;
using P = RingPosition;

// For a refused value the layout and start are only fillers; the loop moves on before it compares
// them.
struct TableCase {
    SeamTable table;
    int value;
    bool accepted;
    SeamLayout layout;
    RingPosition start;
};

// Each table is tried at its last value, one past it and below zero. Value 7 is the telling one:
// kSideMiddleSeams and kRectRectSeams share an array, and only the bound in SeamChoiceOf separates
// them.
TEST(SeamTables, ValuesSelectLayoutsAndFirstSeams) {
    const TableCase cases[] = {
        {SeamTable::kAllSeams, 0, true, L::kWhole, P::kM2},
        {SeamTable::kAllSeams, 1, true, L::kCornerSeam, P::kMidC3},  // 135 degrees, not 45
        {SeamTable::kAllSeams, 2, true, L::kWhole, P::kM3},
        {SeamTable::kAllSeams, 3, true, L::kCornerSeam, P::kMidC2},
        {SeamTable::kAllSeams, 4, true, L::kWhole, P::kM0},
        {SeamTable::kAllSeams, 5, true, L::kCornerSeam, P::kMidC1},
        {SeamTable::kAllSeams, 6, true, L::kWhole, P::kM1},
        {SeamTable::kAllSeams, 7, true, L::kCornerSeam, P::kMidC0},
        {SeamTable::kAllSeams, 8, true, L::kHalves, P::kM0},
        {SeamTable::kAllSeams, 9, true, L::kDiagonalHalves, P::kMidC0},
        {SeamTable::kAllSeams, 10, true, L::kHalves, P::kM1},
        {SeamTable::kAllSeams, 11, true, L::kDiagonalHalves, P::kMidC1},
        {SeamTable::kAllSeams, 12, true, L::kCornerQuarters, P::kM0},
        {SeamTable::kAllSeams, 13, true, L::kSideQuarters, P::kMidC0},
        {SeamTable::kAllSeams, 14, false, L::kWhole, P::kM0},
        {SeamTable::kAllSeams, -1, false, L::kWhole, P::kM0},  // an unset listing
        {SeamTable::kSideMiddleSeams, 0, true, L::kWhole, P::kM2},
        {SeamTable::kSideMiddleSeams, 1, true, L::kWhole, P::kM3},
        {SeamTable::kSideMiddleSeams, 2, true, L::kWhole, P::kM0},
        {SeamTable::kSideMiddleSeams, 3, true, L::kWhole, P::kM1},
        {SeamTable::kSideMiddleSeams, 4, true, L::kHalves, P::kM0},
        {SeamTable::kSideMiddleSeams, 5, true, L::kHalves, P::kM1},
        {SeamTable::kSideMiddleSeams, 6, true, L::kCornerQuarters, P::kM0},
        {SeamTable::kSideMiddleSeams, 7, false, L::kWhole, P::kM0},  // only 022 takes 7
        {SeamTable::kSideMiddleSeams, -3, false, L::kWhole, P::kM0},
        {SeamTable::kRectRectSeams, 6, true, L::kCornerQuarters, P::kM0},
        {SeamTable::kRectRectSeams, 7, true, L::kSideQuarters, P::kMidC0},
        {SeamTable::kRectRectSeams, 8, false, L::kWhole, P::kM0},
        {SeamTable::kRectRectSeams, -1, false, L::kWhole, P::kM0},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "table " << int(c.table) << " value " << c.value);
        const auto choice = SeamChoiceOf(c.table, c.value);
        // Fatal, so that a wrongly refused value never reaches the reads of the choice below.
        ASSERT_EQ(choice.has_value(), c.accepted);
        if (!choice) continue;
        EXPECT_EQ(choice->layout, c.layout);
        EXPECT_EQ(choice->start, c.start);
    }
}

TEST(SeamTables, RingPositionsOfTheMiddlesAndArcMiddles) {
    // n = 10: side middles every 12 points, arc middles 6 after them.
    for (int k = 0; k < 4; ++k) {
        // The casts depend on the enumerator order, side middles as 0 to 3 and arc middles as 4 to
        // 7, just as RingIndex does.
        EXPECT_EQ(RingIndex(RingPosition(k), 10), 12 * k);
        EXPECT_EQ(RingIndex(RingPosition(k + 4), 10), 12 * k + 6);
    }
    EXPECT_EQ(RingCount(10), 49);
}

// A ring whose point i carries i in x, for reading back which ring point
// went where.
struct IndexRing {
    // The second ring takes its size from the first, so the first has to stay declared before it.
    std::vector<fw::Point3> first, second;
    explicit IndexRing(int n) : first(size_t(RingCount(n))), second(first.size()) {
        for (size_t i = 0; i < first.size(); ++i) {
            first[i] = {double(i), 0, 0};
            second[i] = {double(i), 1, 0};
        }
        // Without this the last point would carry 24 for n = 4, and a piece that ends on M0 could
        // read back as 24 or 0 depending on which copy was taken.
        first.back().x = second.back().x = 0;  // the last point repeats the first
    }
};

// The indexes are the labels an IndexRing carries, taken modulo the period, so a piece that ends
// on the closing point has 0 as its last index.
struct PieceCase {
    int value, piece;
    int firstIndex, lastIndex, count;
};

// The expected ends are the start plus the piece's offset, modulo 24. Value 11, piece 1 starts at
// 9 + 12 = 21 and ends at 33, which is 9 again; value 13, piece 3 starts at 3 + 18 = 21 and ends
// at 27, which is 3.
TEST(SeamPieces, EveryValueCutsItsPiecesFromTheirSeams) {
    // n = 4: M0 .. M3 at 0, 6, 12, 18, arc middles at 3, 9, 15, 21, period 24.
    constexpr int n = 4;
    const PieceCase cases[] = {
        {0, 0, 12, 12, 25}, {1, 0, 21, 21, 25}, {2, 0, 18, 18, 25}, {3, 0, 15, 15, 25},
        {4, 0, 0, 0, 25},   {5, 0, 9, 9, 25},   {6, 0, 6, 6, 25},   {7, 0, 3, 3, 25},
        {8, 0, 0, 12, 13},  {8, 1, 12, 0, 13},  {9, 0, 3, 15, 13},  {9, 1, 15, 3, 13},
        {10, 0, 6, 18, 13}, {10, 1, 18, 6, 13}, {11, 0, 9, 21, 13}, {11, 1, 21, 9, 13},
        {12, 0, 0, 6, 7},   {12, 1, 6, 12, 7},  {12, 2, 12, 18, 7}, {12, 3, 18, 0, 7},
        {13, 0, 3, 9, 7},   {13, 1, 9, 15, 7},  {13, 2, 15, 21, 7}, {13, 3, 21, 3, 7},
        // Piece indexes outside the layout's range.
        {8, 2, 12, 0, 13},  {9, -1, 3, 15, 13}, {12, 5, 0, 6, 7},   {13, -2, 3, 9, 7},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " piece " << c.piece);
        const SeamLayout layout = SeamChoiceOf(SeamTable::kAllSeams, c.value)->layout;
        // CutPiece rearranges the rings in place, so each cut needs a fresh one.
        IndexRing ring(n);
        const int start = SeamStart(SeamTable::kAllSeams, layout, c.value, n);
        const int count =
            CutPiece(layout, start, c.piece, ring.first.data(), ring.second.data(), n, false);
        // Fatal, because the count is used as an index right below.
        ASSERT_EQ(count, c.count);
        EXPECT_EQ(ring.first[0].x, c.firstIndex);
        EXPECT_EQ(ring.first[size_t(count - 1)].x, c.lastIndex);
        // Consecutive ring points, both ends alike.
        for (int i = 0; i < count; ++i) {
            // Comparing every label, not just the two ends, shows that the piece steps by one ring
            // point all the way, also across M0. The second ring must carry the same labels, or
            // the pairing of the end points is lost.
            EXPECT_EQ(int(ring.first[size_t(i)].x), (c.firstIndex + i) % 24);
            EXPECT_EQ(ring.second[size_t(i)].x, ring.first[size_t(i)].x);
        }
        // Reversed, the piece runs from its last seam to its first.
        IndexRing reversed(n);
        // Same start and piece on an untouched ring, so the two results differ only in direction.
        CutPiece(layout, start, c.piece, reversed.first.data(), reversed.second.data(), n, true);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(reversed.first[size_t(i)].x, ring.first[size_t(count - 1 - i)].x);
    }
}

// Uses n = 4, where M0 is index 0 and the middle of C0 is index 3. Each value given belongs to a
// layout other than the one asked for.
TEST(SeamPieces, BuildersOfAnotherLayoutKeepTheirOwnFirstSeam) {
    // The quarters never read the value; a value of another layout leaves a
    // builder at its layout's first seam.
    EXPECT_EQ(SeamStart(SeamTable::kAllSeams, L::kSideQuarters, 4, 4), 3);
    // Value 13 has its own first seam at index 3, yet the corner quarters stay at 0.
    EXPECT_EQ(SeamStart(SeamTable::kAllSeams, L::kCornerQuarters, 13, 4), 0);
    // Value 1 selects a corner seam at index 21. The whole layout must not take that over and
    // falls back to M0.
    EXPECT_EQ(SeamStart(SeamTable::kAllSeams, L::kWhole, 1, 4), 0);
    EXPECT_EQ(SeamStart(SeamTable::kAllSeams, L::kCornerSeam, 4, 4), 3);
}

// Covers the whole way from value to text: table lookup, plan angle, sorting and wording. Value 10
// shows why the sorting matters, since its first seam is at 270 degrees but the term names 90
// first.
TEST(SeamTerms, EachValueIsNamedByWhereItsSeamsLie) {
    const char* const k014[14] = {
        "at 0°",          "at 135°",         "at 90°",          "at 45°",
        "at 180°",        "at 315°",         "at 270°",         "at 225°",
        "at 0° and 180°", "at 45° and 225°", "at 90° and 270°", "at 135° and 315°",
        "at four middles", "at four angles"};
    for (int v = 0; v < 14; ++v) EXPECT_EQ(SeamTerm(SeamTable::kAllSeams, v), k014[v]) << v;
    EXPECT_EQ(SeamTerm(SeamTable::kAllSeams, 14), "");
    // The eighth term belongs to kRectRectSeams alone, so the loop over the side-middle table
    // stops at seven.
    const char* const kMiddles[8] = {"at 0°", "at 90°", "at 180°", "at 270°", "at 0° and 180°",
                                     "at 90° and 270°", "at four middles", "at four angles"};
    for (int v = 0; v < 7; ++v) EXPECT_EQ(SeamTerm(SeamTable::kSideMiddleSeams, v), kMiddles[v]);
    EXPECT_EQ(SeamTerm(SeamTable::kRectRectSeams, 7), kMiddles[7]);
    // A ring running clockwise (015) has its second side middle at +y.
    EXPECT_EQ(SeamTerm(SeamTable::kSideMiddleSeams, 1, RingTurn::kClockwise), "at 270°");
    // M1 lies at 270 degrees on the counter-clockwise ring; mirrored, it is 360 - 270 = 90.
    EXPECT_EQ(SeamTerm(SeamTable::kSideMiddleSeams, 3, RingTurn::kClockwise), "at 90°");
}

// Ties two separate calculations together: the degrees from the angle table and the points a
// builder really produces after the cut. A change to the ring order or to a start position that
// reaches only one of them fails here.
TEST(SeamTerms, TheNamedAnglesAreWhereTheBuiltPiecesStart) {
    // Every piece of the test figure starts and ends on a seam the term names.
    constexpr int n = 4;
    // An even n is needed, so that the middle of an arc is a ring point.
    for (int v = 0; v < 14; ++v) {
        SCOPED_TRACE(v);
        const SeamLayout layout = SeamChoiceOf(SeamTable::kAllSeams, v)->layout;
        const std::vector<int> named = SeamPlanAngles(SeamTable::kAllSeams, v);
        std::vector<int> found;
        const fig::test::Input input = MakeInput(v);
        for (int piece = 0; piece < PieceCount(layout); ++piece) {
            std::vector<fw::Point3> p(size_t(RingCount(n))), q(p.size());
            // The builder reads the seam value from the input, so this passes through SeamStart
            // and CutPiece as a real figure does.
            kTestBinding.builders[int(layout)](piece, &input.in, kDevelopmentSurface, p.data(),
                                               q.data(), n);
            // The angle is read on the round end, where each division has its own place. On the
            // rectangle all points of an arc share one corner and could not show where inside the
            // arc the cut lies.
            for (const fw::Point3& end : {q[0], q[size_t(PiecePoints(layout, n) - 1)]}) {
                // Rounding absorbs the error of cos, sin and atan2, and the modulo turns a rounded
                // 360 into 0, the form the named angles use.
                const int a = int(std::lround(PlanAngleDegrees(end))) % 360;
                EXPECT_NE(std::find(named.begin(), named.end(), a), named.end()) << a;
                found.push_back(a);
            }
        }
        // The opposite direction of the check above: every named angle must also be met by some
        // piece, so a term with a surplus angle fails too.
        for (int a : named) EXPECT_NE(std::find(found.begin(), found.end(), a), found.end()) << a;
    }
}

}  // namespace
}  // namespace recttrans::test
