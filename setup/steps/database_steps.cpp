/*
 * Fills tables of callbacks through which a setup plan and the migration reach the database side.
 * Nothing connects or loads while the tables are filled; each callback does its work when it is
 * called and reads the application's settings at that moment. The callbacks hold the application
 * by reference, so it must outlive them. Source databases are handed out as an adapter that owns
 * its connection and turns SQL errors into plain fallback values.
 */
#include "database_steps.h"

#include "init_database_action.h"
#include "init_server_action.h"
#include "setup_root.h"
#include "share_action.h"
#include "sql_access.h"
#include "store_updater.h"
#include "updater_adapter.h"

namespace setup {
namespace {
namespace sys = platform::sys;

// A source database over the connection layer.  A query that fails
// leaves its value out (0, no location), so the measure goes on.
class SqlSourceDatabase final : public migration::SourceDatabase {
public:
    // Takes ownership of the connection, which must not be null because both queries dereference
    // it unchecked.
    explicit SqlSourceDatabase(std::unique_ptr<server::ISqlConnection> connection) : connection_(std::move(connection)) {}
    std::int64_t FilesSizeKB() override {
        try {
            return server::GetDatabaseFilesSize(*connection_);
        } catch (const server::SqlException&) {
            return 0;
        }
    }
    bool ProcessDataLocation(std::string& location) override {
        try {
            return server::GetProcessDataLocation(*connection_, location);
        } catch (const server::SqlException&) {
            return false;
        }
    }

private:
    std::unique_ptr<server::ISqlConnection> connection_;
};

// The source's measuring connection gives up after this many seconds.
constexpr int kSourceConnectTimeout = 3;

}  // namespace

void BindDatabaseSteps(PlanSteps& steps, CSetupApp& app, std::function<PackageAction()> productAction) {
    // `productAction` is copied into the callback and handed on uncalled, so the package action is
    // worked out later, by the share action.
    steps.makeShare = [&app, productAction] {
        return std::make_shared<server::CShareProcessDataAction>(app, productAction);
    };
    steps.makeDatabase = [&app] { return std::make_shared<server::CInitDatabaseAction>(app); };
    steps.makeServer = [&app](int flags) { return std::make_shared<server::CInitServerAction>(app, flags); };
    steps.makeMigration = [&app] {
        // Every migration action gets its own freshly built set of services.
        return std::make_shared<migration::CMigrateAction>(app, DatabaseMigrationServices(app));
    };
}

migration::MigrationServices DatabaseMigrationServices(CSetupApp& app) {
    migration::MigrationServices services;
    services.makeUpdater = [&app]() -> std::unique_ptr<migration::MigrationUpdater> {
        // The library folder is set before the updater is created, because the updater's library
        // is bound late and has to be found there.
        server::SetUpdaterLibraryFolder(sys::RootedPath(app.GetProductLibraryFolder()));
        return std::make_unique<migration::UpdaterAdapter<server::CStoreUpdater, server::CDelayLoadException>>();
    };
    services.updaterErrorText = server::GetStoreUpdaterErrorText;
    services.productConnection = [&app] { return server::ProductConnectionText(app); };
    services.sourceConnection = [&app](const std::string& serverName, const std::string& database) {
        return server::SourceConnectionText(app, serverName, database);
    };
    services.openSource = [&app](const std::string& serverName, const std::string& database,
                                 std::string& error) -> std::unique_ptr<migration::SourceDatabase> {
        // Building the connection text and connecting are both covered: an SqlException from
        // either becomes null plus its message in `error`. Other exceptions pass through to the
        // caller.
        try {
            return std::make_unique<SqlSourceDatabase>(
                server::OpenSqlConnection(server::SourceConnectionText(app, serverName, database), kSourceConnectTimeout));
        } catch (const server::SqlException& e) {
            error = e.what();
            return nullptr;
        }
    };
    return services;
}

}  // namespace setup
