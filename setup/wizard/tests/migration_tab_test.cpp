// The migration tab: the release databases listed from the private test
// server, the selection and validation rules, an unreachable server given
// up within the connect time-out while the GUI thread keeps running, and
// the process data folder checks.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>

#include "database_tab_fixture.h"
#include "instance_browsing.h"
#include "migration_tab.h"
#include "setup_texts.h"
#include "sql_connection.h"
#include "setup/server/sql_text.h"
#include "test_server_state.h"

namespace setup::wizard {
namespace {

using testing::DatabaseTabTest;
namespace sys = platform::sys;

TEST(MigrationReleases, NamesNumbersAndThePreferredOne) {
    const struct {
        const char* database;
        int release;
        const char* name;
    } cases[] = {{"Taldrin2015", 4, "Taldrin 2015"}, {"taldrin2019", 8, "Taldrin 2019"}, {"TALDRIN2025", 14, "Taldrin 2025"},
                 {"Taldrin2026", 15, "Taldrin 2026"}, {"Taldrin2014", 0, ""},           {"Taldrin2027", 0, ""},
                 {"Taldrin 2019", 0, ""},          {"", 0, ""}};
    // Database names are matched without regard to case but otherwise exactly: the form with a
    // blank is a display name and gives 0. Release 0 has an empty name, so unknown databases run
    // through both checks.
    for (const auto& c : cases) {
        EXPECT_EQ(ReleaseOfDatabase(QString::fromLatin1(c.database)), c.release) << c.database;
        EXPECT_EQ(ReleaseName(c.release), QString::fromLatin1(c.name)) << c.database;
    }
    EXPECT_EQ(ReleaseName(2), QStringLiteral("Taldrin 2011 Release 2"));
    EXPECT_EQ(DatabaseOfRelease(8), QStringLiteral("Taldrin2019"));
    // The result is a position in the list, not a release number, and -1 for an empty list.
    // Release 15, the current one, is passed over when there is an older one: {4, 8, 15} gives 1,
    // the place of 8. If there is nothing but 15, the last entry is taken.
    const struct {
        std::vector<int> releases;
        int preferred;
    } selections[] = {{{8, 15}, 0}, {{15, 8}, 1}, {{15}, 0}, {{15, 15}, 1}, {{4, 8, 15}, 1}, {{}, -1}};
    for (const auto& s : selections) EXPECT_EQ(PreferredRelease(s.releases), s.preferred);
}

class MigrationTabTest : public DatabaseTabTest {
protected:
    void SetUp() override {
        // The base class has to set up first, because the finder is built on its app object.
        DatabaseTabTest::SetUp();
        finder = std::make_unique<server::CSQLServerFinder>(*app);
    }
    // The private test server, with product databases of the given names
    // (all others of those names dropped).
    bool UseTestServer(const std::vector<std::string>& databases) {
        // Without this variable there is no server to use. The false return lets the caller skip
        // its test instead of failing it.
        if (!std::getenv("TALDRIN_TEST_PG_STATE")) return false;
        s_ = server::testing::TestServerSettings();
        EXPECT_FALSE(s_["TALDRIN_TEST_PG_PORT"].empty()) << "the test server did not start";
        // The connection below names no host, so the client library takes it from this variable.
        // It holds for the whole process from here on.
        setenv("PGHOST", s_["TALDRIN_TEST_PG_SOCKET"].c_str(), 1);
        auto admin = server::OpenSqlConnection(server::ConnInfo({{"port", s_["TALDRIN_TEST_PG_PORT"]}, {"dbname", "postgres"}}));
        // Databases left by an earlier test would change what the tab lists, so they go first. The
        // search ignores case because the tests create names in different cases. FORCE ends
        // sessions that are still open, which would otherwise block the drop.
        for (const server::SqlRow& row :
             admin->Query("SELECT datname FROM pg_database WHERE datname ILIKE 'taldrin%' OR datname LIKE 'other%'"))
            admin->Execute("DROP DATABASE " + server::QuoteIdentifier(server::FieldText(row[0])) + " WITH (FORCE)");
        // Quoting keeps the capitals. PostgreSQL would fold a bare name to lower case, and the
        // tests compare the stored name.
        for (const std::string& name : databases) admin->Execute("CREATE DATABASE " + server::QuoteIdentifier(name));
        return true;
    }
    // The port follows a comma, as in a SQL Server instance name, and not a colon.
    QString TestInstance() { return QStringLiteral("127.0.0.1,%1").arg(QString::fromStdString(s_["TALDRIN_TEST_PG_PORT"])); }
    // The casts here are not checked at run time, so a number whose control changes its type in
    // the tab must be changed here too.
    static QComboBox* Instances(CTabBase& tab) { return static_cast<QComboBox*>(tab.Control(2061)); }
    static QComboBox* Databases(CTabBase& tab) { return static_cast<QComboBox*>(tab.Control(2062)); }
    static QRadioButton* Radio(CTabBase& tab, int id) { return static_cast<QRadioButton*>(tab.Control(id)); }
    // Types an instance name into the focused combo and leaves it for the
    // folder box, as a user would.
    void TypeInstance(CMigrationTab& tab, const QString& name) {
        // The order matters: the server choice is selected first, and the window must be active
        // before the combo can really take the focus. Without the focus there would be no leaving
        // it later and no listing. A failed ASSERT returns from this helper alone; the calling
        // test goes on.
        Radio(tab, 2060)->click();
        tab.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
        Instances(tab)->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(Instances(tab)->hasFocus());
        Instances(tab)->lineEdit()->clear();
        // Real key presses go through the line edit as a user's would, where setting the text
        // directly would pass them by.
        QTest::keyClicks(Instances(tab)->lineEdit(), name);
        LeaveCombo(tab);
    }
    // The focus moves from the combo to another control of the window: the
    // listing runs.
    static void LeaveCombo(CMigrationTab& tab) {
        // The combo is given the focus first, so that the move to the folder box is a real loss of
        // focus. The call comes back after the listing has ended, so callers can check the result
        // at once.
        Instances(tab)->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), Instances(tab));
        Edit(tab, 2048)->setFocus(Qt::TabFocusReason);
    }
    int LogCount(const std::string& prefix) {
        int n = 0;
        // rfind() with position 0 matches at the start of the line alone, and the comparison adds
        // 1 or 0.
        for (const std::string& line : LogLines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    std::unique_ptr<server::CSQLServerFinder> finder;
    std::map<std::string, std::string> s_;
};

TEST_F(MigrationTabTest, ReleaseDatabasesOfTheTestServer) {
    if (!UseTestServer({"Taldrin2019", "Taldrin2026", "otherdb"})) GTEST_SKIP() << "no test server (run through ctest)";
    // A target on another server, so that the check for equal source and target does not refuse
    // the tab below.
    app->Options().SetServerName("TESTHOST\\TALDRIN");
    CMigrationTab tab(*context, *finder);
    tab.show();
    TypeInstance(tab, TestInstance());
    // Three databases were created, but "otherdb" is no release and must not be listed.
    ASSERT_EQ(Databases(tab)->count(), 2);
    EXPECT_EQ(Databases(tab)->itemText(0), QStringLiteral("Taldrin 2019"));
    EXPECT_EQ(Databases(tab)->itemText(1), QStringLiteral("Taldrin 2026"));
    EXPECT_EQ(Databases(tab)->currentText(), QStringLiteral("Taldrin 2019"));
    EXPECT_TRUE(Databases(tab)->isEnabled());
    ASSERT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetMigrationKind(), 2);
    // The source is written as instance, "@", then the database's own name and not the display
    // name in the combo.
    EXPECT_EQ(tab.GetMigrationSource(), TestInstance() + QStringLiteral("@Taldrin2019"));

    // Only the current release on the target server itself: refused, also
    // when the target signs in by password.
    ASSERT_TRUE(UseTestServer({"taldrin2026"}));
    // The second target has a semicolon after the same instance. The comparison must still see the
    // same server there.
    for (const QString& target : {TestInstance(), TestInstance().toLower() + QLatin1Char(';')}) {
        app->Options().SetServerName(target.toStdString());
        CMigrationTab same(*context, *finder);
        same.show();
        TypeInstance(same, TestInstance());
        ASSERT_EQ(Databases(same)->count(), 1);
        EXPECT_EQ(Databases(same)->currentText(), QStringLiteral("Taldrin 2026"));
        EXPECT_FALSE(same.ValidateTab()) << target.toStdString();
        EXPECT_EQ(BalloonAt(same, 2061), std::make_pair(QStringLiteral("Source and target databases are the same"), QStringLiteral("\n")));
    }

    // A typed instance reaches the connection text as one quoted value: a
    // text that would add settings is a host name that does not exist.
    std::vector<int> releases;
    EXPECT_FALSE(ListReleaseDatabases(*app, QStringLiteral("no-such-host.invalid sslmode='disable' user=x"), releases));
    const std::vector<std::string> lines = LogLines();
    // The whole typed text, quotes and blanks included, must stand in the message as the host
    // name. Had it been split into settings, the name would end at the first blank.
    EXPECT_NE(lines.back().find("could not translate host name \"no-such-host.invalid sslmode='disable' user=x\""),
              std::string::npos)
        << lines.back();

    // A server without product databases: nothing to choose.
    ASSERT_TRUE(UseTestServer({"otherdb"}));
    CMigrationTab none(*context, *finder);
    none.show();
    TypeInstance(none, TestInstance());
    EXPECT_EQ(Databases(none)->count(), 0);
    EXPECT_FALSE(Databases(none)->isEnabled());
    EXPECT_EQ(BalloonAt(none, 2061).first, QStringLiteral("Specified SQL Server instance doesn't have supported databases."));
    // With no database to choose, the source is the instance alone, without an "@".
    EXPECT_EQ(none.GetMigrationSource(), TestInstance());
}

TEST_F(MigrationTabTest, AnUnreachableServerIsGivenUpWithinTheTimeOutWithoutStallingTheGui) {
    // A server that takes connections and never answers.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0, so the system picks a free one. getsockname() below reads back which.
    address.sin_addr.s_addr = inet_addr("127.0.0.2");
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections into the waiting queue even though nothing here accepts
    // them. The client therefore connects and then waits for an answer that does not come, which a
    // closed port would not show, since it refuses at once.
    ASSERT_EQ(listen(listener, 8), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const QString instance = QStringLiteral("127.0.0.2,%1").arg(ntohs(address.sin_port));

    CMigrationTab tab(*context, *finder);
    tab.show();
    // The GUI thread's pulse: the longest gap between two timer ticks.
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer pulse;
    // The handler can run only while the GUI thread handles events, so the time between two ticks
    // shows how long the thread was busy.
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    pulse.start(10);
    // Returns once the attempt has been given up, so the clock read next covers the whole wait.
    TypeInstance(tab, instance);
    const qint64 took = clock.elapsed();
    pulse.stop();
    close(listener);
    EXPECT_LT(took, 4500) << "the connect time-out is 3 s";
    // The lower limit shows that the attempt really waited. An immediate refusal would satisfy the
    // upper limit and prove nothing.
    EXPECT_GE(took, 2000);
    EXPECT_LT(longest, 200) << "the GUI thread stalled";
    EXPECT_FALSE(Databases(tab)->isEnabled());
    EXPECT_EQ(BalloonAt(tab, 2061).first, QStringLiteral("Unable to connect to specified instance"));
    EXPECT_EQ(LogCount("UI: Error "), 1);
    // Leaving the combo again with the same name does not connect again.
    LeaveCombo(tab);
    // The count is unchanged: a second attempt would have added another error line, and another
    // wait for the user.
    EXPECT_EQ(LogCount("UI: Error "), 1);
    EXPECT_FALSE(tab.ValidateTab());
}

TEST_F(MigrationTabTest, TheEarlierReleaseAndTheDropDownBalloon) {
    app->Options().previousRelease = 0;
    app->Options().migrationKind = kMigrateFromFolder;
    {
        CMigrationTab tab(*context, *finder);
        // The tab takes its first choice from the options when it is built, so they have to be set
        // before the constructor runs.
        EXPECT_EQ(tab.GetMigrationKind(), 3);
        // With no earlier release found, both the choice and its label are disabled, and the label
        // says why.
        EXPECT_FALSE(tab.Control(2046)->isEnabled());
        EXPECT_FALSE(tab.Control(2050)->isEnabled());
        EXPECT_EQ(static_cast<QLabel*>(tab.Control(2050))->text(),
                  QStringLiteral("Setup didn't detect any previous Taldrin releases which it is capable to migrate from."));
        // The list opened with no instance given asks for one; with a
        // name it does not.
        tab.show();
        Instances(tab)->showPopup();
        EXPECT_EQ(BalloonAt(tab, 2061), std::make_pair(QStringLiteral("Specify SQL Server instance"), QStringLiteral("\n")));
        Instances(tab)->hidePopup();
    }
    // The detected release is read when a tab is built as well, hence a second tab. Release 8 is
    // the one whose display name ends in 2019.
    app->Options().previousRelease = 8;
    CMigrationTab tab(*context, *finder);
    EXPECT_TRUE(tab.Control(2046)->isEnabled());
    EXPECT_EQ(static_cast<QLabel*>(tab.Control(2050))->text(),
              QStringLiteral("Setup has detected \"Taldrin 2019\" installed on your computer."));
    tab.show();
    // The text is set directly and the focus is not moved, so nothing is listed and no connection
    // is tried. The check is about the drop-down alone.
    Instances(tab)->setEditText(QStringLiteral("SRV\\X"));
    Instances(tab)->showPopup();
    EXPECT_FALSE(tab.LastBalloon());
    Instances(tab)->hidePopup();
    // Kinds 0 and 1 need nothing.
    Radio(tab, 2046)->click();
    EXPECT_TRUE(tab.ValidateTab());
    // This choice needs no place to be named, so the source is empty.
    EXPECT_EQ(tab.GetMigrationSource(), QString());
}

TEST_F(MigrationTabTest, ProcessDataFolders) {
    std::filesystem::create_directories(Root() + "mnt/old/empty");
    // An entry with a slash at its end becomes a folder, any other a small file. The set is
    // complete but for "PP/Straight", which is added at the end of the test.
    for (const char* entry : {"DB/Bevel/", "DB/Drill/", "DB/Straight/nest.mdb", "DB/Straight/nesti.mdb", "DB/PartLib.mdb",
                              "PP/Bevel/"}) {
        if (std::string(entry).back() == '/') std::filesystem::create_directories(Root() + "mnt/old/data/" + entry);
        else WriteFile(std::string("mnt/old/data/") + entry, "x");
    }
    CMigrationTab tab(*context, *finder);
    // Stands in for the folder dialog, which would wait for a user. Its two slashes at the end
    // must come out as one in the edit box. The path has no test root in front, though the files
    // lie under Root(), so the tab has to look it up there.
    tab.chooser = [](const QString&, const QString&) { return QStringLiteral("/mnt/old/data//"); };
    static_cast<QPushButton*>(tab.Control(2049))->click();
    EXPECT_EQ(tab.GetMigrationKind(), 3);
    EXPECT_EQ(Edit(tab, 2048)->text(), QStringLiteral("/mnt/old/data/"));
    // Two different texts: 1026 when the folder is empty text or does not exist, 1027 when it
    // exists but lacks a part of the expected structure. The last row has everything but one
    // folder and still fails.
    const struct {
        QString folder;
        int text;  // 0: valid
    } cases[] = {{QString(), 1026}, {QStringLiteral("/mnt/old/none/"), 1026}, {QStringLiteral("/mnt/old/empty/"), 1027},
                 {QStringLiteral("/mnt/old/data/"), 1027}};
    for (const auto& c : cases) {
        Edit(tab, 2048)->setText(c.folder);
        EXPECT_FALSE(tab.ValidateTab()) << c.folder.toStdString();
        EXPECT_EQ(BalloonAt(tab, 2048), std::make_pair(QStringLiteral("Invalid process data location"), Text(c.text)));
    }
    // With "PP/Straight" (in any case, as copied from Windows) it is one.
    std::filesystem::create_directories(Root() + "mnt/old/data/PP/straight");
    // The same tab and the same path pass now, so validation looks at the disk anew and keeps no
    // earlier verdict.
    EXPECT_TRUE(tab.ValidateTab());
    EXPECT_EQ(tab.GetMigrationSource(), QStringLiteral("/mnt/old/data/"));
    EXPECT_EQ(Text(1026), QStringLiteral("Specify an existing process data location"));
    EXPECT_EQ(Text(1027), QStringLiteral("The specified path does not appear to be a valid process data location"));
}

TEST_F(MigrationTabTest, ChoosingAnInstanceSelectsTheServerChoice) {
    browser.services = {{"db", "unreachable.invalid", 5432, {"instance=OLD"}}};
    CMigrationTab tab(*context, *finder);
    tab.show();
    // The combo fills after the tab is shown, so the test waits. The two entries are the one
    // announced service and the entry for browsing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Instances(tab)->count() == 2; }, 5000));
    EXPECT_EQ(tab.GetMigrationKind(), 0);
    // "<Browse for more...>" cancelled with no name: nothing changes.
    OnModal<CBrowseForServerDialog>([](CBrowseForServerDialog& d) { d.reject(); });
    Instances(tab)->setCurrentIndex(1);
    // Changing the index in code does not send this signal, which Qt keeps for a user's choice, so
    // the test sends it itself. The dialog's handler is set before this, because the dialog opens
    // during the call.
    emit Instances(tab)->activated(1);
    EXPECT_EQ(tab.GetMigrationKind(), 0);
    // The browsing entry must not stay in the box as if it were an instance, so the combo goes
    // back to no selection.
    EXPECT_EQ(Instances(tab)->currentIndex(), -1);
    // An instance chosen selects the choice and lists (here: fails).
    Instances(tab)->setCurrentIndex(0);
    emit Instances(tab)->activated(0);
    EXPECT_EQ(tab.GetMigrationKind(), 2);
    // Names ending in ".invalid" are reserved and do not resolve, so the listing fails without a
    // server. One error line shows that it was tried once.
    EXPECT_EQ(LogCount("UI: Error "), 1);
    EXPECT_FALSE(tab.ValidateTab());
    EXPECT_EQ(BalloonAt(tab, 2061).first, QStringLiteral("Unable to connect to specified instance"));
}

}  // namespace
}  // namespace setup::wizard

SETUP_TAB_TEST_MAIN
