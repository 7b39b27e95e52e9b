/*
 * Runs the real library loader against the file system: a failed load must give null with a
 * reason, and a loaded plug-in must give its exports by name.
 */
#include "library.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Library, MissingLibrariesGiveNullAndAReason) {
    std::string error;
    EXPECT_EQ(RealBackend<LibraryLoader>().Load("/nonexistent/calc000000.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Current<LibraryLoader>().Load("", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(Library, WindowsFormPathsResolveAgainstTheProgramFolder) {
    std::string error;
    // The backslash and the .dll ending must not stop the load; the plug-in found has to report
    // 999998.
    auto lib = RealBackend<LibraryLoader>().Load("plugins\\calc999998.dll", &error);
    ASSERT_NE(lib, nullptr) << error;
    const auto identify = reinterpret_cast<const char* (*)()>(lib->Find("lpfnIdentify"));
    ASSERT_NE(identify, nullptr);
    EXPECT_STREQ(identify(), "999998");
    // Only the six exports are visible; the framework inside stays hidden.
    EXPECT_EQ(lib->Find("_ZN2fw10AllocArrayElm"), nullptr);
    // A null name is answered with null, like an unknown one.
    EXPECT_EQ(lib->Find(nullptr), nullptr);
}

}  // namespace
}  // namespace platform
