/*
 * Turns the products' package actions, the install mode and the options into one ordered run. A
 * builder clears the old plan, then appends steps through Add, which keeps the row texts and the
 * application's sequence in step. The actions come from PlanSteps, whose virtual methods a test
 * can replace; its database-side steps use a maker function when one is set and a failing step
 * otherwise. KeepStepsLeft works on a plan already built and cuts the finished steps off the front
 * of both lists.
 */
#include "install_plan.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "prerequisites.h"
#include "taldrin_package.h"

namespace setup {
namespace {

// Stands for a step this build cannot make: it fails validation, so a run
// that needs it never reports success without it.
class UnavailableStep : public CInstallAction {
public:
    explicit UnavailableStep(std::string stepName) { name = std::move(stepName); }
    ActionResult Validate() override {
        errorCode = 1603;
        errorText = name + " is not available.";
        return kActionError;
    }
    // Answers false too, so running the step without validating it first does not report success
    // either.
    bool Execute() override { return false; }
};

// Tests the maker before the call, because calling an empty std::function throws. The fallback
// drops the arguments: Server(7) without a maker gives a step named just "Server".
template <class Make, class... Args>
std::shared_ptr<CInstallAction> MakeOr(const Make& make, const char* stepName, Args... args) {
    if (make) return make(args...);
    return std::make_shared<UnavailableStep>(stepName);
}

}  // namespace

std::shared_ptr<CInstallAction> PlanSteps::RuntimeX64() { return std::make_shared<CVCRedistPackage>(app_); }
std::shared_ptr<CInstallAction> PlanSteps::Samba() { return std::make_shared<CSambaPackage>(app_); }
std::shared_ptr<CInstallAction> PlanSteps::NativeClient() { return std::make_shared<CSQLNativeClientPackage>(app_); }
std::shared_ptr<CInstallAction> PlanSteps::LocalDB() { return std::make_shared<CSQLLocalDBPackage>(app_); }
std::shared_ptr<CInstallPackage> PlanSteps::SqlExpress() { return std::make_shared<CSQLServerPackage>(app_); }
std::shared_ptr<CInstallAction> PlanSteps::Ferrowl(PackageAction action, int variant) {
    return std::make_shared<CFerrowlPackage>(app_, action, variant);
}
std::shared_ptr<CInstallAction> PlanSteps::MoveProcessData(ConfigureMode configureMode) {
    return std::make_shared<CTaldrinPackage>(app_, configureMode);
}
std::shared_ptr<CInstallAction> PlanSteps::Share() { return MakeOr(makeShare, "Share"); }
std::shared_ptr<CInstallAction> PlanSteps::Database() { return MakeOr(makeDatabase, "Database"); }
std::shared_ptr<CInstallAction> PlanSteps::Migration() { return MakeOr(makeMigration, "Migration"); }
std::shared_ptr<CInstallAction> PlanSteps::Server(int flags) { return MakeOr(makeServer, "Server", flags); }

// The application and the steps are held by reference and must outlive the plan. The packages are
// shared, so the "product" and "option" rows stand for the caller's own objects.
CInstallPlan::CInstallPlan(CSetupApp& app, std::shared_ptr<CPrimaryPackage> primary,
                           std::shared_ptr<CPrimaryPackage> option, PlanSteps& steps)
    : app_(app), primary_(std::move(primary)), option_(std::move(option)), steps_(steps) {}

void CInstallPlan::Clear() {
    app_.GetSequence().Clear();
    rows_.clear();
}

// The one place in this class that appends to either list, so row i describes action i.
// KeepStepsLeft depends on that when it drops the same count from both.
void CInstallPlan::Add(std::string row, std::shared_ptr<CInstallAction> action) {
    rows_.push_back(std::move(row));
    app_.GetSequence().Add(std::move(action));
}

// The bracketed number is the action's value, so an install (1) and a repair (4) give different
// rows. The last argument picks the variant: 0 for the 32 row, 1 for the 64 row.
void CInstallPlan::AddFerrowl(PackageAction action) {
    Add("Ferrowl 32 (" + std::to_string(action) + ")", steps_.Ferrowl(action, 0));
    Add("Ferrowl 64 (" + std::to_string(action) + ")", steps_.Ferrowl(action, 1));
}

void CInstallPlan::AddServer(int flags) {
    char row[32];
    // At least two hex digits, so 7 gives "server (0x07)". Even eight digits make only 19
    // characters, which fit the buffer.
    std::snprintf(row, sizeof row, "server (0x%02X)", static_cast<unsigned>(flags));
    Add(row, steps_.Server(flags));
}

void CInstallPlan::AddMoveProcessData() {
    Add("move process data (1)", steps_.MoveProcessData(kConfigureRemoveProgramData));
    Add("move process data (2)", steps_.MoveProcessData(kConfigureAddProgramData));
}

void CInstallPlan::AddPrerequisites(InstallMode mode) {
    Add("runtime x64", steps_.RuntimeX64());
    // Windows shares folders out of the box; Debian needs Samba for it.
    if (mode == kModeNetworkServer) Add("samba", steps_.Samba());
    Add("Native Client", steps_.NativeClient());
    Add("LocalDB", steps_.LocalDB());
}

// For kMigratePrevious the release decides: 3 adds nothing, 4 adds the step. kMigrateFromSql adds
// it whatever the release. Both callers place it after the migration and before the server starts.
void CInstallPlan::AddSecondDatabase() {
    const SetupOptions& o = app_.Options();
    if ((o.migrationKind == kMigratePrevious && o.previousRelease >= 4) || o.migrationKind == kMigrateFromSql)
        Add("database", steps_.Database());
}

bool CInstallPlan::BuildInstallPlan() {
    Clear();
    SetupOptions& o = app_.Options();
    const PackageAction p = primary_->action;
    bool answer = false;
    if (p == kPackageInstall || p == kPackageUpgrade) {
        const InstallMode m = o.installMode();
        // Added before the mode is looked at, so a run without a mode still lists these rows,
        // while the answer stays false unless the option is added below.
        AddPrerequisites(m);
        if (p == kPackageUpgrade) AddServer(kServerStopLocal);
        switch (m) {
        case kModeSingleWorkspace:
            // The action is install even when the product is upgraded, so both kinds of run show
            // "Ferrowl 32 (1)" and "Ferrowl 64 (1)".
            AddFerrowl(kPackageInstall);
            Add("product", primary_);
            Add("database", steps_.Database());
            Add("migration", steps_.Migration());
            break;
        case kModeNetworkClient:
            AddFerrowl(kPackageInstall);
            Add("product", primary_);
            break;
        case kModeNetworkServer: {
            if (p == kPackageUpgrade) {
                AddServer(kServerStop);
            } else {
                std::shared_ptr<CInstallPackage> server = steps_.SqlExpress();
                // Detect must run before IsDetected is read. Both findings go into the options
                // even when no step is added; the step itself needs the server absent, applicable
                // and wanted.
                server->Detect();
                o.sqlExpressPresent = server->IsDetected();
                o.sqlExpressApplicable = server->InstallFileExists() && server->IsSupported();
                if (!o.sqlExpressPresent && o.sqlExpressApplicable && o.sqlExpress) Add("SQL Express", server);
            }
            AddFerrowl(kPackageInstall);
            Add("product", primary_);
            Add("share", steps_.Share());
            Add("database", steps_.Database());
            Add("migration", steps_.Migration());
            AddSecondDatabase();
            // An upgrade only starts the server again (0x04); a first install also registers it
            // and adds the firewall rule (0x07 in all).
            AddServer(p == kPackageUpgrade ? kServerStart : kServerRegister | kServerAddFirewallRule | kServerStart);
            break;
        }
        default:
            break;
        }
        answer = m == kModeSingleWorkspace || m == kModeNetworkClient || m == kModeNetworkServer;
    } else if (p == kPackageConfigure || p == kPackageRepair || p == kPackageUninstall) {
        Add("product", primary_);
        answer = true;
    }
    // The option can carry a plan by itself: no product action and an option upgrade give the
    // single row "option" and true.
    if (AddOptionInstall()) answer = true;
    return answer;
}

bool CInstallPlan::AddOptionInstall() {
    // An option to install or upgrade belongs to every plan, whatever the
    // product's action.
    if (!option_ || (option_->action != kPackageInstall && option_->action != kPackageUpgrade)) return false;
    Add("option", option_);
    return true;
}

bool CInstallPlan::BuildConfigurePlan() {
    Clear();
    const SetupOptions& o = app_.Options();
    Add("LocalDB", steps_.LocalDB());
    AddServer(kServerStopLocal);
    switch (o.installMode()) {
    case kModeSingleWorkspace:
        // Moving the data takes the place of the product step, so when both flags are set only the
        // two move rows are added.
        if (o.programDataChanged) AddMoveProcessData();
        else if (o.serverNameChanged) Add("product", primary_);
        Add("database", steps_.Database());
        Add("migration", steps_.Migration());
        break;
    case kModeNetworkClient:
        if (o.serverNameChanged) Add("product", primary_);
        break;
    case kModeNetworkServer:
        AddServer(kServerStop);
        if (o.programDataChanged) AddMoveProcessData();
        else if (o.serverNameChanged || o.serverAddressChanged || o.serverUrlChanged) Add("product", primary_);
        Add("share", steps_.Share());
        Add("database", steps_.Database());
        Add("migration", steps_.Migration());
        AddSecondDatabase();
        AddServer(kServerStart);
        break;
    default:
        break;
    }
    AddOptionInstall();
    return true;
}

// With rows A, B, C and only C left, `done` is 2 and both lists lose their first two entries. The
// size test comes first because a longer `stepsLeft` would put the start of the comparison before
// the first row. An empty `stepsLeft` matches and drops everything.
bool CInstallPlan::KeepStepsLeft(const std::vector<std::string>& stepsLeft) {
    const std::size_t left = stepsLeft.size();
    if (left > rows_.size() || !std::equal(stepsLeft.begin(), stepsLeft.end(), rows_.end() - std::ptrdiff_t(left)))
        return false;
    const std::size_t done = rows_.size() - left;
    rows_.erase(rows_.begin(), rows_.begin() + std::ptrdiff_t(done));
    app_.GetSequence().DropFirst(done);
    return true;
}

bool CInstallPlan::BuildMaintenancePlan() {
    Clear();
    const PackageAction p = primary_->action;
    const PackageAction optionAction = option_ ? option_->action : kPackageNone;
    const bool server = app_.Options().installMode() == kModeNetworkServer;
    if (p == kPackageRepair) Add("LocalDB", steps_.LocalDB());
    // An option being removed goes before the product's steps, while one being repaired waits
    // until after them.
    if (optionAction == kPackageUninstall) Add("option", option_);
    if (p == kPackageRepair || p == kPackageUninstall) {
        AddServer(kServerStopLocal);
        if (server) AddServer(kServerStop | kServerRemoveFirewallRule | kServerDelete);
    }
    if (p == kPackageUninstall) {
        Add("product", primary_);
        AddFerrowl(kPackageUninstall);
    }
    if (p == kPackageRepair) {
        Add("product", primary_);
        // The repair deleted the server's registration above (0x38), so it has to register and
        // start it again once the product is repaired.
        if (server) AddServer(kServerRegister | kServerAddFirewallRule | kServerStart);
        AddFerrowl(kPackageRepair);
    }
    if (optionAction == kPackageRepair) Add("option", option_);
    // Acts only on install and upgrade, so it cannot add the option a second time after the
    // uninstall and repair checks.
    AddOptionInstall();
    return true;
}

}  // namespace setup
