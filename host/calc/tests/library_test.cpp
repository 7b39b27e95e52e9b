#include "library.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Library, MissingLibrariesGiveNullAndAReason) {
    std::string error;
    EXPECT_EQ(SystemLibraryLoader().Load("/nonexistent/calc000000.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(CurrentLibraryLoader().Load("", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
