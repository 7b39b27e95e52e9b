// The server database tab: the instance choice by the local instance's
// state, the authentication marker, the login checks, the accounts to
// grant kept or dropped with the instance, and the users dialog run from
// the tab.
#include <QPushButton>
#include <QRadioButton>

#include "database_tab_fixture.h"
#include "server_database_tab.h"
#include "setup_texts.h"
#include "users_dialog.h"

namespace setup::wizard {
namespace {

using testing::DatabaseTabTest;
namespace sys = platform::sys;

// Control returns a plain QWidget pointer and the casts go unchecked, so an id must name a widget
// of that very type: 2040 the instance box, 2038 and 2039 the radio buttons for a new and an
// existing instance, 2064 and 2065 those for Windows and password authentication.
class ServerDatabaseTabTest : public DatabaseTabTest {
protected:
    static QComboBox* Combo(CTabBase& tab) { return static_cast<QComboBox*>(tab.Control(2040)); }
    static QRadioButton* Radio(CTabBase& tab, int id) { return static_cast<QRadioButton*>(tab.Control(id)); }
    // Puts one account marked for granting (action 1) into the options under its own name. Call it
    // before the tab is built, as the tab takes its copy of the table from the options then.
    void Grant(const std::string& name) {
        auto login = std::make_shared<CSQLLogin>();
        login->loginName = login->userName = name;
        login->action = 1;
        app->Options().accessList[name] = login;
    }
    void SetUp() override {
        DatabaseTabTest::SetUp();
        finderObject = std::make_unique<server::CSQLServerFinder>(*app);
    }
    std::unique_ptr<server::CSQLServerFinder> finderObject;
    server::CSQLServerFinder& Finder() { return *finderObject; }
};

// Creating (choice 0) needs all three: sqlExpress set, no local instance present, and an
// applicable one. The create button is enabled whenever the last two hold, whatever sqlExpress
// says, as the fifth row shows. For an existing instance (choice 1) the stored name is shown; an
// empty one becomes TESTHOST\TALDRIN if the instance is present, as in the second row, and stays
// empty otherwise, as in the last.
TEST_F(ServerDatabaseTabTest, TheInstanceChoiceFollowsTheLocalInstance) {
    const struct {
        bool sqlExpress, present, applicable;
        const char* serverName;
        int choice;
        bool createEnabled;
        QString name;
    } cases[] = {
        {true, false, true, "SRV\\INST", 0, true, QString()},
        {true, true, true, "", 1, false, QStringLiteral("TESTHOST\\TALDRIN")},
        {true, true, true, "SRV\\INST", 1, false, QStringLiteral("SRV\\INST")},
        {true, false, false, "SRV\\INST", 1, false, QStringLiteral("SRV\\INST")},
        {false, false, true, "SRV\\INST", 1, true, QStringLiteral("SRV\\INST")},
        {false, true, true, "SRV\\INST", 1, false, QStringLiteral("SRV\\INST")},
        {false, false, false, "", 1, false, QString()},
    };
    for (const auto& c : cases) {
        SetupOptions& o = app->Options();
        o.sqlExpress = c.sqlExpress;
        o.sqlExpressPresent = c.present;
        o.sqlExpressApplicable = c.applicable;
        o.SetServerName(c.serverName);
        CServerDatabaseTab tab(*context, Finder());
        // Names the failing row by its three flags, 101 for the first; the second and third both
        // give 111 and differ only in the server name.
        const std::string at = std::to_string(c.sqlExpress) + std::to_string(c.present) + std::to_string(c.applicable);
        EXPECT_EQ(tab.GetInstanceChoice(), c.choice) << at;
        EXPECT_EQ(Radio(tab, 2038)->isEnabled(), c.createEnabled) << at;
        EXPECT_EQ(tab.Control(2043)->isEnabled(), c.createEnabled) << at;
        EXPECT_EQ(Combo(tab)->currentText(), c.name) << at;
        EXPECT_EQ(tab.ValidateTab(), c.choice == 0 || !c.name.isEmpty()) << at;
        EXPECT_EQ(tab.GetServerName(), c.choice == 0 ? QStringLiteral("TESTHOST\\TALDRIN") : c.name) << at;
    }
}

TEST_F(ServerDatabaseTabTest, PasswordAuthenticationAsksForLoginThenPassword) {
    app->Options().sqlExpress = false;
    // The trailing semicolon stands for password authentication: the tab takes it off for the box,
    // checks button 2065 and puts it back in GetServerName, so the name goes through the tab
    // unchanged.
    app->Options().SetServerName("SRV\\INST;");
    CServerDatabaseTab tab(*context, Finder());
    EXPECT_TRUE(Radio(tab, 2065)->isChecked());
    EXPECT_EQ(Combo(tab)->currentText(), QStringLiteral("SRV\\INST"));
    EXPECT_TRUE(tab.GetLogin().isEmpty());
    EXPECT_TRUE(tab.Control(2067)->isEnabled());
    // ValidateTab stops at the first field that fails and shows one balloon there, so the empty
    // password is reported only once the login is filled in.
    EXPECT_FALSE(tab.ValidateTab());
    EXPECT_EQ(BalloonAt(tab, 2067), std::make_pair(QStringLiteral("Specify login"), QStringLiteral("\n")));
    Edit(tab, 2067)->setText(QStringLiteral("sa"));
    EXPECT_FALSE(tab.ValidateTab());
    EXPECT_EQ(BalloonAt(tab, 2068), std::make_pair(QStringLiteral("Specify password"), QStringLiteral("\n")));
    Edit(tab, 2068)->setText(QStringLiteral("secret"));
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerName(), QStringLiteral("SRV\\INST;"));
    EXPECT_TRUE(tab.UsesSqlAuthentication());
    EXPECT_EQ(tab.GetPassword(), QStringLiteral("secret"));
    // Windows authentication needs neither; the fields are disabled.
    Radio(tab, 2064)->click();
    EXPECT_FALSE(tab.Control(2068)->isEnabled());
    Edit(tab, 2067)->clear();
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerName(), QStringLiteral("SRV\\INST"));
    // An empty name is refused.
    Combo(tab)->setEditText(QString());
    EXPECT_FALSE(tab.ValidateTab());
    EXPECT_EQ(BalloonAt(tab, 2040).first, QStringLiteral("Specify SQL Server instance"));
}

TEST_F(ServerDatabaseTabTest, TheLoginBalloonLeavesTheUserAccessButtonFree) {
    app->Options().sqlExpress = false;
    app->Options().SetServerName("SRV\\INST;");
    CServerDatabaseTab tab(*context, Finder());
    tab.resize(CSetupWizard::kPageWidth - 40, 300);
    tab.show();
    const QWidget* access = tab.Control(2054);
    ASSERT_TRUE(access->isVisible());
    // Both rectangles have to be in screen coordinates for the overlap check, so the button's
    // corner is mapped; the balloon's geometry already is.
    const QRect button(access->mapToGlobal(QPoint(0, 0)), access->size());
    for (int id : {2067, 2068}) {
        if (id == 2068) Edit(tab, 2067)->setText(QStringLiteral("sa"));
        EXPECT_FALSE(tab.ValidateTab());
        // No event loop runs here, so a balloon given to deleteLater would stay a child of the
        // tab, and the search by object name could find it instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last balloon goes
        ASSERT_EQ(tab.LastBalloon()->controlId, id);
        QWidget* balloon = BalloonAtItsControl(tab);
        ASSERT_NE(balloon, nullptr);
        EXPECT_FALSE(balloon->geometry().intersects(button)) << id << ": balloon " << balloon->geometry().x() << ","
                                                             << balloon->geometry().y() << " button " << button.x()
                                                             << "," << button.y() << " " << button.width();
    }
}

TEST_F(ServerDatabaseTabTest, AnotherInstanceDropsTheAccountsToGrant) {
    app->Options().sqlExpress = false;
    app->Options().SetServerName("SRV\\INST");
    Grant("PC1\\alice");
    CServerDatabaseTab tab(*context, Finder());
    ASSERT_EQ(tab.GetUserAccessList().size(), 1u);
    // The same name in another case keeps them.
    Combo(tab)->setEditText(QStringLiteral("srv\\inst"));
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetUserAccessList().size(), 1u);
    // A typed name that differs drops them at Next.
    Combo(tab)->setEditText(QStringLiteral("SRV\\OTHER"));
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_TRUE(tab.GetUserAccessList().empty());
    // The tab edits a copy: the options keep theirs until the page stores.
    EXPECT_EQ(app->Options().accessList.size(), 1u);
}

TEST_F(ServerDatabaseTabTest, AccountsChosenForTheNewInstanceAreKept) {
    app->Options().sqlExpress = true;
    app->Options().sqlExpressApplicable = true;
    CServerDatabaseTab tab(*context, Finder());
    ASSERT_EQ(tab.GetInstanceChoice(), 0);
    // The new instance does not run yet: the dialog works on the table.
    OnModal<CUsersDialog>([](CUsersDialog& d) {
        EXPECT_EQ(d.server, QStringLiteral("TESTHOST\\TALDRIN"));
        EXPECT_TRUE(d.login.isEmpty());
        // Replaces the picker window, so nothing waits for input. Of the path only the last piece
        // becomes the key in the table, here bob.
        d.pickAccounts = [](QWidget*) -> std::optional<QStringList> { return QStringList{QStringLiteral("nss://TESTHOST/bob")}; };
        d.AddUsers();
        d.accept();
    });
    // The click returns only once the dialog has closed, so the handler has to be set up before
    // it, and the table can be read right after it.
    static_cast<QPushButton*>(tab.Control(2054))->click();
    ASSERT_EQ(tab.GetUserAccessList().size(), 1u);
    EXPECT_EQ(tab.GetUserAccessList().begin()->first, "bob");
    EXPECT_EQ(tab.GetUserAccessList().begin()->second->action, 1);
    // Next keeps them.
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetUserAccessList().size(), 1u);
    // Cancel leaves the table as it was.
    OnModal<CUsersDialog>([](CUsersDialog& d) {
        d.pickAccounts = [](QWidget*) -> std::optional<QStringList> { return QStringList{QStringLiteral("nss://TESTHOST/eve")}; };
        d.AddUsers();
        d.reject();
    });
    static_cast<QPushButton*>(tab.Control(2054))->click();
    EXPECT_EQ(tab.GetUserAccessList().size(), 1u);
    // With an invalid tab the dialog does not open.
    Radio(tab, 2039)->click();
    Combo(tab)->setEditText(QString());
    static_cast<QPushButton*>(tab.Control(2054))->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ServerDatabaseTabTest, ChoosingAnInstanceSelectsUseExisting) {
    // The cluster must exist before the tab is built, as the box is filled then; the name taldrin
    // is shown in capitals after the computer's name.
    MakeClusters({{"taldrin", "54351"}});
    app->Options().sqlExpress = true;
    app->Options().sqlExpressApplicable = true;
    Grant("PC1\\alice");
    CServerDatabaseTab tab(*context, Finder());
    ASSERT_EQ(Combo(tab)->count(), 2);  // the cluster and "<Browse for more...>"
    Combo(tab)->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it.
    emit Combo(tab)->activated(0);
    EXPECT_EQ(tab.GetInstanceChoice(), 1);
    EXPECT_EQ(Combo(tab)->currentText(), QStringLiteral("TESTHOST\\TALDRIN"));
    // The accounts go with the choice itself, before ValidateTab; a typed name has to wait for
    // that check.
    EXPECT_TRUE(tab.GetUserAccessList().empty());
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetServerName(), QStringLiteral("TESTHOST\\TALDRIN"));
}

}  // namespace
}  // namespace setup::wizard

// Expands to main, so a test program can hold it once. It sets the offscreen platform only when
// QT_QPA_PLATFORM is empty, which lets the suite run without a display.
SETUP_TAB_TEST_MAIN
