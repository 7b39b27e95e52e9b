// The steps of the database side for a run's plan, and what the
// migration uses of the database side: the real share, database and data
// service actions and the product's late-bound updater.
#pragma once

#include <functional>

#include "install_plan.h"
#include "migrate_action.h"
#include "setup_app.h"

namespace setup {

// Fills the share, database, migration and data service steps of
// `steps`.  `productAction` answers the package action of the product
// family's package when the share runs.
void BindDatabaseSteps(PlanSteps& steps, CSetupApp& app, std::function<PackageAction()> productAction);

// The migration's updater, connections and source databases.
migration::MigrationServices DatabaseMigrationServices(CSetupApp& app);

}  // namespace setup
