/*
 * Turns what is installed and what the medium holds into one package action, which then decides
 * the package file, the options and whether to run at all. Detect fills the installed version,
 * codes and cached path; DetermineAction compares them with the medium's package and sets action,
 * which GetInstallPath, NeedsAction and OptionCommandLine read. Changing action therefore
 * redirects all three at once. The Ferrowl class adds a check for its sibling package and a
 * settings check before uninstall.
 */
#include "primary_package.h"

#include "product_codes.h"
#include "product_store.h"
#include "settings_keys.h"
#include "settings_store.h"
#include "setup_app.h"
#include "setup_strings.h"
#include "utilities.h"

namespace setup {
namespace sys = platform::sys;

// ---- CPrimaryPackage ----

void CPrimaryPackage::SetStatusText(const std::optional<std::string>&) {
    // Indexed by the action's numeric value, so this table and the enumeration must keep the same
    // order. Id 0 means no text and passes on an empty status; the caller's text is ignored.
    static constexpr int kTexts[] = {0, 4, 5, 6, 7, 8};
    const int id = action >= kPackageInstall && action <= kPackageUninstall ? kTexts[action] : 0;
    ShowStatus(id ? FormatResourceString(id, GetName().c_str()) : std::string());
}

std::string CPrimaryPackage::GetSourcePath() const { return app.GetMediumFolder() + "/payload/" + GetMsiFileName(); }

std::string CPrimaryPackage::GetInstallPath() const {
    switch (action) {
    case kPackageNone:
    case kPackageInstall:
    case kPackageUpgrade: return GetSourcePath();
    case kPackageConfigure:
    case kPackageRepair:
    case kPackageUninstall: return localPackage;
    default: return {};
    }
}

bool CPrimaryPackage::NeedsAction() {
    switch (action) {
    case kPackageInstall:
    case kPackageUpgrade: return !(detected && installedVersion >= packageVersion);
    case kPackageConfigure:
    case kPackageRepair:
    case kPackageUninstall: return detected;
    default: return false;
    }
}

// Settings that cannot be read return false with detected still true, so callers must look at the
// result. The installed codes and cached path count only while detected is true.
bool CPrimaryPackage::Detect() {
    RelatedProduct product;
    if (FindRelatedProduct(GetUpgradeCode(), product)) {
        detected = true;
        installedVersion = DottedVersion::Parse(product.versionString);
        installedProductCode = installer::NormalizeGuid(product.productCode);
        installedPackageCode = installer::NormalizeGuid(product.packageCode);
        localPackage = product.localPackage;
        if (!ReadInstalledSettings()) {
            errorCode = 1610;
            return false;
        }
    } else {
        detected = false;
        installedVersion.Clear();
    }
    if (InstallFileExists()) ReadPackageInfo();
    errorCode = 0;
    return true;
}

int CPrimaryPackage::DetermineAction() {
    const bool onMedium = SourceExists();
    if (onMedium) {
        // The medium's package is read whatever the current action.
        const PackageAction current = action;
        // Install makes GetInstallPath answer with the medium's file instead of the cached copy.
        // The action is put back before the result is tested, so an unreadable package leaves the
        // plan unchanged.
        action = kPackageInstall;
        const bool readable = ReadPackageInfo();
        action = current;
        if (!readable) return kPackageUnreadable;
    }
    if (!detected) {
        if (!onMedium) return kNotAvailable;
        action = kPackageInstall;
        return kActionChosen;
    }
    if (onMedium) {
        const int order = installedVersion.CompareProductVersion(packageVersion);
        if (order < 0) {
            action = kPackageUpgrade;
            return kActionChosen;
        }
        if (order > 0) return kNewerInstalled;
        // Equal versions, say 26.1.3 on both sides, still differ in build when either code
        // differs. This compares text, so both sides need the normalised form Detect gives the
        // installed codes.
        if (installedProductCode != productCode || installedPackageCode != packageCode) return kOtherBuildInstalled;
    }
    action = kPackageConfigure;
    return kActionChosen;
}

std::string CPrimaryPackage::OptionCommandLine() const {
    if (action == kPackageRepair) return "REINSTALL=ALL";
    if (action == kPackageUninstall) return "REMOVE=ALL";
    return {};
}

// ---- CPlenixPackage ----

CPlenixPackage::CPlenixPackage(CSetupApp& app) : CPrimaryPackage(app, kPackageNone) { weight = 50000; }

std::string CPlenixPackage::GetUpgradeCode() const { return codes::kPlenixUpgradeCode; }

// ---- CFerrowlPackage ----

namespace {
struct FerrowlVariant {
    const char* productName;  // as the package names it, before it is read
    const char* fileName;
    const char* upgradeCode;
    const char* productKey;
    sys::View view;
};
constexpr FerrowlVariant kFerrowl[] = {
    {"Ferrowl 24.1", "Ferrowl.pkg", codes::kFerrowlUpgradeCode, "Software\\Kelvaran\\Ferrowl\\24.1", sys::View::Bits32},
    {"Ferrowl 25.1", "Ferrowl64.pkg", codes::kFerrowl64UpgradeCode, "Software\\Kelvaran\\Ferrowl\\25.1", sys::View::Bits64},
};
}  // namespace

// Any variant other than 1 becomes 0, which keeps the index within the two-row table.
CFerrowlPackage::CFerrowlPackage(CSetupApp& app, PackageAction packageAction, int variant)
    : CPrimaryPackage(app, packageAction), variant_(variant == 1 ? 1 : 0) {
    weight = 200000;
    // Named from the start: the sequence logs each action by name before
    // it validates it, which is before its package is read.
    name = kFerrowl[variant_].productName;
}

std::string CFerrowlPackage::GetUpgradeCode() const { return kFerrowl[variant_].upgradeCode; }
std::string CFerrowlPackage::GetMsiFileName() const { return kFerrowl[variant_].fileName; }

bool CFerrowlPackage::NeedsAction() {
    if (action == kPackageInstall && !SourceExists()) return false;
    return CPrimaryPackage::NeedsAction();
}

// With neither Ferrowl file on the medium the base class decides. NeedsAction answers false in
// both cases, so the refusal has to come from here.
ActionResult CFerrowlPackage::Validate() {
    if (action == kPackageInstall && !SourceExists()) {
        CFerrowlPackage other(app, action, 1 - variant_);
        if (other.SourceExists()) {
            errorCode = 1603;
            errorText = LoadSetupString(1007) + " (" + GetSourcePath() + " is missing)";
            return kActionError;
        }
    }
    return CPrimaryPackage::Validate();
}

ActionResult CFerrowlPackage::CheckBeforeExecute() {
    if (action != kPackageUninstall) return Validate();
    // Variant 0 looks for the 24.1 key in the 32-bit view. A missing key, a subkey below it or
    // unreadable settings all end in a skip.
    const FerrowlVariant& v = kFerrowl[variant_];
    sys::SettingsTree tree;
    sys::FileError error;
    if (sys::Current<sys::SettingsStore>().Read(sys::Hive::Machine, tree, error) != sys::ReadStatus::Ok)
        return kActionSkip;
    if (!tree.KeyExists(v.view, v.productKey) || installer::HasSubkeys(tree, v.view, v.productKey)) return kActionSkip;
    return kActionRun;
}

}  // namespace setup
