// setupctl as a user runs it: the store dumps and a headless run, on a
// test root.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>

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

// A run on a test root with the build's medium.  apt-get is a script in
// PATH that records its call and marks the packages installed in the
// root's dpkg status, so no real package is ever installed.
class SetupctlRunTest : public SetupctlTest {
protected:
    void SetUp() override {
        SetupctlTest::SetUp();
        WriteFile("var/lib/dpkg/status", "");
        const std::string apt = WriteFile("fakebin/apt-get",
            "#!/bin/sh\n"
            "echo \"$*\" >> '" + Root() + "apt.calls'\n"
            "for p in \"$@\"; do case \"$p\" in -*|install|APT::*) ;; *)\n"
            "printf 'Package: %s\\nStatus: install ok installed\\nVersion: 99\\nArchitecture: all\\n"
            "Maintainer: T <t@example.org>\\nDescription: t\\n\\n' \"$p\" >> '" + Root() + "var/lib/dpkg/status';;\n"
            "esac; done\n");
        ::chmod(apt.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        ::setenv("PATH", (Root() + "fakebin:" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        SetupctlTest::TearDown();
    }
    const std::string medium = "--medium=" SETUP_MEDIUM_DIR;

    // The setup log of the last run (UTF-16 of ASCII lines) as narrow text;
    // runs in the same second share a log folder.
    std::string LastLog() {
        std::string last;
        for (const auto& e : std::filesystem::directory_iterator(Root() + "var/log/Kelvaran/Setup Log"))
            last = std::max(last, e.path().string());
        std::string text = ReadFile(last + "/setup.log");
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
        const std::size_t start = text.rfind("=== Started setup ===");
        return start == std::string::npos ? text : text.substr(start);
    }
    // What a command prints, run to its end.
    std::string Tool(const std::vector<std::string>& command) {
        const std::string out = Root() + "tool.out";
        std::remove(out.c_str());
        std::string error;
        sys::RunProcess(sys::Current<sys::ProcessLauncher>(), {command[0], {command.begin() + 1, command.end()}, "", out},
                        error);
        return ReadFile(out);
    }

private:
    std::string savedPath_;
};

TEST_F(SetupctlRunTest, PlanPrintsTheRowsOfTheRun) {
    ASSERT_EQ(Run({"plan", "--action", "install", "--mode", "3", "--option=none", medium}), 0) << output;
    EXPECT_EQ(output,
              "Product: install, option: none, mode: 3\nruntime x64\nsamba\nNative Client\nLocalDB\nSQL Express\n"
              "Ferrowl 32 (1)\nFerrowl 64 (1)\nproduct\nshare\ndatabase\nmigration\nserver (0x07)\n");
    // With the server packages and the cluster "taldrin" present, the plan
    // leaves the server out.
    WriteFile("etc/postgresql/15/taldrin/postgresql.conf", "port = 5433\n");
    WriteFile("var/lib/dpkg/status",
              "Package: postgresql-15\nStatus: install ok installed\nVersion: 15.8\nArchitecture: all\n"
              "Maintainer: T <t@example.org>\nDescription: t\n\n"
              "Package: postgresql-common\nStatus: install ok installed\nVersion: 248\nArchitecture: all\n"
              "Maintainer: T <t@example.org>\nDescription: t\n\n");
    ASSERT_EQ(Run({"plan", "--action=install", "--mode=3", "--option=none", medium}), 0) << output;
    EXPECT_EQ(output.find("SQL Express"), std::string::npos) << output;
    // The product's action as the computer decides: nothing installed, the
    // medium has it, so it is installed.
    ASSERT_EQ(Run({"plan", "--mode=1", "--option=none", medium}), 0) << output;
    EXPECT_EQ(output.substr(0, 40), "Product: install, option: none, mode: 1\n");
    EXPECT_EQ(Run({"plan", "--action=explode", medium}), 2);
    EXPECT_EQ(Run({"plan", "--mode=4", medium}), 2);
}

TEST_F(SetupctlRunTest, ANetworkClientInstallsFromTheMediumAndFindsItselfCurrentAfterwards) {
    ASSERT_EQ(Run({"run", "--mode=2", "/language=1033", medium}), 0) << output;
    EXPECT_EQ(output.substr(output.size() - 13), "Exit code: 0\n");
    EXPECT_NE(ReadFile(Root() + "apt.calls").find("libpq5"), std::string::npos);
    const std::string settings = ReadFile(Root() + "etc/opt/Kelvaran/registry.reg");
    // Plenix comes with it when the build made its package.
    const bool plenix = std::filesystem::exists(SETUP_MEDIUM_DIR "/payload/Plenix.pkg");
    EXPECT_EQ(settings.find("Plenix 2026]") != std::string::npos, plenix) << settings;
    EXPECT_NE(settings.find("Taldrin 2026]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"InstallMode\"=dword:00000002"), std::string::npos) << settings;

    // Again: the product is found installed, so the run is a configure
    // run in the installed mode, with nothing changed.
    ASSERT_EQ(Run({"plan", medium}), 0) << output;
    const std::string option = plenix ? "configure" : "none";
    EXPECT_EQ(output, "Product: configure, option: " + option + ", mode: 2\nLocalDB\nserver (0x40)\n");
    // A new server name from the answer file reinstalls the product.
    const std::string answers = WriteFile("medium/config.ini", "[OPTIONS]\nINSTALLMODE=2\nSERVERNAME=db2\\TALDRIN\n");
    ASSERT_EQ(Run({"plan", medium, "/config=" + answers}), 0) << output;
    EXPECT_EQ(output, "Product: configure, option: " + option + ", mode: 2\nLocalDB\nserver (0x40)\nproduct\n");
}

TEST_F(SetupctlRunTest, ASingleWorkspaceMakesTheProductDatabaseAndFindsItCurrentAfterwards) {
    ASSERT_EQ(Run({"run", "--mode=1", "--option=none", "/language=1033", medium}), 0) << output;
    EXPECT_EQ(output.substr(output.size() - 13), "Exit code: 0\n");
    // The build's updater came with the product; the data server is a
    // network server's.
    const std::string installDir = Root() + "opt/Kelvaran/Taldrin 2026/";
    EXPECT_EQ(Tool({"file", "-b", installDir + "lib/libschemakit.so"}).rfind("ELF", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(installDir + "bin/tdsrv"));
    EXPECT_NE(ReadFile(Root() + "etc/opt/Kelvaran/registry.reg").find("\"InstallMode\"=dword:00000001"), std::string::npos);
    const std::string database = Root() + "var/opt/Kelvaran/Taldrin ProcessData 2026/DB/taldrin.db";
    const std::string schema = Tool({"sqlite3", database, ".tables"});
    for (const char* table : {"Parts", "Plates", "Profiles", "NestingPlans", "Workspaces", "Config"})
        EXPECT_NE(schema.find(table), std::string::npos) << table << " in " << schema;
    EXPECT_NE(LastLog().find("InitDB: Creating database tables"), std::string::npos);

    // Again: a configure run that finds the schema current and still
    // renews the indices, views and statistics.
    ASSERT_EQ(Run({"plan", "--option=none", medium}), 0) << output;
    EXPECT_EQ(output, "Product: configure, option: none, mode: 1\nLocalDB\nserver (0x40)\ndatabase\nmigration\n");
    ASSERT_EQ(Run({"run", "--option=none", medium}), 0) << output;
    EXPECT_EQ(output.substr(output.size() - 13), "Exit code: 0\n");
    const std::string log = LastLog();
    EXPECT_NE(log.find("InitDB: Database is up to date"), std::string::npos) << log;
    EXPECT_EQ(log.find("InitDB: Creating database tables"), std::string::npos) << log;
    EXPECT_NE(log.find("InitDB: Updating database statistics"), std::string::npos) << log;
    EXPECT_EQ(Tool({"sqlite3", database, ".tables"}), schema);
}

}  // namespace
