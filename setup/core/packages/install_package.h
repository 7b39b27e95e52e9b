// Packages: install actions that bring one product onto the computer.
// CInstallPackage holds what all packages share (detection, versions,
// validation); CMsiPackage installs a product package through the package
// engine, turning its message records into the sequence's progress,
// questions and files-in-use reports and writing the engine's verbose log
// beside the setup log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dotted_version.h"
#include "install_sequence.h"
#include "installer.h"

namespace setup {

class CSetupApp;

class CInstallPackage : public CInstallAction, public PackageChecks {
public:
    // The installer file on the setup medium.
    virtual std::string GetSourcePath() const = 0;
    // The file that is installed; the source unless a package says otherwise.
    virtual std::string GetInstallPath() const { return GetSourcePath(); }
    // Not detected, or installed below the required version.
    bool NeedsAction() override;
    virtual bool SourceExists() const;
    bool InstallFileExists() override;
    // Sets detected and installedVersion; false when the product's state
    // cannot be determined.
    bool Detect() override = 0;
    // Reads what the installer file says about the product.
    virtual bool ReadPackageInfo() { return true; }
    bool IsSupported() override = 0;

    // Detect, then: skip when nothing is needed; 1612 without the installer
    // file, 1603 when unsupported, 1619 when the file cannot be read.
    ActionResult Validate() override;
    // "Installing <name>..." whatever text is given.
    void SetStatusText(const std::optional<std::string>& text) override;
    void SetRequiredVersion(const DottedVersion& version) { requiredVersion = version; }

    bool IsDetected() const { return detected; }
    const DottedVersion& GetInstalledVersion() const { return installedVersion; }
    const DottedVersion& GetRequiredVersion() const { return requiredVersion; }
    const DottedVersion& GetPackageVersion() const { return packageVersion; }

protected:
    explicit CInstallPackage(CSetupApp& app) : app(app) {}
    // Shows a status text through the sequence's rule.
    void ShowStatus(const std::string& text) { CInstallAction::SetStatusText(text); }

    CSetupApp& app;
    bool detected = false;
    DottedVersion installedVersion;
    DottedVersion requiredVersion;
    DottedVersion packageVersion;
};

class CMsiPackage : public CInstallPackage {
public:
    // Installs GetInstallPath with GetCommandLine through the package engine.
    bool Execute() override;
    // The name, version, product code and package code of the package.
    bool ReadPackageInfo() override;
    // The property settings passed to the engine.
    virtual std::string GetCommandLine() const = 0;
    // Bytes the top-level features and everything below them install; -1
    // when the package cannot be read.  Setup does not ask for it.
    virtual std::int64_t EstimateDiskSpace() const;

    const std::string& GetProductCode() const { return productCode; }
    const std::string& GetPackageCode() const { return packageCode; }

    // The engine's messages during Execute (on the worker thread).
    int HandleMessage(unsigned message, const installer::Record* record);

protected:
    using CInstallPackage::CInstallPackage;

    std::string productCode;  // "{...}" in upper case; empty for none
    std::string packageCode;
    // The progress of the running installation.
    bool actionDataEnabled = false;
    bool forwardProgress = true;
    bool scriptInProgress = false;
    int phaseCount = 0;
    int progressTotal = 0;
    int progressStep = 0;
    int progressPosition = 0;

private:
    void OnProgressRecord(const installer::Record& record);
    void UpdateProgress();
    int ReportFilesInUse(const installer::Record& record, bool closeForm);
};

// ---- Engine helpers the packages share ----

struct RelatedProduct {
    std::string productCode, packageCode, productName, versionString, localPackage;
};
// The first installed product of an upgrade code whose name, version,
// cached package and package code can all be read, and whose cached package
// is there.
bool FindRelatedProduct(std::string_view upgradeCode, RelatedProduct& product);
bool GetProductInfo(std::string_view productCode, std::string_view property, std::string& value);
bool GetRecordString(const installer::Record& record, unsigned field, std::string& value);
bool GetTargetPath(installer::PackageHandle& package, std::string_view folder, std::string& path);

}  // namespace setup
