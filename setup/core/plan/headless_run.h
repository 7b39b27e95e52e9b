// A whole run without the wizard: the run's two products read from the
// medium and the computer, their actions chosen (or given), the plan that
// fits the action built, and the sequence run with a progress handler.
// setupctl's "plan" and "run" commands are made of it.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "install_plan.h"
#include "primary_package.h"
#include "setup_app.h"

namespace setup {

struct HeadlessRequest {
    std::optional<PackageAction> action;        // of the product; none: as the computer and the medium decide
    std::optional<PackageAction> optionAction;  // of the option; none likewise
    InstallMode installMode = kModeNone;        // kModeNone: the answer file's or the installed product's
    std::string medium;     // the setup medium's folder; empty: the program's own
};

// Reads "--action=NAME", "--option=NAME", "--mode=N" and "--medium=DIR"
// out of `arguments` (the rest stays there for the setup switches).  false
// with `error` for an unknown action name or mode.
bool TakeHeadlessSwitches(std::vector<std::string>& arguments, HeadlessRequest& request, std::string& error);

class HeadlessRun {
public:
    HeadlessRun(CSetupApp& app, PlanSteps& steps);

    // Detects the products and chooses their actions (by the setup
    // switches /repair, /uninstall and /uninstall=OU as the setup program
    // does, unless the request gives them); then the mode
    // (request, else answer file, else the installed product's) is set and
    // the plan for the product's action built.  For a configure run the
    // answer file's server name, address, URL and process data folder are
    // changes of the installed settings.  false with the reason in
    // `error` when no plan can be made.
    bool Prepare(const HeadlessRequest& request, std::string& error);
    // The code a failed Prepare ends the run with (1605 for a repair or
    // removal without the product, else 1603).
    int FailureCode() const { return failureCode_; }
    const CInstallPlan& Plan() const { return *plan_; }
    // After a run that stopped for a reboot: records the products' actions
    // and the steps left, which the answer file of the run folder keeps
    // for the resumed run.
    void LeaveForResume();
    CPrimaryPackage& Product() { return *product_; }
    CPrimaryPackage& Option() { return *option_; }

private:
    bool ChooseActions(const HeadlessRequest& request, std::string& error);
    bool BuildPlan(std::string& error);
    // A resumed run: the plan without the steps the run before the reboot
    // did.
    void KeepResumedSteps();
    // The database server of a network server, decided as the wizard
    // decides it; false with the reason when none is named or can be made.
    bool ChooseServer(std::string& error);

    CSetupApp& app_;
    int failureCode_ = 1603;
    PlanSteps& steps_;
    std::shared_ptr<CPrimaryPackage> product_, option_;
    std::unique_ptr<CInstallPlan> plan_;
};

// What a run that stops for a reboot leaves to the resumed run, for the
// wizard and a headless run alike: LeavePlanForResume records the
// products' actions and the plan's steps not done (after the sequence ran);
// KeepResumedPlanSteps, in the resumed run, cuts the plan built for the
// same actions down to those steps.
void LeavePlanForResume(CSetupApp& app, const CInstallPlan& plan, PackageAction productAction,
                        PackageAction optionAction);
void KeepResumedPlanSteps(CSetupApp& app, CInstallPlan& plan);

// "none", "install", "upgrade", "configure", "repair", "uninstall" and back.
const char* PackageActionName(PackageAction action);
std::optional<PackageAction> PackageActionByName(const std::string& name);

}  // namespace setup
