/*
 * Puts both packages, the database steps and the install plan behind the product interface the
 * wizard uses. The packages are shared with the plan, so an action set here is seen there. Each
 * build call fills the plan first and then trims it for a resumed run. The two checks borrow the
 * application's single install sequence, so they must not run between building a plan and
 * executing it.
 */
#include "package_products.h"

#include "database_steps.h"
#include "headless_run.h"
#include "installer.h"
#include "setup_app.h"

namespace setup::app {

// The plan takes the packages and steps as arguments, so those members must stay declared before
// plan_.
PackageProducts::PackageProducts(CSetupApp& app)
    : app_(app),
      primary_(std::make_shared<CTaldrinPackage>(app, kConfigureProduct)),
      option_(std::make_shared<CPlenixPackage>(app)),
      steps_(app),
      plan_(app, primary_, option_, steps_) {
    // The lambda holds its own shared pointer and reads the action when called, so a later
    // SetAction still counts.
    BindDatabaseSteps(steps_, app, [primary = primary_] { return primary->action; });
}

std::string PackageProducts::EngineVersion() const { return installer::kEngineVersion; }

void PackageProducts::BuildInstallPlan() {
    plan_.BuildInstallPlan();
    KeepResumedPlanSteps(app_, plan_);
}

void PackageProducts::BuildConfigurePlan() {
    plan_.BuildConfigurePlan();
    KeepResumedPlanSteps(app_, plan_);
}

void PackageProducts::BuildMaintenancePlan() {
    plan_.BuildMaintenancePlan();
    KeepResumedPlanSteps(app_, plan_);
}

void PackageProducts::LeaveForResume() { LeavePlanForResume(app_, plan_, primary_->action, option_->action); }

// The client libraries are checked before the wizard; the plan built later
// replaces this sequence.
bool PackageProducts::CheckPrerequisites(std::string& message) {
    CInstallSequence& sequence = app_.GetSequence();
    sequence.Clear();
    const std::shared_ptr<CInstallAction> client = steps_.NativeClient();
    sequence.Add(client);
    if (!sequence.CheckPrerequisites(message)) return false;
    if (auto* checks = dynamic_cast<PackageChecks*>(client.get()); checks && !checks->NeedsAction())
        app_.Options().nativeClientPresent = true;
    return true;
}

// The option alone needs the family's product of at least 19.0.0020, which
// is neither installed nor on the medium: its check fails with message 1003.
std::string PackageProducts::MissingProductMessage() {
    primary_->action = kPackageInstall;
    primary_->SetRequiredVersion(DottedVersion::Parse("19.0.0020"));
    CInstallSequence& sequence = app_.GetSequence();
    sequence.Clear();
    sequence.Add(primary_);
    std::string message;
    // The result is ignored because only the text is wanted; the sequence is then cleared so the
    // primary package does not linger in it.
    sequence.CheckPrerequisites(message);
    sequence.Clear();
    return message;
}

std::string PackageProducts::InstalledFolder() const {
    return primary_->IsDetected() ? app_.Options().installDir : std::string();
}

}  // namespace setup::app
