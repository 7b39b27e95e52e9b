// What the start-up asks of the two products beyond what the wizard needs:
// detection, the installed product's settings, the action decision and the
// checks before the wizard.  The package engine's products implement it;
// until they are joined, MediumProducts stands in (see medium_products.h).
#pragma once

#include <string>

#include "wizard_products.h"

namespace setup::app {

using wizard::Product;

// The answers of DetermineAction.
enum DetermineResult : int {
    kDetermineOk = 0,           // the action is set to install, upgrade or configure
    kDetermineNothing = 1,      // not installed and no package file on the medium
    kDetermineUnreadable = 2,   // the package file cannot be read
    kDetermineNewer = 3,        // a newer version is installed
    kDetermineDifferent = 4,    // the same version with other codes is installed
};

class StartupProducts : public wizard::WizardProducts {
public:
    // Looks for the installed product; false with DetectError when what is
    // installed cannot be handled.
    virtual bool Detect(Product product) = 0;
    virtual int DetectError(Product product) const = 0;
    // The earlier release and the installed product's settings (may set
    // options).
    virtual void ReadInstalledSettings() = 0;
    // The package engine's version ("3.1.0.0" or later is needed).
    virtual std::string EngineVersion() const = 0;
    // Puts the prerequisites of an install or upgrade into the sequence and
    // checks them; false with the message to show.  nativeClientPresent is
    // set when the client libraries need nothing.
    virtual bool CheckPrerequisites(std::string& message) = 0;
    // The option alone, without the product installed or on the medium:
    // the message of the failing check for the product's least version.
    virtual std::string MissingProductMessage() = 0;
    // The folder the installed product lives in ("" when not installed).
    virtual std::string InstalledFolder() const = 0;
    // After a run that stopped for a reboot: records what the resumed run
    // is to do (the actions and the plan's steps left).
    virtual void LeaveForResume() {}
};

}  // namespace setup::app
