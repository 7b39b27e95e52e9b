// The end of a run: the resume registration, for the desktop user who
// started setup as root too, and the result by the setup state.
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "core_fixture.h"
#include "run_end.h"
#include "settings_store.h"

namespace setup {
namespace {
namespace fs = std::filesystem;

class ResumeRegistrationTest : public testing::CoreTest {
protected:
    void TearDown() override {
        ::unsetenv("SUDO_USER");
        CoreTest::TearDown();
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

TEST_F(ResumeRegistrationTest, ARunThatResumesAfterTheRestartLeavesItsAnswersAndRegistration) {
    const std::string program = "/opt/Kelvaran/Taldrin 2026/setup";
    // No install mode: the answer file cannot be written, and that code ends
    // the run without a registration.
    app->SetState(kStateResume);
    EXPECT_EQ(FinishRun(*app, program), 1603);
    EXPECT_FALSE(fs::exists(AutostartEntryPath()));

    app->Options().SetInstallMode(kModeSingleWorkspace);
    app->SetState(kStateResume);
    EXPECT_EQ(FinishRun(*app, program), 3010);
    EXPECT_TRUE(fs::exists(app->GetLogFolder() + "/config.ini"));
    const auto value = platform::sys::ReadSetting(platform::sys::Current<platform::sys::SettingsStore>(),
                                                  platform::sys::Hive::User, platform::sys::View::Default, kRunOnceKey,
                                                  kRunOnceValue);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->text, "\"" + program + "\" /resume=" + app->GetRunName());
    EXPECT_NE(ReadFile(AutostartEntryPath()).find("/resume=" + app->GetRunName()), std::string::npos);
    EXPECT_EQ(LogLines().back(), "Exit code: 3010");

    RemoveResumeRegistration();
    EXPECT_FALSE(fs::exists(AutostartEntryPath()));
    // The other states.
    const std::pair<int, int> states[] = {{kStateNone, 0}, {kStateReboot, 3010}, {kStateCancelled, 1602}};
    for (const auto& [state, code] : states) {
        app->SetState(state);
        EXPECT_EQ(FinishRun(*app, program), code) << state;
    }
    app->SetError(1619);
    EXPECT_EQ(FinishRun(*app, program), 1619);
}

}  // namespace
}  // namespace setup
