// The customize page's real tabs and the values it reads of them.
#include "client_database_tab.h"
#include "customize_page.h"
#include "install_location_tab.h"
#include "migration_tab.h"
#include "process_data_tab.h"
#include "region_tab.h"
#include "server_database_tab.h"
#include "server_tab.h"
#include "sql_logins.h"

namespace setup::wizard {

// Pairs two functions that have to agree. The read function casts each window to a class without a
// run-time check, relying on make having created that class for the same kind. A new kind
// therefore needs a case in both, and whoever replaces make must supply a read that fits its
// windows.
CustomizeTabSet RealCustomizeTabs() {
    CustomizeTabSet set;
    set.make = [](CustomizeTab tab, WizardContext& context, server::CSQLServerFinder& finder,
                  QWidget* parent) -> CTabBase* {
        switch (tab) {
        // The tabs that take the finder share the page's single object, so the page has to delete
        // them before it.
        case CustomizeTab::ClientDatabase: return new CClientDatabaseTab(context, finder, parent);
        case CustomizeTab::ServerDatabase: return new CServerDatabaseTab(context, finder, parent);
        case CustomizeTab::Migration: return new CMigrationTab(context, finder, parent);
        case CustomizeTab::Region: return new CRegionTab(context, parent);
        case CustomizeTab::InstallLocation: return new CInstallLocationTab(context, parent);
        case CustomizeTab::ProcessDataLocation: return new CProcessDataLocationTab(context, parent);
        case CustomizeTab::Server: return new CServerTab(context, parent);
        }
        // Reached only by a value outside the enumeration; the page skips a null window.
        return nullptr;
    };
    set.read = [](CustomizeTab tab, CTabBase& window, CustomizeValues& values) {
        switch (tab) {
        case CustomizeTab::Region: values.region = static_cast<CRegionTab&>(window).GetRegion(); break;
        case CustomizeTab::InstallLocation:
            // The base class is enough here, since GetFolder is all that is needed. The trailing
            // slash is added later, when the values are stored.
            values.installDir = static_cast<CFolderTab&>(window).GetFolder().toStdString();
            break;
        case CustomizeTab::ProcessDataLocation:
            values.programDataDir = static_cast<CFolderTab&>(window).GetFolder().toStdString();
            break;
        case CustomizeTab::ClientDatabase:
            // The sign-in choice travels inside this string as its trailing ";", so there is no
            // separate flag to fill.
            values.clientServerName = static_cast<CClientDatabaseTab&>(window).GetServerName().toStdString();
            break;
        // The braces are required: without them later case labels would jump past the initialised
        // reference, which C++ forbids. Inside, tab means the window and no longer the kind.
        case CustomizeTab::Migration: {
            auto& tab = static_cast<CMigrationTab&>(window);
            values.migration = CustomizeValues::Migration{tab.GetMigrationKind(), tab.GetMigrationSource().toStdString()};
            break;
        }
        case CustomizeTab::ServerDatabase: {
            auto& tab = static_cast<CServerDatabaseTab&>(window);
            // The fields are filled by position, so this order must follow the struct's
            // declaration. Swapping two strings there, such as login and password, would still
            // compile. Instance choice 0 is the one that creates an instance.
            values.serverDatabase = CustomizeValues::ServerDatabase{
                tab.GetInstanceChoice() == 0, tab.GetServerName().toStdString(), tab.UsesSqlAuthentication(),
                tab.GetLogin().toStdString(), tab.GetPassword().toStdString(),
                server::CopyLoginTable(tab.GetUserAccessList())};
            break;
        }
        case CustomizeTab::Server: {
            auto& server = static_cast<CServerTab&>(window);
            values.serverAddress = server.GetServerAddress().toStdString();
            values.serverUrl = server.GetServerUrl().toStdString();
            break;
        }
        }
    };
    return set;
}

}  // namespace setup::wizard
