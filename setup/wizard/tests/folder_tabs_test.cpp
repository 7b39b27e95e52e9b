// The region, install location and process data location tabs: loading
// from the options, the folder checks over the mount table, browsing and
// the question before an existing share is replaced.
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "install_location_tab.h"
#include "process_data_tab.h"
#include "region_tab.h"
#include "setup_texts.h"
#include "share_action.h"
#include "tab_fixture.h"
#include "usershares.h"

namespace setup::wizard {
namespace {

using testing::TabTest;
namespace sys = platform::sys;

class FolderTabsTest : public TabTest {
protected:
    // Browses with a chooser that answers `chosen` (empty: cancelled).
    void Browse(CFolderTab& tab, int buttonId, const QString& chosen) {
        // The chooser replaces the folder dialog, which would otherwise wait for a user. It
        // ignores both its arguments and is set anew for each click.
        tab.chooser = [chosen](const QString&, const QString&) { return chosen; };
        static_cast<QPushButton*>(tab.Control(buttonId))->click();
    }
    sys::MemoryShares shares;
    // Declared after `shares`, so it is destroyed first and the backend in use never refers to a
    // dead object. The share list starts empty; a test that wants the share question adds an
    // entry.
    sys::ScopedBackend<sys::ShareManager> useShares{shares};
};

TEST_F(FolderTabsTest, RegionRadiosMapBothWays) {
    // REGION -> the radio checked -> REGION again.
    const struct {
        // The radio ids don't follow the region numbers: region 1 is 2033 and region 2 is 2032.
        // Values outside 0 to 3, here -1 and 7, select 2031 and read back as 0.
        int region, radio, back;
    } cases[] = {{0, 2031, 0}, {1, 2033, 1}, {2, 2032, 2}, {3, 2034, 3}, {-1, 2031, 0}, {7, 2031, 0}};
    for (const auto& c : cases) {
        // The region is set before the tab is built, because the tab picks its radio from the
        // options while it is constructed.
        app->Options().region = c.region;
        CRegionTab tab(*context);
        // All four radios are checked, so a second one left on would fail as well.
        for (int id : {2031, 2032, 2033, 2034})
            EXPECT_EQ(static_cast<QRadioButton*>(tab.Control(id))->isChecked(), id == c.radio) << c.region << " " << id;
        EXPECT_EQ(tab.GetRegion(), c.back) << c.region;
    }
    CRegionTab tab(*context);
    static_cast<QRadioButton*>(tab.Control(2033))->click();
    EXPECT_EQ(tab.GetRegion(), 1);  // North America
    static_cast<QRadioButton*>(tab.Control(2032))->click();
    EXPECT_EQ(tab.GetRegion(), 2);  // Asia
    EXPECT_TRUE(tab.ValidateTab());
    // The dialog's own label confirms that 2032 is Asia, which is why the click above must give 2
    // although the button's id comes before that of region 1.
    EXPECT_EQ(DialogText(112, 2032), QStringLiteral("&Asia"));
}

TEST_F(FolderTabsTest, InstallLocationChecks) {
    app->Options().SetInstallDir("/opt/Kelvaran/Taldrin 2026/");
    CInstallLocationTab tab(*context);
    EXPECT_EQ(tab.GetFolder(), QStringLiteral("/opt/Kelvaran/Taldrin 2026/"));
    const QString root = QString::fromStdString(Root());
    // Two messages cover all refusals. An empty folder counts as not absolute, while
    // "/opt/../srv/x/" passes, since it starts at "/". The RAM disk mount gets the same message as
    // the network mounts, and "//srv/share" is refused for its form, without a mount.
    const QString relative = Text(1011), network = Text(1009);
    const struct {
        QString folder, text;  // empty text: valid
    } cases[] = {
        {QStringLiteral("/opt/Data"), {}},
        {QStringLiteral("/opt/../srv/x/"), {}},
        {QStringLiteral("Setup/Files"), relative},
        {QStringLiteral("./opt"), relative},
        {QString(), relative},
        {root + QStringLiteral("mnt/nfs/Taldrin"), network},
        {root + QStringLiteral("mnt/cifs/"), network},
        {root + QStringLiteral("mnt/ram/Taldrin"), network},
        {QStringLiteral("//srv/share/Taldrin"), network},
    };
    for (const auto& c : cases) {
        // The tab's folder is a machine path below the root: the mounts
        // of the table are given as file-system paths, so the test's
        // folders below them are written relative to "/".
        QString folder = c.folder;
        // The root ends with a slash, which mid() cuts off along with it, so one is put back: the
        // root followed by "mnt/nfs/Taldrin" becomes "/mnt/nfs/Taldrin".
        if (folder.startsWith(root)) folder = QLatin1Char('/') + folder.mid(root.size());
        Edit(tab, 2023)->setText(folder);
        EXPECT_EQ(tab.ValidateTab(), c.text.isEmpty()) << folder.toStdString();
        if (!c.text.isEmpty()) {
            // The balloon must stand at the folder field and carry both the shared title 1010 and
            // the message for this kind of refusal.
            EXPECT_EQ(BalloonAt(tab, 2023), std::make_pair(Text(1010), c.text)) << folder.toStdString();
        }
    }
    EXPECT_EQ(Text(1011), QStringLiteral("Specified install location is not valid. Choose another path."));
}

TEST_F(FolderTabsTest, BrowsingAppendsTheProductFolderAndSelectsIt) {
    CInstallLocationTab tab(*context);
    tab.show();
    Browse(tab, 2025, QStringLiteral("/opt/Programs//"));
    QLineEdit* edit = Edit(tab, 2023);
    // The chosen folder's closing slashes are reduced to one before the product folder is
    // appended.
    EXPECT_EQ(edit->text(), QStringLiteral("/opt/Programs/Taldrin 2026/"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Taldrin 2026/"));
    // The selection starts at 14, the length of "/opt/Programs/", so typing replaces the appended
    // name and keeps the chosen folder.
    EXPECT_EQ(edit->selectionStart(), int(QStringLiteral("/opt/Programs/").size()));
    Browse(tab, 2025, QString());  // cancelled: unchanged
    EXPECT_EQ(edit->text(), QStringLiteral("/opt/Programs/Taldrin 2026/"));

    app->Options().SetInstallMode(kModeNetworkServer);
    CProcessDataLocationTab data(*context);
    data.show();
    // "/srv" comes without a closing slash, so this covers the opposite case: the slash has to be
    // added before the name.
    Browse(data, 2026, QStringLiteral("/srv"));
    EXPECT_EQ(Edit(data, 2024)->text(), QStringLiteral("/srv/Taldrin ProcessData 2026/"));
    EXPECT_EQ(Edit(data, 2024)->selectedText(), QStringLiteral("Taldrin ProcessData 2026/"));
    // A network folder is taken as it is.
    Browse(data, 2026, QStringLiteral("//srv/share"));
    EXPECT_EQ(Edit(data, 2024)->text(), QStringLiteral("//srv/share/"));
}

TEST_F(FolderTabsTest, ProcessDataLocationByMode) {
    const QString root = QString::fromStdString(Root());
    // The mode decides about network folders: a single workspace refuses the NFS mount that a
    // client accepts, and the server accepts the CIFS one. A relative folder is refused in both
    // modes that try it.
    const struct {
        InstallMode mode;
        QString folder, text;
    } cases[] = {
        {kModeSingleWorkspace, QStringLiteral("/var/opt/Data/"), {}},
        {kModeSingleWorkspace, QStringLiteral("/mnt/nfs/Data/"), Text(1014)},
        {kModeSingleWorkspace, QStringLiteral("Data"), Text(1013)},
        {kModeNetworkClient, QStringLiteral("/mnt/nfs/Data/"), {}},
        {kModeNetworkClient, QStringLiteral("//srv/share/"), {}},
        {kModeNetworkClient, QStringLiteral("Data"), Text(1013)},
        {kModeNetworkServer, QStringLiteral("/mnt/cifs/Data/"), {}},
    };
    for (const auto& c : cases) {
        app->Options().SetInstallMode(c.mode);
        CProcessDataLocationTab tab(*context);
        Edit(tab, 2024)->setText(c.folder);
        EXPECT_EQ(tab.ValidateTab(), c.text.isEmpty()) << c.mode << " " << c.folder.toStdString();
        if (!c.text.isEmpty()) EXPECT_EQ(BalloonAt(tab, 2024), std::make_pair(Text(1012), c.text));
        // isHidden() reads the control's own state. isVisible() would be false for every control
        // here, because the tab itself is not shown.
        EXPECT_EQ(tab.Control(2044)->isHidden(), c.mode != kModeNetworkServer);
    }
    // The server case raises no question either, as no share was entered.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderTabsTest, TheWarningShowsForAFolderThatHoldsFiles) {
    app->Options().SetProgramDataDir("/var/opt/Data/");
    std::filesystem::create_directories(Root() + "var/opt/Empty");
    CProcessDataLocationTab tab(*context);
    EXPECT_FALSE(tab.IsWarningShown());  // does not exist
    // The file appears after the tab was built, so the warning can't come from loading; it has to
    // be worked out again when the folder text changes.
    WriteFile("var/opt/Data/PP/Straight/a.db", "x");
    // Going to the empty folder first also makes the next setText a real change. The field already
    // held "/var/opt/Data/", and QLineEdit doesn't signal a change when the text stays the same.
    Edit(tab, 2024)->setText(QStringLiteral("/var/opt/Empty/"));
    EXPECT_FALSE(tab.IsWarningShown());
    Edit(tab, 2024)->setText(QStringLiteral("/var/opt/Data/"));
    EXPECT_TRUE(tab.IsWarningShown());
    EXPECT_FALSE(tab.Control(2029)->isHidden());
}

TEST_F(FolderTabsTest, AnExistingShareOfAnotherFolderAsksOnce) {
    app->Options().SetInstallMode(kModeNetworkServer);
    products->action[0] = kPackageInstall;
    // The share holds the full file-system path below the test root, while the tab's field holds a
    // path as the machine sees it. The two must be brought to one form before they are compared,
    // or "/srv/Old/" would never match.
    const std::string other = Root() + "srv/Old";
    shares.shares[server::kProcessDataShare] = {server::kProcessDataShare, other, "", sys::kEveryoneFullControl, false};
    const QString expected = QStringLiteral("Another path \"%1\" is already shared as \"TaldrinProcessData2026\".\n\n"
                                            "If you proceed, the existing share will be deleted.")
                                 .arg(QString::fromStdString(other));
    {
        CProcessDataLocationTab tab(*context);
        Edit(tab, 2024)->setText(QStringLiteral("/srv/New/"));
        // Cancel, OK, then OK for the edited folder, Cancel for another.
        boxes.answers = {sys::answer::kCancel, sys::answer::kOk, sys::answer::kOk, sys::answer::kCancel};
        // A Cancel is not remembered, so the next call with the same folder asks again. An OK is:
        // the third call shows no box, which leaves the count at 2.
        EXPECT_FALSE(tab.ValidateTab());  // Cancel: stays, no balloon
        EXPECT_FALSE(tab.LastBalloon());
        EXPECT_TRUE(tab.ValidateTab());  // OK
        EXPECT_TRUE(tab.ValidateTab());  // not asked again
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].text, expected.toStdString());
        EXPECT_EQ(boxes.shown[0].type, sys::box::kOkCancel | sys::box::kDefaultButton2 | sys::box::kIconWarning);
        // Editing the folder asks again.
        Edit(tab, 2024)->setText(QStringLiteral("/srv/New2/"));
        EXPECT_TRUE(tab.ValidateTab());
        EXPECT_EQ(boxes.shown.size(), 3u);
        // The share's own folder (compared exactly) is no question.
        Edit(tab, 2024)->setText(QStringLiteral("/srv/Old/"));
        EXPECT_TRUE(tab.ValidateTab());
        Edit(tab, 2024)->setText(QStringLiteral("/srv/old/"));
        // Just the letter case differs from the shared folder, yet it is another folder. The
        // fourth box appears and takes the last queued answer, Cancel.
        EXPECT_FALSE(tab.ValidateTab());
        EXPECT_EQ(boxes.shown.size(), 4u);
    }
    // Configuring never asks.
    products->action[0] = kPackageConfigure;
    // A new tab has no earlier OK to rely on, and the share of the other folder is still there.
    // The count staying at 4 is therefore due to the configure action.
    CProcessDataLocationTab tab(*context);
    Edit(tab, 2024)->setText(QStringLiteral("/srv/New/"));
    EXPECT_TRUE(tab.ValidateTab());
    EXPECT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(static_cast<QLabel*>(tab.Control(2059))->text(), Text(52));
}

}  // namespace
}  // namespace setup::wizard

SETUP_TAB_TEST_MAIN
