// setupctl as a user runs it: the store dumps and a headless run, on a
// test root.
#include <gtest/gtest.h>

#include "process.h"
#include "test_root.h"

namespace {
namespace sys = platform::sys;

class SetupctlTest : public sys::testing::TestRoot {
protected:
    // Runs setupctl; answers its exit status, with its output in `output`.
    int Run(const std::vector<std::string>& args) {
        const std::string out = Root() + "setupctl.out";
        std::remove(out.c_str());
        std::string error;
        const sys::ProcessExit end = sys::RunProcess(sys::Current<sys::ProcessLauncher>(), {SETUPCTL, args, "", out}, error);
        output = ReadFile(out);
        EXPECT_EQ(end.kind, sys::ProcessExit::Kind::Exited) << error;
        return end.code;
    }
    std::string output;
};

TEST_F(SetupctlTest, SettingsDumpPrintsTheStore) {
    WriteFile("etc/opt/Kelvaran/registry.reg",
              "[32-bit\\Software\\Kelvaran\\Taldrin 2026]\n\"InstallMode\"=dword:3\n\"InstallDir\"=\"/opt/K/\"\n");
    ASSERT_EQ(Run({"settings", "dump", "machine"}), 0) << output;
    EXPECT_EQ(output, "; machine hive: " + Root() + "etc/opt/Kelvaran/registry.reg\n"
                      "; Kelvaran settings\n\n[32-bit\\Software\\Kelvaran\\Taldrin 2026]\n"
                      "\"InstallDir\"=\"/opt/K/\"\n\"InstallMode\"=dword:00000003\n");
    WriteFile("etc/opt/Kelvaran/registry.reg", "[32-bit\\K]\nbroken\n");
    EXPECT_EQ(Run({"settings", "dump"}), 1);
    EXPECT_NE(output.find(Root() + "etc/opt/Kelvaran/registry.reg, line 2: "), std::string::npos) << output;
    EXPECT_NE(output.find("; user hive: " + Root()), std::string::npos);  // the other hive is still dumped
    EXPECT_EQ(Run({"settings", "show"}), 2);
}

TEST_F(SetupctlTest, FirewallDump) {
    WriteFile("etc/opt/Kelvaran/firewall.rules", "rule \"S\" \"/opt/s\" \"G\" 6 1 2147483647 1\n");
    ASSERT_EQ(Run({"firewall", "dump"}), 0);
    EXPECT_NE(output.find("rule \"S\" \"/opt/s\" \"G\" 6 1 2147483647 1\n"), std::string::npos) << output;
}

TEST_F(SetupctlTest, AHeadlessRunEndsWithItsCodeAndStatus) {
    // An empty plan: nothing to do, success.
    ASSERT_EQ(Run({"run", "/language=7"}), 0) << output;
    EXPECT_EQ(output, "Exit code: 0\n");

    // A damaged answer file: 1610, status 10, the file and line named, the
    // file unchanged.
    const std::string text = "[OPTIONS]\nINSTALLMODE=1\nREGION=Europe\n\x80\x81\n";
    const std::string answers = WriteFile("medium/config.ini", text);
    EXPECT_EQ(Run({"run", "/config=" + answers}), 10);
    EXPECT_NE(output.find(answers + ", line 4: the line is not UTF-8"), std::string::npos) << output;
    EXPECT_EQ(output.substr(output.size() - 16), "Exit code: 1610\n");
    EXPECT_EQ(ReadFile(answers), text);
}

}  // namespace
