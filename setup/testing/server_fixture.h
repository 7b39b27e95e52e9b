// A test root with an application object set up as the database and
// service steps expect it: the product's folders, the updater library (the
// real one or the failing double) in INSTALLDIR/lib/, a fixed environment
// with a currency symbol and scripted message boxes.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "environment.h"
#include "message_box.h"
#include "process_output.h"
#include "setup_root.h"

namespace setup::server::testing {

inline constexpr const char* kInstallDir = "/opt/Kelvaran/Taldrin 2026/";
inline constexpr const char* kProgramDataDir = "/var/opt/Kelvaran/Taldrin ProcessData 2026/";

class ServerTest : public setup::testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        environment_.facts.currencySymbol = "\xE2\x82\xAC";  // the euro sign
        environment_.facts.computerName = "TESTHOST";
        environment_.facts.hostName = "testhost";
        app->ReadEnvironment(environment_);
        app->Options().SetInstallDir(kInstallDir);
        SetProgramDataDir(kProgramDataDir);
        app->Options().region = 0;
        InstallUpdater(TALDRIN_SCHEMAKIT_DIR);
        logFile_ = Root() + "updater-calls.log";
        setenv("TALDRIN_SCHEMAKIT_LOG", logFile_.c_str(), 1);
        for (const char* name : {"TALDRIN_SCHEMAKIT_FAIL", "TALDRIN_SCHEMAKIT_CURRENT", "TALDRIN_SCHEMAKIT_CONFIG"})
            unsetenv(name);
    }

    // PROGRAMDATADIR, with its DB folder made below the root.
    void SetProgramDataDir(const std::string& folder) {
        app->Options().SetProgramDataDir(folder);
        std::filesystem::create_directories(platform::sys::RootedPath(folder + "DB"));
    }
    // Links the updater library of a folder into INSTALLDIR/lib/ (an empty
    // folder: no library there).
    void InstallUpdater(const std::string& folder) {
        const std::string lib = platform::sys::RootedPath(std::string(kInstallDir) + "lib");
        std::filesystem::remove_all(lib);
        std::filesystem::create_directories(lib);
        if (!folder.empty()) std::filesystem::create_symlink(folder + "libschemakit.so", lib + "/libschemakit.so");
    }
    // The calls the failing double recorded.
    std::vector<std::string> UpdaterCalls() const {
        std::vector<std::string> calls;
        std::string text = ReadFile(logFile_), line;
        for (char c : text) {
            if (c == '\n') calls.push_back(std::move(line)), line.clear();
            else line += c;
        }
        return calls;
    }
    // The log lines that start with a prefix.
    std::vector<std::string> LogLinesStartingWith(const std::string& prefix) {
        std::vector<std::string> picked;
        for (const std::string& l : LogLines())
            if (l.rfind(prefix, 0) == 0) picked.push_back(l);
        return picked;
    }
    static std::string Run(const std::vector<std::string>& command) {
        platform::sys::ProcessRequest request{command.front(), {command.begin() + 1, command.end()}};
        std::string output, error;
        const platform::sys::ProcessExit end =
            platform::sys::RunForOutput(platform::sys::Current<platform::sys::ProcessLauncher>(), request, output, error);
        EXPECT_TRUE(end.Succeeded()) << command.front() << ": " << error << output;
        return output;
    }

    platform::sys::FixedEnvironment environment_;
    platform::sys::ScriptedMessageBoxes boxes_;
    platform::sys::ScopedBackend<platform::sys::Environment> environmentBackend_{environment_};
    platform::sys::ScopedBackend<platform::sys::MessageBoxes> boxesBackend_{boxes_};
    std::string logFile_;
};

}  // namespace setup::server::testing
