/*
 * Runs a list of install actions in order and turns their results into progress, messages and the
 * state of setup. Run first validates every action and collects those to execute, then takes them
 * one by one through CheckBeforeExecute and ExecuteCurrent. Actions report back through their
 * sequence pointer, and the sequence passes this on to the progress handler that is set only
 * during a run. Cancel may come from another thread, so the handler, the current action and the
 * running flag are each guarded. How a run ended is kept in the application object and
 * resumeIndex_, not in the return value of Run.
 */
#include "install_sequence.h"

#include <algorithm>
#include <cstddef>

#include "message_box.h"
#include "setup_app.h"
#include "setup_strings.h"
#include "utilities.h"

namespace setup {
namespace {

constexpr unsigned kWarningBox = platform::sys::box::kIconWarning;  // warning icon, OK button

// An action without a text of its own still gets a message, such as "Error 5".
std::string ErrorMessage(const CInstallAction& action) {
    return action.GetErrorText().empty() ? FormatString("Error %i", action.GetErrorCode()) : action.GetErrorText();
}

}  // namespace

// ---- CInstallAction ----

bool CInstallAction::Cancel() {
    // Only raises a flag. The sequence looks at it after Execute has returned, so an action that
    // does not check it runs to its end.
    cancelled.store(true);
    return true;
}

void CInstallAction::SetStatusText(const std::optional<std::string>& text) {
    if (sequence) sequence->ShowStatusText(text);
}

void CInstallAction::SetProgress(int position) {
    if (!sequence) return;
    IProgressHandler* handler = sequence->handler_.load();
    if (!handler) return;
    // Keeps an action within its share of the bar: with 30 completed and a weight of 10, position
    // 25 becomes 10 and 40 is shown.
    if (position > weight) position = weight;
    if (position == sequence->lastPosition_) return;
    // Holds the position within the current action, not the overall one; Run sets it back between
    // actions.
    sequence->lastPosition_ = position;
    // A negative position is a signal, not an amount, and is passed on without the completed
    // weight.
    handler->SetPosition(position < 0 ? position : sequence->completedWeight_ + position);
}

int CInstallAction::ShowMessage(const std::string& text, unsigned type) {
    // Loaded once into a local, because the end of the run sets the member to null and a second
    // load could differ from the one tested.
    IProgressHandler* handler = sequence ? sequence->handler_.load() : nullptr;
    if (handler) return handler->MessageBox(text, GetName(), type);
    return platform::sys::Current<platform::sys::MessageBoxes>().Show(text, GetName(), type);
}

int CInstallAction::AskFilesInUse(const std::vector<std::string>& applications, bool closeForm) {
    IProgressHandler* handler = sequence ? sequence->handler_.load() : nullptr;
    // Outside a run there is nobody to ask, and 0 stands for no answer.
    if (!handler) return 0;
    return closeForm ? handler->RMFilesInUse(applications) : handler->FilesInUse(applications);
}

// ---- CInstallSequence ----

void CInstallSequence::Add(std::shared_ptr<CInstallAction> action) {
    // A plain back pointer that does not own, so the sequence must outlive any use the action
    // makes of it.
    action->sequence = this;
    actions_.push_back(std::move(action));
}

void CInstallSequence::Clear() { actions_.clear(); }

void CInstallSequence::DropFirst(std::size_t count) {
    // A count beyond the end empties the list. The remaining actions move to the front, so indexes
    // taken before no longer fit.
    actions_.erase(actions_.begin(), actions_.begin() + std::ptrdiff_t(std::min(count, actions_.size())));
}

std::shared_ptr<CInstallAction> CInstallSequence::Current() const {
    const std::lock_guard<std::mutex> lock(currentMutex_);
    // Returns a shared pointer, which keeps the action alive for a caller on another thread while
    // the run moves on.
    return current_;
}

void CInstallSequence::SetCurrent(std::shared_ptr<CInstallAction> action) {
    const std::lock_guard<std::mutex> lock(currentMutex_);
    current_ = std::move(action);
}

bool CInstallSequence::CheckPrerequisites(std::string& message) {
    for (const std::shared_ptr<CInstallAction>& action : actions_) {
        // Actions without package checks are passed over. The first package that fails ends the
        // search with a message naming it; on success the message is left untouched.
        auto* package = dynamic_cast<PackageChecks*>(action.get());
        if (!package) continue;
        package->Detect();
        // Must follow Detect, which finds out what is installed. A package that needs nothing may
        // lack its install file.
        if (!package->NeedsAction()) continue;
        if (!package->InstallFileExists()) {
            message = FormatResourceString(1003, action->GetName().c_str());
            return false;
        }
        if (!package->IsSupported()) {
            message = FormatResourceString(1004, action->GetName().c_str());
            return false;
        }
    }
    return true;
}

void CInstallSequence::ShowStatusText(const std::optional<std::string>& text) {
    IProgressHandler* handler = handler_.load();
    if (!handler) return;
    const std::shared_ptr<CInstallAction> current = Current();
    const int state = app_.GetState();
    std::string shown;
    // The state of setup comes before that of the current action, and both before the given text.
    // A step that goes on reporting therefore cannot write over the message of a cancel or
    // failure.
    if (state == kStateCancelled) shown = LoadSetupString(9);
    else if (state == kStateFailed) shown = LoadSetupString(10);
    else if (current && current->IsCancelled()) shown = LoadSetupString(9);
    else if (current && current->HasReportedError()) shown = LoadSetupString(10);
    else if (text) shown = *text;
    else shown = FormatResourceString(6, kProductFamily);
    handler->SetStatusText(shown);
}

void CInstallSequence::ReportError(CInstallAction& action, IProgressHandler& handler, const char* logFormat) {
    handler.MessageBox(ErrorMessage(action), action.GetName(), kWarningBox);
    // A step's own error number (the share command's status 2, a system
    // error) is logged; setup ends with 1603 as for any failed step.
    app_.SetError(IsInstallerFailureCode(action.GetErrorCode()) ? action.GetErrorCode() : 1603);
    app_.LogFormat(logFormat, action.GetErrorCode(), action.GetErrorText().c_str());
}

void CInstallSequence::FailedToInstall(CInstallAction& action, IProgressHandler& handler) {
    handler.MessageBox("Failed to install", action.GetName(), kWarningBox);
    app_.SetError(1603);
}

bool CInstallSequence::Run(IProgressHandler& handler) {
    handler_.store(&handler);
    SetCurrent(nullptr);
    completedWeight_ = 0;
    lastPosition_ = 0;
    resumeIndex_ = -1;
    {
        const std::lock_guard<std::mutex> lock(runMutex_);
        running_ = true;
    }
    // Both ways out of Run go through here. The flag is cleared first, under the mutex that Cancel
    // holds for its whole length, so a cancel under way is done before the handler is taken away.
    const auto finish = [&]() {
        {
            const std::lock_guard<std::mutex> lock(runMutex_);
            running_ = false;
        }
        SetCurrent(nullptr);
        handler_.store(nullptr);
        return false;
    };

    // Only actions that will run add to the total, so skipped ones leave no gap in the bar.
    // Because everything is validated before anything executes, an error in this loop leaves the
    // computer as it was found by the first Execute.
    std::vector<std::shared_ptr<CInstallAction>> runList;
    int total = 0;
    for (const std::shared_ptr<CInstallAction>& action : actions_) {
        app_.LogFormat("Validating action: %s", action->GetName().c_str());
        const ActionResult result = action->Validate();
        if (result == kActionRun) {
            total += action->GetWeight();
            runList.push_back(action);
        } else if (result == kActionSkip) {
            app_.LogLine("Skipping action.");
        } else if (result == kActionError) {
            ReportError(*action, handler, "Action validation error %i: %s");
            return finish();
        }
    }
    handler.SetRange(total);

    for (const std::shared_ptr<CInstallAction>& action : runList) {
        // A cancel that came while no action was current (during the
        // validation or between two actions) starts nothing more.
        if (app_.GetState() == kStateCancelled) break;
        // Set before the status text, since that text depends on the current action.
        SetCurrent(action);
        action->SetStatusText(std::nullopt);
        app_.LogFormat("Executing action: %s", action->GetName().c_str());
        // Asked again right before execution, because the actions run since the validation may
        // have changed the answer.
        const ActionResult result = action->CheckBeforeExecute();
        if (result == kActionRun) {
            if (!ExecuteCurrent(*action, handler)) {
                // Stopped for the reboot: this action and every one after
                // it are left for the resumed run.
                if (app_.GetState() == kStateResume)
                    for (std::size_t i = 0; i < actions_.size(); ++i)
                        if (actions_[i] == action) resumeIndex_ = int(i);
                break;
            }
            app_.LogFormat("Action completed: %i", action->GetErrorCode());
        } else if (result == kActionSkip) {
            app_.LogLine("Skipping action.");
        } else if (result == kActionError) {
            ReportError(*action, handler, "Action validation error %i: %s");
            break;
        }
        // An action skipped at this late point counts as well, because its weight is already in
        // the total.
        completedWeight_ += action->GetWeight();
        // An action that never left 0 moves no bar now; its weight shows with the next report.
        // With weights 10 and 20, a silent first action and then position 5 give 15.
        if (lastPosition_ != 0) {
            lastPosition_ = 0;
            handler.SetPosition(completedWeight_);
        }
    }
    return finish();
}

bool CInstallSequence::ExecuteCurrent(CInstallAction& action, IProgressHandler& handler) {
    const int state = app_.GetState();
    // With a reboot pending, actions that can run before it still do. The first one that cannot
    // changes the state to resume and ends the run.
    if ((state == kStateResume || state == kStateReboot) && !action.CanRunBeforeReboot()) {
        app_.LogLine("Reboot required to continue.");
        app_.SetState(kStateResume);
        return false;
    }
    // A result of false is always reported as an error, even after a cancel; only an action that
    // returns true is treated as cancelled below.
    if (!action.Execute()) {
        ReportError(action, handler, "Action error %i: %s");
        return false;
    }
    if (action.IsCancelled()) {
        app_.SetState(kStateCancelled);
        return false;
    }
    if (action.IsRebootRequired()) {
        // The run is not stopped here: the package check below still applies, and the next action
        // decides whether it can go on.
        app_.SetState(kStateReboot);
        handler.MessageBox("Reboot required to continue.", action.GetName(), kWarningBox);
    }
    if (auto* package = dynamic_cast<PackageChecks*>(&action)) {
        // Kept before Detect, which may replace the action's error code; further down the code is
        // read again for that reason.
        const int installerCode = action.GetErrorCode();
        if (!package->Detect()) {
            // An installer that answered success but left no product behind
            // is a failure; its own code would end setup as a success.
            if (installerCode == 0 || installerCode == 1641 || installerCode == 3010) {
                FailedToInstall(action, handler);
                return false;
            }
            app_.SetError(action.GetErrorCode());
            return false;
        }
        // The product is there but still asks for work, so the install did not achieve its aim,
        // unless the package accepts that.
        if (package->NeedsAction() && !package->AcceptsPendingAction()) {
            FailedToInstall(action, handler);
            return false;
        }
    }
    return true;
}

void CInstallSequence::Cancel() {
    // A cancel that comes after the run has ended (the question was still
    // open when it ended) leaves its outcome as it is.
    const std::lock_guard<std::mutex> lock(runMutex_);
    if (!running_) return;
    // Raises the flag of the action under way. Between two actions the state set next does the
    // work, since Run checks it before each one.
    if (const std::shared_ptr<CInstallAction> current = Current()) current->Cancel();
    app_.SetState(kStateCancelled);
    // Comes after the state is set, so the text chosen is the one for a cancel.
    ShowStatusText(std::nullopt);
}

}  // namespace setup
