// The customize page: its tab sets, Next's validation and storing, the
// migration check with its questions, and the configure plan.
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "customize_page.h"
#include "setup_texts.h"
#include "tab_fixture.h"

namespace setup::wizard {
namespace {

using T = CustomizeTab;
namespace sys = platform::sys;
namespace fs = std::filesystem;

// Tab sets are compared as vectors, so their order is checked too. It matters beyond this table:
// the validation test below expects Next to ask the tabs in this order, and the index of a tab on
// the page follows from it. Unknown modes and a repair get an empty set.
TEST(CustomizeTabs, SetsPerModeAndActionWithTheirTitles) {
    struct Case {
        int mode;  // 4 names no mode
        PackageAction action;
        std::vector<CustomizeTab> tabs;
    } cases[] = {
        {1, kPackageInstall, {T::Region, T::Migration, T::ProcessDataLocation, T::InstallLocation}},
        {1, kPackageConfigure, {T::Migration, T::ProcessDataLocation}},
        {2, kPackageInstall, {T::ClientDatabase, T::InstallLocation}},
        {2, kPackageConfigure, {T::ClientDatabase}},
        {3, kPackageInstall, {T::Server, T::ServerDatabase, T::Region, T::Migration, T::ProcessDataLocation, T::InstallLocation}},
        {3, kPackageConfigure, {T::Server, T::ServerDatabase, T::Migration, T::ProcessDataLocation}},
        {0, kPackageInstall, {}},
        {4, kPackageConfigure, {}},
        {1, kPackageRepair, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomizeTabsFor(InstallMode(c.mode), c.action), c.tabs) << c.mode << " " << c.action;
    const std::pair<CustomizeTab, const char*> titles[] = {
        {T::Region, "Region"},       {T::InstallLocation, "Install Location"}, {T::ProcessDataLocation, "Process Data Location"},
        {T::Migration, "Migration"}, {T::ClientDatabase, "Database"},          {T::ServerDatabase, "Database"},
        {T::Server, "Server"}};
    // Both database kinds share the title "Database", so a title can't tell which tab is meant;
    // code has to go by the CustomizeTab value.
    for (const auto& [tab, title] : titles) EXPECT_EQ(Text(CustomizeTabTitleId(tab)), QString(title));
}

// One `v` and one `o` run through the whole test, so a later step starts from what the earlier
// ones stored. Moving a step changes what its "changed" flags are measured against.
TEST(CustomizeStore, FoldersServerNamesAndMigration) {
    SetupOptions o;
    o.SetInstallDir("/opt/Kelvaran/Taldrin 2026/");
    o.SetProgramDataDir("/var/opt/Data/");
    o.SetServerName("host\\TALDRIN");
    CustomizeValues v;
    // A folder is stored with exactly one closing slash however many were typed: "/opt/td///"
    // becomes "/opt/td/", and "/old/data//" becomes "/old/data/".
    v.installDir = "/opt/td///";
    v.programDataDir = "/var/opt/Data";  // the same folder without its "/"
    v.region = 2;
    v.serverAddress = "0.0.0.0:5115";
    v.serverUrl = "http://h:5115/";
    // A default ServerDatabase selects SQL Express on this computer. The server name is then built
    // from the third argument, so "host\TALDRIN" turns into "TESTHOST\TALDRIN" and counts as
    // changed.
    v.serverDatabase = CustomizeValues::ServerDatabase{};
    v.migration = CustomizeValues::Migration{kMigrateFromFolder, "/old/data//"};
    StoreCustomizeValues(v, o, "TESTHOST");
    EXPECT_EQ(o.installDir, "/opt/td/");
    EXPECT_EQ(o.programDataDir, "/var/opt/Data/");
    // The comparison must see the evened-out folder: "/var/opt/Data" gains its slash and then
    // equals the stored one. Comparing the raw text would report a change that isn't there.
    EXPECT_FALSE(o.programDataChanged);
    EXPECT_EQ(o.region, 2);
    EXPECT_EQ(o.serverName, "TESTHOST\\TALDRIN");
    EXPECT_TRUE(o.serverNameChanged);
    EXPECT_TRUE(o.sqlExpress);
    EXPECT_EQ(o.migrationKind, kMigrateFromFolder);
    EXPECT_EQ(o.migrationSource, "/old/data/");

    // Another letter case is another folder on Linux.
    v.programDataDir = "/var/opt/data/";
    StoreCustomizeValues(v, o, "TESTHOST");
    EXPECT_EQ(o.programDataDir, "/var/opt/data/");
    EXPECT_TRUE(o.programDataChanged);

    // An existing instance with a login; then one without.
    v.serverDatabase = CustomizeValues::ServerDatabase{false, "db2\\TALDRIN;", true, "sa", "secret", {}};
    // The list travels with the server database values and has to reach the options together with
    // the login.
    v.serverDatabase->accessList["alice"] = std::make_shared<CSQLLogin>(CSQLLogin{"alice", "alice", 0, 1, 0});
    StoreCustomizeValues(v, o, "TESTHOST");
    EXPECT_FALSE(o.sqlExpress);
    EXPECT_EQ(o.GetServerNameText(), "db2\\TALDRIN;");
    EXPECT_EQ(o.sqlLogin, "sa");
    EXPECT_EQ(o.sqlPassword, "secret");
    EXPECT_EQ(o.accessList.count("alice"), 1u);
    // The login name and password are still filled in, but the flag before them is now false. Both
    // must be emptied in the options; as the step before stored "sa" and "secret", a store that
    // merely skipped them would fail here.
    v.serverDatabase = CustomizeValues::ServerDatabase{false, "db2\\TALDRIN", false, "sa", "secret", {}};
    StoreCustomizeValues(v, o, "TESTHOST");
    EXPECT_EQ(o.GetServerNameText(), "db2\\TALDRIN");
    EXPECT_EQ(o.sqlLogin, "");
    EXPECT_EQ(o.sqlPassword, "");

    // The client's server, and the embedded one without a database tab.
    v.serverDatabase.reset();
    // The client's name is tried after serverDatabase was reset, so it is the one source of a
    // server name in `v`.
    v.clientServerName = "SRV\\TALDRIN;";
    StoreCustomizeValues(v, o, "TESTHOST");
    EXPECT_EQ(o.GetServerNameText(), "SRV\\TALDRIN;");
    // The flag is still set from the steps before. Clearing it by hand makes the next expectation
    // speak for this one call.
    o.serverNameChanged = false;
    StoreCustomizeValues(CustomizeValues{}, o, "TESTHOST");
    EXPECT_EQ(o.serverName, "(localdb)");
    EXPECT_TRUE(o.serverNameChanged);
    o.serverNameChanged = false;
    StoreCustomizeValues(CustomizeValues{}, o, "TESTHOST");  // "(LocalDB)" again is no change
    EXPECT_FALSE(o.serverNameChanged);
}

// A tab that answers as the test sets it and records its validation.
class ScriptedTab : public CTabBase {
public:
    // `validated` is kept as a reference, so the list must outlive the tab. The dialog id is
    // derived from the kind, which gives each kind an id of its own.
    ScriptedTab(CustomizeTab kind, bool valid, std::vector<CustomizeTab>& validated, QWidget* parent)
        : CTabBase(100 + int(kind), parent), kind_(kind), valid_(valid), validated_(validated) {}
    bool ValidateTab() override {
        // The kind is recorded before the verdict is returned, so a tab that refuses its input is
        // in the list as well, as its last entry when Next stops there.
        validated_.push_back(kind_);
        return valid_;
    }

private:
    CustomizeTab kind_;
    bool valid_;
    std::vector<CustomizeTab>& validated_;
};

class CustomizePageTest : public testing::TabTest {
protected:
    void SetUp() override {
        TabTest::SetUp();
        // These folders are the starting point that tests compare with: the install folder must
        // survive a refused Next, and the process data folder is where the backup test puts its
        // existing database.
        app->Options().SetInstallDir("/opt/Kelvaran/Taldrin 2026/");
        app->Options().SetProgramDataDir("/var/opt/Kelvaran/Taldrin ProcessData 2026/");
        products->action[0] = kPackageInstall;
    }
    void TearDown() override {
        // The wizard has to go first. It is declared before `validated` and `opened`, so left to
        // the destructor it would outlive the lists that its tabs and hooks refer to, and the base
        // fixture would be torn down under it.
        wizard.reset();
        TabTest::TearDown();
    }
    // A wizard of the customize page and a page after it; the tabs are
    // scripted, `invalid` the ones that refuse their input.
    CCustomizePage& Show(InstallMode mode, std::vector<CustomizeTab> invalid = {}) {
        // Mode and, in the calling test, the package action are set before the page exists. A test
        // may call Show repeatedly; `page` and the returned reference serve until the next call
        // replaces the wizard.
        app->Options().SetInstallMode(mode);
        wizard = std::make_unique<CSetupWizard>(*context);
        page = new CCustomizePage(*context, *wizard);
        // The hooks go in before the wizard is shown and started, so that no real tab is made.
        // `invalid` is captured by value, because the hook stays with the page after the argument
        // is gone.
        page->tabs.make = [this, invalid](CustomizeTab kind, WizardContext&, server::CSQLServerFinder&,
                                          QWidget* parent) -> CTabBase* {
            const bool valid = std::find(invalid.begin(), invalid.end(), kind) == invalid.end();
            return new ScriptedTab(kind, valid, validated, parent);
        };
        // These fixed answers are what the tests look for in the options after Next. `migration`
        // is read from the fixture at the time of the call, so a test sets it before pressing
        // Next. Other kinds leave their values at the defaults.
        page->tabs.read = [this](CustomizeTab kind, CTabBase&, CustomizeValues& v) {
            if (kind == T::Region) v.region = 3;
            if (kind == T::InstallLocation) v.installDir = "/opt/elsewhere";
            if (kind == T::Migration) v.migration = migration;
        };
        // `real` copies the present function before the assignment replaces it. Calling
        // page->probe.open inside the lambda instead would make it call itself without end.
        page->probe.open = [this, real = page->probe.open](const std::string& text, int timeout) {
            opened.push_back(text);
            return real(text, timeout);
        };
        wizard->AddPage(page);
        // Page 999 is where the wizard lands when the customize page is passed or skipped, so the
        // tests read Current() == 999 as "went on".
        wizard->AddPage(new CBaseWizardPage(999, *context, *wizard));
        wizard->show();
        wizard->Start();
        return *page;
    }
    void PressNext() { static_cast<QPushButton*>(page->Control(2021))->click(); }
    int Current() const { return wizard->CurrentPage() ? wizard->CurrentPage()->DialogId() : 0; }
    // An earlier single-workspace release with its database and 3 MB of
    // process data, to be migrated (kind 1).
    void EarlierRelease() {
        // The registry text names "/old/" as the earlier process data folder, so the files written
        // next must lie below "old/" in the test root.
        WriteFile("etc/opt/Kelvaran/registry.reg",
                  "[32-bit\\Software\\Kelvaran\\Taldrin 2025]\n\"InstallMode\"=dword:1\n\"ProgramDataDir\"=\"/old/\"\n");
        WriteFile("old/DB/taldrin.db", "");
        // 3 << 20 is 3145728 bytes, the "3 MB" that the space warning has to name. The database
        // file is empty and adds nothing to it.
        WriteFile("old/PP/Straight/big.bin", std::string(3 << 20, 'x'));
        app->Options().previousRelease = 14;
        migration = {kMigratePrevious, ""};
    }

    std::unique_ptr<CSetupWizard> wizard;
    CCustomizePage* page = nullptr;
    // Show doesn't clear `validated` or `opened`; a test that shows several pages and counts
    // entries has to clear them itself.
    std::vector<CustomizeTab> validated;
    std::vector<std::string> opened;
    CustomizeValues::Migration migration;
};

TEST_F(CustomizePageTest, CaptionsAndSkipRules) {
    EXPECT_EQ(Show(kModeSingleWorkspace).ShownTabs(), CustomizeTabsFor(kModeSingleWorkspace, kPackageInstall));
    EXPECT_EQ(static_cast<QPushButton*>(page->Control(2021))->text(), QStringLiteral("&Install"));
    EXPECT_EQ(page->TabCtrl()->count(), 4);
    EXPECT_EQ(page->TabCtrl()->tabText(1), QStringLiteral("Migration"));
    products->action[0] = kPackageConfigure;
    EXPECT_EQ(Show(kModeSingleWorkspace).ShownTabs(), CustomizeTabsFor(kModeSingleWorkspace, kPackageConfigure));
    EXPECT_EQ(static_cast<QPushButton*>(page->Control(2021))->text(), QStringLiteral("&Proceed"));
    // With these actions there is nothing to customize, so Start must pass straight over the page
    // to the next one.
    for (PackageAction action : {kPackageNone, kPackageRepair, kPackageUninstall}) {
        products->action[0] = action;
        Show(kModeSingleWorkspace);
        EXPECT_EQ(Current(), 999) << action;
    }
    // The install action is put back so that the cancelled or failed state alone can cause the
    // skip.
    products->action[0] = kPackageInstall;
    for (int state : {kStateCancelled, kStateFailed}) {
        app->SetState(state);
        Show(kModeNetworkServer);
        EXPECT_EQ(Current(), 999) << state;
    }
}

TEST_F(CustomizePageTest, NextStopsAtTheFirstInvalidTabSelectsItAndStoresNothing) {
    // A leftover 2, the value that a "No" stores, makes the reset to 0 on entry visible.
    app->Options().createBackup = 2;
    CCustomizePage& p = Show(kModeNetworkServer, {T::Migration, T::InstallLocation});
    EXPECT_EQ(app->Options().createBackup, 0);  // not asked on entry
    PressNext();
    // InstallLocation is invalid too but is missing here, since validation ends at Migration. That
    // tab is fourth in the server set, hence index 3 below.
    EXPECT_EQ(validated, (std::vector<CustomizeTab>{T::Server, T::ServerDatabase, T::Region, T::Migration}));
    EXPECT_EQ(p.TabCtrl()->currentIndex(), 3);
    EXPECT_TRUE(p.TabWindow(T::Migration)->isVisible());
    EXPECT_FALSE(p.TabWindow(T::Server)->isVisible());
    EXPECT_EQ(Current(), kCustomizePage);
    // The scripted read would give region 3 and "/opt/elsewhere". The old values show that nothing
    // is stored until every shown tab has accepted its input.
    EXPECT_EQ(app->Options().region, -1);
    EXPECT_EQ(app->Options().installDir, "/opt/Kelvaran/Taldrin 2026/");
    EXPECT_TRUE(products->plans.empty());
}

TEST_F(CustomizePageTest, NextStoresAndGoesOnAndAConfigureRunRebuildsItsPlan) {
    migration = {kMigrateFromFolder, "/old/data"};
    Show(kModeSingleWorkspace);
    PressNext();
    EXPECT_EQ(Current(), 999);
    EXPECT_EQ(app->Options().region, 3);
    EXPECT_EQ(app->Options().installDir, "/opt/elsewhere/");
    EXPECT_EQ(app->Options().migrationSource, "/old/data/");
    EXPECT_TRUE(products->plans.empty());
    // A folder source is not measured: no connection, no question.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(boxes.shown.empty());
    // Leaving the page destroys its tabs.
    EXPECT_EQ(page->TabCtrl()->count(), 0);
    EXPECT_EQ(page->findChildren<CTabBase*>().size(), 0);

    // `plans` was still empty after the install run, so the single "configure" entry comes from
    // this second pass.
    products->action[0] = kPackageConfigure;
    Show(kModeSingleWorkspace);
    PressNext();
    EXPECT_EQ(Current(), 999);
    EXPECT_EQ(products->plans, (std::vector<std::string>{"configure"}));
}

TEST_F(CustomizePageTest, ABackupQuestionForAnExistingTargetDatabase) {
    EarlierRelease();
    // The file lies in the process data folder that SetUp chose, which makes it the target
    // database that the migration would overwrite.
    WriteFile("var/opt/Kelvaran/Taldrin ProcessData 2026/DB/taldrin.db", "");
    // "/" has room enough (the fixture's mount table, 100 GB).
    volumes.volumes[0].space = {100ull << 30, 200ull << 30};
    // createBackup has three states: 0 for no decision, 1 for a backup and 2 for none. Cancel
    // keeps the page and leaves 0.
    struct Case {
        int answer;
        int current, createBackup;
    } cases[] = {{sys::answer::kCancel, kCustomizePage, 0}, {sys::answer::kYes, 999, 1}, {sys::answer::kNo, 999, 2}};
    // One answer is queued for each round. A second box in a round would use up the next round's
    // answer, so the box count is asserted before anything else.
    for (const Case& c : cases) boxes.answers.push_back(c.answer);
    for (const Case& c : cases) {
        boxes.shown.clear();
        Show(kModeSingleWorkspace);
        PressNext();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.answer;
        EXPECT_EQ(boxes.shown[0].text,
                  "Migration would destroy existing Taldrin 2026 database.\n\nDo you want to backup existing database?");
        EXPECT_EQ(boxes.shown[0].type, sys::box::kYesNoCancel | sys::box::kIconWarning);
        EXPECT_EQ(Current(), c.current) << c.answer;
        EXPECT_EQ(app->Options().createBackup, c.createBackup) << c.answer;
        EXPECT_EQ(opened.size(), 1u);  // the source; the embedded target is its file
        opened.clear();
    }
}

TEST_F(CustomizePageTest, TooLittleSpaceWarnsAndNoStays) {
    EarlierRelease();
    // 2 MB free against the 3 MB of earlier process data is what triggers the warning.
    volumes.volumes[0].space = {2ull << 20, 200ull << 30};  // 2 MB free on "/"
    boxes.answers = {sys::answer::kNo, sys::answer::kYes};
    Show(kModeSingleWorkspace);
    PressNext();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // rfind with position 0 matches at the start of the text alone, so this checks a prefix; the
    // sizes further down are looked up separately.
    EXPECT_EQ(boxes.shown[0].text.rfind("You might not have enough space for migration.\n\nOn drive /\n", 0), 0u)
        << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("Space required: 3 MB\nSpace available: 2 MB"), std::string::npos);
    EXPECT_EQ(Current(), kCustomizePage);
    // Yes goes on (no target database: no backup question).
    boxes.shown.clear();
    // The same page is asked again: a "No" isn't remembered, and the warning returns to take the
    // queued "Yes".
    PressNext();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Current(), 999);
}

}  // namespace
}  // namespace setup::wizard

SETUP_TAB_TEST_MAIN
