// Replacing files whole: a configuration file another account reads keeps
// its owner and mode when it is rewritten, and the reader sees the old or
// the new file, never a truncated one (the new file is renamed in).
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_root.h"
#include "text_file.h"

namespace platform::sys {
namespace {

class TextFileTest : public testing::TestRoot {};

TEST_F(TextFileTest, ARewrittenFileKeepsItsOwnerAndModeAndANewOneIsPlain) {
    const std::string path = WriteFile("pg_hba.conf", "local all all peer\n");
    const struct passwd* nobody = ::getpwnam("nobody");
    const bool asRoot = ::geteuid() == 0 && nobody;
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    if (asRoot) ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    std::string error;
    ASSERT_TRUE(RewriteFile(path, "local all all peer map=taldrin\n", error)) << error;
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadFile(path), "local all all peer map=taldrin\n");
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(after.st_ino, before.st_ino) << "the new file is renamed in, not written over the old one";

    const std::string fresh = Root() + "new.conf";
    ASSERT_TRUE(RewriteFile(fresh, "x\n", error)) << error;
    struct stat made {};
    ASSERT_EQ(::stat(fresh.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0644u);
    EXPECT_EQ(made.st_uid, ::geteuid());
}

}  // namespace
}  // namespace platform::sys
