/*
 * Answers the wizard's questions about two products from a file test and a settings lookup,
 * without opening a package. Detect must run first for each product: it fills installed_ and
 * installDir_, which DetermineAction and ReadInstalledSettings then rely on. ReadInstalledSettings
 * should precede ReadDefaultFolders, since the defaults fill only folders that are still empty.
 */
#include "medium_products.h"

#include <sys/stat.h>

#include "settings_store.h"
#include "setup_app.h"
#include "setup_strings.h"
#include "utilities.h"

namespace setup::app {

namespace sys = platform::sys;

namespace {
// Both arrays are read through Index, so the primary product must stay first and the option
// second.
constexpr const char* kPackageFiles[] = {"Taldrin.pkg", "Plenix.pkg"};
constexpr const char* kNames[] = {"Taldrin 2026", "Plenix 2026"};
}  // namespace

MediumProducts::MediumProducts(CSetupApp& app) : app_(app) {}

const char* MediumProducts::SettingsKey(Product product) {
    return product == Product::Primary ? "Software\\Kelvaran\\Taldrin 2026" : "Software\\Kelvaran\\Plenix 2026";
}

bool MediumProducts::SourceExists(Product product) const {
    struct stat st {};
    const std::string path = app_.GetModuleFolder() + "/../payload/" + kPackageFiles[Index(product)];
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string MediumProducts::GetName(Product product) const { return kNames[Index(product)]; }

bool MediumProducts::Detect(Product product) {
    std::string folder;
    installed_[Index(product)] = ReadRegString(sys::Hive::Machine, SettingsKey(product), "InstallDir", folder);
    // Only the primary product's folder is kept, and a failed lookup clears it, so a repeated
    // Detect leaves no stale path.
    if (product == Product::Primary) installDir_ = installed_[0] ? folder : std::string();
    return true;
}

void MediumProducts::ReadInstalledSettings() {
    if (!installDir_.empty()) app_.Options().SetInstallDir(installDir_);
}

int MediumProducts::DetermineAction(Product product) {
    const bool onMedium = SourceExists(product);
    if (!IsInstalled(product)) {
        // This return leaves the stored action as it was; a product neither installed nor on the
        // medium gets no new one.
        if (!onMedium) return kDetermineNothing;
        SetAction(product, wizard::kActionInstall);
        return kDetermineOk;
    }
    SetAction(product, wizard::kActionConfigure);
    return kDetermineOk;
}

bool MediumProducts::ReadDefaultFolders() {
    if (!SourceExists(Product::Primary)) return false;
    SetupOptions& options = app_.Options();
    if (options.installDir.empty()) options.SetInstallDir("/opt/Kelvaran/Taldrin 2026/");
    if (options.programDataDir.empty()) options.SetProgramDataDir("/var/opt/Kelvaran/Taldrin ProcessData 2026/");
    return true;
}

void MediumProducts::BuildInstallPlan() { app_.GetSequence().Clear(); }

bool MediumProducts::CheckPrerequisites(std::string& message) {
    app_.Options().nativeClientPresent = true;
    return app_.GetSequence().CheckPrerequisites(message);
}

std::string MediumProducts::MissingProductMessage() {
    return FormatResourceString(1003, "Taldrin 2026 19.0.0020");
}

}  // namespace setup::app
