// Whole runs of the setup program on a fresh test root, under a virtual X
// server started by the test: the build's medium copied to the root, the
// machine's own packages (no apt-get stands in: a test root installs
// none), and the program driven by its scripted user (TALDRIN_SETUP_DRIVE),
// leaving a picture of every page in the build folder.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "test_root.h"

namespace setup::app::testing {

namespace fs = std::filesystem;
namespace sys = platform::sys;

struct RunResult {
    int status = -1;
    std::string errors;  // standard error
    double seconds = 0;
};

class ProgramRunTest : public sys::testing::TestRoot {
protected:
    void SetUp() override {
        TestRoot::SetUp();
        WriteFile("etc/os-release", "ID=debian\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        fs::create_directories(Root() + "tmp");
        fs::create_directories(Root() + "medium/bin");
        fs::copy_file(SETUP_PROGRAM, Root() + "medium/bin/setup");
        fs::create_directories(Root() + "medium/payload");
        for (const char* package : {"Taldrin.pkg", "Plenix.pkg", "Ferrowl.pkg", "Ferrowl64.pkg"})
            fs::copy_file(std::string(SETUP_MEDIUM_DIR) + "/payload/" + package, Root() + "medium/payload/" + package);
        fs::copy_file(std::string(SETUP_MEDIUM_DIR) + "/customfields.xml", Root() + "medium/customfields.xml");
    }
    static std::string Quote(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    // Runs `program` with the arguments, under xvfb-run when `display`.
    RunResult Run(const std::string& program, const std::vector<std::string>& arguments, const std::string& drive,
                  const std::string& shots, bool display = true, const std::string& answers = "") {
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SUDO_USER -u PKEXEC_UID -u QT_QPA_PLATFORM";
        if (!withTmpdir) command += " -u TMPDIR";
        command += " TALDRIN_SETUP_ROOT=" + Quote(Root()) + (withTmpdir ? " TMPDIR=" + Quote(Root() + "tmp") : "") +
                   " HOME=" + Quote(Root() + "home") + " XDG_CONFIG_HOME=" + Quote(Root() + "home/.config") +
                   " XDG_RUNTIME_DIR=" + Quote(Root() + "tmp") + " LANG=C LC_ALL=C";
        if (!drive.empty()) command += " TALDRIN_SETUP_DRIVE=" + Quote(drive);
        if (!shots.empty()) command += " TALDRIN_SETUP_SHOTS=" + Quote(shots);
        if (!answers.empty()) command += " TALDRIN_SETUP_ANSWERS=" + Quote(answers);
        // Cases run in parallel: each looks for a free display from a number
        // of its own, so that two servers rarely race for the same one.
        if (display)
            command += " xvfb-run -a -n " + std::to_string(6000 + getpid() % 3000) + " -s '-screen 0 1024x768x24'";
        // A run that waits on a page the script does not leave ends (124).
        // The program's own exit status is kept in a file: xvfb-run's status
        // is its own where its clean-up fails on a loaded machine.
        std::string script = "timeout -k 5 120 " + launcher + Quote(program);
        for (const std::string& a : arguments) script += " " + Quote(a);
        script += "\necho $? > " + Quote(Root() + "status.txt") + "\n";
        WriteFile("run.sh", script);
        fs::remove(Root() + "status.txt");
        command += " sh " + Quote(Root() + "run.sh");
        command += " 2> " + Quote(Root() + "stderr.txt") + " > /dev/null";
        const auto start = std::chrono::steady_clock::now();
        const int raw = std::system(command.c_str());
        RunResult result;
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (const std::string status = ReadFile(Root() + "status.txt"); !status.empty())
            result.status = std::stoi(status);
        result.errors = ReadFile(Root() + "stderr.txt");
        return result;
    }
    // The logs of every run on the root (each run has its folder).
    std::string Log() const {
        std::string all;
        for (const auto& entry : fs::recursive_directory_iterator(Root() + "var/log/Kelvaran"))
            if (entry.path().filename() == "setup.log") {
                const std::string bytes = ReadFile(entry.path().string());
                all += QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                          qsizetype(bytes.size() - 2) / 2)
                           .toStdString();
            }
        return all;
    }
    static std::string LastLine(const std::string& text) {
        std::string t = text;
        while (!t.empty() && t.back() == '\n') t.pop_back();
        return t.substr(t.rfind('\n') + 1);
    }
    // The texts the scripted user saw on a page ("" when it was not shown).
    static std::string PageTexts(const std::string& errors, int page) {
        const std::string tag = "page " + std::to_string(page) + ": ";
        const std::size_t at = errors.find(tag);
        if (at == std::string::npos) return {};
        return errors.substr(at + tag.size(), errors.find('\n', at) - at - tag.size());
    }
    static std::string Shots(const std::string& name) { return std::string(SETUP_SHOTS) + "/" + name; }
    std::string Medium() const { return Root() + "medium/bin/setup"; }

    // Runs go without $TMPDIR when false.
    bool withTmpdir = true;
    // Put before the program on its command line (a tracer), ending in a blank.
    std::string launcher;
};

// The licence accepted, then a mode.
inline std::string Through(const char* modeButton) {
    return std::string("121:click 2020;102:check 2019,click 2020;103:click ") + modeButton + ";";
}

}  // namespace setup::app::testing
