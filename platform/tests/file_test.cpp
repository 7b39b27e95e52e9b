#include "file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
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

// A named pipe put where a file is expected (the last-used files live in the
// shared temporary folder) must be refused at once: opening it as a file
// would wait for the other end and hang the program.
TEST(FileTest, RefusesNamedPipesWithoutWaiting) {
    testing::ScratchFolder scratch;
    const std::string fifo = scratch.Path() + "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (File::Mode mode : {File::Mode::Read, File::Mode::Create}) {
        SCOPED_TRACE(mode == File::Mode::Read ? "read" : "create");
        auto opened = std::async(std::launch::async, [&] {
            File f;
            return f.Open(fifo, mode, File::kNoFollow);
        });
        if (opened.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
            // Release the waiting open by playing the other end.
            const int other = ::open(fifo.c_str(), (mode == File::Mode::Read ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
            opened.wait();
            if (other >= 0) ::close(other);
            ADD_FAILURE() << "opening a named pipe waited for its other end";
            continue;
        }
        EXPECT_FALSE(opened.get());
    }
    unlink(fifo.c_str());
}

}  // namespace
}  // namespace platform
