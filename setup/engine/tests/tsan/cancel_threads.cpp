// A cancel from the GUI thread while the worker runs the sequence, built
// with ThreadSanitizer: the flags and the current action are shared safely.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace setup {
namespace {

// An action that works until it is cancelled, reporting progress.
class LongAction : public CInstallAction {
public:
    // Keeps a reference, so the flag must outlive the run.
    explicit LongAction(std::atomic<bool>& started) : started_(started) {
        name = "Long";
        weight = 100;
    }
    ActionResult Validate() override { return kActionRun; }
    bool Execute() override {
        started_ = true;
        // The loop has no end of its own: i goes round from 0 to 99, within the weight of 100,
        // until the cancel is seen. A lost cancel would show as a hanging test.
        for (int i = 0; !IsCancelled(); i = (i + 1) % 100) {
            SetProgress(i);
            SetStatusText(std::nullopt);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        // The action itself reports success, so the cancelled state has to come from the sequence.
        errorCode = 0;
        return true;
    }

private:
    std::atomic<bool>& started_;
};

class CancelThreadsTest : public testing::EngineTest {};

TEST_F(CancelThreadsTest, ACancelFromAnotherThreadStopsTheRun) {
    for (int round = 0; round < 20; ++round) {
        // A new application in each round, so that no earlier cancel or action is carried over.
        app = std::make_unique<CSetupApp>();
        std::atomic<bool> started{false};
        auto later = std::make_shared<testing::ScriptedAction>("Later", 10);
        app->GetSequence().Add(std::make_shared<LongAction>(started));
        app->GetSequence().Add(later);
        testing::RecordingHandler handler;
        std::thread worker([&] { app->GetSequence().Run(handler); });
        while (!started) std::this_thread::yield();
        // Sent only once Execute has begun, so it meets a running action and not the validation.
        app->GetSequence().Cancel();
        // The join must come before the checks: it makes the worker's writes, such as the plain
        // counter in later, visible here without a race.
        worker.join();
        EXPECT_EQ(app->GetState(), kStateCancelled);
        EXPECT_EQ(later->executions, 0);
    }
}

TEST_F(CancelThreadsTest, ACancelDuringValidationFromAnotherThreadRunsNothing) {
    std::atomic<bool> validating{false}, cancelled{false};
    auto first = std::make_shared<testing::ScriptedAction>("First", 10);
    // Holds the validation open until the cancel has been made, which fixes the order of the two
    // threads.
    first->onValidate = [&] {
        validating = true;
        while (!cancelled) std::this_thread::yield();
    };
    app->GetSequence().Add(first);
    testing::RecordingHandler handler;
    std::thread worker([&] { app->GetSequence().Run(handler); });
    while (!validating) std::this_thread::yield();
    app->GetSequence().Cancel();
    // Set after Cancel has returned; the other way round, validation could end and the action
    // start before the cancel.
    cancelled = true;
    worker.join();
    EXPECT_EQ(first->executions, 0);
    EXPECT_EQ(app->OutcomeCode(), 1602);
}

}  // namespace
}  // namespace setup
