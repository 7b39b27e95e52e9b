/*
 * Turns command-line switches into a request and the request into a built plan, for a run without
 * questions. The switches are taken out of the argument list first; the plan is then prepared from
 * the request, the answer file's options and what detection finds on the machine. An action named
 * in the request wins over the one detection suggests, and the product's final action decides
 * which kind of plan is built. Bad switches and a missing plan come back as false with an error
 * text.
 */
#include "headless_run.h"

#include <cstdlib>

#include "taldrin_package.h"

namespace setup {
namespace {

// Indexed by the action constants, so the names must stand in the constants' order from
// kPackageNone to kPackageUninstall. Both conversions below depend on it.
constexpr const char* kActionNames[] = {"none", "install", "upgrade", "configure", "repair", "uninstall"};

// "--name=value" or "--name value" at `i`: the value (i then at its
// last argument), or null for another switch.
const char* SwitchValue(const std::vector<std::string>& arguments, std::size_t& i, const char* name) {
    const std::string option = std::string("--") + name;
    const std::string& argument = arguments[i];
    // For "--mode=2" the value starts after the 6 characters of "--mode" and the "=". "--mode="
    // gives an empty string, not null. The pointer refers into the argument list and lasts only as
    // long as that is unchanged.
    if (argument.rfind(option + "=", 0) == 0) return argument.c_str() + option.size() + 1;
    // A switch at the very end has no value to take; it gives null and stays among the other
    // arguments.
    if (argument == option && i + 1 < arguments.size()) return arguments[++i].c_str();
    return nullptr;
}

}  // namespace

const char* PackageActionName(int action) {
    return action >= kPackageNone && action <= kPackageUninstall ? kActionNames[action] : "?";
}

int PackageActionByName(const std::string& name) {
    for (int a = kPackageNone; a <= kPackageUninstall; ++a)
        if (name == kActionNames[a]) return a;
    // Below every action, so callers can test for a negative value.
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
            // The length test comes first: it refuses an empty value and "12", and makes text[0]
            // the whole value.
            if (text.size() != 1 || text[0] < '1' || text[0] > '3') return error = "the mode is 1, 2 or 3", false;
            request.installMode = text[0] - '0';
        } else if (const char* v = SwitchValue(arguments, i, "medium")) {
            request.medium = v;
        } else {
            rest.push_back(arguments[i]);
        }
    }
    // Reached only when every switch was good; after an error the caller's list is unchanged,
    // though the request may be partly filled.
    arguments = std::move(rest);
    return true;
}

// The plan takes product_ and option_, so both must be declared before plan_ in the class: members
// are initialised in the order of declaration.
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
    // A negative action means none was requested. DetermineAction stores its choice in the package
    // itself; when it makes none, nothing is done to that package.
    if (request.action >= 0) product_->action = request.action;
    else if (product_->DetermineAction() != kActionChosen) product_->action = kPackageNone;
    if (request.optionAction >= 0) option_->action = request.optionAction;
    else if (option_->DetermineAction() != kActionChosen) option_->action = kPackageNone;
    if (product_->action == kPackageInstall) taldrin.DetectPreviousRelease();

    SetupOptions& o = app_.Options();
    // 0 means that no mode was given and keeps the one already in the options.
    if (request.installMode != 0) o.installMode = request.installMode;
    if (product_->action == kPackageConfigure) {
        // The answer file's values are changes of the installed product.
        if (!asked.serverName.empty()) o.ChangeServerName(asked.GetServerNameText());
        if (!asked.serverAddress.empty()) o.ChangeServerAddress(asked.serverAddress);
        if (!asked.serverUrl.empty()) o.ChangeServerUrl(asked.serverUrl);
        // Only a folder that differs from the installed one counts as a change; naming the same
        // folder again leaves programDataChanged alone.
        if (!asked.programDataDir.empty() && asked.programDataDir != o.programDataDir) {
            o.SetProgramDataDir(asked.programDataDir);
            o.programDataChanged = true;
        }
    }

    switch (product_->action) {
    case kPackageConfigure:
        plan_->BuildConfigurePlan();
        return true;
    case kPackageRepair:
    case kPackageUninstall:
        plan_->BuildMaintenancePlan();
        return true;
    default:
        // Having no plan is an error only if the product has something to do; with kPackageNone
        // the run is accepted.
        if (!plan_->BuildInstallPlan() && product_->action != kPackageNone) {
            error = "no plan for this run (is the install mode set?)";
            return false;
        }
        return true;
    }
}

}  // namespace setup
