// The cap on the rows of a division: never more pieces in all than
// kMaxLoopCount (10^10 sheets for 100000 rows of 100000 pieces froze the
// program).
#include <gtest/gtest.h>

#include <cstdint>

#include "plugin_input.h"

namespace fw {
namespace {

int64_t PiecesOf(int rows, int pieces) {
    int64_t n = 0;
    for (int r = 0; r < rows; ++r) n += pieces + r % 2;
    return n;
}

TEST(DivisionRows, CappedSoThatTheDivisionStaysWithinItsPieces) {
    struct Case {
        int pieces, rows;
    } cases[] = {{1, 50000}, {2, 33333}, {300, 332}, {kMaxLoopCount - 1, 1},
                 {kMaxLoopCount, 1}, {-5, 50000}, {INT32_MAX, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        EXPECT_EQ(MaxDivisionRows(c.pieces), c.rows);
    }
    for (int pieces = 1; pieces <= kMaxLoopCount; pieces = pieces * 3 + 1) {
        SCOPED_TRACE(pieces);
        EXPECT_LE(PiecesOf(MaxDivisionRows(pieces), pieces), kMaxLoopCount);
    }
}

}  // namespace
}  // namespace fw
