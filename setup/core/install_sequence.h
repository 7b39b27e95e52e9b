// Install actions and the install sequence.  The plan puts the actions of a
// run, in order, into the sequence; a worker thread runs it: every action
// is validated first, then the remaining ones execute in order, reporting
// progress, status texts and questions through an IProgressHandler.  The
// outcome is the setup state and exit code and the log.  The GUI thread may
// cancel while it runs.  A completed action is never undone.
//
// Threads: Run and everything an action does run on the worker; Cancel and
// its status text come from the GUI thread.  The flags both threads touch
// (an action's cancelled flag, the setup state) are atomics, and the
// current action is read and changed under a lock.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace setup {

class CSetupApp;
class CInstallSequence;

// The answer of an action's validation.
enum ActionResult : int { kActionRun = 0, kActionSkip = 1, kActionError = 2 };

// What a running sequence asks of its user interface.  Every call comes
// from the worker thread, except the status text of Cancel.
class IProgressHandler {
public:
    virtual ~IProgressHandler() = default;
    // Once per run, before the first action executes: the summed weights of
    // the actions that validated to run.
    virtual void SetRange(int total) = 0;
    // 0 to total; negative when progress cannot be measured.
    virtual void SetPosition(int position) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // A modal message box (type flags and answers of platform's
    // message boxes, message_box.h); the caption is the asking action's name.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;
    // The package engine reports files in use by these applications; the
    // answer goes back to it unchanged.  RMFilesInUse is the form that
    // offers to close them.
    virtual int FilesInUse(const std::vector<std::string>& applications) = 0;
    virtual int RMFilesInUse(const std::vector<std::string>& applications) = 0;
};

class CInstallAction {
public:
    virtual ~CInstallAction() = default;

    virtual std::string GetName() const { return name; }
    // Whether the action is to run; on error it sets errorCode (and
    // errorText where it has one).
    virtual ActionResult Validate() = 0;
    // false: must not run while a reboot asked for by an earlier action is
    // pending.
    virtual bool CanRunBeforeReboot() const { return true; }
    // Right before Execute: the decision taken afresh.
    virtual ActionResult CheckBeforeExecute() { return Validate(); }
    // false is a failure (errorCode and errorText set).  A cancelled action
    // or one that needs a reboot still answers true with its flag set.
    virtual bool Execute() = 0;
    virtual bool Cancel();
    // Shows a status line through the sequence's status text rule.
    virtual void SetStatusText(const std::optional<std::string>& text);

    bool IsCancelled() const { return cancelled.load(); }
    bool IsRebootRequired() const { return rebootRequired.load(); }
    bool HasReportedError() const { return errorReported.load(); }
    int GetWeight() const { return weight; }
    int GetErrorCode() const { return errorCode.load(); }
    const std::string& GetErrorText() const { return errorText; }

    // Progress within the action, 0 to its weight (more is cut to the
    // weight; negative means it cannot be measured).
    void SetProgress(int position);
    // A question to the user, with the action's name as caption.
    int ShowMessage(const std::string& text, unsigned type);
    // The files-in-use questions of a running package (the form that offers
    // to close the applications when `closeForm`), passed to the sequence's
    // handler; 0 when no handler listens.
    int AskFilesInUse(const std::vector<std::string>& applications, bool closeForm);

protected:
    std::string name;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> rebootRequired{false};
    std::atomic<bool> errorReported{false};
    std::atomic<int> errorCode{-1};
    std::string errorText;
    int weight = 0;
    CInstallSequence* sequence = nullptr;

    friend class CInstallSequence;
};

// What the sequence asks of an action that installs a package: the
// prerequisite check before the wizard, and the check after it executed.
class PackageChecks {
public:
    virtual ~PackageChecks() = default;
    virtual bool Detect() = 0;
    virtual bool NeedsAction() = 0;
    virtual bool InstallFileExists() = 0;
    virtual bool IsSupported() = 0;
    // true for the primary package when its action is neither install nor
    // upgrade: it may still need action after it ran.
    virtual bool AcceptsPendingAction() const { return false; }
};

class CInstallSequence {
public:
    explicit CInstallSequence(CSetupApp& app) : app_(app) {}
    virtual ~CInstallSequence() = default;
    CInstallSequence(const CInstallSequence&) = delete;
    CInstallSequence& operator=(const CInstallSequence&) = delete;

    // On the GUI thread, before Run.
    void Add(std::shared_ptr<CInstallAction> action);
    void Clear();
    const std::vector<std::shared_ptr<CInstallAction>>& Actions() const { return actions_; }

    // Each package that still needs action must have its installer and be
    // supported; false with the message to show.
    bool CheckPrerequisites(std::string& message);

    // Validates and executes; always answers false.  The outcome is the
    // setup state, the exit code and the log.
    bool Run(IProgressHandler& handler);
    // On the GUI thread: asks the running sequence to stop; without a run
    // going on it does nothing.
    void Cancel();
    // After a run that stopped for a reboot (state 1): the index in
    // Actions() of the first action left undone; -1 otherwise.
    int ResumeIndex() const { return resumeIndex_; }
    // Removes the first `count` actions (those a run before the reboot has
    // done), on the GUI thread before Run.
    void DropFirst(std::size_t count);

    std::shared_ptr<CInstallAction> Current() const;
    // The status text rule: "Canceling setup..." when cancelled, "Setup
    // failed..." when failed, the same for the current action's flags, the
    // given text, else "Configuring Taldrin 2026...".
    void ShowStatusText(const std::optional<std::string>& text);

private:
    friend class CInstallAction;
    void SetCurrent(std::shared_ptr<CInstallAction> action);
    bool ExecuteCurrent(CInstallAction& action, IProgressHandler& handler);
    // Shows the action's error (its text, else "Error %i"), makes its code
    // the exit code and logs it with `logFormat` ("... %i: %s").
    void ReportError(CInstallAction& action, IProgressHandler& handler, const char* logFormat);
    void FailedToInstall(CInstallAction& action, IProgressHandler& handler);

    CSetupApp& app_;
    std::vector<std::shared_ptr<CInstallAction>> actions_;
    mutable std::mutex currentMutex_;
    std::shared_ptr<CInstallAction> current_;
    std::atomic<IProgressHandler*> handler_{nullptr};
    std::mutex runMutex_;
    bool running_ = false;  // under runMutex_: from the start of Run to its end
    int resumeIndex_ = -1;     // worker only, read after the run
    int completedWeight_ = 0;  // worker only
    int lastPosition_ = 0;     // worker only
};

}  // namespace setup
