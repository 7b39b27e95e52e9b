// The setup program's start and end: the start-up checks with the exit
// code and message of each failure, the products' actions, the relaunch of
// the installed setup from the temporary folder, setup's own firewall
// exception while the wizard runs, the wizard, and at the end the resume
// registration, the restart and the exit code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "language_dialog.h"
#include "run_end.h"
#include "setup_lock.h"
#include "setup_app.h"
#include "startup_products.h"

namespace setup::app {

// The version text of the setup program.
inline constexpr const char* kBootstrapperVersion = "26.1.0389";

struct ProgramServices {
    // Makes the products once the options are read.
    std::function<std::unique_ptr<StartupProducts>(CSetupApp&)> makeProducts;
    // Runs the wizard modally for the products' actions; may throw (an
    // exception is a failure to show the UI).
    std::function<void(CSetupApp&, StartupProducts&)> runWizard;
    wizard::LanguageDialogRunner languageDialog = wizard::RunLanguageDialog;
    // Replaces this process by the program with the arguments; returns
    // only on failure.
    std::function<void(const std::string& program, const std::vector<std::string>& arguments)> exec;
    // false: the effective user is not root.
    std::function<bool()> isRoot;
};

class SetupProgram {
public:
    SetupProgram(std::vector<std::string> arguments, ProgramServices services);
    ~SetupProgram();
    SetupProgram(const SetupProgram&) = delete;
    SetupProgram& operator=(const SetupProgram&) = delete;

    // The start-up checks and the wizard; always false (the end follows).
    bool InitInstance();
    // The result code (0, 1602, 3010 ...), logged as "Exit code: %i".
    int ExitInstance();
    // Both, then the end of the run (the lock, the temporary copy).
    int Run();

    CSetupApp& App() { return app_; }
    StartupProducts* Products() { return products_.get(); }
    bool IsTemporaryCopy() const { return isTemporaryCopy_; }
    // The program the resume registration starts.
    std::string ResumeProgram() const;

private:
    bool Fail(int code, int messageId = 0);
    bool DecideActions();
    bool RelaunchFromTemp();
    // The folder the relaunch copy's private folder is made in.
    std::string CopyBaseFolder() const;
    // The copy's path: <base>tduninst.XXXXXX/tduninst.
    bool IsCopyPath(const std::string& path) const;
    bool PrepareByAction();
    void End();

    std::vector<std::string> arguments_;
    ProgramServices services_;
    CSetupApp app_;
    std::unique_ptr<StartupProducts> products_;
    platform::sys::SetupLock lock_;
    bool isTemporaryCopy_ = false;
    bool ended_ = false;
};

// The resume registration is the core's, shared with headless runs.
using setup::AutostartEntryPath;
using setup::AutostartEntryText;
using setup::kAutostartName;
using setup::kRunOnceKey;
using setup::kRunOnceValue;

}  // namespace setup::app
