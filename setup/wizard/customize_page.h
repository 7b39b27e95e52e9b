// The customize page: one tab per group of settings, chosen by the install
// mode and by whether the product is installed or configured.  Next checks
// every tab, stores their values into the options, measures a migration of
// databases and asks about space and a backup; a configure run's plan is
// then built afresh.
#pragma once

#include <QPushButton>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "migration_space.h"
#include "server_finder.h"
#include "setup/wizard/tabs.h"
#include "volumes.h"
#include "wizard.h"

namespace setup::wizard {

enum class CustomizeTab { Server, ServerDatabase, ClientDatabase, Region, Migration, ProcessDataLocation, InstallLocation };

// The tabs of the page in their order; none for an unknown mode and for an
// action other than install and configure.
std::vector<CustomizeTab> CustomizeTabsFor(InstallMode installMode, PackageAction primaryAction);
// The number of a tab's title text.
int CustomizeTabTitleId(CustomizeTab tab);

// What the tabs shown give; a tab that is not shown leaves its part empty.
struct CustomizeValues {
    std::optional<std::string> serverAddress, serverUrl;  // server tab
    std::optional<int> region;
    std::optional<std::string> installDir, programDataDir;
    std::optional<std::string> clientServerName;  // client database tab: SERVERNAME with its ";"
    struct ServerDatabase {
        bool createInstance = true;
        std::string serverName;  // the existing instance, with its ";" for a login
        bool sqlAuthentication = false;
        std::string login, password;
        std::map<std::string, std::shared_ptr<CSQLLogin>> accessList;
    };
    std::optional<ServerDatabase> serverDatabase;
    struct Migration {
        int kind = kMigrateNone;
        std::string source;
    };
    std::optional<Migration> migration;
};

// Stores the values into the options.  Folders get one trailing "/"; the
// process data folder counts as changed only when it differs exactly; the
// server name, address and URL are changes (stored and marked only when
// they differ without regard to case).  Without a database tab the server
// is the embedded one.
void StoreCustomizeValues(const CustomizeValues& values, SetupOptions& options, const std::string& computerName);

// How the page makes its tabs and reads their values.
struct CustomizeTabSet {
    // The finder is the page's, for the tabs that search for servers.
    std::function<CTabBase*(CustomizeTab tab, WizardContext& context, server::CSQLServerFinder& finder, QWidget* parent)>
        make;
    std::function<void(CustomizeTab tab, CTabBase& window, CustomizeValues& values)> read;
};
// The real tabs.
CustomizeTabSet RealCustomizeTabs();

class CCustomizePage : public CBaseWizardPage {
    Q_OBJECT
public:
    CCustomizePage(WizardContext& context, CSetupWizard& wizard);
    ~CCustomizePage() override;

    bool OnSetActive() override;
    void OnKillActive() override;

    CSetupTabCtrl* TabCtrl() const { return tabCtrl_; }
    // The tabs shown, in the control's order.
    const std::vector<CustomizeTab>& ShownTabs() const { return shown_; }
    // The tab window of a kind, null when it is not shown.
    CTabBase* TabWindow(CustomizeTab tab) const;

    // Replaceable in tests.
    CustomizeTabSet tabs = RealCustomizeTabs();
    MigrationProbe probe;

private:
    void OnNext();
    // The measure, the space warning and the backup question; false when
    // the page stays.
    bool ConfirmMigration();
    void DestroyTabs();

    server::CSQLServerFinder finder_;
    CSetupTabCtrl* tabCtrl_;
    QPushButton* next_;
    std::vector<CustomizeTab> shown_;
    std::vector<CTabBase*> windows_;
};

}  // namespace setup::wizard
