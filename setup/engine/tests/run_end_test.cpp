// The resume registration for the desktop user who started setup as root.
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine_fixture.h"
#include "run_end.h"

namespace setup {
namespace {
namespace fs = std::filesystem;

class ResumeRegistrationTest : public testing::EngineTest {
protected:
    void TearDown() override {
        ::unsetenv("SUDO_USER");
        EngineTest::TearDown();
    }
    static uid_t Owner(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
    }
};

TEST_F(ResumeRegistrationTest, WhatIsMadeInTheUsersHomeBelongsToTheUser) {
    const struct passwd* user = ::getpwnam("nobody");
    ASSERT_NE(user, nullptr);
    ::setenv("SUDO_USER", "nobody", 1);
    const std::string home = Root() + std::string(user->pw_dir).substr(1);
    // The home exists (root's, as a test root has it); .config does not.
    fs::create_directories(home);
    RegisterResume(*app, "/opt/Kelvaran/Taldrin 2026/setup");
    const std::string entry = AutostartEntryPath();
    ASSERT_EQ(entry, home + "/.config/autostart/Taldrin2026Setup.desktop");
    ASSERT_TRUE(fs::exists(entry));
    for (const std::string& path : {home + "/.config", home + "/.config/autostart", entry}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Owner(path), user->pw_uid);
    }
    // What was there before keeps its owner.
    EXPECT_EQ(Owner(home), ::getuid());
    EXPECT_EQ(Owner(Root()), ::getuid());

    // Without a desktop user, root's own entry.
    ::unsetenv("SUDO_USER");
    RegisterResume(*app, "/opt/Kelvaran/Taldrin 2026/setup");
    EXPECT_EQ(Owner(Root() + "root/.config/autostart/Taldrin2026Setup.desktop"), ::getuid());
}

}  // namespace
}  // namespace setup
