// The install plan: the ordered actions of one setup run, put into the
// application's install sequence from the two products' package actions,
// the install mode and the options.  Each builder empties the sequence
// first, so the last one called decides.
//
// Prerequisites are Debian packages: no .NET rows, no 32-bit runtime and
// no web-view runtime; a network server gains a file-sharing row after the
// program runtime.  The steps that belong to the database and service side
// (share, database, migration, data service) come from a PlanSteps object,
// so the plan does not depend on how they are built.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "install_package.h"
#include "primary_package.h"
#include "server_flags.h"
#include "setup_app.h"
#include "taldrin_package.h"

namespace setup {

// The actions the plan creates.  The defaults are the real packages; the
// steps of the database side are made by the functions given (an empty
// one makes a step that fails with the text "<step> is not available.").
class PlanSteps {
public:
    explicit PlanSteps(CSetupApp& app) : app_(app) {}
    virtual ~PlanSteps() = default;

    virtual std::shared_ptr<CInstallAction> RuntimeX64();
    virtual std::shared_ptr<CInstallAction> Samba();
    virtual std::shared_ptr<CInstallAction> NativeClient();
    virtual std::shared_ptr<CInstallAction> LocalDB();
    // The server package, whose detection and applicability the plan reads.
    virtual std::shared_ptr<CInstallPackage> SqlExpress();
    virtual std::shared_ptr<CInstallAction> Ferrowl(PackageAction action, int variant);
    virtual std::shared_ptr<CInstallAction> MoveProcessData(ConfigureMode configureMode);

    virtual std::shared_ptr<CInstallAction> Share();
    virtual std::shared_ptr<CInstallAction> Database();
    virtual std::shared_ptr<CInstallAction> Migration();
    virtual std::shared_ptr<CInstallAction> Server(int flags);

    std::function<std::shared_ptr<CInstallAction>()> makeShare, makeDatabase, makeMigration;
    std::function<std::shared_ptr<CInstallAction>(int flags)> makeServer;

protected:
    CSetupApp& app_;
};

class CInstallPlan {
public:
    // `primary` and `option` are the run's two product packages; the plan
    // reads and keeps their package actions.
    CInstallPlan(CSetupApp& app, std::shared_ptr<CPrimaryPackage> primary, std::shared_ptr<CPrimaryPackage> option,
                 PlanSteps& steps);

    // Installing or upgrading, the option alone, and the product's other
    // actions when no other plan applies.
    bool BuildInstallPlan();
    // Changing the configuration of the installed product.
    bool BuildConfigurePlan();
    // Repair and uninstall, of the product or of the option alone.
    bool BuildMaintenancePlan();

    // One row per action of the last plan built, in order, e.g. "runtime
    // x64", "Ferrowl 32 (1)", "server (0x07)".
    const std::vector<std::string>& Rows() const { return rows_; }
    // A resumed run: the plan without the rows (and the sequence without
    // the actions) before `stepsLeft`, the rows the run stopped for the
    // reboot had not done.  The same actions build the same plan; one that
    // does not end with those rows (the computer changed meanwhile) is kept
    // whole, and false answered.
    bool KeepStepsLeft(const std::vector<std::string>& stepsLeft);

private:
    void Clear();
    void Add(std::string row, std::shared_ptr<CInstallAction> action);
    void AddFerrowl(PackageAction action);
    void AddServer(int flags);
    void AddMoveProcessData();
    void AddPrerequisites(InstallMode mode);
    // The option when its action is install or upgrade; false otherwise.
    bool AddOptionInstall();
    // A second database step when the migration replaces the database.
    void AddSecondDatabase();

    CSetupApp& app_;
    std::shared_ptr<CPrimaryPackage> primary_, option_;
    PlanSteps& steps_;
    std::vector<std::string> rows_;
};

}  // namespace setup
