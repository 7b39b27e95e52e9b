// setupctl as a user runs it, on a test root: the program run with its
// output, and for whole runs the build's medium.  No apt-get stands in: a
// run on a test root uses the packages the machine has and installs none.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "test_root.h"

namespace setupctl_testing {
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

// A run on a test root with the build's medium.
class SetupctlRunTest : public SetupctlTest {
protected:
    const std::string medium = "--medium=" SETUP_MEDIUM_DIR;

    // The answer file of a network client and its server, as a switch: a
    // client names its server.
    std::string ClientOf(const std::string& server = "db1\\TALDRIN") {
        return "/config=" + WriteFile("medium/client.ini", "[OPTIONS]\nINSTALLMODE=2\nSERVERNAME=" + server + "\n");
    }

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
};

}  // namespace setupctl_testing
