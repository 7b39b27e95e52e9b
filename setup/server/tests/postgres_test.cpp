// The PostgreSQL backend against the private test server: connection
// failures as the server reports them, the query operations, the server
// mode of the database step and the login table.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>

#include "init_database_action.h"
#include "server_fixture.h"
#include "sql_access.h"
#include "sql_logins.h"
#include "setup/server/sql_text.h"
#include "test_server_state.h"

namespace setup::server {
namespace {

// Fixture that gives each test a server without the databases and roles of earlier tests. Its
// cleanup goes by name, so a test may only create databases starting with "Taldrin" or "other" and
// roles starting with "acct"; anything else survives into the next test.
class PostgresTest : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The skip leaves SetUp at once and gtest then leaves out the test body, so admin_ stays
        // null only where no test uses it.
        if (!std::getenv("TALDRIN_TEST_PG_STATE")) GTEST_SKIP() << "no test server (run through ctest)";
        s_ = testing::TestServerSettings();
        // The map's operator[] turns a missing key into an empty text, so a port that was not
        // written and one that is blank both stop here.
        ASSERT_FALSE(s_["TALDRIN_TEST_PG_PORT"].empty()) << "the test server did not start";
        // psql takes PGHOST as its host when no -h is given, so such a call would reach the
        // private server's socket and not a server of the machine.
        setenv("PGHOST", s_["TALDRIN_TEST_PG_SOCKET"].c_str(), 1);
        admin_ = OpenSqlConnection(Admin());
        // Databases go before roles, because PostgreSQL refuses to drop a role that still owns a
        // database or holds privileges on one. FORCE ends sessions still connected to them, and
        // admin_ itself sits in "postgres", since a session cannot drop its own database.
        for (const SqlRow& row : admin_->Query("SELECT datname FROM pg_database WHERE datname LIKE 'Taldrin%' OR datname LIKE 'other%'"))
            admin_->Execute("DROP DATABASE " + QuoteIdentifier(FieldText(row[0])) + " WITH (FORCE)");
        for (const SqlRow& row : admin_->Query("SELECT rolname FROM pg_roles WHERE rolname LIKE 'acct%'"))
            admin_->Execute("DROP ROLE " + QuoteIdentifier(FieldText(row[0])));
        SetupOptions& o = app->Options();
        o.SetInstallMode(kModeNetworkServer);
        o.serverUrl = "http://TESTHOST:5115/";
        UseLogin(s_["TALDRIN_TEST_PG_PASSWORD"]);
    }
    // SQL authentication with the test server's role over TCP.
    void UseLogin(const std::string& password) {
        SetupOptions& o = app->Options();
        o.SetServerName("127.0.0.1," + Port() + ";");
        o.sqlLogin = s_["TALDRIN_TEST_PG_USER"];
        o.sqlPassword = password;
    }
    std::string Port() { return s_["TALDRIN_TEST_PG_PORT"]; }
    // Connects through the Unix socket and names neither user nor password, unlike UseLogin, which
    // goes over TCP with both.
    std::string Admin(const std::string& database = "postgres") {
        return ConnInfo({{"host", s_["TALDRIN_TEST_PG_SOCKET"]}, {"port", Port()}, {"dbname", database}});
    }
    // Each run gets a new action, but the options and the sequence stay, so a second run in one
    // test sees the access list and settings the first one left. The member action holds the
    // latest run for checks of its error and result.
    bool RunStep() {
        action = std::make_shared<CInitDatabaseAction>(*app);
        app->GetSequence().Add(action);
        return action->Execute();
    }
    // In these tests action 1 grants access and action 2 revokes it. The name is also the key, so
    // adding a name again replaces its entry.
    void AddLogin(const std::string& name, int action, int state = 0) {
        auto login = std::make_shared<CSQLLogin>();
        login->loginName = login->userName = name;
        login->action = action;
        login->state = state;
        app->Options().accessList[name] = login;
    }
    std::string Psql(const std::vector<std::string>& arguments) {
        // -X ignores a user's psqlrc, -A drops the column padding and -t the headings and row
        // count, so a single value comes back as just its text and a line break.
        std::vector<std::string> command = {"psql", "-X", "-A", "-t", "-p", Port()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return Run(command);
    }

    std::map<std::string, std::string> s_;
    std::unique_ptr<ISqlConnection> admin_;
    std::shared_ptr<CInitDatabaseAction> action;
};

TEST_F(PostgresTest, FailuresAreTheServersOwn) {
    // The first two cases get their SQLSTATE from the server. The third fails at the name lookup,
    // before a server is reached, so 08001 has to be supplied on the client side; the top-level
    // name "invalid" is reserved and does not resolve.
    const std::string user = s_["TALDRIN_TEST_PG_USER"];
    struct Case {
        const char* name;
        std::string conninfo;
        std::string state;
        std::string text;
    } cases[] = {
        {"wrong password", ConnInfo({{"host", "127.0.0.1"}, {"port", Port()}, {"dbname", "postgres"}, {"user", user}, {"password", "wrong"}}),
         "28P01", "password authentication failed for user \"" + user + "\""},
        {"unknown database", Admin("no such database"), "3D000", "database \"no such database\" does not exist"},
        {"unknown host", ConnInfo({{"host", "no-such-host.invalid"}, {"port", Port()}}), "08001", "could not translate host name"},
    };
    for (const Case& c : cases) {
        try {
            OpenSqlConnection(c.conninfo, 5);
            ADD_FAILURE() << c.name;
        } catch (const SqlException& e) {
            EXPECT_EQ(e.error.state, c.state) << c.name << ": " << e.error.message;
            EXPECT_NE(e.error.message.find(c.text), std::string::npos) << c.name << ": " << e.error.message;
            // libpq's verbose messages carry a LOCATION line with the server's source position,
            // which must not reach the user.
            EXPECT_EQ(e.error.message.find("LOCATION"), std::string::npos) << e.error.message;
        }
    }
    // A connection the server drops.
    const auto dropped = OpenSqlConnection(Admin());
    const std::string pid = FieldText(dropped->Query("SELECT pg_backend_pid()").at(0).at(0));
    // The pid travels as text, hence the cast. The termination comes from admin_, so the other
    // connection learns of it only at its next query.
    admin_->Query("SELECT pg_terminate_backend($1::int)", {pid});
    try {
        dropped->Query("SELECT 1");
        ADD_FAILURE() << "dropped";
    } catch (const SqlException& e) {
        // Only a non-empty text is required, because the wording depends on whether the server's
        // last message or just the closed socket is seen.
        EXPECT_FALSE(e.error.message.empty());
    }
}

TEST_F(PostgresTest, AWrongPasswordFailsTheStepWithTheServersText) {
    // The apostrophe also tests the quoting of the connection string: unescaped it would end the
    // value early and give a parse error instead of the server's 28P01.
    UseLogin("wrong'password");
    boxes_.answers = {2};
    EXPECT_FALSE(RunStep());
    EXPECT_EQ(action->GetErrorCode(), 1603);
    // rfind with position 0 tests for a prefix, so the SQLSTATE has to open the text.
    EXPECT_EQ(action->GetErrorText().rfind("SQLSTATE 28P01: ", 0), 0u) << action->GetErrorText();
    EXPECT_NE(action->GetErrorText().find("password authentication failed"), std::string::npos);
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find("wrong'password"), std::string::npos) << line;
    EXPECT_EQ(LogLinesStartingWith("InitDB: Establishing connection").at(0),
              "InitDB: Establishing connection (127.0.0.1," + Port() + ";)");
}

TEST_F(PostgresTest, ServerModeCreatesTheDatabaseWithItsSchema) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The time is only reported with the test result; no limit is checked.
    RecordProperty("creation_seconds", std::to_string(seconds));
    EXPECT_FALSE(action->DatabaseExisted());
    EXPECT_EQ(app->Options().createBackup, 2);
    const std::string list = Psql({"-h", s_["TALDRIN_TEST_PG_SOCKET"], "-l"});
    // Unaligned psql output separates name, owner and encoding with "|", so this one search also
    // proves that the login of the step owns the database.
    EXPECT_NE(list.find("Taldrin2026|" + s_["TALDRIN_TEST_PG_USER"] + "|UTF8"), std::string::npos) << list;

    const auto product = OpenSqlConnection(Admin(kProductDatabase));
    std::string location;
    ASSERT_TRUE(GetProcessDataLocation(*product, location));
    EXPECT_EQ(location, testing::kProgramDataDir);
    EXPECT_EQ(FieldText(product->Query("SELECT \"Value\" FROM \"Config\" WHERE \"Name\" = 'ServerAddress'").at(0).at(0)),
              "http://TESTHOST:5115/");
    // The existence check ignores case, while the volume query below finds nothing for a
    // lower-case name.
    EXPECT_TRUE(DatabaseExists(*admin_, "TALDRIN2026"));
    EXPECT_GT(GetDatabaseFilesSize(*product), 1000);
    EXPECT_GT(GetDatabaseReservedSize(*product), 0);
    EXPECT_LT(GetDatabaseReservedSize(*product), GetDatabaseFilesSize(*product));
    std::uint64_t available = 0, total = 0;
    EXPECT_TRUE(GetVolumeSpace(*admin_, kProductDatabase, available, total));
    EXPECT_GT(total, available);
    EXPECT_FALSE(GetVolumeSpace(*admin_, "taldrin2026", available, total));  // the case counts

    // A second run finds the database and keeps CREATEBACKUP.
    app->Options().createBackup = 1;
    // The value 1 was set by hand because the first run left 2; finding 1 afterwards shows that
    // only a newly created database changes it. The log counts below cover both runs together.
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    EXPECT_TRUE(action->DatabaseExisted());
    EXPECT_EQ(app->Options().createBackup, 1);
    EXPECT_EQ(LogLinesStartingWith("InitDB: Creating empty database").size(), 1u);
    EXPECT_EQ(LogLinesStartingWith("InitDB: Database is up to date").size(), 1u);
}

TEST_F(PostgresTest, TheLoginTableCreatesExactlyTheNamedRolesAndGrants) {
    // Each name holds a character that could end a quoted name or text, or start a second
    // statement, if it were pasted into SQL unquoted.
    const std::vector<std::string> names = {"acct\"quote", "acct'apostrophe", "acct]bracket", "acct; DROP ROLE root"};
    for (const std::string& n : names) AddLogin(n, 1);
    AddLogin("pg_acct", 1);  // a reserved name: this entry fails, the pass goes on
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    for (const std::string& n : names)
        EXPECT_EQ(admin_->Query("SELECT 1 FROM pg_roles WHERE rolname = $1 AND rolcanlogin", {n}).size(), 1u) << n;
    // The last name was taken as a name and not run as a statement, so this role is still there.
    EXPECT_EQ(admin_->Query("SELECT 1 FROM pg_roles WHERE rolname = 'root'").size(), 1u);
    // 42939 is PostgreSQL's state for a reserved name; role names starting with "pg_" are refused.
    EXPECT_EQ(LogLinesStartingWith("InitDB error 0: SQLSTATE 42939").size(), 1u);

    // One of them logs in over TCP with a password and reads a table.
    admin_->Execute("ALTER ROLE " + QuoteIdentifier(names[1]) + " PASSWORD 'secret'");
    setenv("PGPASSWORD", "secret", 1);
    const std::string read = Psql({"-h", "127.0.0.1", "-U", names[1], "-d", kProductDatabase, "-c",
                                   "SELECT \"Value\" FROM \"Config\" WHERE \"Name\" = 'Region'"});
    // Later connections of this process would otherwise pick the password up from the environment.
    unsetenv("PGPASSWORD");
    EXPECT_EQ(read, "Europe\n");

    LoginTable table = CopyLoginTable(app->Options().accessList);
    std::string error;
    ASSERT_TRUE(QueryLoginMappings(*app, table, *admin_, error));
    for (const std::string& n : names) {
        EXPECT_EQ(table[n]->state, 2) << n;
        EXPECT_EQ(table[n]->databaseCount, 1) << n;
        EXPECT_EQ(table[n]->userName, n);
    }
    // The test adds no entry for the owner, so this one comes from what the server reports.
    const CSQLLogin& owner = *table[s_["TALDRIN_TEST_PG_USER"]];
    EXPECT_EQ(owner.userName, "dbo");
    EXPECT_EQ(owner.state, 2);
    // No such role exists on the server, so the entry keeps the state it was added with.
    EXPECT_EQ(table["pg_acct"]->state, 0);
}

TEST_F(PostgresTest, RevokingDropsUsersAndLoginsMappedNowhereElse) {
    AddLogin("acct_one", 1);
    AddLogin("acct_two", 1);
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    admin_->Execute("CREATE DATABASE other_db");
    // PostgreSQL lets PUBLIC connect to a new database. Without this line acct_one could connect
    // to other_db as well and the two logins would not differ.
    admin_->Execute("REVOKE CONNECT ON DATABASE other_db FROM PUBLIC");
    admin_->Execute("GRANT CONNECT ON DATABASE other_db TO acct_two");

    app->Options().accessList["acct_one"]->action = 2;
    app->Options().accessList["acct_two"]->action = 2;
    AddLogin(s_["TALDRIN_TEST_PG_USER"], 2);  // the owner: "dbo"
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    EXPECT_TRUE(admin_->Query("SELECT 1 FROM pg_roles WHERE rolname = 'acct_one'").empty());  // count 1: login dropped
    EXPECT_EQ(admin_->Query("SELECT 1 FROM pg_roles WHERE rolname = 'acct_two'").size(), 1u);  // count 2: kept
    // The role survives for other_db, but its access to the product database is gone; "f" is
    // PostgreSQL's text for false.
    EXPECT_EQ(FieldText(admin_->Query("SELECT has_database_privilege('acct_two', 'Taldrin2026', 'CONNECT')").at(0).at(0)), "f");
    EXPECT_EQ(LogLinesStartingWith("InitDB: Cannot drop user \"dbo\".").size(), 1u);
    EXPECT_EQ(LogLinesStartingWith("InitDB: Cannot grant permission to dbo").size(), 1u);  // the first run's Action 0 pass
}

TEST_F(PostgresTest, TwoHundredLogins) {
    for (int i = 0; i < 200; ++i) AddLogin("acct" + std::to_string(i), 1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunStep()) << action->GetErrorText();
    RecordProperty("seconds", std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));
    // has_database_privilege also counts what PUBLIC may do, so 200 proves the single grants only
    // because PUBLIC has no CONNECT here, as the "f" in the revoking test shows.
    EXPECT_EQ(FieldInteger(admin_->Query("SELECT COUNT(*) FROM pg_roles WHERE rolname LIKE 'acct%' AND "
                                         "has_database_privilege(rolname, 'Taldrin2026', 'CONNECT')").at(0).at(0)),
              200);
}

}  // namespace
}  // namespace setup::server
