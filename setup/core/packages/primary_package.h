// Product packages: the maker's products in the medium's "payload" folder,
// recognised on the computer by their upgrade code.  CPrimaryPackage holds
// the package action of the run, the detection of the installed product,
// the choice between the medium's package and the cached copy, and the
// comparison that chooses the action; CPlenixPackage and CFerrowlPackage
// are two of the products (CTaldrinPackage the family's own).
#pragma once

#include <string>

#include "install_package.h"
#include "package_action.h"

namespace setup {

// The answers of DetermineAction.
enum DetermineResult : int {
    kActionChosen = 0,
    kNotAvailable = 1,     // neither installed nor on the medium
    kPackageUnreadable = 2,
    kNewerInstalled = 3,
    kOtherBuildInstalled = 4,  // the same version of a different build
};

class CPrimaryPackage : public CMsiPackage {
public:
    virtual std::string GetUpgradeCode() const = 0;
    virtual std::string GetMsiFileName() const = 0;
    // Called by Detect when the product is installed.
    virtual bool ReadInstalledSettings() { return true; }

    bool CanRunBeforeReboot() const override { return true; }
    void SetStatusText(const std::optional<std::string>& text) override;
    // "<medium>/payload/<file>".
    std::string GetSourcePath() const override;
    // The medium's package for none, install and upgrade; the cached copy
    // for configure, repair and uninstall; empty for any other action.
    std::string GetInstallPath() const override;
    bool NeedsAction() override;
    bool Detect() override;
    bool AcceptsPendingAction() const override { return action != kPackageInstall && action != kPackageUpgrade; }

    // Chooses the action from what is installed and what the medium holds
    // (after Detect); a DetermineResult.
    int DetermineAction();

    PackageAction action = kPackageNone;  // read and written by the plan and the pages
    const std::string& GetLocalPackage() const { return localPackage; }
    const std::string& GetInstalledProductCode() const { return installedProductCode; }
    const std::string& GetInstalledPackageCode() const { return installedPackageCode; }

protected:
    CPrimaryPackage(CSetupApp& app, PackageAction packageAction) : CMsiPackage(app), action(packageAction) {}
    // The command line of the option packages: repair "REINSTALL=ALL",
    // uninstall "REMOVE=ALL", otherwise the package's defaults.
    std::string OptionCommandLine() const;

    std::string localPackage;
    std::string installedProductCode;
    std::string installedPackageCode;
};

class CPlenixPackage : public CPrimaryPackage {
public:
    explicit CPlenixPackage(CSetupApp& app);
    std::string GetUpgradeCode() const override;
    std::string GetMsiFileName() const override { return "Plenix.pkg"; }
    bool CanRunBeforeReboot() const override { return false; }
    bool IsSupported() override { return true; }
    std::string GetCommandLine() const override { return OptionCommandLine(); }
};

class CFerrowlPackage : public CPrimaryPackage {
public:
    // variant 0 the 32-bit package, 1 the 64-bit package.
    CFerrowlPackage(CSetupApp& app, PackageAction packageAction, int variant);
    std::string GetUpgradeCode() const override;
    std::string GetMsiFileName() const override;
    bool CanRunBeforeReboot() const override { return false; }
    bool IsSupported() override { return true; }
    std::string GetCommandLine() const override { return OptionCommandLine(); }
    // A medium without the package skips its install silently.
    bool NeedsAction() override;
    // A medium that holds the other Ferrowl package but not this one is
    // incomplete: its install is refused (1603), not skipped.
    ActionResult Validate() override;
    // Uninstall runs only when the version key exists without subkeys
    // (nothing else of the maker registered below it).
    ActionResult CheckBeforeExecute() override;
    int GetVariant() const { return variant_; }

private:
    int variant_;
};

}  // namespace setup
