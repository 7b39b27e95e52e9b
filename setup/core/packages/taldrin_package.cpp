/*
 * Translates the run's setup options into the command line of the family's own package, and fills
 * the same options from an installed product, an earlier release or the package's default folders.
 * GetCommandLine chooses by action, install mode and configure mode, and reads the change flags
 * when it configures. ReadInstalledSettings runs within the base class's Detect and reads the
 * install mode early, since that decides which further values are required. DetectPreviousRelease
 * and ReadDefaultFolders do not replace a region or folder that is already set.
 */
#include "taldrin_package.h"

#include <filesystem>

#include "product_codes.h"
#include "property_line.h"
#include "setup_app.h"
#include "setup_root.h"
#include "setup_strings.h"
#include "text_file.h"
#include "utilities.h"

namespace setup {
namespace sys = platform::sys;
namespace {

constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TD26";
constexpr const char* kProductKey = "Software\\Kelvaran\\Taldrin 2026";

// " NAME=\"value\"" with the value quoted by the package engine's rule, so a
// typed value is read back whole and cannot add settings of its own.
std::string Property(const char* name, std::string_view value) {
    return std::string(" ") + name + "=" + installer::QuoteDoubled(value);
}

struct Release {
    int number;
    const char* key;      // region key and release key
    const char* dataKey;  // where ProgramDataDir is kept
    bool needsLocalData;  // InstallMode 1 or 3 required
};
// Newest first, because DetectPreviousRelease stops at the first release that qualifies. The
// number is also the index into kReleaseUpgradeCodes, whose entry 0 is null, so numbers start at
// 1.
constexpr Release kReleases[] = {
    {14, "Software\\Kelvaran\\Taldrin 2025", nullptr, true},
    {13, "Software\\Kelvaran\\Taldrin 2024", nullptr, true},
    {12, "Software\\Kelvaran\\Taldrin 2023", nullptr, true},
    {11, "Software\\Kelvaran\\Taldrin 2022", nullptr, true},
    {10, "Software\\Kelvaran\\Taldrin 2021", nullptr, true},
    {9, "Software\\Kelvaran\\Taldrin 2020", nullptr, true},
    {8, "Software\\Kelvaran\\Taldrin 2019", nullptr, true},
    {7, "Software\\Kelvaran\\Taldrin 2018", nullptr, true},
    {6, "Software\\Kelvaran\\Taldrin 2017", nullptr, true},
    {5, "Software\\Kelvaran\\Taldrin 2016", nullptr, true},
    {4, "Software\\Kelvaran\\Taldrin 2015", nullptr, true},
    {3, "Software\\Kelvaran\\Taldrin 2013", nullptr, false},
    {2, "Software\\Kelvaran\\Taldrin 2011 Release 2", "Software\\Kelvaran\\Shared 2011 Release 2", false},
    {1, "Software\\Kelvaran\\Taldrin", nullptr, false},
};

// is_empty answers false when it fails, which alone would read as a filled folder, so the error
// code is tested last. A missing or unreadable folder counts as not filled.
bool IsNonEmptyFolder(const std::string& machinePath) {
    std::error_code ec;
    const std::filesystem::path path(sys::RootedPath(machinePath));
    return std::filesystem::is_directory(path, ec) && !std::filesystem::is_empty(path, ec) && !ec;
}

}  // namespace

// Modes other than the product itself start as configure, which makes ReadInstalledSettings leave
// the server name, data folder and region in the options alone.
CTaldrinPackage::CTaldrinPackage(CSetupApp& app, ConfigureMode configureMode)
    : CPrimaryPackage(app, configureMode == kConfigureProduct ? kPackageNone : kPackageConfigure),
      configureMode_(configureMode) {
    weight = 600000;
}

std::string CTaldrinPackage::GetUpgradeCode() const { return codes::kTaldrinUpgradeCode; }

// Until the package's name is known, the required version is shown with a four-digit third part:
// 26.1.12 gives 26.1.0012.
std::string CTaldrinPackage::GetName() const {
    if (!name.empty()) return name;
    return FormatString("%s (%s)", kProductFamily, requiredVersion.Format("%i.%i.%04i").c_str());
}

std::string CTaldrinPackage::GetCommandLine() const {
    const SetupOptions& o = app.Options();
    const std::string serverName = o.GetServerNameText();
    const std::string region = o.GetRegionName();
    switch (action) {
    case kPackageInstall: {
        // Language 1033 gives TRANSFORMS=:1033. Property results begin with a blank and join
        // directly; literal pieces added later must bring their own.
        std::string line = FormatString("TRANSFORMS=:%i INSTALLMODE=%i", o.language, o.installMode()) +
                           Property("INSTALLDIR", o.installDir) + Property("DEFAULTDATABASE", serverName);
        if (o.installMode() == kModeSingleWorkspace) {
            line += Property("PROGRAMDATADIR", o.programDataDir) + Property("REGIONPROFILE", region) +
                    " ADDLOCAL=ALL REMOVE=Server";
        } else if (o.installMode() == kModeNetworkClient) {
            // One REMOVE with both features: a second REMOVE would replace
            // the first and install the process data on a client.
            line += " ADDLOCAL=ALL REMOVE=ProgramData,Server";
        } else if (o.installMode() == kModeNetworkServer) {
            line += Property("PROGRAMDATADIR", o.programDataDir) + Property("REGIONPROFILE", region) +
                    Property("SERVERADDRESS", o.serverAddress) + Property("SERVERURL", o.serverUrl);
        }
        return line;
    }
    case kPackageUpgrade: return FormatString("TRANSFORMS=:%i", o.language);
    case kPackageConfigure: {
        const bool withData = o.installMode() == kModeSingleWorkspace || o.installMode() == kModeNetworkServer;
        const std::string setupFeature = "REINSTALL=Setup" + Property("DEFAULTDATABASE", serverName);
        if (withData && configureMode_ == kConfigureProduct) {
            std::string features, properties;
            // A changed setting names the feature to reinstall and brings its values. With all
            // changed the line reads REINSTALL=Setup,Server followed by DEFAULTDATABASE,
            // SERVERADDRESS and SERVERURL; address and URL go together even when one of them
            // changed.
            if (o.serverNameChanged) {
                features = "Setup";
                properties += Property("DEFAULTDATABASE", serverName);
            }
            if (o.serverAddressChanged || o.serverUrlChanged) {
                if (!features.empty()) features += ",";
                features += "Server";
                properties += Property("SERVERADDRESS", o.serverAddress) + Property("SERVERURL", o.serverUrl);
            }
            return "REINSTALL=" + features + properties;
        }
        if (withData && configureMode_ == kConfigureRemoveProgramData) return " REMOVE=ProgramData";
        if (withData && configureMode_ == kConfigureAddProgramData)
            return (o.serverNameChanged ? setupFeature : std::string()) + " ADDLOCAL=ProgramData" +
                   Property("PROGRAMDATADIR", o.programDataDir) + Property("REGIONPROFILE", region);
        // The configure mode plays no part on a client, which has no process data; an unchanged
        // server name gives an empty line.
        if (o.installMode() == kModeNetworkClient) return o.serverNameChanged ? setupFeature : std::string();
        return {};
    }
    case kPackageRepair: return "REINSTALL=ALL";
    case kPackageUninstall: return "REMOVE=ALL";
    default: return {};
    }
}

// Stops with error 1610 at the first value that is absent; an unknown mode number or region name
// counts as absent too. Options set before that point keep the values read.
bool CTaldrinPackage::ReadInstalledSettings() {
    SetupOptions& o = app.Options();
    const auto missing = [this] {
        errorCode = 1610;
        return false;
    };
    std::uint32_t number = 0;
    std::string text;
    if (!ReadRegDword(sys::Hive::Machine, kUninstallKey, "Language", number)) return missing();
    o.SetLanguage(int(number));
    if (!ReadRegDword(sys::Hive::Machine, kProductKey, "InstallMode", number)) return missing();
    const std::optional<InstallMode> mode = InstallModeFromNumber(number);
    if (!mode) return missing();
    o.SetInstallMode(*mode);
    // On configure the options may already hold a new server name; reading the installed one would
    // overwrite it before GetCommandLine uses it.
    if (action != kPackageConfigure) {
        if (!ReadRegString(sys::Hive::Machine, kProductKey, "DefaultDatabase", text)) return missing();
        o.SetServerName(text);
    }
    if (!ReadRegString(sys::Hive::Machine, kProductKey, "InstallDir", text)) return missing();
    o.SetInstallDir(text);
    const bool withData = o.installMode() == kModeSingleWorkspace || o.installMode() == kModeNetworkServer;
    if (action == kPackageConfigure || !withData) return true;
    if (!ReadRegString(sys::Hive::Machine, kProductKey, "ProgramDataDir", text)) return missing();
    o.SetProgramDataDir(text);
    if (!ReadRegString(sys::Hive::Machine, kProductKey, "RegionProfile", text) || !o.SetRegionByName(text))
        return missing();
    if (o.installMode() != kModeNetworkServer) return true;
    if (!ReadRegString(sys::Hive::Machine, kProductKey, "ServerAddress", text, 2)) return missing();
    o.SetServerAddress(text);
    if (!ReadRegString(sys::Hive::Machine, kProductKey, "ServerURL", text, 2)) return missing();
    o.SetServerUrl(text);
    return true;
}

// The region and the release may come from different products. If release 14 is installed with
// InstallMode 2, its region is taken but it is passed over; release 13 with mode 1 and a filled
// data folder then becomes previousRelease. If none qualifies, previousRelease is left as it was.
void CTaldrinPackage::DetectPreviousRelease() {
    SetupOptions& o = app.Options();
    for (const Release& r : kReleases) {
        RelatedProduct product;
        if (!FindRelatedProduct(codes::kReleaseUpgradeCodes[r.number], product)) continue;
        std::string text;
        if (o.region == -1) {
            // An absent value sets region 0, while a code other than these two leaves it at -1.
            if (r.number == 1) {
                // The oldest release names its region by a short code.
                if (!ReadRegString(sys::Hive::Machine, r.key, "RegionProfile", text)) o.region = 0;
                else if (sys::EqualsIgnoringCase(text, "US")) o.region = 1;
                else if (sys::EqualsIgnoringCase(text, "CN/IN")) o.region = 2;
            } else if (ReadRegString(sys::Hive::Machine, r.key, "RegionProfile", text)) {
                o.SetRegionByName(text);
            }
        }
        if (r.needsLocalData) {
            std::uint32_t mode = 0;
            if (!ReadRegDword(sys::Hive::Machine, r.key, "InstallMode", mode) || (mode != 1 && mode != 3)) continue;
        }
        // Release 2 keeps the folder under a separate key. An empty folder disqualifies a release
        // just as a missing value does.
        if (!ReadRegString(sys::Hive::Machine, r.dataKey ? r.dataKey : r.key, "ProgramDataDir", text) ||
            !IsNonEmptyFolder(text))
            continue;
        o.previousRelease = r.number;
        return;
    }
}

bool CTaldrinPackage::ReadDefaultFolders() {
    const std::unique_ptr<installer::PackageHandle> package = installer::PackageHandle::Open(GetInstallPath());
    if (!package) return false;
    // As in Windows Installer, folder properties resolve to final paths only after costing, so
    // these steps run in this order before GetTargetPath.
    for (const char* step : {"CostInitialize", "FileCost", "CostFinalize", "InstallValidate"}) package->DoAction(step);
    SetupOptions& o = app.Options();
    std::string installDir, programDataDir;
    const bool haveInstallDir = GetTargetPath(*package, "INSTALLDIR", installDir);
    // A folder already chosen is kept, yet the result depends on the package alone: if it lacks
    // either path the answer is false, even when the option was set.
    if (haveInstallDir && o.installDir.empty()) o.SetInstallDir(installDir);
    const bool haveProgramDataDir = GetTargetPath(*package, "PROGRAMDATADIR", programDataDir);
    if (haveProgramDataDir && o.programDataDir.empty()) o.SetProgramDataDir(programDataDir);
    return haveInstallDir && haveProgramDataDir;
}

}  // namespace setup
