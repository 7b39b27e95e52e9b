/*
 * Runs the packages that come from the Debian archives, and the database server's package with its
 * cluster, under a test root with the outside programs replaced. Fakes for apt-get and the process
 * launcher are put in place as scoped backends; they record what they are asked to run and leave
 * the files that later steps look for. The dpkg status file under the root is the shared state:
 * the fake apt-get appends to it and detection reads it back. Version order and status parsing are
 * also checked alone, the order against the machine's own dpkg. The tests therefore need dpkg and
 * dpkg-deb where they run.
 */
#include <cstdlib>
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

// apt-get as recorded, standing for a machine of its own: its packages are
// those of the dpkg status file under the test root, apt-get "installs"
// what it is given by adding it there, reports the scripted status lines
// and ends with the scripted code.  The status reading and the version
// order stay the real backend's.
class RecordingApt : public SystemDebianPackages {
public:
    // Plays the status lines first and applies the result afterwards, so whatever during does
    // happens while the packages are not yet in the status file.
    AptRun RunAptGet(const std::vector<std::string>& arguments, const std::string&,
                     const std::function<void(const std::string&)>& status) override {
        runs.push_back(arguments);
        for (const std::string& line : statusLines) {
            // Comparing addresses finds the middle line by place and not by text, so equal lines
            // cannot fire it twice. With three lines during runs before the second one is
            // reported. An empty list never enters the loop, so the index stays in range.
            if (during && &line == &statusLines[statusLines.size() / 2]) during();
            if (status) status(line);
        }
        AptRun run;
        run.started = true;
        run.exitCode = exitCode;
        // Set for exit code 0 too, since a dpkg failure can be reported although apt-get itself
        // ends with 0.
        run.lastError = lastError;
        // A failed run leaves the status file alone, so the packages stay uninstalled for whatever
        // is validated next.
        if (exitCode != 0) return run;
        // The first five arguments are the fixed ones (install, -y, --no-install-recommends, -o,
        // APT::Status-Fd=3); what follows is the list of packages. A change to the fixed part has
        // to be followed here and in the server test, which also counts from 5.
        for (std::size_t i = 5; i < arguments.size(); ++i) {
            const std::string& a = arguments[i];
            std::string package = a, version = archiveVersion;
            // A package file carries its own version, while a plain name gets archiveVersion, as
            // if fetched from an archive. The name ends at the first underscore:
            // taldrin-test-lib_1.2-1_all.deb gives taldrin-test-lib.
            if (a.ends_with(".deb")) {
                version = PackageFileVersion(a);
                package = std::filesystem::path(a).filename().string();
                package = package.substr(0, package.find('_'));
            }
            // Appends, so packages from earlier runs stay. The blank line at the end closes the
            // stanza; without it the next package would run into this one.
            std::ofstream(sys::RootedPath("/var/lib/dpkg/status"), std::ios::app)
                << "Package: " << package << "\nStatus: install ok installed\nVersion: " << version
                << "\nArchitecture: all\nMaintainer: Test <test@example.org>\nDescription: test\n\n";
        }
        return run;
    }
    // The real backend refuses to install on a test root, which would end the run before RunAptGet
    // is reached.
    bool MayInstall() override { return true; }
    // On a test root the real backend looks at the machine's packages. Pointing it below the root
    // makes the outcome independent of the machine and lets RunAptGet change it.
    std::string StatusFile() const override { return sys::RootedPath("/var/lib/dpkg/status"); }
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> statusLines;
    int exitCode = 0;
    std::string lastError;
    std::string archiveVersion = "1.0";
    std::function<void()> during;
};

// Programs as recorded; pg_createcluster leaves the cluster's files.
class FakeLauncher : public sys::ProcessLauncher {
    // A process that has already ended with exit code 0, so neither waiting nor polling holds up
    // the caller.
    struct Ended : sys::RunningProcess {
        int Id() const override { return 1; }
        sys::ProcessExit Wait() override { return {sys::ProcessExit::Kind::Exited, 0}; }
        std::optional<sys::ProcessExit> Poll() override { return Wait(); }
        bool Terminate() override { return true; }
    };

public:
    std::unique_ptr<sys::RunningProcess> Start(const sys::ProcessRequest& request, std::string&) override {
        std::vector<std::string> call = {request.program};
        call.insert(call.end(), request.arguments.begin(), request.arguments.end());
        calls.push_back(call);
        // The command runs through env with the configuration root as its first argument, so the
        // program's name is the third element. The size check comes first because shorter calls
        // have no such element.
        if (call.size() > 2 && call[0] == "env" && call[2] == "pg_createcluster") {
            const std::string folder = CSQLServerPackage::ClusterFolder();
            std::filesystem::create_directories(folder);
            // The package edits these files after the cluster is made, so they must exist. Their
            // lines let the test tell what was there before from what the package adds.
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
        // An empty status file means a machine without packages. It is written here because the
        // stream in RunAptGet can create a missing file but not a missing folder.
        WriteFile("var/lib/dpkg/status", "");
    }
    // A package file in the medium's redist folder.
    std::string BuildDeb(const std::string& package, const std::string& version) {
        // Builds a real package with dpkg-deb, so its control data can be read by the real tools.
        // --root-owner-group records root as the owner without needing root rights. The file name
        // follows Debian's name_version_architecture pattern, on which RecordingApt relies when it
        // cuts out the name.
        const std::string tree = Root() + "debtree/" + package;
        std::filesystem::create_directories(tree + "/DEBIAN");
        std::ofstream(tree + "/DEBIAN/control") << "Package: " << package << "\nVersion: " << version
                                                << "\nArchitecture: all\nMaintainer: Test <test@example.org>\n"
                                                   "Description: a package for the tests\n";
        const std::string deb = Root() + "medium/redist/" + package + "_" + version + "_all.deb";
        const std::string command = "dpkg-deb --build --root-owner-group '" + tree + "' '" + deb + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return deb;
    }
    // Gives a new object on each call, so a second one knows nothing of the first and has to find
    // the installed package through the status file.
    std::shared_ptr<CDebianPackage> Library() {
        return std::make_shared<CDebianPackage>(*app, "Test library", std::vector<DebianRequirement>{{"taldrin-test-lib", "1.0"}},
                                                10000);
    }
    // Declared before aptBackend, which refers to it: members are destroyed in reverse order, so
    // the backend is taken out before the object goes.
    RecordingApt apt;
    sys::ScopedBackend<DebianPackages> aptBackend{apt};
};

TEST_F(Prerequisites, ARedistPackageIsInstalledThroughAptThenFoundAndSkipped) {
    const std::string deb = BuildDeb("taldrin-test-lib", "1.2-1");
    // Each line reads kind, package, percentage and text, separated by colons.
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
    // The Debian revision is not part of the dotted version: 1.2-1 is reported as 1.2.
    EXPECT_EQ(again->GetInstalledVersion(), DottedVersion::Parse("1.2"));
    RunAlone(again, handler);
    EXPECT_EQ(apt.runs.size(), 1u);
}

TEST_F(Prerequisites, VersionsFollowDebianOrderAndMissingFilesComeByName) {
    // A tilde sorts before even the end of a version, so a release candidate counts as older than
    // its release. No package file is built here, so the source is the bare name, which apt-get
    // looks up in its archives.
    WriteFile("var/lib/dpkg/status",
              "Package: taldrin-test-lib\nStatus: install ok installed\nVersion: 1.0~rc1\nArchitecture: all\n"
              "Maintainer: T <t@example.org>\nDescription: t\n\n");
    auto old = Library();
    EXPECT_EQ(old->Validate(), kActionRun);  // 1.0~rc1 is below 1.0
    EXPECT_EQ(old->InstallSources(), std::vector<std::string>{"taldrin-test-lib"});
}

TEST_F(Prerequisites, AFailingInstallGives1603WithAptsErrorLine) {
    // The order of the cases matters. Exit code 100 leaves the status file empty, so the second
    // case runs apt again. Exit code 0 makes the fake record the package as installed, and a case
    // placed after it would find it there.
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
        // The app is shared by the cases and still holds the failed state of the one before.
        app->SetState(kStateNone);
        RecordingHandler handler;
        auto library = Library();
        RunAlone(library, handler);
        EXPECT_EQ(app->GetState(), kStateFailed) << c.what;
        EXPECT_EQ(app->GetExitCode(), 1603) << c.what;
        EXPECT_EQ(library->GetErrorText(), c.text) << c.what;
        EXPECT_EQ(handler.Calls("box ").size(), 1u) << c.what;
    }
}

TEST_F(Prerequisites, ACancelDuringAptTakesEffectWhenAptHasEnded) {
    BuildDeb("taldrin-test-lib", "1.2-1");
    apt.statusLines = {"pmstatus:taldrin-test-lib:0:a", "pmstatus:taldrin-test-lib:50:b", "pmstatus:taldrin-test-lib:100:c"};
    // Runs before the line at 50 percent is reported, so the cancel arrives in the middle of the
    // installation.
    apt.during = [&] { app->GetSequence().Cancel(); };
    auto library = Library();
    auto next = std::make_shared<ScriptedAction>("Next", 10);
    // The sequence is filled by hand because a second action has to stand behind the library: it
    // shows that the cancel stops the run after apt and not just the library's own work.
    app->GetSequence().Clear();
    app->GetSequence().Add(library);
    app->GetSequence().Add(next);
    RecordingHandler handler;
    app->GetSequence().Run(handler);
    EXPECT_EQ(app->GetState(), kStateCancelled);
    // 1602 is the Windows Installer code for an installation cancelled by the user.
    EXPECT_EQ(app->OutcomeCode(), 1602);
    EXPECT_EQ(handler.Calls("position ").back(), "position 10000");  // apt ran to its end
    // The library is on the machine despite the cancel. Detect's return value and IsDetected are
    // both needed, as the first does not say whether anything was found.
    EXPECT_TRUE(library->Detect() && library->IsDetected());
    EXPECT_EQ(next->executions, 0);
}

TEST(DebianVersions, FollowDpkgsOrder) {
    // The pairs cover the rules that plain text order gets wrong: an epoch outweighs the rest
    // (1:0.9 is above 2.0), digits compare as numbers (1.0.10 is above 1.0.9, 1.00 equals 1.0),
    // letters come before other signs (1.0a is below 1.0+), and the last hyphen starts the
    // revision (1.2-3-4 is version 1.2-3, revision 4).
    const std::pair<const char*, const char*> pairs[] = {
        {"1.0", "1.0"},        {"1.0~rc1", "1.0"},     {"1.0", "1.0-1"},       {"1:0.9", "2.0"},
        {"1.0a", "1.0+"},      {"1.0.10", "1.0.9"},    {"1.00", "1.0"},        {"15.18-0+deb12u1", "15"},
        {"3.40.1-2", "3.33"},  {"6.4.2+dfsg-10", "6.4"}, {"1.0~~", "1.0~"},   {"2.0-1~bpo", "2.0-1"},
        {"1.0-a", "1.0-1"},    {"0:1.2", "1.2"},       {"1.2-3-4", "1.2-3"},   {"1.0+b1", "1.0"},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        // dpkg itself is the judge.
        const auto holds = [&](const char* relation) {
            const std::string command = std::string("dpkg --compare-versions '") + a + "' " + relation + " '" + b + "' 2>/dev/null";
            return std::system(command.c_str()) == 0;
        };
        // Equal is what remains when neither relation holds. Without dpkg both commands fail and
        // each pair would be expected equal, so the unequal pairs would fail here.
        const int expected = holds("lt") ? -1 : holds("gt") ? 1 : 0;
        EXPECT_EQ(CompareDebianVersions(a, b), expected);
        // The swapped call must give the opposite sign, which catches a rule applied to one side
        // alone.
        EXPECT_EQ(CompareDebianVersions(b, a), -expected);
    }
}

TEST(DebianVersions, TheStatusFileGivesAnInstalledInstanceOfAnyArchitecture) {
    // The removed i386 instance comes first and must not hide the installed amd64 one. The
    // indented line continues the description, so its Version: 9 is no field. A half-configured
    // package does not count as installed. In the last stanza the version precedes the status and
    // no blank line follows, so neither order nor a closing line may be required.
    const std::string status =
        "Package: libfoo\nStatus: deinstall ok config-files\nArchitecture: i386\nVersion: 1.0\n\n"
        "Package: libfoo\nStatus: install ok installed\nArchitecture: amd64\nVersion: 2.0-1\n"
        "Description: foo\n continued: Version: 9\n\n"
        "Package: libbar\nStatus: install ok half-configured\nVersion: 3\n\n"
        "Package: libbaz\nVersion: 4\nStatus: install ok installed\n";
    EXPECT_EQ(InstalledVersionInStatus(status, "libfoo"), "2.0-1");
    EXPECT_EQ(InstalledVersionInStatus(status, "libbar"), std::nullopt);
    EXPECT_EQ(InstalledVersionInStatus(status, "libbaz"), "4");
    // The name has to match whole; libfo is merely the beginning of libfoo.
    EXPECT_EQ(InstalledVersionInStatus(status, "libfo"), std::nullopt);
    EXPECT_EQ(InstalledVersionInStatus("", "libfoo"), std::nullopt);
}

// The real backend on a test root, with apt-get counted.
class MachinePackages : public SystemDebianPackages {
public:
    AptRun RunAptGet(const std::vector<std::string>&, const std::string&,
                     const std::function<void(const std::string&)>&) override {
        // The count proves that apt-get was never reached; the empty result is there to satisfy
        // the signature.
        ++runs;
        return {};
    }
    int runs = 0;
};

TEST_F(Prerequisites, OnATestRootTheMachinesPackagesCountAndAMissingOneEndsTheRunWithoutApt) {
    MachinePackages machine;
    // Takes the place of the fixture's RecordingApt for this test, so that MayInstall and the
    // status file are the real backend's.
    sys::ScopedBackend<DebianPackages> backend(machine);
    ASSERT_FALSE(machine.MayInstall());
    // The root's own status is empty; the machine has its C library.
    auto present = std::make_shared<CDebianPackage>(*app, "C library", std::vector<DebianRequirement>{{"libc6", "2.0"}}, 10);
    EXPECT_EQ(present->Validate(), kActionSkip);

    // An empty version accepts whichever one is installed, so libc6 is satisfied and must stay out
    // of the error text, while the two missing packages are named together.
    auto missing = std::make_shared<CDebianPackage>(
        *app, "Test libraries",
        std::vector<DebianRequirement>{{"libc6", ""}, {"taldrin-test-lib", ""}, {"taldrin-other-lib", "1"}}, 10);
    RecordingHandler handler;
    RunAlone(missing, handler);
    EXPECT_EQ(app->GetState(), kStateFailed);
    EXPECT_EQ(app->GetExitCode(), 1603);
    EXPECT_NE(missing->GetErrorText().find("taldrin-test-lib, taldrin-other-lib"), std::string::npos)
        << missing->GetErrorText();
    EXPECT_EQ(missing->GetErrorText().find("libc6"), std::string::npos);
    EXPECT_EQ(machine.runs, 0);
}

TEST_F(Prerequisites, TheServerPackageMakesTheClusterAndItsFirewallRules) {
    FakeLauncher launcher;
    sys::ScopedBackend<sys::ProcessLauncher> launcherBackend(launcher);
    // Both server packages come by name and get this version in the status file, so the later
    // detection sees a server of major version 15.
    apt.archiveVersion = "15.18-0+deb12u1";
    auto server = std::make_shared<CSQLServerPackage>(*app);
    app->Options().sqlExpress = false;
    EXPECT_EQ(server->Validate(), kActionSkip);  // not wanted
    app->Options().sqlExpress = true;
    RecordingHandler handler;
    RunAlone(server, handler);
    EXPECT_EQ(app->GetState(), kStateNone) << ::testing::PrintToString(handler.Calls());
    ASSERT_EQ(apt.runs.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(apt.runs[0].begin() + 5, apt.runs[0].end()),
              (std::vector<std::string>{"postgresql-15", "postgresql-common"}));
    // In order: making the cluster, starting it, creating the role. The role needs a running
    // server, so it cannot come earlier.
    ASSERT_EQ(launcher.calls.size(), 3u);
    // The tools run with the root's configuration; on a test root the
    // cluster's data, log and socket lie below it, it listens on a free
    // port of the loopback address only, and pg_ctl runs it as the server
    // account, never through systemd.
    const std::string conf = "PG_CLUSTER_CONF_ROOT=" + CSQLServerPackage::ClusterConfigurationRoot();
    EXPECT_EQ(conf, "PG_CLUSTER_CONF_ROOT=" + sys::RootedPath("/etc/postgresql"));
    std::vector<std::string> create = launcher.calls[0];
    // Asserted before the elements are read by index, since a shorter command would be read past
    // its end.
    ASSERT_EQ(create.size(), 19u) << ::testing::PrintToString(create);
    // The port is chosen at run time, so it is checked by range and then replaced by a fixed word
    // to let the rest be compared whole. Text that is no number gives 0 and fails the check; ports
    // below 1024 are the privileged ones.
    const int port = std::atoi(create[11].c_str());
    EXPECT_GE(port, 1024) << create[11];
    create[11] = "PORT";
    EXPECT_EQ(create, (std::vector<std::string>{"env", conf, "pg_createcluster", "--start-conf=auto", "-d",
                                                Root() + "var/lib/postgresql/15/taldrin", "-l",
                                                Root() + "var/log/postgresql/postgresql-15-taldrin.log", "-s",
                                                Root() + "run/postgresql", "-p", "PORT", "-o",
                                                "listen_addresses=localhost", "15", "taldrin", "--",
                                                "--auth-local=peer", "--auth-host=scram-sha-256"}));
    // pg_ctl refuses to run as root, so setpriv switches to the postgres account first. -w with -t
    // 60 waits up to 60 seconds for the server to accept connections, which the role's creation
    // depends on.
    EXPECT_EQ(launcher.calls[1],
              (std::vector<std::string>{"setpriv", "--reuid=postgres", "--regid=postgres", "--init-groups", "--",
                                        "/usr/lib/postgresql/15/bin/pg_ctl", "-D",
                                        Root() + "var/lib/postgresql/15/taldrin", "-o",
                                        "-c config_file=\"" + Root() + "etc/postgresql/15/taldrin/postgresql.conf\"",
                                        "-l", Root() + "var/log/postgresql/postgresql-15-taldrin.log", "-w", "-t",
                                        "60", "start"}));
    // The installing account's role, made once with the new cluster.
    EXPECT_EQ(launcher.calls[2], (std::vector<std::string>{"env", conf, "createuser", "--cluster", "15/taldrin", "-U",
                                                           "postgres", "--superuser", "root"}));
    const std::string folder = CSQLServerPackage::ClusterFolder();
    // The first added line lets the system account root log in as postgres. In the second, the
    // slash starts a regular expression and \1 repeats what it caught, so an account may log in
    // under its own name.
    EXPECT_EQ(ReadFile(folder + "/pg_ident.conf"), "# MAPNAME SYSTEM-USERNAME PG-USERNAME\ntaldrin root postgres\ntaldrin /^(.*)$ \\1\n");
    // A search from the back limited to position 0 tests for a prefix. The added lines must come
    // first because PostgreSQL takes the first matching line, and the existing local line would
    // otherwise decide for postgres without the map.
    EXPECT_EQ(ReadFile(folder + "/pg_hba.conf").rfind("local all all peer map=taldrin\nhost all all 127.0.0.1/32 "
                                                      "scram-sha-256\nhost all all ::1/128 scram-sha-256\n", 0),
              0u);
    sys::FirewallRules rules;
    sys::FileError error;
    ASSERT_EQ(sys::Current<sys::FirewallStore>().Read(rules, error), sys::ReadStatus::Ok);
    const std::string text = rules.Text();
    EXPECT_NE(text.find("Taldrin (SQLServer-In)"), std::string::npos) << text;
    EXPECT_NE(text.find("Taldrin (SQLBrowser-In)"), std::string::npos) << text;

    // Installed and clustered: nothing more to do.
    EXPECT_EQ(std::make_shared<CSQLServerPackage>(*app)->Validate(), kActionSkip);
    // The run's end stops the cluster it started, once.
    CSQLServerPackage::StopTestRootCluster(*app);
    // Both calls together must add a single command, the fourth, so the second one finds nothing
    // left to stop.
    CSQLServerPackage::StopTestRootCluster(*app);
    ASSERT_EQ(launcher.calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(launcher.calls[3].end() - 4, launcher.calls[3].end()),
              (std::vector<std::string>{"-m", "fast", "-w", "stop"}));
}

}  // namespace
}  // namespace setup::testing
