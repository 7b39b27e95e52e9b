/*
 * Drives the prerequisite packages against a test root in which apt-get and the program launcher
 * are recorders, while the dpkg tools that build packages and read versions stay real. A test
 * scripts what the recorder reports, runs a package alone or in a sequence, then compares the
 * recorded calls, the application's state and the files left under the root. The root's dpkg
 * status file ties it together: the recorder appends what it "installs" there, and the next
 * detection reads it back. The fixture empties that file before each test, so nothing counts as
 * installed at the start.
 */
#include <filesystem>
#include <fstream>

#include "debian_packages.h"
#include "firewall_rules.h"
#include "packages_fixture.h"
#include "prerequisites.h"
#include "process.h"
#include "setup_root.h"

namespace setup::testing {
namespace {
namespace sys = platform::sys;

// apt-get as recorded: it "installs" what it is given by adding it to the
// dpkg status file under the test root (so the real dpkg-query finds it),
// reports the scripted status lines and ends with the scripted code.  The
// version queries stay the real tools'.
class RecordingApt : public SystemDebianPackages {
public:
    // Each call is recorded before anything else, so a run that is scripted to fail still counts
    // in the tests.
    AptRun RunAptGet(const std::vector<std::string>& arguments, const std::string&,
                     const std::function<void(const std::string&)>& status) override {
        runs.push_back(arguments);
        for (const std::string& line : statusLines) {
            // The address comparison finds the middle line without an index: with three lines,
            // size / 2 is 1, so the hook runs once, just before the second line is reported. With
            // no status lines the loop is empty and the hook is not called.
            if (during && &line == &statusLines[statusLines.size() / 2]) during();
            if (status) status(line);
        }
        AptRun run;
        run.started = true;
        run.exitCode = exitCode;
        run.lastError = lastError;
        // A failed run leaves the dpkg status alone. With exit code 0 the packages are written
        // even when lastError is set, so the caller sees an error beside an installed package.
        if (exitCode != 0) return run;
        // The packages start at index 5, after "install", "-y", "--no-install-recommends", "-o"
        // and "APT::Status-Fd=3". A change in the number of leading switches must be followed here
        // and in the server test, which skips the same five.
        for (std::size_t i = 5; i < arguments.size(); ++i) {
            const std::string& a = arguments[i];
            std::string package = a, version = archiveVersion;
            // A package file gives its own version, and its name is the file name up to the first
            // '_': "taldrin-test-lib_1.2-1_all.deb" becomes "taldrin-test-lib". Anything else is
            // taken as a package name and gets archiveVersion.
            if (a.ends_with(".deb")) {
                version = PackageFileVersion(a);
                package = std::filesystem::path(a).filename().string();
                package = package.substr(0, package.find('_'));
            }
            // Appending keeps the packages of earlier runs, and the empty line at the end closes
            // the stanza so that the next one is read as a separate package.
            std::ofstream(sys::RootedPath("/var/lib/dpkg/status"), std::ios::app)
                << "Package: " << package << "\nStatus: install ok installed\nVersion: " << version
                << "\nArchitecture: all\nMaintainer: Test <test@example.org>\nDescription: test\n\n";
        }
        return run;
    }
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> statusLines;
    int exitCode = 0;
    // Handed back whatever the exit code is, which lets a test pair an error line with exit code
    // 0.
    std::string lastError;
    std::string archiveVersion = "1.0";
    std::function<void()> during;
};

// Programs as recorded; pg_createcluster leaves the cluster's files.
class FakeLauncher : public sys::ProcessLauncher {
    // A process that is over as soon as it starts, with exit code 0, so a wait or a poll returns
    // at once.
    struct Ended : sys::RunningProcess {
        int Id() const override { return 1; }
        sys::ProcessExit Wait() override { return {sys::ProcessExit::Kind::Exited, 0}; }
        std::optional<sys::ProcessExit> Poll() override { return Wait(); }
        bool Terminate() override { return true; }
    };

public:
    // The call is stored as one flat list with the program at index 0 and its arguments after it;
    // the start itself succeeds every time.
    std::unique_ptr<sys::RunningProcess> Start(const sys::ProcessRequest& request, std::string&) override {
        std::vector<std::string> call = {request.program};
        call.insert(call.end(), request.arguments.begin(), request.arguments.end());
        calls.push_back(call);
        // The tool's name is at index 2 because the tools are started through env, with the
        // PG_CLUSTER_CONF_ROOT assignment at index 1. The size test comes first so that short
        // calls are not indexed past their end.
        if (call.size() > 2 && call[0] == "env" && call[2] == "pg_createcluster") {
            const std::string folder = CSQLServerPackage::ClusterFolder();
            std::filesystem::create_directories(folder);
            // Starting contents for the server package to edit; the test later checks where its
            // own lines went in relation to these.
            std::ofstream(folder + "/postgresql.conf") << "port = 5433\n";
            std::ofstream(folder + "/pg_hba.conf") << "local all postgres peer\n";
            std::ofstream(folder + "/pg_ident.conf") << "# MAPNAME SYSTEM-USERNAME PG-USERNAME\n";
        }
        return std::make_unique<Ended>();
    }
    std::vector<std::vector<std::string>> calls;
};

class Prerequisites : public PackagesTest {
protected:
    void SetUp() override {
        PackagesTest::SetUp();
        WriteFile("var/lib/dpkg/status", "");
    }
    // A package file in the medium's redist folder.
    std::string BuildDeb(const std::string& package, const std::string& version) {
        const std::string tree = Root() + "debtree/" + package;
        std::filesystem::create_directories(tree + "/DEBIAN");
        std::ofstream(tree + "/DEBIAN/control") << "Package: " << package << "\nVersion: " << version
                                                << "\nArchitecture: all\nMaintainer: Test <test@example.org>\n"
                                                   "Description: a package for the tests\n";
        // Name, version and architecture are joined by '_', the form the recorder splits again to
        // get the package name.
        const std::string deb = Root() + "medium/redist/" + package + "_" + version + "_all.deb";
        // With --root-owner-group the archive's entries belong to root whoever runs the test. The
        // quotes keep paths with spaces whole.
        const std::string command = "dpkg-deb --build --root-owner-group '" + tree + "' '" + deb + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return deb;
    }
    // Needs taldrin-test-lib at 1.0 or above; 10000 is the end of its progress range, as the
    // positions in the first test show.
    std::shared_ptr<CDebianPackage> Library() {
        return std::make_shared<CDebianPackage>(*app, "Test library", std::vector<DebianRequirement>{{"taldrin-test-lib", "1.0"}},
                                                10000);
    }
    RecordingApt apt;
    // Declared after apt and so destroyed before it: the backend is gone while the recorder still
    // exists.
    sys::ScopedBackend<DebianPackages> aptBackend{apt};
};

TEST_F(Prerequisites, ARedistPackageIsInstalledThroughAptThenFoundAndSkipped) {
    const std::string deb = BuildDeb("taldrin-test-lib", "1.2-1");
    // The first tenth of the 10000 is the download and the rest follows the percentages: 0 gives
    // 1000, 50 gives 1000 + 9000 * 0.5 = 5500 and 100 gives 10000.
    apt.statusLines = {"pmstatus:taldrin-test-lib:0.0000:Preparing to unpack",
                       "pmstatus:taldrin-test-lib:50.0000:Unpacking taldrin-test-lib (all)",
                       "pmstatus:taldrin-test-lib:100.0000:Installed taldrin-test-lib (all)"};
    RecordingHandler handler;
    RunAlone(Library(), handler);
    EXPECT_EQ(app->GetState(), kStateNone) << ::testing::PrintToString(handler.Calls());
    ASSERT_EQ(apt.runs.size(), 1u);
    EXPECT_EQ(apt.runs[0], (std::vector<std::string>{"install", "-y", "--no-install-recommends", "-o", "APT::Status-Fd=3", deb}));
    // The download part is done at once for a package file; the rest follows dpkg.
    EXPECT_EQ(handler.Calls("position "),
              (std::vector<std::string>{"position 1000", "position 5500", "position 10000", "position 10000"}));

    auto again = Library();
    EXPECT_EQ(again->Validate(), kActionSkip);
    // The recorder wrote 1.2-1, read from the package file; the Debian revision "-1" plays no part
    // in the dotted version.
    EXPECT_EQ(again->GetInstalledVersion(), DottedVersion::Parse("1.2"));
    RunAlone(again, handler);
    // Still one run: the skipped package did not reach apt-get again.
    EXPECT_EQ(apt.runs.size(), 1u);
}

TEST_F(Prerequisites, VersionsFollowDebianOrderAndMissingFilesComeByName) {
    WriteFile("var/lib/dpkg/status",
              "Package: taldrin-test-lib\nStatus: install ok installed\nVersion: 1.0~rc1\nArchitecture: all\n"
              "Maintainer: T <t@example.org>\nDescription: t\n\n");
    auto old = Library();
    EXPECT_EQ(old->Validate(), kActionRun);  // 1.0~rc1 is below 1.0
    // No package file was built for this test, so the source is the bare name, which apt looks up
    // in its archives.
    EXPECT_EQ(old->InstallSources(), std::vector<std::string>{"taldrin-test-lib"});
}

TEST_F(Prerequisites, AFailingInstallGives1603WithAptsErrorLine) {
    // The order matters: the case with exit code 0 records the library as installed, so a case
    // after it would find version 1.0 and be skipped.
    struct Case {
        const char* what;
        int exitCode;
        const char* lastError;
        const char* text;
    } cases[] = {
        {"apt fails", 100, "E: Unable to locate package taldrin-test-lib", "Exit code: 100\nE: Unable to locate package taldrin-test-lib"},
        {"dpkg reports a failure, apt ends with 0", 0, "subprocess installed post-installation script returned error exit status 1",
         "Exit code: 0\nsubprocess installed post-installation script returned error exit status 1"},
    };
    for (const Case& c : cases) {
        apt.exitCode = c.exitCode;
        apt.lastError = c.lastError;
        // The application is shared by the cases and would otherwise still hold the failed state
        // of the case before.
        app->SetState(kStateNone);
        RecordingHandler handler;
        auto library = Library();
        RunAlone(library, handler);
        EXPECT_EQ(app->GetState(), kStateFailed) << c.what;
        EXPECT_EQ(app->GetExitCode(), 1603) << c.what;
        EXPECT_EQ(library->GetErrorText(), c.text) << c.what;
        // The handler is new in each case, so this counts the message boxes of one failure only.
        EXPECT_EQ(handler.Calls("box ").size(), 1u) << c.what;
    }
}

TEST_F(Prerequisites, ACancelDuringAptTakesEffectWhenAptHasEnded) {
    BuildDeb("taldrin-test-lib", "1.2-1");
    apt.statusLines = {"pmstatus:taldrin-test-lib:0:a", "pmstatus:taldrin-test-lib:50:b", "pmstatus:taldrin-test-lib:100:c"};
    // Runs before the "50" line, so the cancel arrives while apt still has output to report.
    apt.during = [&] { app->GetSequence().Cancel(); };
    auto library = Library();
    auto next = std::make_shared<ScriptedAction>("Next", 10);
    app->GetSequence().Clear();
    app->GetSequence().Add(library);
    app->GetSequence().Add(next);
    RecordingHandler handler;
    app->GetSequence().Run(handler);
    EXPECT_EQ(app->GetState(), kStateCancelled);
    EXPECT_EQ(app->OutcomeCode(), 1602);
    EXPECT_EQ(handler.Calls("position ").back(), "position 10000");  // apt ran to its end
    // The package stays installed after the cancel; apt's work is not taken back.
    EXPECT_TRUE(library->Detect() && library->IsDetected());
    EXPECT_EQ(next->executions, 0);
}

TEST_F(Prerequisites, TheServerPackageMakesTheClusterAndItsFirewallRules) {
    FakeLauncher launcher;
    sys::ScopedBackend<sys::ProcessLauncher> launcherBackend(launcher);
    apt.archiveVersion = "15.18-0+deb12u1";
    auto server = std::make_shared<CSQLServerPackage>(*app);
    app->Options().sqlExpress = false;
    // The same object is validated again after the option changes, so the answer must come from
    // the current option and not from construction.
    EXPECT_EQ(server->Validate(), kActionSkip);  // not wanted
    app->Options().sqlExpress = true;
    RecordingHandler handler;
    RunAlone(server, handler);
    EXPECT_EQ(app->GetState(), kStateNone) << ::testing::PrintToString(handler.Calls());
    ASSERT_EQ(apt.runs.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(apt.runs[0].begin() + 5, apt.runs[0].end()),
              (std::vector<std::string>{"postgresql-15", "postgresql-common"}));
    ASSERT_EQ(launcher.calls.size(), 3u);
    // The tools run with the root's configuration; on a test root the
    // cluster's data and log lie below it.
    const std::string conf = "PG_CLUSTER_CONF_ROOT=" + CSQLServerPackage::ClusterConfigurationRoot();
    EXPECT_EQ(conf, "PG_CLUSTER_CONF_ROOT=" + sys::RootedPath("/etc/postgresql"));
    // What follows "--" is passed on to initdb: peer login over the local socket and scram-sha-256
    // over the network.
    EXPECT_EQ(launcher.calls[0],
              (std::vector<std::string>{"env", conf, "pg_createcluster", "--start-conf=auto", "-d",
                                        Root() + "var/lib/postgresql/15/taldrin", "-l",
                                        Root() + "var/log/postgresql/postgresql-15-taldrin.log", "-o",
                                        "listen_addresses=*", "15", "taldrin", "--", "--auth-local=peer",
                                        "--auth-host=scram-sha-256"}));
    // The restart comes before createuser, which needs a running server to connect to.
    EXPECT_EQ(launcher.calls[1], (std::vector<std::string>{"env", conf, "pg_ctlcluster", "15", "taldrin", "restart"}));
    // The installing account's role, made once with the new cluster.
    EXPECT_EQ(launcher.calls[2], (std::vector<std::string>{"env", conf, "createuser", "--cluster", "15/taldrin", "-U",
                                                           "postgres", "--superuser", "root"}));
    const std::string folder = CSQLServerPackage::ClusterFolder();
    // The first map line lets the system user root log in as postgres, which createuser -U
    // postgres relies on. The second maps every system user to the role of the same name through
    // the captured \1.
    EXPECT_EQ(ReadFile(folder + "/pg_ident.conf"), "# MAPNAME SYSTEM-USERNAME PG-USERNAME\ntaldrin root postgres\ntaldrin /^(.*)$ \\1\n");
    // A result of 0 from rfind means the file begins with this line. PostgreSQL uses the first
    // entry that matches, so below "local all postgres peer" the map would not apply to postgres.
    EXPECT_EQ(ReadFile(folder + "/pg_hba.conf").rfind("local all all peer map=taldrin\n", 0), 0u);
    sys::FirewallRules rules;
    sys::FileError error;
    ASSERT_EQ(sys::Current<sys::FirewallStore>().Read(rules, error), sys::ReadStatus::Ok);
    const std::string text = rules.Text();
    EXPECT_NE(text.find("Taldrin (SQLServer-In)"), std::string::npos) << text;
    EXPECT_NE(text.find("Taldrin (SQLBrowser-In)"), std::string::npos) << text;

    // Installed and clustered: nothing more to do.
    EXPECT_EQ(std::make_shared<CSQLServerPackage>(*app)->Validate(), kActionSkip);
}

}  // namespace
}  // namespace setup::testing
