// setupctl as a user runs it: the store dumps and a headless run, on a
// test root.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "setupctl_fixture.h"

namespace {
using namespace setupctl_testing;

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
    // No medium beside the program and nothing installed: no product to
    // install, 1612 as the setup program ends, never a success.
    ASSERT_EQ(Run({"run", "/language=7"}), 12) << output;
    EXPECT_EQ(output, "setupctl: Setup could not find any available products to install. Please contact your system "
                      "administrator.\nExit code: 1612\n");

    // A damaged answer file: 1610, status 10, the file and line named, the
    // file unchanged.
    const std::string text = "[OPTIONS]\nINSTALLMODE=1\nREGION=Europe\n\x80\x81\n";
    const std::string answers = WriteFile("medium/config.ini", text);
    EXPECT_EQ(Run({"run", "/config=" + answers}), 10);
    EXPECT_NE(output.find(answers + ", line 4: the line is not UTF-8"), std::string::npos) << output;
    EXPECT_EQ(output.substr(output.size() - 16), "Exit code: 1610\n");
    EXPECT_EQ(ReadFile(answers), text);
}

TEST_F(SetupctlTest, ARootThatIsNotAFolderOfItsOwnIsRefused) {
    const std::string root = Root();
    std::filesystem::create_symlink("/", root + "machine");
    std::filesystem::create_directories(root + "real");
    std::filesystem::create_symlink(root + "real", root + "other");
    const struct {
        std::string value, problem;
    } cases[] = {
        {"", "a test root must be an absolute folder (unset it to change this computer)."},
        {"rel", "a test root must be an absolute folder (unset it to change this computer)."},
        // The machine's own root under another name.
        {"//", "which is this computer's own root folder"},
        {"/tmp/..", "which is this computer's own root folder"},
        {root + "machine", "which is this computer's own root folder"},
        {root + "machine/", "which is this computer's own root folder"},
        {root + "real/../machine/etc/..", "which is this computer's own root folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ::setenv("TALDRIN_SETUP_ROOT", c.value.c_str(), 1);
        const int status = Run({"settings", "dump", "machine"});
        ::setenv("TALDRIN_SETUP_ROOT", root.c_str(), 1);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(output.rfind("setupctl: TALDRIN_SETUP_ROOT is \"" + c.value + "\"", 0), 0u) << output;
        EXPECT_NE(output.find(c.problem), std::string::npos) << output;
        EXPECT_EQ(output.find("registry.reg"), std::string::npos) << output;
    }
    // A link to a folder of its own is that folder, named as resolved.
    ::setenv("TALDRIN_SETUP_ROOT", (root + "other//").c_str(), 1);
    const int status = Run({"settings", "dump", "machine"});
    ::setenv("TALDRIN_SETUP_ROOT", root.c_str(), 1);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.rfind("; machine hive: " + root + "real/etc/opt/Kelvaran/registry.reg\n", 0), 0u) << output;
}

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
    // The machine's client libraries serve; nothing is installed.
    EXPECT_NE(LastLog().find("Found installed package: libpq5, Version: "), std::string::npos) << LastLog();
    EXPECT_EQ(LastLog().find("Installing Debian packages"), std::string::npos) << LastLog();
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
    // Every action is logged by its name, the Ferrowl packages too.
    EXPECT_EQ(LastLog().find("Validating action: \r\n"), std::string::npos) << LastLog();
    EXPECT_NE(LastLog().find("Validating action: Ferrowl 25.1\r\n"), std::string::npos) << LastLog();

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

// The files of an installation: the product's folder, the records and
// cached packages; every private file, backup or journal setup may leave
// anywhere below the root is listed too.
std::map<std::string, std::string> Installed(const std::string& root) {
    std::map<std::string, std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::string relative = std::filesystem::relative(it->path(), root).string();
        const std::string name = it->path().filename().string();
        const bool leftover = name.find(".~td-") != std::string::npos || name == "transaction.journal" ||
                              (name.rfind("registry.reg.", 0) == 0 && name.size() == 19);
        const bool product = relative.rfind("opt/Kelvaran/", 0) == 0 || relative.rfind("var/lib/Kelvaran/installer/", 0) == 0;
        if (leftover) files["leftover " + relative] = "";
        else if (product && it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            files[relative].assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

// Runs of setupctl killed by the package engine's kill point.
class KilledRunTest : public SetupctlRunTest {
protected:
    void SetUp() override {
        SetupctlRunTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(Root())) fresh_.insert(entry.path());
    }
    // Back to the root as the test found it: a computer without the product.
    void ResetRoot() {
        std::vector<std::filesystem::path> made;
        for (const auto& entry : std::filesystem::directory_iterator(Root()))
            if (!fresh_.count(entry.path())) made.push_back(entry.path());
        for (const auto& path : made) std::filesystem::remove_all(path);
    }
    // Runs setupctl killed at the package engine's n-th point; false when it
    // ended before that point.
    bool KilledAt(long n, const std::vector<std::string>& args) {
        setenv("TALDRIN_SETUP_KILL_AT", std::to_string(n).c_str(), 1);
        const std::string out = Root() + "setupctl.out";
        std::string error;
        const sys::ProcessExit end = sys::RunProcess(sys::Current<sys::ProcessLauncher>(), {SETUPCTL, args, "", out}, error);
        unsetenv("TALDRIN_SETUP_KILL_AT");
        return end.kind == sys::ProcessExit::Kind::Signalled;
    }
    // After a kill: the same run again, then a repair, each ending 0 with
    // the complete installation.
    void ExpectCompletedAfterKill(const std::vector<std::string>& args, const std::vector<std::string>& repair,
                                  const std::map<std::string, std::string>& complete) {
        EXPECT_EQ(Run(args), 0) << output;
        EXPECT_EQ(Installed(Root()), complete);
        EXPECT_EQ(Run(repair), 0) << output;
        EXPECT_EQ(Installed(Root()), complete);
    }

private:
    std::set<std::filesystem::path> fresh_;
};

// Killed at each point where the package engine changes the disk, a first
// installation and a repair of the product are completed by the same run
// again: every file, record and cached package in place, nothing private
// left, and a repair that succeeds.
TEST_F(KilledRunTest, ARunKilledAtAnyPointOfThePackageEngineIsCompletedByTheNextRun) {
    const std::vector<std::string> install = {"run", "--mode=1", "--option=none", "/language=1033", medium};
    const std::vector<std::string> repair = {"run", "--action=repair", "--option=none", medium};
    ASSERT_EQ(Run(install), 0) << output;
    const auto complete = Installed(Root());
    ASSERT_GT(complete.size(), 5u);

    struct Case {
        const char* what;
        bool installedBefore;
        const std::vector<std::string>& args;
    } cases[] = {{"first installation", false, install}, {"repair", true, repair}};
    for (const Case& c : cases) {
        int killed = 0;
        for (long at = 1;; ++at) {
            SCOPED_TRACE(std::string(c.what) + " killed at point " + std::to_string(at));
            ResetRoot();
            if (c.installedBefore) {
                ASSERT_EQ(Run(install), 0) << output;
            }
            if (!KilledAt(at, c.args)) break;
            ++killed;
            ExpectCompletedAfterKill(c.args, repair, complete);
            if (HasFailure()) break;
        }
        EXPECT_GT(killed, 10) << c.what;
    }
}

// With Plenix: a first installation killed while Plenix is placed (the
// product is complete by then), at its last point and the one before, is
// completed by the next run, Plenix included.
TEST_F(KilledRunTest, AFirstInstallationKilledInPlenixIsCompletedByTheNextRun) {
    if (!std::filesystem::exists(SETUP_MEDIUM_DIR "/payload/Plenix.pkg")) GTEST_SKIP() << "no Plenix package built";
    const std::vector<std::string> install = {"run", "--mode=1", "/language=1033", medium};
    const std::vector<std::string> repair = {"run", "--action=repair", medium};
    ASSERT_EQ(Run(install), 0) << output;
    const auto complete = Installed(Root());
    // The last point, found by halving: more than one per file placed,
    // fewer than two.
    long killedBelow = long(complete.size()), endsBelow = 2 * long(complete.size());
    while (endsBelow - killedBelow > 1) {
        const long at = (killedBelow + endsBelow) / 2;
        ResetRoot();
        (KilledAt(at, install) ? killedBelow : endsBelow) = at;
    }
    for (long at : {killedBelow / 2, killedBelow - 1, killedBelow}) {
        SCOPED_TRACE("killed at point " + std::to_string(at) + " of " + std::to_string(killedBelow));
        ResetRoot();
        ASSERT_TRUE(KilledAt(at, install));
        ExpectCompletedAfterKill(install, repair, complete);
    }
}

// A second setup while an installation is inside its Plenix transaction
// (held there by the stop point): every command that reads the products
// says that another setup is running and ends 1618, changing nothing; the
// first run then goes on to a complete installation.
TEST_F(KilledRunTest, ASecondSetupWhileAnInstallationRunsEndsWith1618AndChangesNothing) {
    if (!std::filesystem::exists(SETUP_MEDIUM_DIR "/payload/Plenix.pkg")) GTEST_SKIP() << "no Plenix package built";
    const std::vector<std::string> install = {"run", "--mode=1", "/language=1033", medium};
    ASSERT_EQ(Run(install), 0) << output;
    const auto complete = Installed(Root());
    ResetRoot();

    setenv("TALDRIN_SETUP_STOP_AT", "/Figures/017000.txt", 1);
    const std::string firstOut = Root() + "first.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, firstOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> words = {SETUPCTL};
    words.insert(words.end(), install.begin(), install.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t first = 0;
    const int spawned = posix_spawn(&first, SETUPCTL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("TALDRIN_SETUP_STOP_AT");
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(status)) << ReadFile(firstOut);
    const auto during = Installed(Root());
    ASSERT_TRUE(during.count("leftover var/lib/Kelvaran/installer/transaction.journal"));
    ASSERT_TRUE(std::any_of(during.begin(), during.end(),
                            [](const auto& f) { return f.first.rfind("opt/Kelvaran/Plenix 2026/", 0) == 0; }));

    const std::vector<std::vector<std::string>> seconds = {
        {"detect", medium}, {"plan", medium}, {"run", "--action=repair", medium}, install};
    for (const auto& second : seconds) {
        SCOPED_TRACE(second[0] + (second.size() > 1 ? " " + second[1] : ""));
        EXPECT_EQ(Run(second), 18) << output;  // 1618
        EXPECT_NE(output.find("setupctl: Taldrin Setup is already running and cannot be launched more than once"),
                  std::string::npos)
            << output;
        EXPECT_EQ(Installed(Root()), during);
    }

    kill(first, SIGCONT);
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(firstOut);
    EXPECT_EQ(Installed(Root()), complete);
    // Afterwards a second run goes on as usual.
    EXPECT_EQ(Run({"detect", medium}), 0) << output;
}

// A first installation on a test root, traced: it starts no program and
// changes nothing outside the root, with no stand-in for apt-get on PATH.
TEST_F(SetupctlRunTest, ATestRootRunStartsNoProgramAndChangesNothingOutsideTheRoot) {
    std::filesystem::create_directories(Root() + "tmp");
    const std::string trace = Root() + "trace.txt";
    const std::vector<std::string> command = {
        "env", "TMPDIR=" + Root() + "tmp", "strace", "-f", "-qq", "-z", "-y", "-o", trace,
        "-e", "trace=execve,execveat,open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,"
              "rmdir,link,linkat,symlink,symlinkat,chmod,fchmodat,chown,lchown,fchownat,truncate,mknodat",
        SETUPCTL, "run", "--mode=1", "--option=none", "/language=1033", medium};
    const std::string out = Tool(command);
    ASSERT_NE(out.find("Exit code: 0\n"), std::string::npos) << out;

    std::istringstream lines(ReadFile(trace));
    std::string line;
    int executions = 0;
    std::vector<std::string> outside;
    // A path the call names: absolute, or relative to a descriptor shown
    // as "N</folder>", or to the working folder (the root).
    const std::regex quoted(R"re((?:\d+<([^>]*)>, )?"([^"]*)")re");
    for (std::getline(lines, line); lines; std::getline(lines, line)) {
        // "<pid> <call>(...)", the pid padded with blanks.
        std::smatch head;
        if (!std::regex_search(line, head, std::regex(R"(^\d+\s+(\w+)\()"))) continue;
        const std::string call = head[1];
        if (call == "execve" || call == "execveat") {
            ++executions;
            if (line.find(std::string("\"") + SETUPCTL + "\"") == std::string::npos) outside.push_back(line);
            continue;
        }
        if ((call == "open" || call == "openat") &&
            !std::regex_search(line, std::regex("O_WRONLY|O_RDWR|O_CREAT|O_TRUNC")))
            continue;
        for (std::sregex_iterator m(line.begin(), line.end(), quoted), end; m != end; ++m) {
            std::string path = (*m)[2];
            if (!path.empty() && path[0] != '/') path = ((*m)[1].matched ? (*m)[1].str() + "/" : Root()) + path;
            if (path.rfind(Root(), 0) != 0 && path.rfind("/dev/", 0) != 0) outside.push_back(line);
        }
    }
    EXPECT_EQ(executions, 1);  // setupctl itself
    EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
    EXPECT_NE(ReadFile(Root() + "etc/opt/Kelvaran/registry.reg").find("Taldrin 2026]"), std::string::npos);
}

// A first installation traced for its flushes: every file renamed into
// place (product files, records, cached packages, settings) was flushed
// before its rename and its folder right after, and every journal line is
// flushed before the next change.
TEST_F(SetupctlRunTest, EveryFilePlacedAndEveryJournalLineReachesTheDiskBeforeItCounts) {
    std::filesystem::create_directories(Root() + "tmp");
    const std::string trace = Root() + "trace.txt";
    const std::vector<std::string> command = {
        "env", "TMPDIR=" + Root() + "tmp", "strace", "-f", "-qq", "-y", "-s", "0", "-o", trace,
        "-e", "trace=fsync,fdatasync,rename,renameat,renameat2,write", SETUPCTL, "run", "--mode=1", "--option=none",
        "/language=1033", medium};
    const std::string out = Tool(command);
    ASSERT_NE(out.find("Exit code: 0\n"), std::string::npos) << out;

    struct Call {
        std::string pid, name, text;
    };
    std::vector<Call> calls;
    std::istringstream lines(ReadFile(trace));
    std::string line;
    for (std::getline(lines, line); lines; std::getline(lines, line)) {
        std::smatch head;
        if (std::regex_search(line, head, std::regex(R"(^(\d+)\s+(\w+)\()"))) calls.push_back({head[1], head[2], line});
    }
    // The next flush of the same thread after call `i`: the fd's path.
    const auto nextFlush = [&](std::size_t i) -> std::string {
        for (std::size_t j = i + 1; j < calls.size(); ++j) {
            if (calls[j].pid != calls[i].pid || (calls[j].name != "fsync" && calls[j].name != "fdatasync")) continue;
            std::smatch m;
            return std::regex_search(calls[j].text, m, std::regex(R"(\(\d+<([^>]*)>\))")) ? m[1].str() : "?";
        }
        return "none";
    };
    int renames = 0, journalLines = 0;
    std::vector<std::string> unflushed;
    std::set<std::string> flushed;  // files flushed so far
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        std::smatch m;
        if (c.name == "fsync" || c.name == "fdatasync") {
            if (std::regex_search(c.text, m, std::regex(R"(\(\d+<([^>]*)>\))"))) flushed.insert(m[1]);
        } else if (c.name.rfind("rename", 0) == 0 && c.text.find(") = 0") != std::string::npos) {
            std::vector<std::string> paths;
            const std::regex quoted(R"re("([^"]*)")re");
            for (std::sregex_iterator q(c.text.begin(), c.text.end(), quoted), end; q != end; ++q) paths.push_back((*q)[1]);
            if (paths.size() != 2 || paths[1].rfind(Root(), 0) != 0) continue;
            ++renames;
            const std::string folder = std::filesystem::path(paths[1]).parent_path().string();
            if (!flushed.count(paths[0])) unflushed.push_back("not flushed before its rename: " + c.text);
            if (nextFlush(i) != folder) unflushed.push_back("folder not flushed after: " + c.text);
        } else if (c.name == "write" && c.text.find("transaction.journal>") != std::string::npos) {
            ++journalLines;
            if (nextFlush(i).find("transaction.journal") == std::string::npos)
                unflushed.push_back("journal line not flushed: " + c.text);
        }
    }
    EXPECT_GT(renames, 5);
    EXPECT_GT(journalLines, 20);
    EXPECT_TRUE(unflushed.empty()) << unflushed.size() << " of " << renames + journalLines << ": "
                                   << ::testing::PrintToString(std::vector<std::string>(
                                          unflushed.begin(), unflushed.begin() + std::min<long>(8, long(unflushed.size()))));
}

// The setup switches and the choices of the setup program, in a headless
// run: the language it would offer, /repair, /uninstall and /uninstall=OU,
// the option's part in a removal and an upgrade.
TEST_F(SetupctlRunTest, SwitchesAndChoicesAreTheSetupPrograms) {
    const bool plenix = std::filesystem::exists(SETUP_MEDIUM_DIR "/payload/Plenix.pkg");
    // Nothing installed: a repair or removal has no product.
    EXPECT_EQ(Run({"run", "/repair", medium}), 5) << output;
    EXPECT_NE(output.find("Setup can't find a version of Taldrin on your computer."), std::string::npos) << output;
    EXPECT_EQ(Run({"plan", "/uninstall=OU", medium}), 5) << output;
    // An upgrade leaves an option that is not upgraded.
    ASSERT_EQ(Run({"plan", "--action=upgrade", "--mode=1", medium}), 0) << output;
    EXPECT_EQ(output.rfind("Product: upgrade, option: none, mode: 1\n", 0), 0u) << output;
    EXPECT_EQ(output.find("option\n"), std::string::npos) << output;

    // Without a language switch the run takes the offered language.
    ASSERT_EQ(Run({"run", "--mode=2", medium}), 0) << output;
    const auto settings = [&] { return ReadFile(Root() + "etc/opt/Kelvaran/registry.reg"); };
    EXPECT_NE(settings().find("Taldrin 2026]"), std::string::npos);
    EXPECT_EQ(settings().find("Plenix 2026]") != std::string::npos, plenix);

    const std::string option = plenix ? "uninstall" : "none";
    const struct {
        std::vector<std::string> switches;
        std::string head;
    } plans[] = {
        // A repair repairs the installed option with the product.
        {{"/repair"}, "Product: repair, option: " + std::string(plenix ? "repair" : "none") + ", mode: 2\n"},
        {{"/uninstall"}, "Product: uninstall, option: " + option + ", mode: 2\n"},
        {{"--action=uninstall"}, "Product: uninstall, option: " + option + ", mode: 2\n"},
    };
    for (const auto& p : plans) {
        std::vector<std::string> args = {"plan", medium};
        args.insert(args.end(), p.switches.begin(), p.switches.end());
        ASSERT_EQ(Run(args), 0) << output;
        EXPECT_EQ(output.rfind(p.head, 0), 0u) << output;
        EXPECT_NE(output.find("\nproduct\n"), std::string::npos) << output;
    }
    if (plenix) {
        ASSERT_EQ(Run({"plan", "/uninstall=OU", medium}), 0) << output;
        EXPECT_EQ(output, "Product: none, option: uninstall, mode: 2\noption\n");
    }
    // A repair puts back a lost file; a removal takes both products.
    const std::string library = Root() + "opt/Kelvaran/Taldrin 2026/lib/libschemakit.so";
    ASSERT_TRUE(std::filesystem::remove(library));
    ASSERT_EQ(Run({"run", "/repair", medium}), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(library));
    ASSERT_EQ(Run({"run", "--action=uninstall", medium}), 0) << output;
    EXPECT_EQ(settings().find("Taldrin 2026]"), std::string::npos) << settings();
    EXPECT_EQ(settings().find("Plenix 2026]"), std::string::npos) << settings();
    EXPECT_FALSE(std::filesystem::exists(Root() + "opt/Kelvaran/Plenix 2026"));
}

// A repair, by the setup switch as by the maintenance page's Repair,
// repairs every installed product: a lost file of the option comes back.
// A repair of an option that is not installed is refused.
TEST_F(SetupctlRunTest, ARepairRepairsEveryInstalledProductAndRefusesOneNotInstalled) {
    if (!std::filesystem::exists(SETUP_MEDIUM_DIR "/payload/Plenix.pkg")) GTEST_SKIP() << "no Plenix package built";
    ASSERT_EQ(Run({"run", "--mode=1", "--option=none", "/language=1033", medium}), 0) << output;
    EXPECT_EQ(Run({"run", "--action=repair", "--option=repair", medium}), 5) << output;
    EXPECT_NE(output.find("setupctl: Setup can't find Plenix 2026 on your computer.\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Exit code: 1605\n"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(Root() + "opt/Kelvaran/Plenix 2026"));

    // Plenix added to the installed product; then one of its files lost.
    ASSERT_EQ(Run({"run", medium}), 0) << output;
    const std::string lost = Root() + "opt/Kelvaran/Plenix 2026/Figures/017000.txt";
    const std::string bytes = ReadFile(lost);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(std::filesystem::remove(lost));
    ASSERT_EQ(Run({"plan", "/repair", medium}), 0) << output;
    EXPECT_EQ(output.rfind("Product: repair, option: repair, mode: 1\n", 0), 0u) << output;
    EXPECT_EQ(output.substr(output.size() - 8), "\noption\n") << output;
    for (const std::vector<std::string>& repair :
         {std::vector<std::string>{"run", "/repair", medium}, {"run", "--action=repair", "--option=repair", medium}}) {
        SCOPED_TRACE(repair[1]);
        std::filesystem::remove(lost);
        ASSERT_EQ(Run(repair), 0) << output;
        EXPECT_EQ(ReadFile(lost), bytes);
    }
}

// A medium whose product package is damaged or missing, or which holds one
// Ferrowl package without the other, is refused before anything is
// installed, with the setup program's codes and the package named.
TEST_F(SetupctlRunTest, AnIncompleteMediumIsRefusedBeforeAnythingIsInstalled) {
    const std::string payload = SETUP_MEDIUM_DIR "/payload/";
    struct Case {
        const char* what;
        const char* package;
        bool truncated;
        int status;
        std::string message;
    } cases[] = {
        {"product package truncated", "Taldrin.pkg", true, 19, "Setup cannot access a needed file. ("},
        {"product package missing", "Taldrin.pkg", false, 3,
         "or greater needs to be installed for this installation to continue. ("},
        {"64-bit Ferrowl missing", "Ferrowl64.pkg", false, 3, "Setup cannot access a needed file. ("},
        {"64-bit Ferrowl truncated", "Ferrowl64.pkg", true, 19, "Setup cannot access a needed file. ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The build's medium, with the one package changed.
        const std::string folder = Root() + "medium-" + std::to_string(&c - cases) + "/";
        std::filesystem::create_directories(folder + "payload");
        for (const char* entry : {"bin", "redist", "customfields.xml"})
            std::filesystem::create_symlink(SETUP_MEDIUM_DIR "/" + std::string(entry), folder + entry);
        for (const auto& e : std::filesystem::directory_iterator(payload))
            if (e.path().filename() != c.package) std::filesystem::create_symlink(e.path(), folder + "payload/" + e.path().filename().string());
        const std::string changed = folder + "payload/" + c.package;
        if (c.truncated) WriteFile(changed.substr(Root().size()), ReadFile(payload + c.package).substr(0, 3000));
        EXPECT_EQ(Run({"run", "--mode=1", "/language=1033", "--medium=" + folder.substr(0, folder.size() - 1)}), c.status)
            << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_NE(output.find(changed), std::string::npos) << output;
        // Nothing was installed, no prerequisite either.
        EXPECT_FALSE(std::filesystem::exists(Root() + "opt/Kelvaran")) << output;
        EXPECT_FALSE(std::filesystem::exists(Root() + "var/lib/Kelvaran/installer")) << output;
    }
}

// A repair stopped for a reboot (a program of the product kept running, so
// its files are replaced under it) leaves its remaining repairs to the
// resumed run, which carries them out.
TEST_F(SetupctlRunTest, AResumedRepairCarriesOutTheStepsLeft) {
    ASSERT_EQ(Run({"run", "--mode=1", "--option=none", "/language=1033", medium}), 0) << output;
    const std::string lost = Root() + "opt/Kelvaran/Ferrowl 24.1/README.txt";
    const std::string bytes = ReadFile(lost);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(std::filesystem::remove(lost));
    // A program that runs from the product's library folder.
    const std::string holder = Root() + "opt/Kelvaran/Taldrin 2026/lib/holder";
    std::filesystem::copy_file("/bin/sleep", holder);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(holder.c_str(), "holder", "120", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 1000 && std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe").string() != holder; ++i)
        ::usleep(5000);
    const int stopped = Run({"run", "--action=repair", "--option=none", medium});
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_EQ(stopped, 30) << output;
    EXPECT_NE(output.find("Exit code: 3010\n"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(lost));

    // The run folder of the stopped run, as the resume registration names it.
    std::string runName;
    for (const auto& e : std::filesystem::directory_iterator(Root() + "var/log/Kelvaran/Setup Log"))
        runName = std::max(runName, e.path().filename().string());
    ASSERT_EQ(Run({"run", "/resume=" + runName, medium}), 0) << output;
    EXPECT_EQ(ReadFile(lost), bytes);
    // Only what was left: the two Ferrowl repairs, not the product again.
    const std::string log = LastLog(), resumed = log.substr(std::min(log.rfind("=== Resuming setup ==="), log.size()));
    EXPECT_NE(resumed.find("Resuming with 2 steps left."), std::string::npos) << log;
    EXPECT_EQ(resumed.find("Executing action: Taldrin 2026"), std::string::npos) << log;
    EXPECT_NE(resumed.find("Executing action: Ferrowl 25.1"), std::string::npos) << log;
}

TEST_F(SetupctlRunTest, DetectTellsWhatIsInstalledAndWhatTheMediumHolds) {
    ASSERT_EQ(Run({"detect", medium}), 0) << output;
    EXPECT_NE(output.find("Product: Taldrin 2026\n  installed: no\n  on the medium: "), std::string::npos) << output;
    EXPECT_NE(output.find("  action: install (chosen)\n"), std::string::npos) << output;
    ASSERT_EQ(Run({"run", "--mode=2", "--option=none", medium}), 0) << output;
    ASSERT_EQ(Run({"detect", medium}), 0) << output;
    EXPECT_NE(output.find("Product: Taldrin 2026\n  installed: 26.1.0389.0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("  action: configure (chosen)\n"), std::string::npos) << output;
    EXPECT_EQ(Run({"detect", "--action=install"}), 2);
}

}  // namespace
