#include "file.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace platform {
namespace {

TEST(FileTest, WritesReadsAndMeasures) {
    testing::ScratchFolder scratch;
    const std::string dir = scratch.Path();
    File f;
    ASSERT_TRUE(f.Open(dir + "a.bin", File::Mode::Create));
    ASSERT_TRUE(f.Write("hello", 5));
    f.Close();
    ASSERT_TRUE(f.Open(dir + "a.bin", File::Mode::Read));
    EXPECT_EQ(f.Length(), 5);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(f.Read(buf, 1), 0);
    f.Close();
    EXPECT_FALSE(f.Write("x", 1));
    EXPECT_TRUE(File::Remove(dir + "a.bin"));
    EXPECT_FALSE(f.Open(dir + "a.bin", File::Mode::Read));
}

TEST(FileTest, RefusesFoldersAndLinksWhenAsked) {
    testing::ScratchFolder scratch;
    const std::string dir = scratch.Path();
    File f;
    EXPECT_FALSE(f.Open(dir, File::Mode::Read));
    ASSERT_EQ(symlink((dir + "target").c_str(), (dir + "link").c_str()), 0);
    EXPECT_FALSE(f.Open(dir + "link", File::Mode::Create, File::kNoFollow));
    EXPECT_NE(access((dir + "target").c_str(), F_OK), 0);  // nothing created through it
    unlink((dir + "link").c_str());
}

}  // namespace
}  // namespace platform
