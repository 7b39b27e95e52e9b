#include "process_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Writes a byte into every page of `n` fresh bytes in blocks of 1 MB, and
// frees them.
void TouchAndFree(std::size_t n) {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (std::size_t done = 0; done < n; done += std::size_t(1) << 20) {
        blocks.emplace_back(new char[std::size_t(1) << 20]);
        volatile char* p = blocks.back().get();
        for (std::size_t i = 0; i < (std::size_t(1) << 20); i += 4096) p[i] = 1;
    }
}

// Memory is given back after work that made more than the bound resident,
// once; smaller work keeps it.
TEST(GiveBackAfterLargeStep, OnlyAfterMoreThanItsBoundSinceTheLastLook) {
    platform::GiveBackAfterLargeStep();  // a look at what the process took so far
    TouchAndFree(std::size_t(4) << 20);
    EXPECT_FALSE(platform::GiveBackAfterLargeStep());
    TouchAndFree(std::size_t(platform::kLargeStepBytes) + (std::size_t(32) << 20));
    EXPECT_TRUE(platform::GiveBackAfterLargeStep());
    EXPECT_FALSE(platform::GiveBackAfterLargeStep());
}

}  // namespace
