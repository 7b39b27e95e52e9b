// The start-up checks and the end of a run, in process: scripted message
// boxes, a fixed environment, products as the test sets them and a wizard
// that does what the case needs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "environment.h"
#include "fake_products.h"
#include "firewall_rules.h"
#include "message_box.h"
#include "power.h"
#include "settings_store.h"
#include "setup_program.h"
#include "setup_root.h"
#include "setup_texts.h"
#include "test_root.h"

namespace setup::app {
namespace {

namespace sys = platform::sys;
namespace fs = std::filesystem;

// Stands in for the real product queries. Each answer comes from a public field that a test sets
// through the fixture's configure function. In the two-element arrays index 0 is Taldrin and index
// 1 the option installed beside it.
class FakeStartupProducts : public wizard::testing::FakeProductsOf<StartupProducts> {
public:
    using FakeProductsOf::FakeProductsOf;
    bool Detect(Product p) override { return detectOk[I(p)]; }
    // Becomes the exit code when Detect fails: the corrupt installation case sets detectOk[0] to
    // false and expects 1610 with message 1018.
    int DetectError(Product) const override { return 1610; }
    void ReadInstalledSettings() override {
        if (installed[0]) app_.Options().SetInstallDir("/opt/Kelvaran/Taldrin 2026/");
    }
    std::string EngineVersion() const override { return engineVersion; }
    // The message is filled in on success too, so only the return value tells whether the check
    // passed.
    bool CheckPrerequisites(std::string& message) override {
        message = "prerequisites missing";
        return prerequisitesOk;
    }
    std::string MissingProductMessage() override { return "Taldrin 2026 19.0.0020 or greater needs to be installed"; }
    std::string InstalledFolder() const override { return installed[0] ? "/opt/Kelvaran/Taldrin 2026/" : ""; }
    // Sets an action only when the result is kDetermineOk; with any other result the action stays
    // as it was. An installed product gets configure and a missing one install, never repair, so a
    // test that sees kPackageRepair knows that the choice was made outside this function.
    int DetermineAction(Product p) override {
        const int r = determine[I(p)];
        if (r == kDetermineOk) action[I(p)] = installed[I(p)] ? kPackageConfigure : kPackageInstall;
        return r;
    }

    bool detectOk[2] = {true, true};
    int determine[2] = {kDetermineOk, kDetermineOk};
    std::string engineVersion = "3.1.0.0";
    bool prerequisitesOk = true;
};

// Runs a whole SetupProgram inside the test process, with the system interfaces and the program's
// services replaced by recorders. The usual order is to change the environment or configure, call
// Run, and then look at the exit code, the log, the boxes and the recorded calls.
class StartupTest : public sys::testing::TestRoot {
public:
    using TestRoot::Root;
    using TestRoot::WriteFile;
    // Also called by the table test before each of its cases, so every fact that a case may change
    // has to be assigned here again. The base class goes first because the paths below are built
    // from Root().
    void SetUp() override {
        TestRoot::SetUp();
        // Debian 12 is a system that setup accepts; the old system case lowers only the major
        // version to 11 and gets 1633.
        environment.facts.os = sys::ParseOsRelease("ID=debian\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12\"\n");
        environment.facts.architecture = sys::kArchitectureAmd64;
        environment.facts.computerName = "TESTHOST";
        environment.facts.uiLanguage = 1033;
        environment.facts.nation = 244;
        environment.facts.tempFolder = Root() + "tmp/";
        // This path is neither in the install folder nor in a tduninst folder under tmp, so a run
        // counts as started from the medium: it neither relaunches itself nor deletes its own
        // program file.
        environment.facts.modulePath = Root() + "medium/bin/setup";
        fs::create_directories(Root() + "tmp");
        WriteFile("medium/bin/setup", "#!/bin/sh\n");
    }

    // Runs setup with the arguments; `wizard` stands for the wizard.
    int Run(std::vector<std::string> arguments,
            std::function<void(CSetupApp&, StartupProducts&)> wizard = [](CSetupApp&, StartupProducts&) {}) {
        ProgramServices services;
        // configure is looked up when the products are made, not when the fixture is built, so a
        // test can assign a new one between two runs. It is applied before the program gets the
        // object.
        services.makeProducts = [this](CSetupApp& app) {
            auto made = std::make_unique<FakeStartupProducts>(app);
            configure(*made);
            return made;
        };
        // The wizard parameter is captured by reference, while the program object lives on in the
        // fixture after Run returns. The callback may therefore be called only during Run.
        services.runWizard = [&](CSetupApp& app, StartupProducts& products) {
            wizardRuns++;
            wizard(app, products);
        };
        // The language is set to 1031 whatever the result, so that it differs from the system's
        // 1033 and a test can tell which one was used. A result of 1 goes on, 0 ends the run with
        // 1602 and -1 with 1621.
        services.languageDialog = [this](int& language) {
            ++languageAsked;
            language = 1031;
            return languageResult;
        };
        // Returning from here is what a failed exec looks like to the program, which then removes
        // the copy and its folder. The bytes and the folder's permissions must therefore be read
        // now; after Run there is nothing left to look at.
        services.exec = [this](const std::string& program, const std::vector<std::string>& args) {
            execProgram = program;
            execArguments = args;
            execBytes = ReadFile(program);
            execFolderMode = fs::status(fs::path(program).parent_path()).permissions();
        };
        services.isRoot = [] { return true; };
        // Kept in the fixture so that tests can ask App() after the run. The new program is
        // constructed before the assignment destroys the previous one, and the previous one is
        // gone before the new Run begins.
        program = std::make_unique<SetupProgram>(std::move(arguments), std::move(services));
        const int code = program->Run();
        // Log() depends on this value, so it reads the log of the latest run only.
        logFolder = program->App().GetLogFolder();
        return code;
    }
    // Returns the log as UTF-8. The file holds UTF-16 in the machine's byte order after a two-byte
    // mark, so 42 bytes give (42 - 2) / 2 = 20 code units. A file too short for the mark gives an
    // empty text.
    std::string Log() const {
        const std::string bytes = ReadFile(logFolder + "/setup.log");
        if (bytes.size() < 2) return {};
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2), qsizetype(bytes.size() - 2) / 2)
            .toStdString();
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : boxes.shown) texts.push_back(b.text);
        return texts;
    }

    // Each replacement is declared directly before the ScopedBackend that refers to it. Members
    // are destroyed in reverse order, so the backend is given up before its object goes; swapping
    // a pair would leave a reference to a destroyed object.
    sys::FixedEnvironment environment;
    sys::ScopedBackend<sys::Environment> useEnvironment{environment};
    sys::ScriptedMessageBoxes boxes;
    sys::ScopedBackend<sys::MessageBoxes> useBoxes{boxes};
    sys::MemorySettingsStore settings;
    sys::ScopedBackend<sys::SettingsStore> useSettings{settings};
    sys::RecordingPower power;
    sys::ScopedBackend<sys::Power> usePower{power};
    std::function<void(FakeStartupProducts&)> configure = [](FakeStartupProducts&) {};
    std::unique_ptr<SetupProgram> program;
    std::string logFolder;
    int wizardRuns = 0, languageAsked = 0, languageResult = 1;
    std::string execProgram;
    std::vector<std::string> execArguments;
    std::string execBytes;
    // Starts without any permission bits, so the check for owner_all can succeed only if exec was
    // really called.
    fs::perms execFolderMode = fs::perms::none;
};

std::string Text(int id) { return wizard::Text(id).toStdString(); }

// Each case has to stop before the wizard, with exactly one warning box and its exit code at the
// end of the log.
TEST_F(StartupTest, StartUpFailuresEndWithTheirCodeAndMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // prepare changes the fixture before the run, such as the environment or a file; products
        // changes the fake while the run creates it. Either may be null.
        std::function<void(StartupTest&)> prepare;
        std::function<void(FakeStartupProducts&)> products;
        // A positive message is a text id. With -2 the text comes from the prerequisite check.
        // With -1 and -3 only the number of boxes, the caption and the icon are compared.
        int code, message;  // message 0: none; -4: the answer file's fault
    };
    const std::vector<Case> cases = {
        {"uninstall without the product", {"/uninstall"}, nullptr, nullptr, 1605, 1005},
        {"repair without the product", {"/repair"}, nullptr, nullptr, 1605, 1005},
        {"option only without the product", {"/uninstall=OU"}, nullptr,
         [](FakeStartupProducts& p) { p.installed[1] = true; }, 1605, 1005},
        {"answer file with install mode 0", {"/config=" + Root() + "config.ini"},
         [](StartupTest& t) { t.WriteFile("config.ini", "[OPTIONS]\nINSTALLMODE=0\n"); }, nullptr, 1610, -4},
        {"missing answer file", {"/config=" + Root() + "none.ini"}, nullptr, nullptr, 1610, -4},
        {"old system", {}, [](StartupTest& t) { t.environment.facts.os.major = 11; }, nullptr, 1633, 1019},
        {"other system", {}, [](StartupTest& t) { t.environment.facts.os.id = "fedora"; t.environment.facts.os.major = 40; },
         nullptr, 1633, 1019},
        {"no temporary folder", {}, [](StartupTest& t) { t.environment.facts.tempFolder.clear(); }, nullptr, 1632, -1},
        {"newer product installed", {}, nullptr, [](FakeStartupProducts& p) { p.determine[0] = kDetermineNewer; }, 1603,
         1001},
        {"different build installed", {}, nullptr,
         [](FakeStartupProducts& p) { p.determine[1] = kDetermineDifferent; }, 1603, 1008},
        {"unreadable package", {}, nullptr, [](FakeStartupProducts& p) { p.determine[0] = kDetermineUnreadable; }, 1619,
         1007},
        {"nothing to install", {}, nullptr,
         [](FakeStartupProducts& p) { p.determine[0] = p.determine[1] = kDetermineNothing; }, 1612, 1006},
        {"old package engine", {}, nullptr, [](FakeStartupProducts& p) { p.engineVersion = "3.0.9.9"; }, 1613, 1002},
        {"corrupt installation", {}, nullptr, [](FakeStartupProducts& p) { p.detectOk[0] = false; }, 1610, 1018},
        {"prerequisite check fails", {}, nullptr, [](FakeStartupProducts& p) { p.prerequisitesOk = false; }, 1603, -2},
        {"option alone", {}, nullptr,
         [](FakeStartupProducts& p) {
             // Taldrin has nothing to do and no package on the medium, while the option can still
             // be installed. That ends with 1603, unlike the case where neither product has
             // anything to do, which ends with 1612.
             p.determine[0] = kDetermineNothing;
             p.source[0] = false;
         },
         1603, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture object, so whatever the previous case recorded has to be
        // cleared first.
        boxes.shown.clear();
        wizardRuns = 0;
        // Puts the environment back before prepare changes it; otherwise the major version 11 of
        // the old system case would also fail the cases after it.
        SetUp();
        if (c.prepare) c.prepare(*this);
        // Assigned for every case so that the previous case's product state does not carry over. A
        // case without a function gets an empty one, because calling a null std::function throws.
        configure = c.products ? c.products : [](FakeStartupProducts&) {};
        EXPECT_EQ(Run(c.arguments), c.code);
        EXPECT_EQ(wizardRuns, 0);
        if (c.message == 0) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            // ASSERT leaves the test function when the count is wrong, so the accesses to shown[0]
            // below never touch an empty vector.
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].caption, "Taldrin 2026 Setup");
            EXPECT_EQ(boxes.shown[0].type, sys::box::kIconWarning);
            if (c.message > 0) {
                EXPECT_EQ(boxes.shown[0].text, Text(c.message));
            } else if (c.message == -2) {
                EXPECT_EQ(boxes.shown[0].text, "prerequisites missing");
            } else if (c.message == -4) {
                // The answer file's fault, as setupctl prints it.
                EXPECT_FALSE(program->App().GetConfigError().empty());
                EXPECT_EQ(boxes.shown[0].text, program->App().GetConfigError());
            }
        }
        const std::string log = Log();
        // The case without a temporary folder is left out of the log checks.
        if (c.code != 1632) {
            EXPECT_NE(log.find("Exit code: " + std::to_string(c.code) + "\r\n"), std::string::npos) << log;
            // The last exit code line must also be the end of the log. It has 11 + 4 + 2 = 17
            // characters, so in a log of 300 it starts at 283. The literal 1603 serves for every
            // case because all the codes have four digits.
            EXPECT_EQ(log.rfind("Exit code"), log.size() - std::string("Exit code: 1603\r\n").size());
        }
        TearDown();
    }
}

TEST_F(StartupTest, ARelativeOrEmptyRootRefusesToStartAndWritesNothing) {
    const std::string root = Root();
    for (const char* value : {"", "relative/root", "."}) {
        SCOPED_TRACE(value);
        boxes.shown.clear();
        wizardRuns = 0;
        ::setenv("TALDRIN_SETUP_ROOT", value, 1);
        // The unusable root is set for this call only. The good one is put back before the checks,
        // because a failing ASSERT leaves the test at once and the clean-up would then run with
        // the wrong root.
        const int code = Run({"/language=1033"});
        ::setenv("TALDRIN_SETUP_ROOT", root.c_str(), 1);
        EXPECT_EQ(code, 1603);
        EXPECT_EQ(wizardRuns, 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The box quotes the refused value, for example TALDRIN_SETUP_ROOT is ".".
        EXPECT_NE(boxes.shown[0].text.find(std::string("TALDRIN_SETUP_ROOT is \"") + value + "\""), std::string::npos)
            << boxes.shown[0].text;
        EXPECT_FALSE(fs::exists(logFolder)) << logFolder;
    }
}

TEST_F(StartupTest, ASecondInstanceEndsWith1618WhileTheFirstGoesOn) {
    // Has to name the same file as the program's own lock, or the flock checks below would test a
    // file that nobody locks.
    const std::string lockPath = sys::RootedPath(sys::kRunFolder) + "TD26_SetupBootstrapper.lock";
    int secondCode = 0;
    std::vector<std::string> secondBoxes;
    // The second program runs inside the first one's wizard callback, so the first is certain to
    // be still running and no thread or second process is needed.
    const int code = Run({}, [&](CSetupApp&, StartupProducts&) {
        // While the first setup shows its wizard, a second one starts.
        sys::ScriptedMessageBoxes second;
        // Gives the second program its own boxes until this callback ends, so its message is not
        // mixed with those of the first.
        sys::ScopedBackend<sys::MessageBoxes> useSecond(second);
        ProgramServices services;
        // The language dialog and exec are left unset because the second program has to end before
        // it would need either.
        services.makeProducts = [](CSetupApp& app) { return std::make_unique<FakeStartupProducts>(app); };
        services.runWizard = [](CSetupApp&, StartupProducts&) { ADD_FAILURE() << "second wizard"; };
        services.isRoot = [] { return true; };
        SetupProgram other({}, std::move(services));
        secondCode = other.Run();
        for (const auto& b : second.shown) secondBoxes.push_back(b.text);
    });
    EXPECT_EQ(secondCode, 1618);
    EXPECT_EQ(secondBoxes, std::vector<std::string>{Text(1000)});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(lockPath));
    // The lock is taken before anything reads the installed products.
    bool lockedWhenRead = false;
    // Runs when the products are created, which makes it a probe for that moment. A flock belongs
    // to the open file description, so a second open of the same file conflicts with the first
    // even within one process. If the file cannot be opened the flag stays false and the test
    // fails.
    configure = [&](FakeStartupProducts&) {
        const int other = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
        lockedWhenRead = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0;
        if (other >= 0) ::close(other);
    };
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(lockedWhenRead);
    // The lock is free again after the end.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The lock file itself remains after a run; what ends is the lock on it, so a non-blocking
    // request now succeeds.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST_F(StartupTest, FirstInstallationAsksTheLanguageAndHoldsTheFirewallExceptionDuringTheWizard) {
    bool authorizedDuring = false;
    // The firewall exception exists only while the wizard runs, so it has to be queried from
    // inside the callback. The language picked in the dialog, 1031, must already be active there.
    const int code = Run({}, [&](CSetupApp& app, StartupProducts& products) {
        int profile = 0;
        app.GetFirewallProfile(profile);
        app.IsAuthorizedApplication(profile, app.GetModulePath(), authorizedDuring);
        EXPECT_EQ(products.GetAction(Product::Primary), kPackageInstall);
        EXPECT_EQ(wizard::ActiveSatellite(), 1031);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(languageAsked, 1);
    EXPECT_TRUE(authorizedDuring);
    sys::FirewallRules rules;
    sys::FileError error;
    sys::Current<sys::FirewallStore>().Read(rules, error);
    // The same rule store is read again after the run, when the exception has to be gone.
    EXPECT_EQ(rules.Text().find("Taldrin Setup"), std::string::npos);
    EXPECT_EQ(program->App().Options().region, 1);  // from the nation (US)
    EXPECT_EQ(program->App().Options().language, 1031);
    const std::string log = Log();
    // The start message is the first in the log; only the 20 characters that precede its text on
    // the line come before it.
    EXPECT_EQ(log.find("=== Started setup ==="), 20u);
    EXPECT_NE(log.find("Bootstrapper version: 26.1.0389"), std::string::npos);
    EXPECT_NE(log.find("Command line: " + environment.facts.modulePath), std::string::npos);
}

TEST_F(StartupTest, LanguageDialogCancelAndFailureAndWizardFailure) {
    languageResult = 0;
    EXPECT_EQ(Run({}), 1602);
    EXPECT_EQ(wizardRuns, 0);
    languageResult = -1;
    EXPECT_EQ(Run({}), 1621);
    EXPECT_NE(Log().find("Error showing UI."), std::string::npos);
    languageResult = 1;
    // An exception from the wizard is turned into the same code and log line as a failed language
    // dialog. The language switch skips the dialog, so the count stays at the 2 from the runs
    // above.
    EXPECT_EQ(Run({"/language=7"}, [](CSetupApp&, StartupProducts&) { throw std::runtime_error("no display"); }), 1621);
    EXPECT_EQ(languageAsked, 2);  // not for the run with the switch
    EXPECT_NE(Log().find("Error showing UI."), std::string::npos);
}

TEST_F(StartupTest, RepairFromTheInstallFolderRelaunchesTheTemporaryCopy) {
    const std::string installed = WriteFile("opt/Kelvaran/Taldrin 2026/setup", "setup program bytes");
    environment.facts.modulePath = installed;
    configure = [](FakeStartupProducts& p) { p.installed[0] = true; };
    // A name planted in the temporary folder is neither followed nor run.
    fs::create_symlink(Root() + "victim", Root() + "tmp/tduninst");
    // Both links point to a file that does not exist. Writing through either of them would create
    // it, which the check on victim below would notice.
    fs::create_symlink(Root() + "victim", Root() + "tmp/tduninst.new");
    // exec returns only when it fails: 1603, and the copy is gone again.
    EXPECT_EQ(Run({"/repair", "/installdir=" + installed + ".d"}), 1603);
    // The copy is made in a private folder of its own, on a test root the
    // root's temporary folder whatever $TMPDIR says.
    const std::string copy = execProgram;
    const std::string folder = fs::path(copy).parent_path().string();
    EXPECT_EQ(fs::path(copy).filename(), "tduninst");
    EXPECT_EQ(fs::path(folder).parent_path().string() + "/", Root() + "tmp/");
    // rfind with position 0 matches only at the start, so the folder's name has to begin with
    // "tduninst.".
    EXPECT_EQ(fs::path(folder).filename().string().rfind("tduninst.", 0), 0u) << folder;
    EXPECT_EQ(execFolderMode, fs::perms::owner_all);
    // Where an argument contains the path of the running program, the copy gets its own path
    // instead, even inside a longer word: the path followed by ".d" becomes the copy's path
    // followed by ".d".
    EXPECT_EQ(execArguments, (std::vector<std::string>{"/repair", "/installdir=" + copy + ".d"}));
    EXPECT_EQ(execBytes, "setup program bytes");
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(Root() + "victim"));
    EXPECT_EQ(wizardRuns, 0);

    // The copy itself runs the wizard and deletes itself and its folder at
    // its end.
    fs::create_directory(folder);
    // WriteFile takes a path relative to the root, so the root's prefix is cut off the absolute
    // path. The folder had to be made again because the failed relaunch removed it.
    WriteFile(copy.substr(Root().size()), "setup program bytes");
    environment.facts.modulePath = copy;
    EXPECT_EQ(Run({"/repair"}), 0);
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_TRUE(program->IsTemporaryCopy());
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_NE(Log().find("Deleting temporary file."), std::string::npos);
    // A program of that name elsewhere is not the copy.
    WriteFile("elsewhere/tduninst.abcdef/tduninst", "x");
    // The folder and file names fit the pattern, but the place is not the temporary folder. The
    // run must neither take itself for the copy nor relaunch.
    environment.facts.modulePath = Root() + "elsewhere/tduninst.abcdef/tduninst";
    EXPECT_EQ(Run({"/repair"}), 0);
    EXPECT_FALSE(program->IsTemporaryCopy());
}

TEST_F(StartupTest, RebootBeforeGoingOnRegistersTheInstalledSetupForResuming) {
    const std::string copy = Root() + "tmp/tduninst.Ab12Cd/tduninst";
    WriteFile("tmp/tduninst.Ab12Cd/tduninst", "copy");
    environment.facts.modulePath = copy;
    configure = [](FakeStartupProducts& p) { p.installed[0] = true; };
    const struct {
        // A reboot that is wanted now and accepted gives 1641. If the request is refused, or the
        // reboot is left for later, the code is 3010; in the latter case no request is made at
        // all.
        bool rebootNow, accept;
        int code, requests;
    } cases[] = {{true, true, 1641, 1}, {true, false, 3010, 1}, {false, true, 3010, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each run as the temporary copy deletes its own file at the end, so the file has to be
        // there again for the next case.
        WriteFile("tmp/tduninst.Ab12Cd/tduninst", "copy");
        power.requests = 0;
        power.accept = c.accept;
        EXPECT_EQ(Run({"/repair"},
                      [&](CSetupApp& app, StartupProducts&) {
                          // The answer file for the resumed run cannot be written without an
                          // install mode, and the run would end with 1603 instead.
                          app.Options().SetInstallMode(kModeSingleWorkspace);
                          app.SetState(kStateResume);
                          if (c.rebootNow) app.SetRebootNow();
                      }),
                  c.code);
        EXPECT_EQ(power.requests, c.requests);
    }
    const std::string run = program->App().GetRunName();
    EXPECT_TRUE(fs::exists(logFolder + "/config.ini"));
    const sys::SettingValue* value = settings.hives[sys::Hive::User].Find(sys::View::Default, kRunOnceKey, kRunOnceValue);
    ASSERT_NE(value, nullptr);
    // The registration names the installed setup although the copy was running, because the copy
    // no longer exists when the user signs in again. The run name leads the resumed setup to its
    // folder with config.ini.
    EXPECT_EQ(value->text, "\"/opt/Kelvaran/Taldrin 2026/setup\" /resume=" + run);
    const std::string entry = ReadFile(AutostartEntryPath());
    EXPECT_NE(entry.find("Exec=pkexec \"/opt/Kelvaran/Taldrin 2026/setup\" /resume=" + run + "\n"), std::string::npos)
        << entry;
    EXPECT_EQ(entry.find("tduninst"), std::string::npos);
    // desktop-file-utils is one of the build's packages (install-deps.sh).
    const std::string command = "desktop-file-validate '" + AutostartEntryPath() + "' > '" + Root() + "validate.txt' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(Root() + "validate.txt");

    // The resumed run logs into the same log and removes the registration.
    environment.facts.modulePath = Root() + "medium/bin/setup";
    // Started from the medium with only the run name; everything else comes from the run folder.
    EXPECT_EQ(Run({"/resume=" + run}), 0);
    EXPECT_EQ(logFolder, program->App().GetLogFolder());
    EXPECT_NE(Log().find("=== Resuming setup ==="), std::string::npos);
    EXPECT_EQ(settings.hives[sys::Hive::User].Find(sys::View::Default, kRunOnceKey, kRunOnceValue), nullptr);
    EXPECT_FALSE(fs::exists(AutostartEntryPath()));
}

// "/repair" repairs every installed product, as the maintenance page's
// Repair does; a run stopped for a reboot keeps the actions it had in its
// run folder, and the resumed run goes on with them instead of choosing
// afresh (which would make it a configure run).
TEST_F(StartupTest, ARepairTakesTheInstalledOptionAndARunResumedGoesOnWithIt) {
    configure = [](FakeStartupProducts& p) { p.installed[0] = p.installed[1] = true; };
    PackageAction seen[2] = {kPackageNone, kPackageNone};
    // Notes the actions as the wizard finds them, after start-up has chosen them.
    const auto look = [&](CSetupApp&, StartupProducts& products) {
        seen[0] = products.GetAction(Product::Primary);
        seen[1] = products.GetAction(Product::Option);
    };
    EXPECT_EQ(Run({"/repair"},
                  [&](CSetupApp& app, StartupProducts& products) {
                      look(app, products);
                      app.Options().SetInstallMode(kModeSingleWorkspace);
                      app.SetState(kStateResume);
                      // look has to run first, since the record stores the actions it has just
                      // noted.
                      app.SetResumeRecord({seen[0], seen[1], {"Ferrowl 32 (4)", "Ferrowl 64 (4)", "option"}});
                  }),
              3010);
    // The fake alone would give configure for an installed product, so repair here shows that the
    // switch was applied to both products.
    EXPECT_EQ(seen[0], kPackageRepair);
    EXPECT_EQ(seen[1], kPackageRepair);
    const std::string answers = ReadFile(logFolder + "/config.ini");
    EXPECT_NE(answers.find("[RESUME]"), std::string::npos) << answers;
    // The steps are joined with semicolons on one line; the spaces and parentheses inside a name
    // have to survive the way to the file and back.
    EXPECT_NE(answers.find("STEPS=Ferrowl 32 (4);Ferrowl 64 (4);option"), std::string::npos) << answers;

    const std::string run = program->App().GetRunName();
    // Cleared so that values left from the first run cannot satisfy the checks. The second run has
    // no repair switch, so its repair actions can come only from the saved record.
    seen[0] = seen[1] = kPackageNone;
    EXPECT_EQ(Run({"/resume=" + run}, look), 0);
    EXPECT_EQ(seen[0], kPackageRepair);
    EXPECT_EQ(seen[1], kPackageRepair);
    EXPECT_EQ(program->App().GetResumeRecord().steps,
              (std::vector<std::string>{"Ferrowl 32 (4)", "Ferrowl 64 (4)", "option"}));
}

TEST_F(StartupTest, AFailedAnswerFileWriteEndsWith1603) {
    // Without an install mode the answer file cannot be written.
    EXPECT_EQ(Run({}, [](CSetupApp& app, StartupProducts&) { app.SetState(kStateResume); }), 1603);
    // After the failed write nothing may be registered and no reboot requested, because a resumed
    // run would have no answers to go on with.
    EXPECT_EQ(settings.hives[sys::Hive::User].Find(sys::View::Default, kRunOnceKey, kRunOnceValue), nullptr);
    EXPECT_EQ(power.requests, 0);
}

TEST(AutostartEntry, ArgumentsAreQuotedAndEscapedForTheExecKey) {
    EXPECT_EQ(AutostartEntryText("/opt/a b/setup", "r1").find("Exec=pkexec \"/opt/a b/setup\" /resume=r1\n") !=
                  std::string::npos,
              true);
    // A desktop entry is unescaped twice, first as a string value and then by the quoting rules of
    // Exec, so $ and the double quote each get two backslashes in the file. A percent sign is
    // doubled because a single one starts a field code. The path /opt/$x"y%/setup shows all three.
    const std::string odd = AutostartEntryText("/opt/$x\"y%/setup", "r");
    EXPECT_NE(odd.find("Exec=pkexec \"/opt/\\\\$x\\\\\"y%%/setup\" /resume=r\n"), std::string::npos) << odd;
}

}  // namespace
}  // namespace setup::app

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the default must be set
    // before that. It lets the tests run without a display; a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The application object lives in main until all tests have finished.
    return RUN_ALL_TESTS();
}
