#include "setup_program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

#include "dotted_version.h"
#include "installer.h"
#include "message_box.h"
#include "prerequisites.h"
#include "run_end.h"
#include "setup_root.h"
#include "setup_texts.h"
#include "utilities.h"
#include "wizard.h"

namespace setup::app {

namespace sys = platform::sys;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCopyName = "tduninst";
constexpr const char* kFirewallName = "Taldrin Setup";

void ShowMessage(const QString& text) { wizard::SetupMessageBox(text, sys::box::kIconWarning); }

int RegionFromNation(int nation) {
    switch (nation) {
    case 32: return 3;
    case 39:
    case 166:
    case 244: return 1;
    case 45:
    case 113: return 2;
    default: return 0;
    }
}

}  // namespace

SetupProgram::SetupProgram(std::vector<std::string> arguments, ProgramServices services)
    : arguments_(std::move(arguments)), services_(std::move(services)) {}

SetupProgram::~SetupProgram() { End(); }

bool SetupProgram::Fail(int code, int messageId) {
    if (messageId != 0) ShowMessage(wizard::Text(messageId));
    app_.SetError(code);
    return false;
}

std::string SetupProgram::ResumeProgram() const {
    // The copy in the temporary folder is gone when the computer restarts.
    if (isTemporaryCopy_) return app_.Options().installDir + "setup";
    return app_.GetModulePath();
}

bool SetupProgram::InitInstance() {
    wizard::InstallTextSource();
    // A root that is set but not absolute is refused before anything is
    // read or written, rather than taken for the machine itself.
    if (const std::string problem = sys::SetupRootProblem(); !problem.empty()) {
        ShowMessage(QString::fromStdString(problem));
        app_.SetError(1603);
        return false;
    }
    // Setup changes the machine as root; a test root stands for a machine
    // of its own.  Nothing is written before this check.
    if (services_.isRoot && !services_.isRoot() && sys::SetupRoot() == "/") {
        ShowMessage(wizard::Text(1040));
        app_.SetError(1603);
        return false;
    }
    app_.ReadEnvironment(sys::Current<sys::Environment>());
    const sys::EnvironmentFacts& facts = app_.Facts();
    if (facts.tempFolder.empty()) {
        ShowMessage(QString::fromStdString(SystemErrorText(1632)));
        app_.SetError(1632);
        return false;
    }
    const CSetupCommandLineInfo commandLine = CSetupCommandLineInfo::Parse(arguments_);
    if (app_.ApplyCommandLine(commandLine) != 0) {
        // 1610: the reason is shown, as setupctl prints it.
        if (!app_.GetConfigError().empty()) ShowMessage(QString::fromStdString(app_.GetConfigError()));
        return false;
    }
    if (app_.IsResuming()) setup::RemoveResumeRegistration();
    const sys::OsRelease& os = facts.os;
    app_.LogFormat("OS version: %s %d.%d.%d (%s)", os.id.c_str(), os.major, os.minor, os.patch, os.prettyName.c_str());
    app_.LogFormat("Bootstrapper version: %s", kBootstrapperVersion);
    if (!facts.modulePath.empty()) {
        app_.LogFormat("Module path: %s", facts.modulePath.c_str());
        app_.LogFormat("Install source: %s", app_.GetModuleFolder().c_str());
    }
    std::vector<std::string> whole = {facts.modulePath};
    whole.insert(whole.end(), arguments_.begin(), arguments_.end());
    app_.LogFormat("Command line: %s", JoinCommandLine(whole).c_str());

    wizard::LoadSatellite(app_.Options().language, facts.uiLanguage);
    if (!app_.IsOsAtLeast("debian", 12, 0, 0)) return Fail(1633, 1019);

    // One setup at a time, for the wizard and setupctl alike: the lock is
    // taken before anything reads the installed products (and settles what
    // a killed run left), and held to the end of the process (an exec hands
    // it on to the copy, since it is closed on exec).
    std::string lockError;
    if (const int begun = installer::BeginSetupRun(lock_, lockError); begun != 0) {
        if (begun == installer::kInstallAlreadyRunning) {
            app_.LogResourceText(1000);
            return Fail(1618, 1000);
        }
        app_.LogFormat("%s", lockError.c_str());
        ShowMessage(QString::fromStdString(lockError));
        return Fail(1603);
    }
    products_ = services_.makeProducts(app_);
    StartupProducts& products = *products_;
    if (!products.Detect(Product::Primary) && !commandLine.uninstall)
        return Fail(products.DetectError(Product::Primary), 1018);
    products.ReadInstalledSettings();
    if (app_.Options().region == -1) app_.Options().region = RegionFromNation(facts.nation);
    if (app_.Options().language != 0) wizard::LoadSatellite(app_.Options().language, facts.uiLanguage);

    if (DottedVersion::Parse(products.EngineVersion()) < DottedVersion::Parse("3.1.0.0")) return Fail(1613, 1002);
    if (!products.Detect(Product::Option) && !commandLine.uninstall)
        return Fail(products.DetectError(Product::Option), 1018);

    if (!DecideActions()) return false;
    if (!RelaunchFromTemp()) return false;
    // A cluster setup made on a test root runs only while setup runs (here
    // after the relaunch, whose exec would leave it to the copy unstopped).
    CSQLServerPackage::StartTestRootCluster(app_);
    if (!PrepareByAction()) return false;

    // Setup's own firewall exception exists while the wizard runs; its
    // failures change nothing.
    int profile = 0;
    bool authorized = false;
    if (app_.GetFirewallProfile(profile) == 0 &&
        app_.IsAuthorizedApplication(profile, facts.modulePath, authorized) == 0 && !authorized)
        app_.AddAuthorizedApplication(profile, facts.modulePath, kFirewallName);
    try {
        services_.runWizard(app_, products);
    } catch (const std::exception& e) {
        app_.LogLine("Error showing UI.");
        app_.LogFormat("%s", e.what());
        app_.SetError(1621);
    }
    authorized = false;
    if (app_.GetFirewallProfile(profile) == 0 &&
        app_.IsAuthorizedApplication(profile, facts.modulePath, authorized) == 0 && authorized)
        app_.RemoveAuthorizedApplication(profile, facts.modulePath);
    return false;
}

bool SetupProgram::DecideActions() {
    StartupProducts& products = *products_;
    const CSetupCommandLineInfo& commandLine = app_.CommandLine();
    const bool productInstalled = products.IsInstalled(Product::Primary);
    const bool optionInstalled = products.IsInstalled(Product::Option);
    // A resumed run goes on with the actions of the run it continues (its
    // plan then keeps the steps that run left).
    const CSetupApp::ResumeRecord& resume = app_.GetResumeRecord();
    if (app_.IsResuming() && resume.productAction) {
        products.SetAction(Product::Primary, *resume.productAction);
        products.SetAction(Product::Option, *resume.optionAction);
        if (resume.productAction == kPackageNone && resume.optionAction == kPackageUninstall)
            products.ReadPackageInfo(Product::Option);
        return true;
    }
    if (app_.IsResuming() || (!commandLine.uninstall && !commandLine.repair)) {
        const int p = products.DetermineAction(Product::Primary);
        const int o = products.DetermineAction(Product::Option);
        auto either = [&](int r) { return p == r || o == r; };
        if (p == kDetermineNothing && o == kDetermineNothing) return Fail(1612, 1006);
        if (either(kDetermineUnreadable)) return Fail(1619, 1007);
        if (either(kDetermineNewer)) return Fail(1603, 1001);
        if (either(kDetermineDifferent)) return Fail(1603, 1008);
        if (p == kDetermineNothing) products.SetAction(Product::Primary, kPackageNone);
        if (o == kDetermineNothing) products.SetAction(Product::Option, kPackageNone);
        return true;
    }
    if (commandLine.uninstall && commandLine.UninstallsOptionOnly()) {
        products.SetAction(Product::Primary, kPackageNone);
        products.SetAction(Product::Option, kPackageUninstall);
        if (!optionInstalled || !productInstalled) return Fail(1605, 1005);
        products.ReadPackageInfo(Product::Option);
        return true;
    }
    if (commandLine.uninstall) {
        products.SetAction(Product::Primary, kPackageUninstall);
        products.SetAction(Product::Option, optionInstalled ? kPackageUninstall : kPackageNone);
        if (!productInstalled) return Fail(1605, 1005);
        return true;
    }
    // A repair repairs every installed product, as the maintenance page's
    // Repair button does.
    if (!productInstalled) return Fail(1605, 1005);
    const RepairActions repair = ChooseRepairActions(products.SourceExists(Product::Primary),
                                                     products.SourceExists(Product::Option), optionInstalled);
    products.SetAction(Product::Primary, repair.primary);
    products.SetAction(Product::Option, repair.option);
    return true;
}

std::string SetupProgram::CopyBaseFolder() const {
    // On a test root the copy stays inside the root, whatever $TMPDIR says.
    return sys::SetupRoot() == "/" ? app_.GetTempFolder() : sys::RootedPath("/tmp/");
}

bool SetupProgram::IsCopyPath(const std::string& path) const {
    const fs::path program(path), folder = program.parent_path();
    const std::string folderName = folder.filename().string();
    if (program.filename() != kCopyName || folderName.size() != std::strlen(kCopyName) + 7 ||
        folderName.rfind(std::string(kCopyName) + ".", 0) != 0)
        return false;
    std::error_code ignored;
    return fs::weakly_canonical(folder.parent_path(), ignored) ==
           fs::weakly_canonical(fs::path(CopyBaseFolder()).parent_path(), ignored);
}

bool SetupProgram::RelaunchFromTemp() {
    const std::string& modulePath = app_.GetModulePath();
    if (IsCopyPath(modulePath)) {
        isTemporaryCopy_ = true;
        return true;
    }
    const PackageAction p = products_->GetAction(Product::Primary);
    const std::string installedSetup = sys::RootedPath(app_.Options().installDir + "setup");
    if (app_.Options().installDir.empty() || modulePath != installedSetup ||
        (p != kPackageConfigure && p != kPackageRepair && p != kPackageUninstall))
        return true;
    // Setup runs from the folder the action changes or removes: it goes on
    // as a copy with the same arguments.  The copy is made in a folder of
    // its own (mkdtemp, mode 0700), never under a fixed name in the shared
    // temporary folder, where another user could have put a file or a link
    // that root would then overwrite or run.
    const std::string base = CopyBaseFolder();
    std::error_code error;
    if (sys::SetupRoot() != "/") fs::create_directories(base, error);
    std::string folder = base + kCopyName + ".XXXXXX";
    if (!::mkdtemp(folder.data())) {
        app_.LogFormat("Cannot create a folder in %s: %s", base.c_str(), std::strerror(errno));
        return Fail(1632);
    }
    const std::string copyPath = folder + "/" + kCopyName;
    const int in = ::open(modulePath.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(copyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    bool copied = in >= 0 && out >= 0;
    char buffer[1 << 16];
    for (ssize_t n; copied && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        copied = n > 0 && ::write(out, buffer, std::size_t(n)) == n;
    }
    if (in >= 0) ::close(in);
    if (out >= 0) copied = ::close(out) == 0 && copied;
    if (!copied) {
        app_.LogFormat("Cannot copy %s to %s: %s", modulePath.c_str(), copyPath.c_str(), std::strerror(errno));
        ::unlink(copyPath.c_str());
        ::rmdir(folder.c_str());
        return Fail(1632);
    }
    std::vector<std::string> arguments;
    for (std::string argument : arguments_) {
        for (std::size_t at = 0; (at = argument.find(modulePath, at)) != std::string::npos; at += copyPath.size())
            argument.replace(at, modulePath.size(), copyPath);
        arguments.push_back(std::move(argument));
    }
    app_.CloseLog();
    wizard::UnloadSatellite();
    services_.exec(copyPath, arguments);
    ::unlink(copyPath.c_str());
    ::rmdir(folder.c_str());
    return Fail(1603);
}

bool SetupProgram::PrepareByAction() {
    StartupProducts& products = *products_;
    SetupOptions& options = app_.Options();
    const PackageAction p = products.GetAction(Product::Primary);
    const PackageAction o = products.GetAction(Product::Option);
    if (p == kPackageInstall || p == kPackageUpgrade) {
        if (p == kPackageUpgrade && o != kPackageUpgrade) products.SetAction(Product::Option, kPackageNone);
        if (!wizard::EnsureLanguage(app_, services_.languageDialog)) return false;
        std::string message;
        if (!products.CheckPrerequisites(message)) {
            ShowMessage(QString::fromStdString(message));
            return Fail(1603);
        }
    } else if (p == kPackageConfigure) {
        if (o == kPackageUpgrade || (o == kPackageInstall && !products.SourceExists(Product::Primary)))
            products.SetAction(Product::Primary, kPackageNone);
        options.nativeClientPresent = true;
    } else if (p == kPackageUninstall || p == kPackageRepair ||
               (p == kPackageNone && (o == kPackageUninstall || o == kPackageRepair))) {
        // A repair chosen by its switch goes straight to the progress page:
        // its plan is built here, as the maintenance page builds it.
        products.BuildMaintenancePlan();
    } else if (p == kPackageNone && (o == kPackageInstall || o == kPackageUpgrade)) {
        if (!wizard::EnsureLanguage(app_, services_.languageDialog)) return false;
        ShowMessage(QString::fromStdString(products.MissingProductMessage()));
        return Fail(1603);
    }
    return true;
}

int SetupProgram::ExitInstance() {
    // Without a usable root there is no log to write to.
    if (!sys::SetupRootProblem().empty()) {
        std::fprintf(stderr, "Exit code: %i\n", app_.GetExitCode());
        return app_.GetExitCode();
    }
    if (products_) products_->LeaveForResume();
    return FinishRun(app_, ResumeProgram());
}

void SetupProgram::End() {
    if (ended_) return;
    ended_ = true;
    CSQLServerPackage::StopTestRootCluster(app_);
    wizard::UnloadSatellite();
    lock_.Release();
    if (isTemporaryCopy_) {
        app_.LogLine("Deleting temporary file.");
        if (::unlink(app_.GetModulePath().c_str()) != 0)
            app_.LogFormat("Deleting %s failed: %s", app_.GetModulePath().c_str(), std::strerror(errno));
        // The private folder it ran from goes with it.
        ::rmdir(fs::path(app_.GetModulePath()).parent_path().c_str());
    }
    app_.CloseLog();
}

int SetupProgram::Run() {
    InitInstance();
    const int result = ExitInstance();
    End();
    return result;
}

}  // namespace setup::app
