/*
 * Checks that two record types keep the byte sizes their interface expects.
 */
#include <gtest/gtest.h>

#include "lists.h"

namespace fw {
namespace {

TEST(RecordSizes, MatchTheInterface) {
    EXPECT_EQ(sizeof(ContourVertex), 56u);
    EXPECT_EQ(sizeof(LineRecord), 128u);
}

}  // namespace
}  // namespace fw
