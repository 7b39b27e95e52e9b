#include "headless_run.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <tuple>

#include "setup_strings.h"
#include "utilities.h"
#include "taldrin_package.h"

namespace setup {
namespace {

constexpr const char* kActionNames[] = {"none", "install", "upgrade", "configure", "repair", "uninstall"};

// "--name=value" or "--name value" at `i`: the value (i then at its
// last argument), or null for another switch.
const char* SwitchValue(const std::vector<std::string>& arguments, std::size_t& i, const char* name) {
    const std::string option = std::string("--") + name;
    const std::string& argument = arguments[i];
    if (argument.rfind(option + "=", 0) == 0) return argument.c_str() + option.size() + 1;
    if (argument == option && i + 1 < arguments.size()) return arguments[++i].c_str();
    return nullptr;
}

}  // namespace

bool HeadlessRun::ChooseActions(const HeadlessRequest& request, std::string& error) {
    // The setup switches as the setup program applies them: "uninstall",
    // "uninstall=OU" and "repair" choose the actions unless resuming; the
    // action switches of the request override them.
    const CSetupCommandLineInfo& commandLine = app_.CommandLine();
    const bool productInstalled = product_->IsDetected(), optionInstalled = option_->IsDetected();
    const bool bySwitch = !app_.IsResuming() && (commandLine.uninstall || commandLine.repair);
    // A resumed run goes on with the actions of the run it continues.
    const CSetupApp::ResumeRecord& resume = app_.GetResumeRecord();
    if (app_.IsResuming() && resume.productAction && !request.action && !request.optionAction) {
        product_->action = *resume.productAction;
        option_->action = *resume.optionAction;
        if (option_->action == kPackageUninstall && product_->action == kPackageNone) option_->ReadPackageInfo();
        return true;
    }
    PackageAction p = kPackageNone, o = kPackageNone;
    bool needsProduct = false, needsOption = false;
    if (bySwitch && commandLine.uninstall && commandLine.UninstallsOptionOnly()) {
        o = kPackageUninstall;
        needsProduct = needsOption = true;
    } else if (bySwitch && commandLine.uninstall) {
        p = kPackageUninstall;
        o = optionInstalled ? kPackageUninstall : kPackageNone;
        needsProduct = true;
    } else if (bySwitch) {
        // Every installed product, as the maintenance page's Repair button.
        const RepairActions repair =
            ChooseRepairActions(product_->SourceExists(), option_->SourceExists(), optionInstalled);
        p = repair.primary;
        o = repair.option;
        needsProduct = true;
    } else {
        // The medium and the computer as the setup program judges them: a
        // package that cannot be read, a newer or another build installed,
        // or the option without the product is refused before anything is
        // done, with the setup program's codes.
        // A product whose action the request gives is not judged.
        const int pa = !request.action ? product_->DetermineAction() : kActionChosen;
        const int oa = !request.optionAction ? option_->DetermineAction() : kActionChosen;
        const auto refuse = [&](int code, int message, const std::string& detail) {
            failureCode_ = code;
            error = LoadSetupString(message) + detail;
            return false;
        };
        const auto unreadable = [&](CPrimaryPackage& package, int answer) {
            return answer == kPackageUnreadable ? " (" + package.GetSourcePath() + " cannot be read)" : std::string();
        };
        if (pa == kNotAvailable && oa == kNotAvailable) return refuse(1612, 1006, "");
        if (pa == kPackageUnreadable || oa == kPackageUnreadable)
            return refuse(1619, 1007, unreadable(*product_, pa) + unreadable(*option_, oa));
        if (pa == kNewerInstalled || oa == kNewerInstalled) return refuse(1603, 1001, "");
        if (pa == kOtherBuildInstalled || oa == kOtherBuildInstalled) return refuse(1603, 1008, "");
        if (!request.action && pa == kActionChosen) p = product_->action;
        if (!request.optionAction && oa == kActionChosen) o = option_->action;
        if (pa == kNotAvailable && (o == kPackageInstall || o == kPackageUpgrade)) {
            // The option alone needs the family's product, which is neither
            // installed nor on the medium.
            product_->SetRequiredVersion(DottedVersion::Parse("19.0.0020"));
            failureCode_ = 1603;
            error = FormatResourceString(1003, product_->GetName().c_str()) + " (" + product_->GetSourcePath() +
                    " is missing)";
            return false;
        }
    }
    if (request.action) {
        p = *request.action;
        // Removing the product removes the option with it.
        if (p == kPackageUninstall && !request.optionAction) o = optionInstalled ? kPackageUninstall : kPackageNone;
    } else if ((needsProduct && !productInstalled) || (needsOption && !optionInstalled)) {
        failureCode_ = 1605;
        error = LoadSetupString(1005);
        return false;
    }
    // An upgrade of the product upgrades the option or leaves it.
    if (p == kPackageUpgrade && o != kPackageUpgrade && !request.optionAction) o = kPackageNone;
    if (request.optionAction) o = *request.optionAction;
    // A repair or removal asked of a product that is not installed has
    // nothing to work on: it is refused, never reported as done.
    for (const auto& [package, action, installed] :
         {std::tuple{product_.get(), p, productInstalled}, std::tuple{option_.get(), o, optionInstalled}})
        if ((action == kPackageRepair || action == kPackageUninstall || action == kPackageConfigure) && !installed) {
            failureCode_ = 1605;
            if (package == product_.get()) {
                error = LoadSetupString(1005);
            } else {
                const std::string name = option_->GetName().empty() ? "Plenix" : option_->GetName();
                error = "Setup can't find " + name + " on your computer.";
            }
            return false;
        }
    product_->action = p;
    option_->action = o;
    if (o == kPackageUninstall && p == kPackageNone) option_->ReadPackageInfo();
    return true;
}

const char* PackageActionName(PackageAction action) {
    return PackageActionFromNumber(action) ? kActionNames[action] : "?";
}

std::optional<PackageAction> PackageActionByName(const std::string& name) {
    for (int a = kPackageNone; a <= kPackageUninstall; ++a)
        if (name == kActionNames[a]) return PackageActionFromNumber(a);
    return std::nullopt;
}

bool TakeHeadlessSwitches(std::vector<std::string>& arguments, HeadlessRequest& request, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (const char* v = SwitchValue(arguments, i, "action")) {
            if (!(request.action = PackageActionByName(v))) return error = "unknown action \"" + std::string(v) + "\"", false;
        } else if (const char* v = SwitchValue(arguments, i, "option")) {
            if (!(request.optionAction = PackageActionByName(v))) return error = "unknown action \"" + std::string(v) + "\"", false;
        } else if (const char* v = SwitchValue(arguments, i, "mode")) {
            const std::string text = v;
            const std::optional<InstallMode> mode =
                text.size() == 1 ? InstallModeFromNumber(text[0] - '0') : std::nullopt;
            if (!mode) return error = "the mode is 1, 2 or 3", false;
            request.installMode = *mode;
        } else if (const char* v = SwitchValue(arguments, i, "medium")) {
            request.medium = v;
        } else {
            rest.push_back(arguments[i]);
        }
    }
    arguments = std::move(rest);
    return true;
}

HeadlessRun::HeadlessRun(CSetupApp& app, PlanSteps& steps)
    : app_(app),
      steps_(steps),
      product_(std::make_shared<CTaldrinPackage>(app, kConfigureProduct)),
      option_(std::make_shared<CPlenixPackage>(app)),
      plan_(std::make_unique<CInstallPlan>(app, product_, option_, steps)) {}

bool HeadlessRun::Prepare(const HeadlessRequest& request, std::string& error) {
    auto& taldrin = static_cast<CTaldrinPackage&>(*product_);
    // What the answer file asked for, before the installed settings and the
    // defaults are read.
    const SetupOptions asked = app_.Options();
    taldrin.ReadDefaultFolders();
    // Detect reads an installed product's settings back into the options.
    product_->Detect();
    option_->Detect();
    failureCode_ = 1603;
    if (!ChooseActions(request, error)) return false;
    if (product_->action == kPackageInstall) taldrin.DetectPreviousRelease();

    SetupOptions& o = app_.Options();
    // Without a language switch or answer, the language the language
    // dialog would offer, as the setup program takes it.
    if (o.language == 0) o.SetLanguage(app_.Facts().uiLanguage);
    if (request.installMode != kModeNone) o.SetInstallMode(request.installMode);
    if (product_->action == kPackageConfigure) {
        // The answer file's values are changes of the installed product.
        if (!asked.serverName.empty()) o.ChangeServerName(asked.GetServerNameText());
        if (!asked.serverAddress.empty()) o.ChangeServerAddress(asked.serverAddress);
        if (!asked.serverUrl.empty()) o.ChangeServerUrl(asked.serverUrl);
        if (!asked.programDataDir.empty() && asked.programDataDir != o.programDataDir) {
            o.SetProgramDataDir(asked.programDataDir);
            o.programDataChanged = true;
        }
    }

    if (!BuildPlan(error)) return false;
    KeepResumedSteps();
    return true;
}

bool HeadlessRun::BuildPlan(std::string& error) {
    const PackageAction optionAction = option_->action;
    switch (product_->action) {
    case kPackageConfigure:
        if (!ChooseServer(error)) return false;
        plan_->BuildConfigurePlan();
        return true;
    case kPackageRepair:
    case kPackageUninstall:
        plan_->BuildMaintenancePlan();
        return true;
    case kPackageNone:
        if (optionAction == kPackageUninstall || optionAction == kPackageRepair) {
            plan_->BuildMaintenancePlan();
            return true;
        }
        [[fallthrough]];
    default:
        if (!plan_->BuildInstallPlan() && product_->action != kPackageNone) {
            error = "no plan for this run (is the install mode set?)";
            return false;
        }
        // The plan has found whether the local instance is present or can
        // be made.
        return product_->action != kPackageInstall || ChooseServer(error);
    }
}

void HeadlessRun::KeepResumedSteps() { KeepResumedPlanSteps(app_, *plan_); }

void HeadlessRun::LeaveForResume() { LeavePlanForResume(app_, *plan_, product_->action, option_->action); }

void KeepResumedPlanSteps(CSetupApp& app, CInstallPlan& plan) {
    const CSetupApp::ResumeRecord& resume = app.GetResumeRecord();
    if (!app.IsResuming() || !resume.productAction) return;
    if (plan.KeepStepsLeft(resume.steps)) app.LogFormat("Resuming with %zu steps left.", resume.steps.size());
    else app.LogLine("Resuming with the whole plan.");
}

void LeavePlanForResume(CSetupApp& app, const CInstallPlan& plan, PackageAction productAction,
                        PackageAction optionAction) {
    const int index = app.GetSequence().ResumeIndex();
    if (app.GetState() != kStateResume || index < 0) return;
    const std::vector<std::string>& rows = plan.Rows();
    CSetupApp::ResumeRecord record{productAction, optionAction, {}};
    if (std::size_t(index) <= rows.size()) record.steps.assign(rows.begin() + index, rows.end());
    app.SetResumeRecord(std::move(record));
}

bool HeadlessRun::ChooseServer(std::string& error) {
    SetupOptions& o = app_.Options();
    if (o.installMode() == kModeNetworkClient) {
        // As the client database tab's Next: a client names its server, or
        // it would be installed pointing at none.
        const std::string named = o.GetServerNameText();
        if (!named.empty() && named != ";") return true;
        error = LoadSetupString(1017);
        return false;
    }
    if (o.installMode() != kModeNetworkServer) return true;
    // As the server database tab offers it and its Next stores it: without
    // a server named, the local instance, made by this run when it is not
    // there.  No server at all is refused, never left to the client
    // library's default (this computer's own PostgreSQL).
    const ServerChoice choice = DefaultServerChoice(o, app_.GetComputerName());
    if (choice.serverName.empty() || choice.serverName == ";") {
        error = LoadSetupString(1017);
        return false;
    }
    o.sqlExpress = choice.createInstance;
    o.ChangeServerName(choice.serverName);
    return true;
}

}  // namespace setup
