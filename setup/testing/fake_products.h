// Products for the wizard's tests: actions, installed flags and package
// files as the test sets them; the plans record which was built and put
// the test's actions into the sequence.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "install_sequence.h"
#include "setup_app.h"
#include "wizard_products.h"

namespace setup::wizard::testing {

template <class Base = WizardProducts>
class FakeProductsOf : public Base {
public:
    explicit FakeProductsOf(CSetupApp& app) : app_(app) {}
    PackageAction GetAction(Product p) const override { return action[I(p)]; }
    void SetAction(Product p, PackageAction a) override { action[I(p)] = a; }
    bool IsInstalled(Product p) const override { return installed[I(p)]; }
    bool SourceExists(Product p) const override { return source[I(p)]; }
    std::string GetName(Product p) const override { return p == Product::Primary ? "Taldrin 2026" : "Plenix 2026"; }
    bool ReadPackageInfo(Product p) override { return source[I(p)]; }
    int DetermineAction(Product p) override {
        ++determined;
        if (!installed[I(p)] && source[I(p)]) action[I(p)] = kPackageInstall;
        return 0;
    }
    bool ReadDefaultFolders() override { return defaultFoldersReadable; }
    void BuildInstallPlan() override { Build("install"); }
    void BuildConfigurePlan() override { Build("configure"); }
    void BuildMaintenancePlan() override { Build("maintenance"); }

    PackageAction action[2] = {kPackageNone, kPackageNone};
    bool installed[2] = {false, false};
    bool source[2] = {true, true};
    bool defaultFoldersReadable = true;
    int determined = 0;
    std::vector<std::string> plans;
    // The actions each plan puts into the sequence.
    std::vector<std::shared_ptr<CInstallAction>> steps;

protected:
    static int I(Product p) { return p == Product::Primary ? 0 : 1; }
    void Build(const char* name) {
        plans.push_back(name);
        app_.GetSequence().Clear();
        for (const auto& step : steps) app_.GetSequence().Add(step);
    }
    CSetupApp& app_;
};

using FakeProducts = FakeProductsOf<>;

}  // namespace setup::wizard::testing
