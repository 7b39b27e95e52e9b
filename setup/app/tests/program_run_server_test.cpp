// A network server installed through the wizard: against the private test
// PostgreSQL, the product database, two granted accounts, the process data
// share and the data service, then Modify with a new server URL and an
// uninstall that leaves the database and the share; and with the local
// cluster "taldrin" made and run below the test root, stopped at the end of
// each run, which the uninstall leaves.
#include "program_run_fixture.h"
#include "server_run_side.h"
#include "test_server_state.h"

namespace {

using namespace setup::app::testing;

// A server run's share configuration and service port.
class ServerRunTest : public ProgramRunTest {
protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        side_.emplace(Root());
    }
    void TearDown() override {
        side_.reset();
        ProgramRunTest::TearDown();
    }
    std::string Tool(const std::vector<std::string>& command) {
        std::string line;
        for (const std::string& c : command) line += Quote(c) + " ";
        line += "> " + Quote(Root() + "tool.out") + " 2>/dev/null";
        std::system(line.c_str());
        return ReadFile(Root() + "tool.out");
    }
    std::optional<setup::server::testing::ServerRunSide> side_;
};

class ProgramServerRunTest : public ServerRunTest {
protected:
    void SetUp() override {
        ServerRunTest::SetUp();
        server_ = setup::server::testing::TestServerSettings();
        if (server_.empty()) GTEST_SKIP() << "no test server (run through ctest)";
        ASSERT_FALSE(server_["TALDRIN_TEST_PG_PORT"].empty()) << "the test server did not start";
        ::setenv("PGHOST", server_["TALDRIN_TEST_PG_SOCKET"].c_str(), 1);
        Sql("postgres", "DROP DATABASE IF EXISTS \"Taldrin2026\" WITH (FORCE)");
        for (const char* role : {"acct_one", "acct_two"}) Sql("postgres", std::string("DROP ROLE IF EXISTS ") + role);
    }
    void TearDown() override {
        ::unsetenv("PGHOST");
        ServerRunTest::TearDown();
    }
    std::string Sql(const std::string& database, const std::string& sql) {
        return Tool({"psql", "-X", "-At", "-p", server_["TALDRIN_TEST_PG_PORT"], "-d", database, "-c", sql});
    }
    std::map<std::string, std::string> server_;
};

// The local cluster made by the run, stopped and dropped at the end.
class ClusterRunTest : public ServerRunTest {
protected:
    void SetUp() override {
        ServerRunTest::SetUp();
        // The server account reaches the cluster's data below the root.
        fs::permissions(Root(), fs::perms(0755));
        conf_ = "PG_CLUSTER_CONF_ROOT=" + Root() + "etc/postgresql";
    }
    void TearDown() override {
        Tool({"env", conf_, "pg_ctlcluster", "15", "taldrin", "stop", "-m", "immediate"});
        Tool({"env", conf_, "pg_dropcluster", "15", "taldrin"});
        ServerRunTest::TearDown();
    }
    void StartCluster() { Tool({"env", conf_, "pg_ctlcluster", "--skip-systemctl-redirect", "15", "taldrin", "start"}); }
    void StopCluster() { Tool({"env", conf_, "pg_ctlcluster", "--skip-systemctl-redirect", "15", "taldrin", "stop"}); }
    std::string ClusterSql(const std::string& database, const std::string& sql) {
        return Tool({"env", conf_, "psql", "--cluster", "15/taldrin", "-X", "-At", "-d", database, "-c", sql});
    }
    std::string conf_;
};

TEST_F(ClusterRunTest, ANetworkServerMakesTheLocalClusterWhichTheUninstallLeaves) {
    const std::string answers = WriteFile("answers.ini", "[OPTIONS]\nINSTALLMODE=3\nSERVERADDRESS=127.0.0.1:" +
                                                             side_->servicePort + "\nSERVERURL=http://127.0.0.1/a/\n");
    fs::remove_all(Shots("cluster"));
    RunResult r = Run(Medium(), {"/language=1033", "/config=" + answers},
                      Through("2002") + "111:tabs,click 2021;106:click 2011", Shots("cluster"));
    ASSERT_EQ(r.status, 0) << r.errors << Log();
    // The machine's server packages serve; the cluster is made below the
    // root, listens on the loopback address only and is stopped with the
    // run.
    EXPECT_NE(Log().find("Found installed package: postgresql-15, Version: "), std::string::npos) << Log();
    const std::string clusters = Tool({"env", conf_, "pg_lsclusters", "--no-header"});
    EXPECT_EQ(clusters.rfind("15 taldrin ", 0), 0u) << clusters;
    EXPECT_NE(clusters.find(" down "), std::string::npos) << clusters;
    EXPECT_NE(clusters.find(Root() + "var/lib/postgresql/15/taldrin"), std::string::npos) << clusters;
    const std::string conf = ReadFile(Root() + "etc/postgresql/15/taldrin/postgresql.conf");
    EXPECT_NE(conf.find("\nlisten_addresses = localhost"), std::string::npos) << conf;
    EXPECT_NE(conf.find("unix_socket_directories = '" + Root() + "run/postgresql'"), std::string::npos) << conf;
    StartCluster();
    EXPECT_EQ(ClusterSql("postgres", "SELECT datname FROM pg_database WHERE datname = 'Taldrin2026'"), "Taldrin2026\n");
    EXPECT_EQ(ClusterSql("postgres", "SHOW listen_addresses"), "localhost\n");
    StopCluster();
    EXPECT_EQ(side_->AskService(), "Taldrin Server 2026 ready\n");

    // The uninstall runs the cluster while it runs, and leaves it.
    r = Run(Medium(), {}, "104:click 2013;106:click 2011", "", true, "6");
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string after = Tool({"env", conf_, "pg_lsclusters", "--no-header"});
    EXPECT_EQ(after.rfind("15 taldrin ", 0), 0u) << after;
    EXPECT_NE(after.find(" down "), std::string::npos) << after;
    StartCluster();
    EXPECT_EQ(ClusterSql("postgres", "SELECT datname FROM pg_database WHERE datname = 'Taldrin2026'"), "Taldrin2026\n");
    StopCluster();
    EXPECT_FALSE(fs::exists(Root() + "run/Kelvaran/TaldrinServer2026.pid"));
}

TEST_F(ProgramServerRunTest, InstallThenANewServerUrlThenUninstall) {
    // The existing instance and the accounts to grant come from the answer
    // file; the tabs show them and Next keeps them.
    const std::string answers = WriteFile(
        "answers.ini", "[OPTIONS]\nINSTALLMODE=3\nSQLEXPRESS=0\nSERVERNAME=127.0.0.1," + server_["TALDRIN_TEST_PG_PORT"] +
                           "\nSERVERADDRESS=127.0.0.1:" + side_->servicePort +
                           "\nSERVERURL=http://127.0.0.1/a/\nGRANTACCESS=acct_one;acct_two\n");
    fs::remove_all(Shots("server"));
    RunResult r = Run(Medium(), {"/language=1033", "/config=" + answers}, Through("2002") + "111:tabs,click 2021;106:click 2011",
                      Shots("server"));
    ASSERT_EQ(r.status, 0) << r.errors << Log();
    for (int tab = 0; tab < 5; ++tab) EXPECT_TRUE(fs::exists(Shots("server") + "/111-" + std::to_string(tab) + ".png")) << tab;
    EXPECT_EQ(Sql("postgres", "SELECT datname FROM pg_database WHERE datname = 'Taldrin2026'"), "Taldrin2026\n");
    EXPECT_EQ(Sql("postgres", "SELECT rolname FROM pg_roles WHERE rolname IN ('acct_one', 'acct_two') ORDER BY 1"),
              "acct_one\nacct_two\n");
    const std::string share = side_->ShareInfo();
    EXPECT_NE(share.find("path=" + Root() + "var/opt/Kelvaran/Taldrin ProcessData 2026\n"), std::string::npos) << share;
    EXPECT_EQ(side_->AskService(), "Taldrin Server 2026 ready\n");

    // Modify: the server tab takes a new URL; the product is reinstalled
    // with it and the service started again.
    fs::remove_all(Shots("server-configure"));
    r = Run(Medium(), {}, "104:click 2058;111:tabs,type 2072 http%3A%2F%2F127.0.0.1%2Fb%2F,click 2021;106:click 2011",
            Shots("server-configure"));
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(ReadFile(Root() + "etc/opt/Kelvaran/registry.reg").find("\"ServerURL\"=\"http://127.0.0.1/b/\""),
              std::string::npos);
    EXPECT_NE(Log().find("SERVERURL=\"http://127.0.0.1/b/\""), std::string::npos);
    EXPECT_EQ(side_->AskService(), "Taldrin Server 2026 ready\n");

    // Remove: the service goes, the database and the share stay.
    r = Run(Medium(), {}, "104:click 2013;106:click 2011", Shots("server-uninstall"), true, "6");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(PageTexts(r.errors, 106).find("Taldrin 2026 has been successfully uninstalled."), std::string::npos)
        << r.errors;
    EXPECT_EQ(Sql("postgres", "SELECT datname FROM pg_database WHERE datname = 'Taldrin2026'"), "Taldrin2026\n");
    // The share stays defined; the package engine removed the process data
    // folder, which was empty, so Samba no longer lists it until the folder
    // is back.
    EXPECT_TRUE(fs::exists(Root() + "samba/usershares/taldrinprocessdata2026"));
    fs::create_directories(Root() + "var/opt/Kelvaran/Taldrin ProcessData 2026");
    EXPECT_EQ(side_->ShareInfo(), share);
    EXPECT_FALSE(fs::exists(Root() + "run/Kelvaran/TaldrinServer2026.pid"));
}

}  // namespace
