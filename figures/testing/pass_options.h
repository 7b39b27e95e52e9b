// The options a technology pass reads, against a figure's description file.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calc_input.h"
#include "technology_pass.h"

namespace fig::test {

// Every option the map reads is a record of the file (no filler) of the
// field type its slot reads: counts INTEGER, the others LISTING or DECIMAL.
inline void ExpectPassOptionsInTheFile(const fw::CalcInput& input, const tech::OptionMap& map) {
    const std::set<int> counts{tech::kDivisions, tech::kKnuckleDivisions, tech::kBendLineCount,
                               tech::kKnuckleBendLineCount, tech::kDivisionRows, tech::kDivisionPieces};
    for (int slot = 0; slot < tech::kSlotCount; ++slot) {
        const int k = map.index[slot];
        if (k < 0) continue;
        SCOPED_TRACE("slot " + std::to_string(slot) + " option " + std::to_string(k));
        ASSERT_LT(k, input.optionCount);
        const fw::OptionRecord& o = input.options[k];
        EXPECT_NE(o.fieldType, fw::NOFIELD);
        if (counts.count(slot)) {
            EXPECT_EQ(o.fieldType, fw::INTEGER);
        } else {
            EXPECT_TRUE(o.fieldType == fw::LISTING || o.fieldType == fw::DECIMAL) << o.fieldType;
        }
    }
}

}  // namespace fig::test
