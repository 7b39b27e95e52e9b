// Test doubles for setup's core: an action whose answers are scripted, a
// handler that records what the sequence reports, and a fixture with a
// test root and an application object.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "install_sequence.h"
#include "setup_app.h"
#include "test_root.h"
#include "utilities.h"

namespace setup::testing {

// Answers are plain fields read at the moment of each call, so a test may change them between
// calls or from a hook. The counters tell whether and how often the sequence came by.
class ScriptedAction : public CInstallAction {
public:
    ScriptedAction(std::string actionName, int actionWeight, ActionResult result = kActionRun) : validation(result) {
        name = std::move(actionName);
        weight = actionWeight;
    }
    ActionResult Validate() override {
        ++validations;
        // The hook runs before the answer is read and can therefore still change it for this very
        // call.
        if (onValidate) onValidate();
        if (validation == kActionError) {
            errorCode = validateCode;
            errorText = validateText;
        }
        return validation;
    }
    // Without a scripted answer the base class decides, which keeps its real check under test.
    ActionResult CheckBeforeExecute() override { return beforeExecute.value_or(CInstallAction::CheckBeforeExecute()); }
    bool CanRunBeforeReboot() const override { return runsBeforeReboot; }
    bool Execute() override {
        ++executions;
        // Progress is reported before the hook, so the hook sees the action with its last progress
        // value set.
        for (int p : progress) SetProgress(p);
        if (onExecute) onExecute(*this);
        // The code is set on success too, which allows a successful run with a nonzero code; the
        // text is set only on failure. Both are read after the hook, so the hook can choose the
        // outcome through the action it receives.
        errorCode = executeCode;
        if (!executeResult) errorText = executeText;
        if (requestReboot) rebootRequired = true;
        if (cancelItself) cancelled = true;
        return executeResult;
    }
    void ReportError() { errorReported = true; }

    ActionResult validation;
    std::optional<ActionResult> beforeExecute;
    int validateCode = -1;
    std::string validateText;
    bool executeResult = true;
    int executeCode = 0;
    std::string executeText;
    bool runsBeforeReboot = true;
    bool requestReboot = false;
    bool cancelItself = false;
    std::vector<int> progress;
    std::function<void()> onValidate;
    std::function<void(ScriptedAction&)> onExecute;
    int validations = 0;
    int executions = 0;
};

// A package whose detection after its run is scripted.
class ScriptedPackage : public ScriptedAction, public PackageChecks {
public:
    using ScriptedAction::ScriptedAction;
    bool Detect() override { return detected; }
    bool NeedsAction() override { return needsAction; }
    bool InstallFileExists() override { return fileExists; }
    bool IsSupported() override { return supported; }
    bool AcceptsPendingAction() const override { return acceptsPending; }
    // By default the package is found after its run and needs nothing more. A test changes single
    // fields, for instance from onExecute, to script a run that left nothing installed.
    bool detected = true, needsAction = false, fileExists = true, supported = true, acceptsPending = false;
};

// Each recorded call becomes one line of text, such as "position 5", in the order of arrival, so a
// test can compare whole sequences. The files-in-use questions are answered with 0 and leave no
// line.
class RecordingHandler : public IProgressHandler {
public:
    void SetRange(int total) override { Add("range " + std::to_string(total)); }
    void SetPosition(int position) override { Add("position " + std::to_string(position)); }
    void SetStatusText(const std::string& text) override { Add("status " + text); }
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
        Add("box " + caption + ": " + text + " (" + std::to_string(type) + ")");
        // Answers at once, so a sequence that shows a box goes on without a user.
        return 1;
    }
    int FilesInUse(const std::vector<std::string>&) override { return 0; }
    int RMFilesInUse(const std::vector<std::string>&) override { return 0; }

    void Clear() {
        const std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
    }
    // Returns a copy made under the lock, which stays valid while further calls are recorded.
    std::vector<std::string> Calls() {
        const std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    // The calls that start with a prefix.
    std::vector<std::string> Calls(const std::string& prefix) {
        std::vector<std::string> picked;
        // Walks the copy that Calls() returns. The lock is taken in there and must not be held
        // here as well, since the mutex is not recursive.
        for (const std::string& c : Calls())
            if (c.rfind(prefix, 0) == 0) picked.push_back(c);
        return picked;
    }

private:
    void Add(std::string call) {
        const std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(std::move(call));
    }
    // Guards the list, so that calls may be recorded on one thread and read on another.
    std::mutex mutex;
    std::vector<std::string> calls;
};

class CoreTest : public platform::sys::testing::TestRoot {
protected:
    // The log's lines without their time stamps, decoded from UTF-16LE.
    std::vector<std::string> LogLines() {
        const std::string bytes = ReadFile(app->GetLogFolder() + "/setup.log");
        std::vector<std::string> lines;
        std::string line;
        // Starts behind the two bytes of the byte order mark and takes two bytes at a time. An
        // empty or missing text gives no lines, and a last line without a line feed is not
        // returned.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const char16_t c = char16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
            if (c == u'\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                // The time stamp takes the first 20 characters; a line no longer than that is kept
                // whole.
                lines.push_back(line.size() > 20 ? line.substr(20) : line);
                line.clear();
            } else if (c < 0x80) {
                line += char(c);
            } else {
                // One mark for each UTF-16 unit, so a character outside the basic plane gives two.
                line += '?';
            }
        }
        return lines;
    }
    void SetUp() override {
        // The test root must be in place before the application object is built.
        TestRoot::SetUp();
        app = std::make_unique<CSetupApp>();
    }
    std::unique_ptr<CSetupApp> app;
};

}  // namespace setup::testing
