// The products as the package engine sees them: the family's package
// (CTaldrinPackage) and the Plenix option (CPlenixPackage).  The plans are
// the install plan's, with the database side's steps bound as setupctl
// binds them, so the wizard and a headless run follow the same plan.
#pragma once

#include <memory>

#include "install_plan.h"
#include "primary_package.h"
#include "startup_products.h"
#include "taldrin_package.h"

namespace setup::app {

class PackageProducts final : public StartupProducts {
public:
    explicit PackageProducts(CSetupApp& app);

    PackageAction GetAction(Product product) const override { return Package(product).action; }
    void SetAction(Product product, PackageAction action) override { Package(product).action = action; }
    bool IsInstalled(Product product) const override { return Package(product).IsDetected(); }
    bool SourceExists(Product product) const override { return Package(product).SourceExists(); }
    std::string GetName(Product product) const override { return Package(product).GetName(); }
    bool ReadPackageInfo(Product product) override { return Package(product).ReadPackageInfo(); }
    int DetermineAction(Product product) override { return Package(product).DetermineAction(); }
    bool ReadDefaultFolders() override { return primary_->ReadDefaultFolders(); }
    // A resumed run's plan keeps only the steps the run before the reboot
    // left.
    void BuildInstallPlan() override;
    void BuildConfigurePlan() override;
    void BuildMaintenancePlan() override;
    // The rows of the plan built last.
    const std::vector<std::string>& PlanRows() const { return plan_.Rows(); }

    bool Detect(Product product) override { return Package(product).Detect(); }
    int DetectError(Product product) const override { return Package(product).GetErrorCode(); }
    void ReadInstalledSettings() override { primary_->DetectPreviousRelease(); }
    std::string EngineVersion() const override;
    bool CheckPrerequisites(std::string& message) override;
    std::string MissingProductMessage() override;
    std::string InstalledFolder() const override;
    void LeaveForResume() override;

private:
    CPrimaryPackage& Package(Product product) const {
        return product == Product::Primary ? static_cast<CPrimaryPackage&>(*primary_) : *option_;
    }
    CSetupApp& app_;
    std::shared_ptr<CTaldrinPackage> primary_;
    std::shared_ptr<CPlenixPackage> option_;
    PlanSteps steps_;
    CInstallPlan plan_;
};

}  // namespace setup::app
