// Network servers installed by setupctl on a test root with the local
// cluster the run makes below the root: the server the run decides on when
// none is named, and runs cut off while the cluster is made.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "server_run_side.h"
#include "setupctl_fixture.h"

namespace {
using namespace setupctl_testing;

class LocalClusterRunTest : public SetupctlRunTest {
protected:
    void SetUp() override {
        SetupctlRunTest::SetUp();
        side_.emplace(Root());
    }
    void TearDown() override {
        StopRootCluster();
        side_.reset();
        SetupctlRunTest::TearDown();
    }

    std::string DataFolder() const { return Root() + "var/lib/postgresql/15/taldrin"; }
    bool ClusterRunning() const { return std::filesystem::exists(DataFolder() + "/postmaster.pid"); }
    // A server a run left running is stopped, as its own run would.
    void StopRootCluster() {
        if (!ClusterRunning()) return;
        Tool({"setpriv", "--reuid=postgres", "--regid=postgres", "--init-groups", "--", "/usr/lib/postgresql/15/bin/pg_ctl",
              "-D", DataFolder(), "-m", "immediate", "-w", "stop"});
    }
    // The port the root's cluster listens on.
    std::string ClusterPort() {
        std::smatch m;
        const std::string conf = ReadFile(Root() + "etc/postgresql/15/taldrin/postgresql.conf");
        return std::regex_search(conf, m, std::regex(R"(\nport = (\d+))")) ? m[1].str() : "";
    }
    // The data service a run started (it outlives the run, as a service).
    void StopService() {
        std::ifstream in(Root() + "run/Kelvaran/TaldrinServer2026.pid");
        int pid = 0;
        if (in >> pid && pid > 0) ::kill(pid, SIGKILL);
    }

    // Starts a command in a session of its own, its output in `out`.
    pid_t Start(const std::vector<std::string>& command, const std::string& out) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setsid();
            std::FILE* f = std::freopen(out.c_str(), "w", stdout);
            if (f) ::dup2(::fileno(stdout), 2);
            std::vector<char*> argv;
            for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }
    // The exit status, or 128 + the signal.
    static int Wait(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Waits for `ready` while `pid` runs; false when it ended first.
    static bool WaitFor(pid_t pid, const std::function<bool()>& ready) {
        for (int i = 0; i < 24000; ++i) {
            if (ready()) return true;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::vector<std::string> Install(const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {SETUPCTL, "run", "--mode=3", "--option=none", "/language=1033", medium};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // A run to its end, its output in `output`.
    int RunToEnd(const std::vector<std::string>& command) {
        const std::string out = Root() + "run.out";
        const int status = Wait(Start(command, out));
        output = ReadFile(out);
        StopService();
        return status;
    }
    // The product database on the root's cluster (started for the query
    // when the run stopped it), as root on its socket.
    void StartRootCluster() {
        Tool({"setpriv", "--reuid=postgres", "--regid=postgres", "--init-groups", "--", "/usr/lib/postgresql/15/bin/pg_ctl",
              "-D", DataFolder(), "-o", "-c config_file=" + Root() + "etc/postgresql/15/taldrin/postgresql.conf", "-l",
              Root() + "var/log/postgresql/query.log", "-w", "start"});
    }
    std::string ProductDatabase() {
        const bool start = !ClusterRunning();
        if (start) StartRootCluster();
        const std::string answer = Tool({"psql", "-X", "-At", "-h", Root() + "run/postgresql", "-p", ClusterPort(), "-d",
                                         "postgres", "-c", "SELECT datname FROM pg_database WHERE datname = 'Taldrin2026'"});
        if (start) StopRootCluster();
        return answer;
    }

    std::optional<setup::server::testing::ServerRunSide> side_;
};

// A network server with no server named, without an answer file or with
// one that names neither SQLEXPRESS nor SERVERNAME: the run makes the local
// cluster and puts the product database on it, and connects to no socket
// outside the root and over TCP to nothing but that cluster.
class UnnamedServerTest : public LocalClusterRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnnamedServerTest, UsesTheClusterItMakesBelowTheRootAndNothingElse) {
    std::vector<std::string> more;
    // Without an answer file the data service takes its default address
    // (the tests of this program run one at a time for it).
    if (GetParam())
        more.push_back("/config=" + WriteFile("medium/config.ini", "[OPTIONS]\nINSTALLMODE=3\nREGION=Asia\nSERVERADDRESS=127.0.0.1:" +
                                                                      side_->servicePort + "\n"));
    const std::string trace = Root() + "trace.txt";
    std::vector<std::string> command = {"strace", "-f", "-qq", "-e", "trace=connect", "-o", trace};
    const std::vector<std::string> run = Install(more);
    command.insert(command.end(), run.begin(), run.end());
    // strace follows the data service the run leaves running: it is
    // stopped once the run has ended.
    const std::string out = Root() + "run.out";
    const pid_t pid = Start(command, out);
    ASSERT_TRUE(WaitFor(pid, [&] { return ReadFile(out).find("Exit code: ") != std::string::npos; })) << ReadFile(out);
    StopService();
    Wait(pid);
    output = ReadFile(out);
    EXPECT_NE(output.find("Exit code: 0\n"), std::string::npos) << output;
    const std::string port = ClusterPort();
    ASSERT_FALSE(port.empty());
    EXPECT_NE(LastLog().find("\\TALDRIN)"), std::string::npos) << LastLog();
    EXPECT_EQ(LastLog().find("Establishing connection ()"), std::string::npos) << LastLog();
    EXPECT_EQ(ProductDatabase(), "Taldrin2026\n");

    std::istringstream lines(ReadFile(trace));
    std::string line;
    std::vector<std::string> outside;
    int ownCluster = 0;
    const std::regex unix(R"re(sa_family=AF_UNIX, sun_path="([^"]*)")re");
    const std::regex inet(R"re(sa_family=AF_INET6?, sin6?_port=htons\((\d+)\), .*?inet_(?:addr|pton)\((?:AF_INET6, )?"([^"]*)")re");
    while (std::getline(lines, line)) {
        if (line.find("connect(") == std::string::npos) continue;
        std::smatch m;
        if (std::regex_search(line, m, unix)) {
            const std::string path = m[1];
            if (path.rfind(Root(), 0) == 0) {
                ownCluster += path == Root() + "run/postgresql/.s.PGSQL." + port;
                continue;
            }
            // The C library's name service cache, asked for accounts.
            if (path == "/var/run/nscd/socket") continue;
            outside.push_back(line);
        } else if (std::regex_search(line, m, inet)) {
            if (m[1] == port && (m[2] == "127.0.0.1" || m[2] == "::1")) continue;
            outside.push_back(line);
        } else if (line.find("AF_UNSPEC") == std::string::npos) {
            outside.push_back(line);
        }
    }
    EXPECT_GT(ownCluster, 0);
    EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
}

INSTANTIATE_TEST_SUITE_P(AnswerFile, UnnamedServerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ModeOnly" : "None"; });

// A run interrupted (SIGINT, as Ctrl-C or a desktop's stop) while it makes
// the local cluster finishes the cluster, ends as cancelled and stops the
// cluster it started; the next run installs the network server.
TEST_F(LocalClusterRunTest, AnInterruptWhileTheClusterIsMadeFinishesItAndStopsIt) {
    const std::vector<std::string> install = Install({"/config=" + WriteFile("medium/config.ini",
                                                                              "[OPTIONS]\nINSTALLMODE=3\nSQLEXPRESS=1\nSERVERADDRESS=127.0.0.1:" +
                                                                                  side_->servicePort + "\n")});
    const std::string out = Root() + "cut.out";
    {
        const pid_t pid = Start(install, out);
        ASSERT_TRUE(WaitFor(pid, [&] { return ReadFile(out).find("Installing PostgreSQL 15 server") != std::string::npos; }))
            << ReadFile(out);
        ::kill(pid, SIGINT);
        EXPECT_EQ(Wait(pid), 2) << ReadFile(out);
        EXPECT_NE(ReadFile(out).find("Exit code: 1602\n"), std::string::npos) << ReadFile(out);
        EXPECT_FALSE(ClusterRunning());
        EXPECT_EQ(RunToEnd(install), 0) << output;
        EXPECT_EQ(ProductDatabase(), "Taldrin2026\n");
    }
    // A cluster that a run cut off left running is stopped by the next run.
    StartRootCluster();
    ASSERT_TRUE(ClusterRunning());
    EXPECT_EQ(RunToEnd(install), 0) << output;
    EXPECT_FALSE(ClusterRunning());
}

// A run killed outright while it makes the local cluster, with the cluster
// tools it started (as a power cut would), leaves an unfinished cluster:
// the next run removes it, makes it anew and installs the network server.
TEST_F(LocalClusterRunTest, AKillWhileTheClusterIsMadeLeavesAClusterTheNextRunMakesAnew) {
    const std::vector<std::string> install = Install({"/config=" + WriteFile("medium/config.ini",
                                                                              "[OPTIONS]\nINSTALLMODE=3\nSQLEXPRESS=1\nSERVERADDRESS=127.0.0.1:" +
                                                                                  side_->servicePort + "\n")});
    const std::string out = Root() + "cut.out";
    {
        const pid_t pid = Start(install, out);
        ASSERT_TRUE(WaitFor(pid, [&] { return std::filesystem::exists(DataFolder() + "/PG_VERSION"); })) << ReadFile(out);
        ::kill(-pid, SIGKILL);
        EXPECT_EQ(Wait(pid), 128 + SIGKILL);
        // The cluster tools of the killed run are gone with it.
        for (int i = 0; i < 2000 && Tool({"pgrep", "-f", DataFolder()}).size() > 0 && !ClusterRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(RunToEnd(install), 0) << output;
        EXPECT_NE(LastLog().find("Removing the unfinished database cluster 15/taldrin"), std::string::npos) << LastLog();
        EXPECT_EQ(ProductDatabase(), "Taldrin2026\n");
        EXPECT_FALSE(ClusterRunning());
    }
}

}  // namespace
