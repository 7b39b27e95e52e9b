// A network server installed by setupctl on a test root against the
// private test PostgreSQL: the product database and its logins, the
// process data share on the root's own Samba configuration, and the data
// service under the project's supervisor; then a configure run with a new
// server URL.
#include "server_run_side.h"
#include "setupctl_fixture.h"
#include "test_server_state.h"

namespace {
using namespace setupctl_testing;

class SetupctlServerTest : public SetupctlRunTest {
protected:
    void SetUp() override {
        SetupctlRunTest::SetUp();
        server_ = setup::server::testing::TestServerSettings();
        if (server_.empty()) GTEST_SKIP() << "no test server (run through ctest)";
        ASSERT_FALSE(server_["TALDRIN_TEST_PG_PORT"].empty()) << "the test server did not start";
        ::setenv("PGHOST", server_["TALDRIN_TEST_PG_SOCKET"].c_str(), 1);
        Sql("postgres", "DROP DATABASE IF EXISTS \"Taldrin2026\" WITH (FORCE)");
        Sql("postgres", "DROP ROLE IF EXISTS acct_operator");

        side_.emplace(Root());
    }
    void TearDown() override {
        side_.reset();
        ::unsetenv("PGHOST");
        SetupctlRunTest::TearDown();
    }
    // A statement or query as root on the test server's socket.
    std::string Sql(const std::string& database, const std::string& sql) {
        return Tool({"psql", "-X", "-At", "-p", server_["TALDRIN_TEST_PG_PORT"], "-d", database, "-c", sql});
    }
    std::string Answers(const std::string& serverUrl) {
        return WriteFile("medium/config.ini", "[OPTIONS]\nINSTALLMODE=3\nREGION=Europe\nSERVERNAME=127.0.0.1," +
                                                  server_["TALDRIN_TEST_PG_PORT"] + "\nSERVERADDRESS=127.0.0.1:" +
                                                  side_->servicePort + "\nSERVERURL=" + serverUrl +
                                                  "\nGRANTACCESS=acct_operator\n");
    }
    std::map<std::string, std::string> server_;
    std::optional<setup::server::testing::ServerRunSide> side_;
};

TEST_F(SetupctlServerTest, InstallsTheServerSideAndReinstallsOnlyTheServerForANewUrl) {
    ASSERT_EQ(Run({"run", "--option=none", "/language=1033", medium, "/config=" + Answers("http://127.0.0.1/a/")}), 0)
        << output;
    EXPECT_EQ(output.substr(output.size() - 13), "Exit code: 0\n");
    EXPECT_EQ(Sql("postgres", "SELECT datname FROM pg_database WHERE datname = 'Taldrin2026'"), "Taldrin2026\n");
    EXPECT_EQ(Sql("postgres", "SELECT rolname FROM pg_roles WHERE rolname = 'acct_operator'"), "acct_operator\n");
    const std::string tables = Sql("Taldrin2026", "SELECT tablename FROM pg_tables WHERE schemaname = 'public'");
    for (const char* table : {"Parts", "Plates", "NestingPlans", "Config"})
        EXPECT_NE(tables.find(std::string(table) + "\n"), std::string::npos) << table << " in " << tables;
    const std::string folder = Root() + "var/opt/Kelvaran/Taldrin ProcessData 2026";
    EXPECT_EQ(side_->ShareInfo(),
              "[TaldrinProcessData2026]\npath=" + folder + "\ncomment=Taldrin ProcessData 2026\n"
              "usershare_acl=S-1-1-0:F,\nguest_ok=n\n\n");
    EXPECT_EQ(side_->AskService(), "Taldrin Server 2026 ready\n");
    const std::string firstPid = ReadFile(Root() + "run/Kelvaran/TaldrinServer2026.pid");

    // A new server URL: a configure run that stops the service, reinstalls
    // the Server feature alone and starts the service again.
    const std::string answers = Answers("http://127.0.0.1/b/");
    ASSERT_EQ(Run({"plan", "--option=none", medium, "/config=" + answers}), 0) << output;
    EXPECT_EQ(output, "Product: configure, option: none, mode: 3\nLocalDB\nserver (0x40)\nserver (0x08)\nproduct\n"
                      "share\ndatabase\nmigration\nserver (0x04)\n");
    ASSERT_EQ(Run({"run", "--option=none", medium, "/config=" + answers}), 0) << output;
    EXPECT_EQ(output.substr(output.size() - 13), "Exit code: 0\n");
    const std::string log = LastLog();
    EXPECT_NE(log.find("MSI command line: REINSTALL=Server SERVERADDRESS=\"127.0.0.1:" + side_->servicePort +
                       "\" SERVERURL=\"http://127.0.0.1/b/\""),
              std::string::npos)
        << log;
    EXPECT_NE(ReadFile(Root() + "etc/opt/Kelvaran/registry.reg").find("\"ServerURL\"=\"http://127.0.0.1/b/\""),
              std::string::npos);
    EXPECT_NE(log.find("InitDB: Database is up to date"), std::string::npos) << log;
    EXPECT_EQ(side_->AskService(), "Taldrin Server 2026 ready\n");
    EXPECT_NE(ReadFile(Root() + "run/Kelvaran/TaldrinServer2026.pid"), firstPid);
}

}  // namespace
