#include "headless_run.h"

#include <cstdlib>

#include "setup_strings.h"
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
    int p = kPackageNone, o = kPackageNone;
    bool needsProduct = false, needsOption = false;
    if (bySwitch && commandLine.uninstall && commandLine.UninstallsOptionOnly()) {
        o = kPackageUninstall;
        needsProduct = needsOption = true;
    } else if (bySwitch && commandLine.uninstall) {
        p = kPackageUninstall;
        o = optionInstalled ? kPackageUninstall : kPackageNone;
        needsProduct = true;
    } else if (bySwitch) {
        p = kPackageRepair;
        needsProduct = true;
    } else {
        if (request.action < 0 && product_->DetermineAction() == kActionChosen) p = product_->action;
        if (request.optionAction < 0 && option_->DetermineAction() == kActionChosen) o = option_->action;
    }
    if (request.action >= 0) {
        p = request.action;
        // Removing the product removes the option with it.
        if (p == kPackageUninstall && request.optionAction < 0) o = optionInstalled ? kPackageUninstall : kPackageNone;
    } else if ((needsProduct && !productInstalled) || (needsOption && !optionInstalled)) {
        failureCode_ = 1605;
        error = LoadSetupString(1005);
        return false;
    }
    // An upgrade of the product upgrades the option or leaves it.
    if (p == kPackageUpgrade && o != kPackageUpgrade && request.optionAction < 0) o = kPackageNone;
    if (request.optionAction >= 0) o = request.optionAction;
    product_->action = p;
    option_->action = o;
    if (o == kPackageUninstall && p == kPackageNone) option_->ReadPackageInfo();
    return true;
}

const char* PackageActionName(int action) {
    return action >= kPackageNone && action <= kPackageUninstall ? kActionNames[action] : "?";
}

int PackageActionByName(const std::string& name) {
    for (int a = kPackageNone; a <= kPackageUninstall; ++a)
        if (name == kActionNames[a]) return a;
    return -1;
}

bool TakeHeadlessSwitches(std::vector<std::string>& arguments, HeadlessRequest& request, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (const char* v = SwitchValue(arguments, i, "action")) {
            if ((request.action = PackageActionByName(v)) < 0) return error = "unknown action \"" + std::string(v) + "\"", false;
        } else if (const char* v = SwitchValue(arguments, i, "option")) {
            if ((request.optionAction = PackageActionByName(v)) < 0) return error = "unknown action \"" + std::string(v) + "\"", false;
        } else if (const char* v = SwitchValue(arguments, i, "mode")) {
            const std::string text = v;
            if (text.size() != 1 || !IsInstallMode(text[0] - '0')) return error = "the mode is 1, 2 or 3", false;
            request.installMode = text[0] - '0';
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
    if (request.installMode != 0) o.SetInstallMode(request.installMode);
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

    const int optionAction = option_->action;
    switch (product_->action) {
    case kPackageConfigure:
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
        return true;
    }
}

}  // namespace setup
