// The package engine: setup's own installer for the product packages (the
// ".pkg" files of the setup medium).  It installs, upgrades, reconfigures,
// repairs and removes a product from a property command line
// ("TRANSFORMS=:1031 INSTALLDIR=\"/opt/...\" ADDLOCAL=ALL REMOVE=Server"),
// finds installed products by their upgrade code, answers product info, and
// talks to its caller through message records (progress, action start and
// data, errors, files in use), whose answers can cancel it.
//
// Every file is written to a private name in its folder and renamed into
// place; what a run placed, replaced or removed is put back when the run is
// cancelled, fails or is killed (the next run rolls it back by its journal),
// and the settings and the product record are written only when everything
// else has succeeded, the record last.  Installed products and a
// cached copy of each package live in /var/lib/Kelvaran/installer/ (under
// the setup root).
//
// Paths: package paths are file-system paths; the folders of a product
// (INSTALLDIR, PROGRAMDATADIR) are machine paths below the setup root.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "installed_products.h"
#include "message_record.h"
#include "setup_lock.h"

namespace setup::installer {

// Result codes of an installation.
constexpr int kSuccess = 0;
constexpr int kUserCancelled = 1602;
constexpr int kFatalError = 1603;
constexpr int kUnknownProduct = 1605;
constexpr int kInstallAlreadyRunning = 1618;
constexpr int kPackageOpenFailed = 1619;
constexpr int kRebootInitiated = 1641;
constexpr int kRebootRequired = 3010;

// The engine's version (the 1613 gate of start-up compares it).
inline constexpr const char* kEngineVersion = "5.0.0.0";

// Where installed products and their cached packages are kept (machine path).
inline constexpr std::string_view kInstallerFolder = "/var/lib/Kelvaran/installer/";

// Message types: the high byte of a message word; the low 24 bits carry
// message box flags (buttons, icon, default button).
namespace message {
constexpr unsigned kFatalExit = 0x00000000;
constexpr unsigned kError = 0x01000000;
constexpr unsigned kWarning = 0x02000000;
constexpr unsigned kUser = 0x03000000;
constexpr unsigned kInfo = 0x04000000;
constexpr unsigned kFilesInUse = 0x05000000;
constexpr unsigned kResolveSource = 0x06000000;
constexpr unsigned kOutOfDiskSpace = 0x07000000;
constexpr unsigned kActionStart = 0x08000000;
constexpr unsigned kActionData = 0x09000000;
constexpr unsigned kProgress = 0x0A000000;
constexpr unsigned kCommonData = 0x0B000000;
constexpr unsigned kInitialize = 0x0C000000;
constexpr unsigned kTerminate = 0x0D000000;
constexpr unsigned kShowDialog = 0x0E000000;
constexpr unsigned kRMFilesInUse = 0x19000000;
constexpr unsigned kTypeMask = 0xFF000000;
}  // namespace message

// The caller's message handler, called on the installing thread.  Answers:
// 0 not handled, else a message box answer (1 OK, 2 Cancel, 4 Retry, 5
// Ignore ...); 2 to a progress message cancels the installation.  The
// record may be null.
using MessageHandler = std::function<int(unsigned message, const Record* record)>;

struct InstallOptions {
    MessageHandler handler = {};
    std::string logFile = {};  // the verbose log, appended to; empty: none
    // How long programs that hold files are given to end after "close".
    int closeWaitMilliseconds = 10000;
};

// Installs, changes or removes the product of a package by the property
// command line.  Answers 0, 1602 (cancelled, rolled back), 1603 (failed,
// rolled back), 1618 (another setup holds the setup lock, nothing done),
// 1619 (the package cannot be read) or 3010 (done; programs that held
// files still run the old ones until they restart).  A caller that holds
// no setup lock has it taken for the installation.
int InstallProduct(const std::string& packagePath, std::string_view commandLine, const InstallOptions& options);

// Settles an installation that a killed run left unfinished, by the
// journal it kept beside the product records: rolled back (files, product
// records, cached packages and settings as they were before it) or, when it
// had reached its commit, carried forward; the private files it left are
// removed.  true when there was one.  Only a process that holds the setup
// lock settles (false otherwise): BeginSetupRun and InstallProduct do, and
// product queries never change the disk.
bool SettleInterruptedInstallation();

// Takes the setup lock for a run that goes on to its end and settles what
// a killed run left, before anything reads the installed products: 0, 1618
// when another setup holds the lock, 1603 when it cannot be taken (`error`).
int BeginSetupRun(platform::sys::SetupLock& lock, std::string& error);

// A package opened to read its properties and target folders, as an
// installation would resolve them with the package's own defaults.
class PackageHandle {
public:
    ~PackageHandle();
    PackageHandle(const PackageHandle&) = delete;
    PackageHandle& operator=(const PackageHandle&) = delete;
    // null when the file is not a readable package.
    static std::unique_ptr<PackageHandle> Open(const std::string& packagePath);
    // The costing actions ("CostInitialize", "FileCost", "CostFinalize",
    // "InstallValidate"); 0 when done.
    int DoAction(std::string_view action);
    // The target folder of a directory entry (a machine path with one
    // trailing "/"); false when there is no such entry.
    bool GetTargetPath(std::string_view folder, std::string& path);
    bool GetProperty(std::string_view name, std::string& value) const;

private:
    struct Data;
    explicit PackageHandle(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

}  // namespace setup::installer
