// The data service step under the project's supervisor with the real data
// server, the unit file as systemd reads it, and the local server
// handshake with real processes.
#include <sstream>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "console_progress.h"
#include "firewall_rules.h"
#include "init_server_action.h"
#include "local_server.h"
#include "server_fixture.h"
#include "settings_store.h"

namespace setup::server {
namespace {
namespace sys = platform::sys;

// The status line of a server on 127.0.0.1, empty when none answers.
std::string AskServer(int port) {
    // Close-on-exec keeps the socket out of programs the tests start meanwhile.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    std::string line;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        char buffer[128];
        // One read is enough: the server greets without being asked, and the greeting is far
        // shorter than the buffer.
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) line.assign(buffer, std::size_t(n));
    }
    close(fd);
    return line;
}

// Fixture with a real supervisor and real processes, but a firewall store kept in memory. The
// scoped backends are declared after the objects they refer to, so they are destroyed first and do
// not outlive them.
class ServiceTest : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The service's account reaches its program below the root.
        std::filesystem::permissions(Root(), std::filesystem::perms(0755));
        app->Options().SetInstallMode(kModeNetworkServer);
        InstallServer(TALDRIN_TDSRV);
        std::string error;
        // The port stored here is the one the tests later ask with AskServer.
        ASSERT_TRUE(sys::WriteSetting(sys::Current<sys::SettingsStore>(), sys::Hive::Machine, sys::View::Bits64,
                                      "Software\\Kelvaran\\Taldrin 2026", "ServerAddress",
                                      sys::SettingValue::Text("127.0.0.1:5115"), error))
            << error;
    }
    void TearDown() override {
        // A test that stops halfway leaves its service running, and that process would still hold
        // the port when the next test starts. RunningPid gives 0 when nothing runs, which must not
        // reach kill, as pid 0 means the caller's own process group.
        if (const int pid = services.RunningPid(kServiceName)) kill(pid, SIGKILL);
        ServerTest::TearDown();
    }
    // Puts a program at INSTALLDIR/bin/tdsrv.
    void InstallServer(const std::string& program) {
        const std::string bin = sys::RootedPath(std::string(testing::kInstallDir) + "bin");
        std::filesystem::create_directories(bin);
        // copy_file fails if the target exists, so the old program is removed first and the method
        // can be called again.
        std::filesystem::remove(bin + "/tdsrv");
        std::filesystem::copy_file(program, bin + "/tdsrv");
    }
    // The flags are bits, as the tests show: 0x01 registers, 0x02 adds the firewall rule, 0x04
    // starts, 0x08 stops, 0x10 removes the rule, 0x20 unregisters and 0x40 stops the local server.
    // So 0x07 is a full setup and 0x38 a full removal of the service.
    bool RunStep(int flags) {
        action = std::make_shared<CInitServerAction>(*app, flags);
        // Each wait becomes 20 ms whatever the step asks for. It still has to be a real pause,
        // because real processes need time to start and end.
        action->wait = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        action->localServerTimeoutMs = 400;
        return action->Execute();
    }
    std::vector<std::string> ServerLog() {
        std::vector<std::string> lines = LogLinesStartingWith("InitServer: ");
        // The log keeps growing during a test, so seen_ remembers how many lines were already
        // handed out. After 4 seen lines and 9 in the log, the last 5 are returned. Each call uses
        // its lines up, even if the result is ignored.
        std::vector<std::string> fresh(lines.begin() + std::ptrdiff_t(seen_), lines.end());
        seen_ = lines.size();
        return fresh;
    }
    std::string RunFolder() const { return sys::RootedPath(sys::kRunFolder); }

    sys::SupervisorServices services;
    sys::MemoryFirewallStore firewall;
    sys::ScopedBackend<sys::ServiceManager> servicesBackend{services};
    sys::ScopedBackend<sys::FirewallStore> firewallBackend{firewall};
    std::shared_ptr<CInitServerAction> action;
    std::size_t seen_ = 0;
};

// An uninstall's two server steps in a row (the local server, then the
// service) show one status line between the product steps.
TEST_F(ServiceTest, ConsecutiveServerStepsShowTheirStatusOnce) {
    for (int flags : {0x40, 0x38}) {
        auto step = std::make_shared<CInitServerAction>(*app, flags);
        // Nothing was installed as a running service here, so there is nothing to pause for.
        step->wait = [](int) {};
        app->GetSequence().Add(step);
    }
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ConsoleProgressHandler console(out);
    // The steps go through the sequence and not through Execute directly, because the handler
    // prints the status lines as the sequence runs.
    app->GetSequence().Run(console);
    std::rewind(out);
    std::string printed;
    // fgetc returns an int so that EOF differs from each possible byte; it is narrowed only after
    // the check.
    for (int c; (c = std::fgetc(out)) != EOF;) printed += char(c);
    std::fclose(out);
    std::string statusLines;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("progress:", 0) != 0) statusLines += line + "\n";
    // Progress lines are left out above, so what remains is the status text, once for both steps.
    EXPECT_EQ(statusLines, "Stopping server...\n") << printed;
}

TEST_F(ServiceTest, RegistersStartsStopsAndDeletesIdempotently) {
    // Walks one service through its life: full setup, the same setup again, full removal, removal
    // again, and a stop of a service that is registered but was not started.
    ASSERT_TRUE(RunStep(0x07)) << action->GetErrorText();
    EXPECT_EQ(action->GetName(), "Starting server");
    EXPECT_EQ(ServerLog(), (std::vector<std::string>{"InitServer: Registering service",
                                                     "InitServer: Service registered successfully",
                                                     "InitServer: Adding firewall rule", "InitServer: Starting service"}));
    ASSERT_EQ(firewall.contents.rules.size(), 1u);
    // The rule names the installed path without the test root in front, although the file itself
    // lies below that root.
    EXPECT_EQ(firewall.contents.rules[0], (sys::FirewallRule{"Taldrin Server 2026", "/opt/Kelvaran/Taldrin 2026/bin/tdsrv",
                                                             "Taldrin 2026", 256, 1, sys::kAllFirewallProfiles, true}));
    std::string answer;
    // The step can return before the server accepts connections, so it is asked up to 100 times
    // with 20 ms between, about 2 seconds in all.
    for (int i = 0; i < 100 && answer.empty(); ++i, std::this_thread::sleep_for(std::chrono::milliseconds(20)))
        answer = AskServer(5115);
    EXPECT_EQ(answer, "Taldrin Server 2026 ready\n");
    // It runs as the unit's account, never as root: "taldrin", or on a
    // test root of a machine without that account, "nobody".
    const int pid = services.RunningPid(kServiceName);
    const struct passwd* account = ::getpwnam("taldrin");
    if (!account) account = ::getpwnam("nobody");
    ASSERT_NE(account, nullptr);
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line, uids;
    while (std::getline(status, line))
        if (line.rfind("Uid:", 0) == 0) uids = line;
    // The kernel lists the real, effective, saved and file system user ids, parted by tabs. All
    // four must match, since a saved id of root would let the process take root back.
    const std::string uid = std::to_string(account->pw_uid);
    EXPECT_EQ(uids, "Uid:\t" + uid + "\t" + uid + "\t" + uid + "\t" + uid) << uids;

    // Again: the registration is updated, the running service left alone.
    ASSERT_TRUE(RunStep(0x07));
    EXPECT_EQ(ServerLog().back(), "InitServer: Service is already running");
    // The same pid proves that the second run did not restart the server.
    EXPECT_EQ(services.RunningPid(kServiceName), pid);
    EXPECT_EQ(firewall.contents.rules.size(), 1u);

    ASSERT_TRUE(RunStep(0x38)) << action->GetErrorText();
    EXPECT_EQ(action->GetName(), "Stopping server");
    EXPECT_EQ(ServerLog(), (std::vector<std::string>{"InitServer: Stopping service", "InitServer: Removing firewall rule",
                                                     "InitServer: Unregistering service"}));
    // An empty answer means that nothing accepts connections on the port any more.
    EXPECT_EQ(AskServer(5115), "");
    EXPECT_TRUE(firewall.contents.rules.empty());
    EXPECT_FALSE(std::filesystem::exists(sys::UnitFilePath(kServiceName)));

    // A missing service is no failure for a removal. The log names it twice, once for the stop and
    // once for the unregistering.
    ASSERT_TRUE(RunStep(0x38));
    EXPECT_EQ(ServerLog(), (std::vector<std::string>{"InitServer: Stopping service", "InitServer: Service does not exist",
                                                     "InitServer: Removing firewall rule", "InitServer: Unregistering service",
                                                     "InitServer: Service does not exist"}));
    // Registering alone does not start the service, so the stop that follows finds it idle and
    // still succeeds.
    ASSERT_TRUE(RunStep(0x01));
    ASSERT_TRUE(RunStep(0x08));
    EXPECT_EQ(ServerLog().back(), "InitServer: Service is not running");
}

// A service manager whose answers are scripted: the states that queries
// give in turn (the last repeats) and the results of the operations.
class ScriptedServices final : public sys::ServiceManager {
public:
    int Open() override { return openResult; }
    int Create(const sys::ServiceConfig&) override { return createResult; }
    int ChangeConfig(const sys::ServiceConfig&) override { return changeResult; }
    int Query(const std::string&, sys::ServiceState& state) override {
        // With the script {Stopped, StartPending} the queries read index 0, 1, 1, 1 and so on,
        // which models a service that hangs. The script must hold at least one state, because
        // size() - 1 wraps around for an empty one.
        state = states[std::min(next++, states.size() - 1)];
        // The state is filled in even when the query is scripted to fail, so the result code has
        // to be checked first.
        return queryResult;
    }
    int Start(const std::string&) override { return startResult; }
    int Stop(const std::string&) override { return stopResult; }
    int Delete(const std::string&) override { return deleteResult; }
    // Without a script the service is registered and stopped, and each operation succeeds with 0.
    std::vector<sys::ServiceState> states{sys::ServiceState::Stopped};
    std::size_t next = 0;
    int openResult = 0, createResult = 0, changeResult = 0, queryResult = 0, startResult = 0, stopResult = 0,
        deleteResult = 0;
};

TEST_F(ServiceTest, ServiceFailuresAndTimeOuts) {
    using S = sys::ServiceState;
    // Most scripts turn on the order of states. In the first case Stopped lets the start go ahead,
    // StartPending makes the step wait, and the second Stopped ends that wait at once with 1062
    // instead of running into the time-out. "Already running" covers a service that starts between
    // the query and the start request, which counts as success.
    struct Case {
        const char* name;
        int flags;
        // Changes only what differs from the defaults, on a fresh object for each case.
        std::function<void(ScriptedServices&)> script;
        bool result;
        int code;
        std::string text;
    } cases[] = {
        {"ends by itself while starting", 0x04, [](ScriptedServices& s) { s.states = {S::Stopped, S::StartPending, S::Stopped}; },
         false, 1062, "Failed to start service."},
        {"never starts", 0x04, [](ScriptedServices& s) { s.states = {S::Stopped, S::StartPending}; }, false, 1460,
         "Timeout waiting for service to start"},
        {"never stops", 0x08, [](ScriptedServices& s) { s.states = {S::Running, S::StopPending}; }, false, 1460,
         "Timeout waiting for service to stop"},
        {"already running when started", 0x04,
         [](ScriptedServices& s) { s.states = {S::Stopped, S::Running}, s.startResult = sys::kServiceAlreadyRunning; }, true, 0, ""},
        {"not active when stopped", 0x08,
         [](ScriptedServices& s) { s.states = {S::Running}, s.stopResult = sys::kServiceNotActive; }, true, 0, ""},
        {"no service manager", 0x01, [](ScriptedServices& s) { s.openResult = 38; }, false, 38,
         "Failed to open Service Control Manager.\nError code: 38."},
        {"registration cannot be updated", 0x01,
         [](ScriptedServices& s) { s.createResult = sys::kServiceExists, s.changeResult = 13; }, false, 13,
         "Failed to update service."},
        {"registration fails", 0x01, [](ScriptedServices& s) { s.createResult = 28; }, false, 28, "Failed to create service."},
        {"deletion fails", 0x20, [](ScriptedServices& s) { s.deleteResult = 16; }, false, 16, "Failed to delete service."},
        {"not registered when started", 0x04, [](ScriptedServices& s) { s.queryResult = sys::kServiceDoesNotExist; }, false,
         1060, "Failed to open service.\nError code: 1060."},
    };
    for (const Case& c : cases) {
        ScriptedServices scripted;
        c.script(scripted);
        // Takes the place of the fixture's supervisor for this case only, and is destroyed before
        // the scripted object it refers to.
        const sys::ScopedBackend<sys::ServiceManager> backend(scripted);
        int waits = 0;
        action = std::make_shared<CInitServerAction>(*app, c.flags);
        // Adds up the requested milliseconds instead of sleeping, so a time-out of 30 seconds
        // passes at once and its length can still be checked.
        action->wait = [&waits](int ms) { waits += ms; };
        EXPECT_EQ(action->Execute(), c.result) << c.name;
        EXPECT_EQ(action->GetErrorCode(), c.code) << c.name;
        EXPECT_EQ(action->GetErrorText(), c.result ? "" : c.text) << c.name;
        // The requested pauses must add up to exactly 30 seconds, both for starting and for
        // stopping.
        if (c.code == 1460) EXPECT_EQ(waits, 30 * 1000) << c.name;
    }
}

TEST_F(ServiceTest, SystemdAcceptsTheUnitWithABlankInTheFolder) {
    ASSERT_TRUE(RunStep(0x01));
    std::filesystem::create_directories(Root() + "usr/lib/systemd");
    // Lets systemd-analyze find the machine's own units below the test root; the product's unit
    // could otherwise be reported for units it refers to.
    std::filesystem::create_symlink("/usr/lib/systemd/system", Root() + "usr/lib/systemd/system");
    const std::string unit = "/etc/systemd/system/TaldrinServer2026.service";
    // systemd reports only the links of its own folder it cannot follow
    // below a root, nothing about the unit.
    EXPECT_EQ(Run({"systemd-analyze", "verify", "--root=" + Root(), unit}).find(kServiceName), std::string::npos);
    const std::string text = ReadFile(sys::UnitFilePath(kServiceName));
    // systemd splits ExecStart at blanks. Without the quotes it would look for a program called
    // "/opt/Kelvaran/Taldrin" and pass the rest as an argument.
    EXPECT_NE(text.find("ExecStart=\"/opt/Kelvaran/Taldrin 2026/bin/tdsrv\"\nUser=taldrin\n"), std::string::npos) << text;
    // Reading the program back has to take the quotes off again.
    EXPECT_EQ(sys::UnitProgram(text), "/opt/Kelvaran/Taldrin 2026/bin/tdsrv");
}

TEST_F(ServiceTest, TheLocalServerHandshake) {
    // Both files carry the handshake: a held lock says that a local server runs, and the FIFO is
    // where setup writes the stop line.
    const std::string lock = RunFolder() + sys::kLocalServerLock, fifo = RunFolder() + sys::kLocalServerStopFifo;
    // No lock: nothing runs.
    ASSERT_TRUE(RunStep(0x40));
    EXPECT_EQ(ServerLog(), std::vector<std::string>{"InitServer: Local server is not running"});

    // A lock without a FIFO: an older server, not waited for.
    int held = sys::HoldLocalServerLock(lock);
    // The test itself plays the server: the lock stays held until this descriptor is closed
    // further down.
    ASSERT_GE(held, 0);
    ASSERT_TRUE(RunStep(0x40));
    EXPECT_EQ(ServerLog(), (std::vector<std::string>{
                               "InitServer: Signalling local server to stop",
                               "InitServer: Local server does not support stop event (older version), skipping wait"}));

    // A server that does not let go: the time-out.
    ASSERT_TRUE(sys::MakeStopFifo(fifo));
    // The FIFO now promises a stop that nobody carries out, so the step waits the 400 ms set in
    // RunStep and gives up.
    EXPECT_FALSE(RunStep(0x40));
    EXPECT_EQ(action->GetErrorCode(), 1460);
    EXPECT_EQ(action->GetErrorText(), "Timeout waiting for local server to stop");
    // The tests shorten the time-out, so the product's own value is checked separately.
    EXPECT_EQ(kLocalServerTimeoutMs, 30000);
    // The real server started next needs this lock for itself.
    close(held);

    // The real local server reads the stop line and releases its lock.
    sys::ProcessRequest request{sys::RootedPath(std::string(testing::kInstallDir) + "bin/tdsrv"), {"--local"}};
    request.outputFile = Root() + "tdsrv.log";
    std::string error;
    auto server = sys::SpawnLauncher().Start(request, error);
    ASSERT_TRUE(server) << error;
    // The server is ready to be stopped once it holds the lock. Poll also ends the loop if the
    // process dies first, which would otherwise wait forever.
    while (!sys::LocalServerRunning(lock) && !server->Poll())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Uses up the lines of the timed-out run, so the next comparison sees only the new ones.
    ServerLog();
    ASSERT_TRUE(RunStep(0x40)) << action->GetErrorText();
    EXPECT_EQ(ServerLog(), (std::vector<std::string>{"InitServer: Signalling local server to stop",
                                                     "InitServer: Local server stopped"}));
    // Exit code 0 shows that the server ended by itself after the stop line and was not killed.
    EXPECT_EQ(server->Wait(), (sys::ProcessExit{sys::ProcessExit::Kind::Exited, 0})) << ReadFile(Root() + "tdsrv.log");

    // A server killed while setup waits (one that cannot hear the stop
    // line: its FIFO was replaced): its lock is freed, so it stopped.
    auto deaf = sys::SpawnLauncher().Start(request, error);
    ASSERT_TRUE(deaf) << error;
    while (!sys::LocalServerRunning(lock) && !deaf->Poll())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The process keeps the old FIFO open, while setup opens the new one by its path, so the stop
    // line never reaches it.
    std::filesystem::remove(fifo);
    ASSERT_TRUE(sys::MakeStopFifo(fifo));
    // Execute blocks this thread, so the kill has to come from another one. It strikes after 100
    // ms, well inside the 5000 ms allowed below, so the step is normally already waiting by then.
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        deaf->Terminate();
        kill(deaf->Id(), SIGKILL);
    });
    // Built by hand and not with RunStep, whose 400 ms would leave little room after the kill.
    action = std::make_shared<CInitServerAction>(*app, 0x40);
    action->localServerTimeoutMs = 5000;
    const bool stopped = action->Execute();
    // A thread destroyed without a join ends the whole program, and deaf must not be used by two
    // threads when Wait follows.
    killer.join();
    deaf->Wait();
    EXPECT_TRUE(stopped) << action->GetErrorText();
}

TEST_F(ServiceTest, ValidationByFlagsAndMode) {
    // Stopping the local server runs in modes 0, 1 and 2, while the service flags are skipped in
    // modes 1 and 2 and run in mode 3. With 7 no mode is set at all, and the step answers with an
    // error.
    struct Case {
        int flags, mode;
        ActionResult result;
    } cases[] = {{0x40, 1, kActionRun}, {0x40, 2, kActionRun}, {0x40, 0, kActionRun}, {0x07, 1, kActionSkip},
                 {0x38, 2, kActionSkip}, {0x04, 3, kActionRun}, {0x08, 7, kActionError}};
    for (const Case& c : cases) {
        // Fresh options for each case, or case 7 would keep the mode of the one before it.
        app->Options() = SetupOptions();  // a number that names no mode leaves none
        if (const auto mode = InstallModeFromNumber(c.mode)) app->Options().SetInstallMode(*mode);
        EXPECT_EQ(CInitServerAction(*app, c.flags).Validate(), c.result) << c.flags << " " << c.mode;
    }
}

}  // namespace
}  // namespace setup::server
