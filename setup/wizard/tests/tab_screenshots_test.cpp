// Every tab at the customize page's size, drawn into a picture of its own
// ("screenshots/tab<dialog>.png" beside the tests), with a failed check's
// balloon where it shows one: the heading and the balloon must be there.
#include <QDir>
#include <QPainter>
#include <QPushButton>

#include "client_database_tab.h"
#include "install_location_tab.h"
#include "migration_tab.h"
#include "process_data_tab.h"
#include "region_tab.h"
#include "server_database_tab.h"
#include "server_tab.h"
#include "tab_fixture.h"

namespace setup::wizard {
namespace {

using testing::TabTest;

TEST_F(TabTest, EveryTabIsDrawnWithItsHeadingAndBalloon) {
    app->Options().SetInstallMode(kModeNetworkServer);
    app->Options().SetInstallDir("/opt/Kelvaran/Taldrin 2026/");
    app->Options().SetProgramDataDir("/var/opt/Kelvaran/Taldrin ProcessData 2026/");
    app->Options().SetServerAddress("0.0.0.0:5115");
    app->Options().SetServerUrl("srv.example.org:5115");
    server::CSQLServerFinder finder(*app);
    // QImage::save does not create folders and reports failure only by its return value, so the
    // folder is made first.
    QDir().mkpath(QStringLiteral("screenshots"));
    // A fatal assertion returns only from this lambda, so the later tabs are still drawn after one
    // fails.
    const auto shoot = [](CTabBase& tab, bool invalid) {
        tab.resize(CSetupWizard::kPageWidth - 40, 300);
        tab.show();
        if (invalid) EXPECT_FALSE(tab.ValidateTab()) << tab.DialogId();
        // Delivers the pending layout and paint events, so that grab takes the tab in its final
        // state.
        QCoreApplication::processEvents();
        QImage shot = tab.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(tab.Control(2035)->isVisible()) << tab.DialogId();
        if (invalid) {
            QWidget* balloon = BalloonAtItsControl(tab);
            ASSERT_NE(balloon, nullptr) << tab.DialogId();
            // Drawn into the tab's picture where it shows.
            QPainter painter(&shot);
            // The balloon is a window of its own, so the tab's grab does not hold it. Its geometry
            // is in screen coordinates while the picture starts at the tab's corner, hence the
            // mapping.
            painter.drawPixmap(tab.mapFromGlobal(balloon->geometry().topLeft()), balloon->grab());
        }
        shot.save(QStringLiteral("screenshots/tab%1.png").arg(tab.DialogId()));
    };
    CRegionTab region(*context);
    shoot(region, false);
    CInstallLocationTab install(*context);
    Edit(install, 2023)->setText(QStringLiteral("relative/folder"));
    shoot(install, true);
    CProcessDataLocationTab data(*context);
    Edit(data, 2024)->setText(QStringLiteral("relative"));
    shoot(data, true);
    CServerTab serverTab(*context);
    Edit(serverTab, 2071)->setText(QStringLiteral("0"));
    shoot(serverTab, true);
    // Each tab loads the options when it is built, so they change between tabs: here the semicolon
    // asks for a login that is missing, and for the client tab the name is emptied.
    app->Options().sqlExpress = false;
    app->Options().SetServerName("SRV\\INST;");
    CServerDatabaseTab serverDatabase(*context, finder);
    shoot(serverDatabase, true);
    app->Options().SetServerName("");
    CClientDatabaseTab client(*context, finder);
    shoot(client, true);
    app->Options().migrationKind = kMigrateFromFolder;
    CMigrationTab migration(*context, finder);
    shoot(migration, true);
    // The dialog ids of the seven tabs above, from which the lambda made the file names.
    for (int id : {112, 113, 114, 115, 116, 118, 122})
        EXPECT_TRUE(QFile::exists(QStringLiteral("screenshots/tab%1.png").arg(id))) << id;
}

}  // namespace
}  // namespace setup::wizard

SETUP_TAB_TEST_MAIN
