/*
 * Decides whether a product has to be installed, then runs its package through the installer
 * engine and translates what the engine reports. Validation detects the product and checks the
 * installer file before anything runs; for an engine package it also loads the name, version and
 * codes. During Execute the engine calls back into HandleMessage, which routes each record to a
 * message, a files-in-use question or the progress state. That state is shared by the record
 * handlers and UpdateProgress, so Execute resets it before starting the engine. The free functions
 * at the end look up products the engine has registered and read single record fields.
 */
#include "install_package.h"

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "message_box.h"
#include "package_file.h"
#include "product_store.h"
#include "setup_app.h"
#include "setup_strings.h"
#include "utilities.h"

namespace setup {
namespace msg = installer::message;

namespace {

// An empty path, a folder and a failing stat all count as no file; a symbolic link counts when its
// target is a regular file.
bool FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// ---- CInstallPackage ----

bool CInstallPackage::NeedsAction() { return !detected || installedVersion < requiredVersion; }

bool CInstallPackage::SourceExists() const { return FileExists(GetSourcePath()); }

bool CInstallPackage::InstallFileExists() { return FileExists(GetInstallPath()); }

// Detect has to come first, because NeedsAction compares the fields it sets. The skip comes before
// the file checks, so a product that is already up to date passes even when its installer file is
// absent.
ActionResult CInstallPackage::Validate() {
    Detect();
    if (!NeedsAction()) return kActionSkip;
    if (!InstallFileExists()) {
        errorCode = 1612;
        errorText = FormatResourceString(1003, GetName().c_str());
        return kActionError;
    }
    if (!IsSupported()) {
        errorCode = 1603;
        errorText = FormatResourceString(1004, GetName().c_str());
        return kActionError;
    }
    if (!ReadPackageInfo()) {
        errorCode = 1619;
        errorText = LoadSetupString(1007) + " (" + GetInstallPath() + " cannot be read)";
        return kActionError;
    }
    return kActionRun;
}

// Goes through ShowStatus, which names the base class method explicitly; calling SetStatusText
// from here would recurse.
void CInstallPackage::SetStatusText(const std::optional<std::string>&) {
    ShowStatus(FormatResourceString(4, GetName().c_str()));
}

// ---- CMsiPackage ----

bool CMsiPackage::Execute() {
    // Values from an earlier run must not survive: a forward reset keeps the larger of the old and
    // new totals, so a stale total would distort the new bar.
    actionDataEnabled = false;
    forwardProgress = true;
    scriptInProgress = false;
    phaseCount = progressTotal = progressStep = progressPosition = 0;

    installer::InstallOptions options;
    options.handler = [this](unsigned message, const installer::Record* record) { return HandleMessage(message, record); };
    app.CreateLogFolder();
    // The log is named after the package; a "/" in its name stays in the
    // file's name.
    std::string logName = GetName();
    for (char& c : logName)
        if (c == '/') c = '_';
    options.logFile = app.GetLogFolder() + "/" + logName + ".log";
    const std::string commandLine = GetCommandLine();
    app.LogFormat("MSI package: %s", GetInstallPath().c_str());
    app.LogFormat("MSI command line: %s", commandLine.c_str());

    const int result = installer::InstallProduct(GetInstallPath(), commandLine, options);
    errorCode = result;
    // A user's cancel returns true as well, so callers have to look at cancelled to tell it from
    // an installation. Success clears that flag, which covers a cancel that came too late to stop
    // the engine. errorCode keeps the engine's result in every case, also when a reboot is
    // required.
    switch (result) {
    case installer::kSuccess: cancelled = false; return true;
    case installer::kUserCancelled: cancelled = true; return true;
    case installer::kRebootInitiated:
    case installer::kRebootRequired: rebootRequired = true; return true;
    default: errorText = SystemErrorText(result); return false;
    }
}

// Members are filled as they are read, so a false return can leave the name or version already
// replaced. Both codes must survive normalizing; an empty result fails the read.
bool CMsiPackage::ReadPackageInfo() {
    installer::PackageFile package;
    std::string error, value;
    if (!package.Open(GetInstallPath(), error)) return false;
    if (!package.GetProperty("ProductName", value)) return false;
    name = value;
    if (!package.GetProperty("ProductVersion", value)) return false;
    packageVersion = DottedVersion::Parse(value);
    if (!package.GetProperty("ProductCode", value)) return false;
    productCode = installer::NormalizeGuid(value);
    if (productCode.empty()) return false;
    if (!package.GetSummary(9, value)) return false;
    packageCode = installer::NormalizeGuid(value);
    return !packageCode.empty();
}

std::int64_t CMsiPackage::EstimateDiskSpace() const {
    installer::PackageFile package;
    installer::PackageTables tables;
    std::string error;
    if (!package.Open(GetInstallPath(), error) || !package.ReadTables(tables, error)) return -1;
    // The features below each top-level feature belong to its estimate.
    std::map<std::string, std::string> parents;
    for (const installer::FeatureRow& f : tables.features) parents[f.feature] = f.parent;
    const auto topOf = [&](std::string feature) {
        // The guard ends the walk when features name each other as parents: with A below B and B
        // below A there are two entries, and it stops after three hops.
        for (std::size_t guard = 0; guard <= parents.size() && !parents[feature].empty(); ++guard)
            feature = parents[feature];
        return feature;
    };
    std::int64_t bytes = 0;
    for (const installer::FileRow& f : tables.files)
        if (parents.count(topOf(f.feature))) bytes += f.size;
    return bytes;
}

// The message number carries its type and, in the low 24 bits, the flags for the message box. The
// return value is the answer to the engine: 1 goes on, 2 cancels, 0 means not handled.
int CMsiPackage::HandleMessage(unsigned message, const installer::Record* record) {
    const std::string text = record ? installer::FormatRecord(*record) : std::string();
    const unsigned flags = message & 0x00FFFFFF;
    switch (message & msg::kTypeMask) {
    case msg::kFatalExit:
    case msg::kWarning:
    case msg::kUser: return ShowMessage(text, flags);
    case msg::kError: errorReported = true; return ShowMessage(text, flags);
    case msg::kInfo:
    case msg::kOutOfDiskSpace:
    case msg::kCommonData:
    case msg::kInitialize:
    case msg::kTerminate:
    case msg::kShowDialog: return 1;
    case msg::kFilesInUse: return record ? ReportFilesInUse(*record, false) : 0;
    case msg::kRMFilesInUse: return record ? ReportFilesInUse(*record, true) : 0;
    // Each action starts without counting its data lines; only an action info record that follows
    // turns counting on.
    case msg::kActionStart: actionDataEnabled = false; return 1;
    case msg::kActionData:
        if (progressTotal != 0 && actionDataEnabled) {
            progressPosition += progressStep;
            UpdateProgress();
        }
        return 1;
    case msg::kProgress:
        if (record && record->FieldCount() >= 1) OnProgressRecord(*record);
        // A cancel requested elsewhere reaches the engine here, even when the record is absent or
        // has no fields.
        return IsCancelled() ? 2 : 1;
    default: return 0;
    }
}

void CMsiPackage::OnProgressRecord(const installer::Record& r) {
    const int f1 = r.GetInteger(1), f2 = r.GetInteger(2), f3 = r.GetInteger(3), f4 = r.GetInteger(4);
    switch (f1) {
    case 0:  // reset
        if (f3 == 0) {
            forwardProgress = true;
            if (scriptInProgress && phaseCount == 1) progressPosition = progressTotal;
            progressTotal = std::max(progressTotal, f2);
        } else {
            // Counting backward starts at the full total and goes down: after a reset to 500, a
            // report of 20 leaves 480.
            forwardProgress = false;
            progressTotal = progressPosition = f2;
        }
        scriptInProgress = f4 == 1;
        if (f4 == 1) ++phaseCount;
        UpdateProgress();
        break;
    case 1:  // action info
        if (f3 != 0) {
            actionDataEnabled = true;
            // The sign is fixed here, so action data lines can simply add the step in either
            // direction.
            progressStep = forwardProgress ? f2 : -f2;
        } else {
            actionDataEnabled = false;
        }
        break;
    case 2:  // progress report
        // Reports that come before a total have no scale and are dropped.
        if (progressTotal != 0) {
            progressPosition += forwardProgress ? f2 : -f2;
            UpdateProgress();
        }
        break;
    default: break;
    }
}

void CMsiPackage::UpdateProgress() {
    // A total of 0 cannot be divided by: the bar turns indeterminate (-1),
    // and no value outside the int range is converted.
    if (progressTotal == 0) {
        SetProgress(-1);
        return;
    }
    // The first script phase fills the first fifth of the weight, everything else the remaining
    // four fifths. With weight 10000 and position 250 of 500, that gives 1000 in the first script
    // phase and 6000 afterwards.
    const float w = float(weight);
    const float p = float(std::min(progressPosition, progressTotal));
    const float position = scriptInProgress && phaseCount == 1 ? w * 0.2f * p / float(progressTotal)
                                                               : w * 0.8f * p / float(progressTotal) + w * 0.2f;
    // 2147483520 is the largest float below 2^31. INT_MAX itself rounds up to 2^31 as a float, and
    // converting that to int would be undefined.
    if (!std::isfinite(position)) SetProgress(-1);
    else if (position >= 2147483520.0f) SetProgress(INT_MAX);
    else if (position <= -2147483520.0f) SetProgress(-1);
    else SetProgress(int(position));
}

int CMsiPackage::ReportFilesInUse(const installer::Record& record, bool closeForm) {
    std::vector<std::string> applications;
    for (unsigned i = 1; i <= record.FieldCount(); ++i) {
        std::string value;
        // Only text fields are kept as application names; a field that reads as a number, such as
        // 4711, is left out.
        if (record.DataSize(i) != 0 && record.GetInteger(i) == installer::kNullInteger &&
            GetRecordString(record, i, value) && !value.empty())
            applications.push_back(value);
    }
    return AskFilesInUse(applications, closeForm);
}

// ---- Helpers ----

bool FindRelatedProduct(std::string_view upgradeCode, RelatedProduct& product) {
    std::string code;
    for (int index = 0; installer::EnumRelatedProducts(upgradeCode, index, code); ++index) {
        RelatedProduct p;
        p.productCode = code;
        // A record without its cached package is no installed product: it
        // could be neither repaired nor removed, and a run that left it so
        // has not installed the product.
        std::error_code ec;
        if (GetProductInfo(code, "ProductName", p.productName) && GetProductInfo(code, "VersionString", p.versionString) &&
            GetProductInfo(code, "LocalPackage", p.localPackage) && GetProductInfo(code, "PackageCode", p.packageCode) &&
            std::filesystem::is_regular_file(p.localPackage, ec)) {
            // The caller's product is written only on a complete match, so it stays untouched when
            // the function returns false.
            product = std::move(p);
            return true;
        }
    }
    return false;
}

bool GetProductInfo(std::string_view productCode, std::string_view property, std::string& value) {
    return installer::GetProductInfo(productCode, property, value);
}

bool GetRecordString(const installer::Record& record, unsigned field, std::string& value) {
    // A field past the end leaves value as it was. A field within the record returns true even if
    // its text is empty, which is why ReportFilesInUse tests for that itself.
    if (field > record.FieldCount()) return false;
    value = record.GetString(field);
    return true;
}

bool GetTargetPath(installer::PackageHandle& package, std::string_view folder, std::string& path) {
    return package.GetTargetPath(folder, path);
}

}  // namespace setup
