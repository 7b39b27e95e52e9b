// The products as the setup medium and the settings store show them, until
// the package engine's products are joined: a product's package file is
// "payload/Taldrin.pkg" or "payload/Plenix.pkg" beside the program's
// folder, and a product is installed when its settings key holds its
// "InstallDir".  The plans it builds leave the sequence empty.
#pragma once

#include "startup_products.h"

namespace setup {
class CSetupApp;
}

namespace setup::app {

class MediumProducts final : public StartupProducts {
public:
    explicit MediumProducts(CSetupApp& app);

    int GetAction(Product product) const override { return action_[Index(product)]; }
    void SetAction(Product product, int action) override { action_[Index(product)] = action; }
    bool IsInstalled(Product product) const override { return installed_[Index(product)]; }
    bool SourceExists(Product product) const override;
    std::string GetName(Product product) const override;
    bool ReadPackageInfo(Product product) override { return SourceExists(product); }
    int DetermineAction(Product product) override;
    bool ReadDefaultFolders() override;
    void BuildInstallPlan() override;
    void BuildConfigurePlan() override { BuildInstallPlan(); }
    void BuildMaintenancePlan() override { BuildInstallPlan(); }

    bool Detect(Product product) override;
    int DetectError(Product) const override { return 1610; }
    void ReadInstalledSettings() override;
    std::string EngineVersion() const override { return "3.1.0.0"; }
    bool CheckPrerequisites(std::string& message) override;
    std::string MissingProductMessage() override;
    std::string InstalledFolder() const override { return installDir_; }

    // The settings key of a product.
    static const char* SettingsKey(Product product);

private:
    static int Index(Product product) { return product == Product::Primary ? 0 : 1; }
    CSetupApp& app_;
    int action_[2] = {0, 0};
    bool installed_[2] = {false, false};
    std::string installDir_;
};

}  // namespace setup::app
