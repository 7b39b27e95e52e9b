// The install sequence: validation, execution, progress, reboots, status
// texts, cancel and the check after a package ran.
#include <gtest/gtest.h>

#include "core_fixture.h"

namespace setup {
namespace {
using testing::RecordingHandler;
using testing::ScriptedAction;
using testing::ScriptedPackage;

// Each test scripts actions, adds them to the sequence of a fresh app, runs it against a recording
// handler and then compares three records: the handler's calls as strings, the counters inside the
// actions, and the log lines.
class SequenceTest : public testing::CoreTest {
protected:
    // The sequence and the test share ownership of the action. The test can therefore go on
    // scripting it after the add and still read its counters after the run, even once Reset has
    // destroyed the app.
    template <class Action = ScriptedAction, class... Args>
    std::shared_ptr<Action> Add(Args&&... args) {
        auto action = std::make_shared<Action>(std::forward<Args>(args)...);
        app->GetSequence().Add(action);
        return action;
    }
    // Run returns false here after a success as well as after a failure, a cancel or a pending
    // reboot, so the tests read the outcome from GetState and OutcomeCode.
    void Run() { EXPECT_FALSE(app->GetSequence().Run(handler)); }
    // A new run with an empty sequence.
    void Reset() {
        // State, exit code and action list go with the old app. The handler outlives it, so its
        // record has to be cleared separately, or calls of the previous run would be compared too.
        app = std::make_unique<CSetupApp>();
        handler.Clear();
    }
    // A recorded call is one string, its kind first and then its values, as in "range 60".
    // Calls("range") picks the calls of one kind, Calls() returns the whole record in order.
    RecordingHandler handler;
};

TEST_F(SequenceTest, EmptyAndAllSkipped) {
    Run();
    EXPECT_EQ(handler.Calls(), std::vector<std::string>{"range 0"});
    EXPECT_EQ(app->GetState(), kStateNone);

    const auto a = Add("A", 10, kActionSkip);
    const auto b = Add("B", 20, kActionSkip);
    // The first handler still holds the "range 0" of the empty run, so a second recorder shows
    // what this run alone sends.
    RecordingHandler second;
    app->GetSequence().Run(second);
    EXPECT_EQ(second.Calls(), std::vector<std::string>{"range 0"});
    EXPECT_EQ(a->executions + b->executions, 0);
    // A skipped action leaves two lines during validation and is not mentioned again when
    // execution starts. The empty run before it added no lines.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Validating action: A", "Skipping action.", "Validating action: B",
                                                    "Skipping action."}));
    EXPECT_EQ(app->OutcomeCode(), 0);
}

// Validation walks the list in order before the first execution. A passes but is not executed, B
// fails, and C is not even validated.
TEST_F(SequenceTest, AValidationErrorStopsBeforeAnythingRuns) {
    struct Case {
        const char* text;
        int code;
        std::string box;
    } cases[] = {
        {"Setup cannot access a needed file.", 1619, "box B: Setup cannot access a needed file. (48)"},
        {"", -1, "box B: Error -1 (48)"},  // an action that never set its code
    };
    // A step's own error number is logged; the run ends with 1603.
    const auto outcome = [](int code) { return code >= 1600 && code <= 1699 ? code : 1603; };
    for (const Case& c : cases) {
        Reset();
        const auto a = Add("A", 10);
        const auto b = Add("B", 20, kActionError);
        b->validateCode = c.code;
        b->validateText = c.text;
        const auto d = Add("C", 30);
        Run();
        // With an empty text the box falls back to the number, so the second case shows "Error -1"
        // instead of an empty message.
        EXPECT_EQ(handler.Calls(), std::vector<std::string>{c.box});  // no range, nothing executed
        EXPECT_EQ(a->executions + b->executions + d->executions, 0);
        EXPECT_EQ(d->validations, 0);
        EXPECT_EQ(app->GetState(), kStateFailed);
        // 1619 lies within 1600 to 1699 and is kept as the outcome, while -1 lies outside and
        // becomes 1603.
        EXPECT_EQ(app->OutcomeCode(), outcome(c.code));
        // The log keeps the action's raw code and text, so the second case ends with "Action
        // validation error -1: " and nothing after the colon.
        EXPECT_EQ(LogLines().back(), FormatString("Action validation error %i: %s", c.code, c.text));
    }
}

TEST_F(SequenceTest, ProgressIsClampedRepeatsAreDroppedAndSkippedWeightsCount) {
    const auto a = Add("A", 10);
    // Within A's weight of 10 these become 3, nothing for the repeat, 10 for the clamped 50, one
    // -1 passed on unchanged, and 4. A negative value is therefore not clamped to 0.
    a->progress = {3, 3, 50, -1, -1, 4};
    const auto b = Add("B", 20);
    b->beforeExecute = kActionSkip;  // made unnecessary by A
    const auto c = Add("C", 30);
    c->progress = {0, 15};
    const auto d = Add("D", 40, kActionSkip);  // not counted at all
    Run();
    // 10 + 20 + 30. B still counts because it was skipped only after validation, when the range
    // was already fixed; D was skipped during validation.
    EXPECT_EQ(handler.Calls("range"), std::vector<std::string>{"range 60"});
    // The second 10 is A's completion. B's 20 move the base to 30 without a call of their own, and
    // C's initial 0 sends none either, so C's 15 shows as 45 and its completion as 60.
    EXPECT_EQ(handler.Calls("position"),
              (std::vector<std::string>{"position 3", "position 10", "position -1", "position 4", "position 10",
                                        "position 45", "position 60"}));
    EXPECT_EQ(b->executions, 0);
    const std::vector<std::string> log = LogLines();
    // One line comes from D in validation, the other from B just before its execution. Only A and
    // C log a completion.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Skipping action."), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Action completed: 0"), 2);
}

// A requested reboot does not end the run by itself. The run goes on until it meets an action that
// may not run before the reboot, and only then stops with a message and the resume state.
TEST_F(SequenceTest, RebootStates) {
    const auto prerequisite = Add("Runtime", 10);
    prerequisite->requestReboot = true;
    prerequisite->executeCode = 3010;
    const auto next = Add("Client libraries", 10);
    const auto product = Add("Taldrin 2026", 50);
    product->runsBeforeReboot = false;
    const auto after = Add("Plenix", 10);
    Run();
    // The box carries the name of the action that asked for the reboot, not of the product that
    // has to wait for it.
    EXPECT_EQ(handler.Calls("box"), std::vector<std::string>{"box Runtime: Reboot required to continue. (48)"});
    EXPECT_EQ(next->executions, 1);  // the run goes on after state 2
    EXPECT_EQ(product->executions + after->executions, 0);
    EXPECT_EQ(app->GetState(), kStateResume);
    EXPECT_EQ(LogLines().back(), "Reboot required to continue.");

    Reset();
    // No later action has to wait here, so the run ends normally in the reboot state without
    // stopping halfway. The action's own code stays 0, so the outcome 3010 comes from the request
    // alone.
    Add("Runtime", 10)->requestReboot = true;
    Run();
    EXPECT_EQ(app->GetState(), kStateReboot);
    EXPECT_EQ(app->OutcomeCode(), 3010);
}

TEST_F(SequenceTest, AnExecutionFailureEndsTheRunWithItsCode) {
    const auto a = Add("A", 10);
    const auto b = Add("B", 10);
    b->executeResult = false;
    b->executeCode = 1625;
    b->executeText = "This installation is forbidden by system policy.";
    const auto c = Add("C", 10);
    Run();
    EXPECT_EQ(a->executions, 1);
    EXPECT_EQ(c->executions, 0);
    EXPECT_EQ(handler.Calls("box"), std::vector<std::string>{"box B: This installation is forbidden by system policy. (48)"});
    // 1625 lies within 1600 to 1699, so it passes through as the outcome unchanged.
    EXPECT_EQ(app->OutcomeCode(), 1625);
    EXPECT_EQ(LogLines().back(), "Action error 1625: This installation is forbidden by system policy.");

    // A step that fails with a number of its own (the share command's exit
    // status 2) ends the run with 1603, the number logged.
    Reset();
    const auto share = Add("Share", 10);
    share->executeResult = false;
    share->executeCode = 2;
    share->executeText = "Failed to share the folder (2).";
    Run();
    EXPECT_EQ(app->GetState(), kStateFailed);
    EXPECT_EQ(app->OutcomeCode(), 1603);
    EXPECT_EQ(LogLines().back(), "Action error 2: Failed to share the folder (2).");
}

// The order under test is: the app's state first, then the action's cancel flag, then its error
// flag, then the action's own text, and last the default text. The steps run inside Execute
// because the flags belong to the current action.
TEST_F(SequenceTest, StatusTextPrecedence) {
    std::vector<std::string> shown;
    const auto a = Add("A", 10);
    a->onExecute = [&](ScriptedAction& self) {
        // Stores the last status the handler has received after the call, so each step adds one
        // entry to the list compared at the end.
        const auto show = [&](std::optional<std::string> text) {
            self.SetStatusText(text);
            shown.push_back(handler.Calls("status").back());
        };
        show("Installing prerequisites");
        // An absent text takes the action's own text back, and the default line returns.
        show(std::nullopt);
        self.ReportError();
        show("Installing prerequisites");      // the action reported an error
        app->SetState(kStateCancelled);
        show("Installing prerequisites");      // the state comes before the action's flags
        app->SetState(kStateFailed);
        // The action is now both failed and cancelled, but the failed state still decides the
        // text.
        self.Cancel();
        show("Installing prerequisites");
        // Without a deciding state the two flags compete, and the cancel wins over the error
        // reported earlier.
        app->SetState(kStateNone);
        show("Installing prerequisites");      // the cancelled action
    };
    Run();
    // The default text is sent before the action has set one of its own.
    EXPECT_EQ(handler.Calls("status").front(), "status Configuring Taldrin 2026...");
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "status Installing prerequisites", "status Configuring Taldrin 2026...",
                         "status Setup failed. Rolling back changes...", "status Canceling setup...",
                         "status Setup failed. Rolling back changes...", "status Canceling setup..."}));
}

TEST_F(SequenceTest, CancelStopsAfterTheCurrentActionAndBeforeTheFirstOne) {
    // During an action: it ends, the next ones never start.
    const auto a = Add("A", 10);
    const auto b = Add("B", 10);
    // Cancel marks the current action but does not interrupt it. B returns normally and counts as
    // executed, and the run stops before C.
    b->onExecute = [&](ScriptedAction&) { app->GetSequence().Cancel(); };
    const auto c = Add("C", 10);
    Run();
    EXPECT_TRUE(b->IsCancelled());
    EXPECT_EQ(a->executions + b->executions, 2);
    EXPECT_EQ(c->executions, 0);
    EXPECT_EQ(app->OutcomeCode(), 1602);
    EXPECT_EQ(handler.Calls("status").back(), "status Canceling setup...");

    // During validation, while no action is current: nothing executes.
    Reset();
    const auto first = Add("First", 10);
    const auto second = Add("Second", 10);
    // No action is current yet, so the cancel can only be kept in the app's state. The run has to
    // look at that state before it starts First, which had already passed validation.
    second->onValidate = [&] { app->GetSequence().Cancel(); };
    const auto third = Add("Third", 10);
    Run();
    EXPECT_EQ(first->executions + second->executions + third->executions, 0);
    EXPECT_EQ(app->GetState(), kStateCancelled);
    EXPECT_EQ(app->OutcomeCode(), 1602);
    EXPECT_EQ(handler.Calls("status"), std::vector<std::string>{"status Canceling setup..."});

    // After the run has ended: the outcome stands.
    Reset();
    Add("Done", 10);
    Run();
    // Counted after the run, so that a status sent by the late cancel would show as a difference.
    const std::size_t statusCount = handler.Calls("status").size();
    app->GetSequence().Cancel();
    EXPECT_EQ(app->GetState(), kStateNone);
    EXPECT_EQ(app->OutcomeCode(), 0);
    EXPECT_EQ(handler.Calls("status").size(), statusCount);
}

// A package's result is checked against the system after its installer ends. Codes 0, 1641 and
// 3010 claim success, so a package that is then missing or still needs its install turns the run
// into a 1603 with a box.
TEST_F(SequenceTest, ThePackageCheckAfterItsRun) {
    struct Case {
        const char* name;
        int installerCode;
        bool detected, needsAction, acceptsPending;
        int outcome;
        bool failedToInstall;
    } cases[] = {
        {"installed", 0, true, false, false, 0, false},
        {"gone although the installer succeeded", 0, false, false, false, 1603, true},
        {"gone after a started reboot", 1641, false, false, false, 1603, true},
        {"gone after a needed reboot", 3010, false, false, false, 1603, true},
        {"cannot be detected after a code of its own", 1605, false, false, false, 1605, false},
        {"still needs its install", 0, true, true, false, 1603, true},
        {"primary package being configured", 0, true, true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // The same flags describe what the check finds afterwards. In the 1605 case the package is
        // missing too, but the installer's own code is kept and no second message is shown.
        const auto package = Add<ScriptedPackage>("Taldrin 2026", 50);
        package->executeCode = c.installerCode;
        package->detected = c.detected;
        package->needsAction = c.needsAction;
        package->acceptsPending = c.acceptsPending;
        const auto next = Add("Plenix", 10);
        Run();
        // GetExitCode is read only in the failed state, so a run that ends in another state
        // compares as 0.
        const int outcome = app->GetState() == kStateFailed ? app->GetExitCode() : 0;
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(handler.Calls("box").size(), c.failedToInstall ? 1u : 0u);
        if (c.failedToInstall) {
            EXPECT_EQ(handler.Calls("box")[0], "box Taldrin 2026: Failed to install (48)");
        }
        // The following action shows whether the run went on: it executes once after an accepted
        // package and not at all after a failed one.
        EXPECT_EQ(next->executions, c.outcome == 0 ? 1 : 0);
    }
}

// The check works on the list without a run. A package that needs its install passes only if its
// file is present and the system supports it; otherwise the message names the package.
TEST_F(SequenceTest, PrerequisiteCheck) {
    const auto present = Add<ScriptedPackage>("Runtime", 10);
    const auto plain = Add("Share", 10);
    const auto missing = Add<ScriptedPackage>("Client libraries", 10);
    missing->needsAction = true;
    std::string message;
    EXPECT_TRUE(app->GetSequence().CheckPrerequisites(message));
    missing->fileExists = false;
    EXPECT_FALSE(app->GetSequence().CheckPrerequisites(message));
    EXPECT_EQ(message, "Client libraries or greater needs to be installed for this installation to continue.");
    // The file is restored first so that the missing support alone causes the second message.
    missing->fileExists = true;
    missing->supported = false;
    EXPECT_FALSE(app->GetSequence().CheckPrerequisites(message));
    EXPECT_EQ(message, "Client libraries cannot be installed on current system.");
    present->needsAction = false;
    // An action that is not a package is passed over, and its Validate is not called.
    EXPECT_EQ(plain->validations, 0);
}

}  // namespace
}  // namespace setup
