// The product family's own package, "Taldrin.pkg", the primary package of
// every run.  It carries the setup options into the package as properties,
// reconfigures single features of an installed product, reads an installed
// product's settings back into the options, finds the most recent earlier
// release whose process data can be migrated, and asks the package for its
// default folders.
#pragma once

#include "primary_package.h"

namespace setup {

// The configure steps of the package.
enum ConfigureMode : int {
    kConfigureProduct = 0,          // the product package as such
    kConfigureRemoveProgramData = 1,
    kConfigureAddProgramData = 2,   // at the (new) process data location
};

class CTaldrinPackage : public CPrimaryPackage {
public:
    CTaldrinPackage(CSetupApp& app, ConfigureMode configureMode);

    // The package's ProductName; without one "Taldrin 2026 (<required version>)".
    std::string GetName() const override;
    std::string GetCommandLine() const override;
    bool ReadInstalledSettings() override;
    std::string GetMsiFileName() const override { return "Taldrin.pkg"; }
    std::string GetUpgradeCode() const override;
    bool CanRunBeforeReboot() const override { return false; }
    bool IsSupported() override { return true; }

    // Sets previousRelease to the newest earlier release whose process
    // data can be migrated (and region, when unset, from the releases).
    void DetectPreviousRelease();
    // Sets INSTALLDIR and PROGRAMDATADIR, when empty, to the package's
    // defaults; true when both could be read.
    bool ReadDefaultFolders();

    ConfigureMode GetConfigureMode() const { return configureMode_; }

private:
    ConfigureMode configureMode_;
};

}  // namespace setup
