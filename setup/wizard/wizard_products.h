// What the wizard needs of the two products setup handles (the product
// family and its Plenix option) and of the install plan.  The setup program
// supplies the real packages and plan; tests supply their own.
#pragma once

#include <string>

#include "package_action.h"

namespace setup::wizard {

enum class Product { Primary, Option };

class WizardProducts {
public:
    virtual ~WizardProducts() = default;
    virtual PackageAction GetAction(Product product) const = 0;
    virtual void SetAction(Product product, PackageAction action) = 0;
    // The product is installed on the computer.
    virtual bool IsInstalled(Product product) const = 0;
    // Its package file is on the setup medium.
    virtual bool SourceExists(Product product) const = 0;
    virtual std::string GetName(Product product) const = 0;
    // Reads the package file's information (name, version).
    virtual bool ReadPackageInfo(Product product) = 0;
    // Chooses the action afresh from what is installed and on the medium.
    virtual int DetermineAction(Product product) = 0;
    // The primary package's default folders from its package file; false
    // when the file cannot be read.  Runs on a thread of its own.
    virtual bool ReadDefaultFolders() = 0;

    // The install plans: they put the ordered steps into the sequence.
    virtual void BuildInstallPlan() = 0;
    virtual void BuildConfigurePlan() = 0;
    virtual void BuildMaintenancePlan() = 0;
};

}  // namespace setup::wizard
