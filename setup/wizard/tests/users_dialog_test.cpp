// The users dialog against the private test server: the logins it lists,
// accounts added and removed, and a refused password; the account paths
// of the picker.
#include <QTest>

#include "account_picker.h"
#include "test_server_state.h"
#include "sql_connection.h"
#include "setup/server/sql_text.h"
#include "tab_fixture.h"
#include "users_dialog.h"

namespace setup::wizard {
namespace {

using testing::TabTest;
namespace sys = platform::sys;

TEST(AccountPaths, NamesOfPaths) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"nss://PC1/alice", "alice"},
        {"WinNT://DOMAIN/Name", "Name"},
        {"WinNT://DOMAIN/Computer/Name", "Name"},
        {"WinNT://Name", ""},  // the scheme is no piece of the name
        {"nss://PC1//", ""},
        {"PC1/alice", "alice"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LoginNameOfPath(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
    // The way back: a plain name gets the given computer, DOM\bob brings its own domain, blanks
    // around the text are trimmed, and a blank entry gives an empty path.
    EXPECT_EQ(AccountPath(QStringLiteral("alice"), QStringLiteral("PC1")), QStringLiteral("nss://PC1/alice"));
    EXPECT_EQ(AccountPath(QStringLiteral(" DOM\\bob "), QStringLiteral("PC1")), QStringLiteral("nss://DOM/bob"));
    EXPECT_EQ(AccountPath(QStringLiteral("  "), QStringLiteral("PC1")), QString());
}

TEST(AccountPaths, OnlyPeoplesAccountsAreOffered) {
    // Key and value may be parted by tabs or blanks, the comment line is skipped, and GID_MIN is
    // not taken for UID_MIN.
    const UserIdRange range = ParseUserIdRange("# login.defs\nUID_MIN\t\t\t 1500\nUID_MAX 2000\nGID_MIN 1000\n");
    EXPECT_EQ(range.min, 1500u);
    EXPECT_EQ(range.max, 2000u);
    // A key without a value counts as not given, so the defaults 1000 to 60000 stay.
    const UserIdRange defaults = ParseUserIdRange("UID_MIN\n");
    EXPECT_EQ(defaults.min, 1000u);
    EXPECT_EQ(defaults.max, 60000u);
    const std::vector<std::string> shells = {"/bin/sh", "/bin/bash", "/usr/bin/zsh"};
    const struct {
        const char* name;
        unsigned long uid;
        const char* shell;
        bool offered;
    } accounts[] = {
        {"alice", 1500, "/bin/bash", true},     {"bob", 2000, "/usr/bin/zsh", true},
        {"carol", 1600, "", true},              // no shell is /bin/sh
        {"root", 0, "/bin/bash", false},        {"bin", 2, "/usr/sbin/nologin", false},
        {"_apt", 42, "/usr/sbin/nologin", false}, {"nobody", 65534, "/usr/sbin/nologin", false},
        {"daemonish", 1700, "/bin/false", false}, {"late", 2001, "/bin/bash", false},
        {"early", 1499, "/bin/bash", false},
    };
    // Both conditions must hold: an id within the range, both ends included (2000 is offered, 2001
    // is not), and a shell from the list, which is why daemonish fails with a good id.
    for (const auto& a : accounts) EXPECT_EQ(IsPersonAccount(a.uid, a.shell, range, shells), a.offered) << a.name;
    // This machine's list: no system account.
    const std::vector<std::string> local = LocalAccounts();
    for (const char* system : {"root", "bin", "daemon", "_apt", "nobody", "sys"})
        EXPECT_EQ(std::find(local.begin(), local.end(), system), local.end()) << system;
}

class UsersDialogTest : public TabTest {
protected:
    void SetUp() override {
        TabTest::SetUp();
        // A skip or a fatal failure in SetUp also keeps the test body from running, so the bodies
        // can rely on admin_ being open.
        if (!std::getenv("TALDRIN_TEST_PG_STATE")) GTEST_SKIP() << "no test server (run through ctest)";
        s_ = server::testing::TestServerSettings();
        ASSERT_FALSE(s_["TALDRIN_TEST_PG_PORT"].empty()) << "the test server did not start";
        // The databases and roles the server suites leave (their roles may
        // hold rights in their "other..." databases) go first.
        admin_ = server::OpenSqlConnection(server::ConnInfo(
            {{"host", s_["TALDRIN_TEST_PG_SOCKET"]}, {"port", s_["TALDRIN_TEST_PG_PORT"]}, {"dbname", "postgres"}}));
        // PostgreSQL refuses to drop a database that is in use; FORCE ends the sessions still open
        // in it.
        for (const server::SqlRow& row : admin_->Query("SELECT datname FROM pg_database WHERE datname LIKE 'Taldrin%' OR datname LIKE 'other%'"))
            admin_->Execute("DROP DATABASE " + server::QuoteIdentifier(server::FieldText(row[0])) + " WITH (FORCE)");
        // Comes after the databases, since a role that still holds rights in one cannot be
        // dropped. The names are quoted because they can hold blanks and capitals, as "acct
        // mapped" does with its blank.
        for (const server::SqlRow& row :
             admin_->Query("SELECT rolname FROM pg_roles WHERE rolname LIKE 'acct%' OR rolname LIKE 'TESTHOST%'"))
            admin_->Execute("DROP ROLE " + server::QuoteIdentifier(server::FieldText(row[0])));
        admin_->Execute("CREATE DATABASE \"Taldrin2026\"");
        admin_->Execute("CREATE ROLE \"acct mapped\" LOGIN");
        admin_->Execute("GRANT CONNECT ON DATABASE \"Taldrin2026\" TO \"acct mapped\"");
        // This role can sign in but has no grant of its own. PostgreSQL lets everyone connect to a
        // new database by default, and the dialog must not take that for access.
        admin_->Execute("CREATE ROLE acctother LOGIN");
        admin_->Execute("CREATE ROLE acctback LOGIN");
        admin_->Execute("GRANT CONNECT ON DATABASE \"Taldrin2026\" TO acctback");
    }
    void Prepare(CUsersDialog& dialog, const std::string& password) {
        // The dialog connects over TCP with a password, unlike admin_, which goes through the
        // socket; the port follows the address after a comma. The password is a parameter so that
        // a test can pass a wrong one.
        dialog.server = QStringLiteral("127.0.0.1,%1").arg(QString::fromStdString(s_["TALDRIN_TEST_PG_PORT"]));
        dialog.login = QString::fromStdString(s_["TALDRIN_TEST_PG_USER"]);
        dialog.password = QString::fromStdString(password);
    }
    static QStringList Shown(const CUsersDialog& dialog) {
        QStringList shown;
        // Reads the rows the user sees. The table in dialog.logins holds more: accounts without
        // access and those marked for removal stay in it unlisted.
        for (int row = 0; row < dialog.List()->count(); ++row) shown << dialog.List()->item(row)->text();
        return shown;
    }
    std::map<std::string, std::string> s_;
    std::unique_ptr<server::ISqlConnection> admin_;
};

TEST_F(UsersDialogTest, AddedAndRemovedAccountsBecomeGrantsAndRevokes) {
    CUsersDialog dialog(*app);
    Prepare(dialog, s_["TALDRIN_TEST_PG_PASSWORD"]);
    ASSERT_TRUE(dialog.Initialize());
    // The mapped login is listed at once; a login without access is not.
    ASSERT_TRUE(dialog.logins.count("acct mapped"));
    // The state tells what the server has and the action what is to be done: state 2 is an account
    // with access, 0 one the server does not know; action 1 grants and 2 revokes.
    EXPECT_EQ(dialog.logins["acct mapped"]->state, 2);
    EXPECT_TRUE(dialog.logins.count("acctother"));
    EXPECT_TRUE(Shown(dialog).contains(QStringLiteral("acct mapped")));
    EXPECT_FALSE(Shown(dialog).contains(QStringLiteral("acctother")));
    auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("c2057"));
    EXPECT_FALSE(remove->isEnabled());

    // Remove the mapped one.
    dialog.List()->clearSelection();
    dialog.List()->findItems(QStringLiteral("acct mapped"), Qt::MatchExactly).front()->setSelected(true);
    EXPECT_TRUE(remove->isEnabled());
    dialog.RemoveUsers();
    EXPECT_FALSE(Shown(dialog).contains(QStringLiteral("acct mapped")));
    // Removing only marks the entry; it must stay in the table, or the later step would not know
    // whom to revoke.
    EXPECT_EQ(dialog.logins["acct mapped"]->action, 2);
    EXPECT_FALSE(remove->isEnabled());

    // Add a new account and one the server knows without access; each is
    // the role of its own name, as the account signs in.
    dialog.pickAccounts = [](QWidget*) -> std::optional<QStringList> {
        // The second path has no account name after its one piece and is skipped, so two accounts
        // are added. The x in the third is dropped, and the login acctother, already in the table,
        // is marked for granting.
        return QStringList{QStringLiteral("nss://TESTHOST/acctnew"), QStringLiteral("nss://WinNT:"),
                           QStringLiteral("nss://x/acctother")};
    };
    dialog.AddUsers();
    ASSERT_TRUE(dialog.logins.count("acctnew"));
    const CSQLLogin& added = *dialog.logins["acctnew"];
    EXPECT_EQ(added.action, 1);
    EXPECT_EQ(added.state, 0);
    EXPECT_EQ(added.loginName, "acctnew");
    EXPECT_EQ(added.userName, "acctnew");
    EXPECT_EQ(dialog.logins["acctother"]->action, 1);
    EXPECT_EQ(dialog.List()->selectedItems().size(), 2);  // the two names it added
    EXPECT_TRUE(remove->isEnabled());
    // Cancelling the picker changes nothing.
    dialog.pickAccounts = [](QWidget*) -> std::optional<QStringList> { return std::nullopt; };
    dialog.AddUsers();
    // The server's superuser "root", which made the database, is listed
    // as its owner.
    EXPECT_EQ(Shown(dialog), (QStringList{QStringLiteral("acctback"), QStringLiteral("acctnew"),
                                          QStringLiteral("acctother"), QStringLiteral("root")}));
    EXPECT_EQ(dialog.logins["acct mapped"]->action, 2);

    // A mapped account removed and picked again is granted and listed again.
    dialog.List()->clearSelection();
    dialog.List()->findItems(QStringLiteral("acctback"), Qt::MatchExactly).front()->setSelected(true);
    dialog.RemoveUsers();
    EXPECT_EQ(dialog.logins["acctback"]->action, 2);
    dialog.pickAccounts = [](QWidget*) -> std::optional<QStringList> {
        return QStringList{QStringLiteral("nss://TESTHOST/acctback")};
    };
    dialog.AddUsers();
    // The mark goes from 2 to 1, not back to none: the account is granted anew although the server
    // never lost it.
    EXPECT_EQ(dialog.logins["acctback"]->action, 1);
    EXPECT_TRUE(Shown(dialog).contains(QStringLiteral("acctback")));
    // Picking a listed account again changes nothing visible.
    const QStringList before = Shown(dialog);
    dialog.AddUsers();
    EXPECT_EQ(Shown(dialog), before);
    EXPECT_EQ(dialog.logins["acctback"]->action, 1);
}

TEST_F(UsersDialogTest, TheEditedTableIsAppliedAsRolesByTheNextRun) {
    CUsersDialog dialog(*app);
    Prepare(dialog, s_["TALDRIN_TEST_PG_PASSWORD"]);
    ASSERT_TRUE(dialog.Initialize());
    dialog.List()->clearSelection();
    dialog.List()->findItems(QStringLiteral("acct mapped"), Qt::MatchExactly).front()->setSelected(true);
    dialog.RemoveUsers();
    dialog.pickAccounts = [](QWidget*) -> std::optional<QStringList> { return QStringList{QStringLiteral("nss://TESTHOST/acctnew")}; };
    dialog.AddUsers();
    // What the customize page stores, applied by the database step.
    app->Options().accessList = dialog.logins;
    int code = 0;
    std::string error;
    // admin_ is connected to the postgres database; this string leads into the product's own, as
    // PostgreSQL allows changes to the schemas and tables of a database only from a connection to
    // it.
    const std::string product = server::ConnInfo(
        {{"host", s_["TALDRIN_TEST_PG_SOCKET"]}, {"port", s_["TALDRIN_TEST_PG_PORT"]}, {"dbname", "Taldrin2026"}});
    ASSERT_TRUE(server::ApplyLoginTable(*app, *admin_, product, code, error)) << error;
    // Filled anew from the server, so the checks see what was carried out and not the marks in the
    // dialog's table.
    server::LoginTable after;
    ASSERT_TRUE(server::QueryLoginMappings(*app, after, *admin_, error)) << error;
    ASSERT_TRUE(after.count("acctnew"));
    EXPECT_EQ(after["acctnew"]->state, 2);
    // No role of the "COMPUTER\\name" form reached the server.
    EXPECT_TRUE(admin_->Query("SELECT rolname FROM pg_roles WHERE strpos(rolname, '\\') > 0").empty());
    EXPECT_FALSE(after.count("acct mapped"));  // revoked from its only database, the login went too
}

TEST_F(UsersDialogTest, SeveralSelectedAreRevokedTogether) {
    admin_->Execute("CREATE ROLE acctsecond LOGIN");
    admin_->Execute("GRANT CONNECT ON DATABASE \"Taldrin2026\" TO acctsecond");
    CUsersDialog dialog(*app);
    Prepare(dialog, s_["TALDRIN_TEST_PG_PASSWORD"]);
    ASSERT_TRUE(dialog.Initialize());
    dialog.List()->clearSelection();
    for (const char* name : {"acct mapped", "acctsecond"})
        dialog.List()->findItems(QString::fromLatin1(name), Qt::MatchExactly).front()->setSelected(true);
    // Taking a row out changes the selection, so the removal must not lose the second account
    // while it handles the first.
    dialog.RemoveUsers();
    EXPECT_EQ(dialog.logins["acct mapped"]->action, 2);
    EXPECT_EQ(dialog.logins["acctsecond"]->action, 2);
    EXPECT_EQ(Shown(dialog), (QStringList{QStringLiteral("acctback"), QStringLiteral("root")}));
}

TEST_F(UsersDialogTest, AWrongPasswordCancelsWithTheServersMessage) {
    auto given = std::make_shared<CSQLLogin>();
    given->loginName = given->userName = "acctgiven";
    given->action = 1;
    CUsersDialog dialog(*app);
    // The quote in the password must be escaped in the connection string; unescaped it would spoil
    // the string, and the server's own message checked below would not come.
    Prepare(dialog, "wrong'password");
    dialog.logins["acctgiven"] = given;
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("password authentication failed"), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].type, sys::box::kOk);
    EXPECT_EQ(dialog.logins.size(), 1u);
    // The log names the server, never the password.
    bool named = false;
    for (const std::string& line : LogLines()) {
        EXPECT_EQ(line.find("wrong'password"), std::string::npos) << line;
        // rfind with position 0 matches only at the start of the line. One such line is enough,
        // while the check for the password holds for every line.
        named |= line.rfind("Users dialog: Establishing connection (127.0.0.1,", 0) == 0;
    }
    EXPECT_TRUE(named);

    // A server that cannot be reached: no message, the table as given.
    CUsersDialog unreachable(*app);
    // Nothing is expected to listen on port 1. Initialize still succeeds, so accounts can be
    // chosen for a server that does not run yet; the given login is listed, as it is marked for
    // granting.
    unreachable.server = QStringLiteral("127.0.0.1,1");
    unreachable.logins["acctgiven"] = given;
    ASSERT_TRUE(unreachable.Initialize());
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Shown(unreachable), QStringList{QStringLiteral("acctgiven")});
}

}  // namespace
}  // namespace setup::wizard

SETUP_TAB_TEST_MAIN
