// A cancel from the GUI thread while the worker runs the sequence, built
// with ThreadSanitizer: the flags and the current action are shared safely.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace setup {
namespace {

// An action that works until it is cancelled, reporting progress.
class LongAction : public CInstallAction {
public:
    explicit LongAction(std::atomic<bool>& started) : started_(started) {
        name = "Long";
        weight = 100;
    }
    ActionResult Validate() override { return kActionRun; }
    bool Execute() override {
        started_ = true;
        for (int i = 0; !IsCancelled(); i = (i + 1) % 100) {
            SetProgress(i);
            SetStatusText(std::nullopt);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        errorCode = 0;
        return true;
    }

private:
    std::atomic<bool>& started_;
};

class CancelThreadsTest : public testing::CoreTest {};

// The progress page's contract without its widgets: every handler call
// posts a copy of its values to the GUI thread, questions wait for the GUI
// thread's answer, and the worker's last act is a posted "finished".  The
// queue stands for Qt's queued and blocking queued calls (Qt itself is not
// built with ThreadSanitizer, so its own event queue cannot be checked).
class MarshallingHandler : public IProgressHandler {
public:
    void Post(std::function<void()> call) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(call));
        }
        ready_.notify_one();
    }
    // Runs on the GUI thread: the next posted call, waiting for it.
    void RunNext() {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty(); });
        std::function<void()> call = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        call();
    }
    void SetRange(int total) override {
        Post([this, total] { rangeMax = total; });
    }
    void SetPosition(int p) override {
        Post([this, p] { position = p; });
    }
    void SetStatusText(const std::string& text) override {
        Post([this, text] { status = text; });
    }
    int MessageBox(const std::string& text, const std::string&, unsigned) override {
        return Ask([this, text] { return answerBox(text); });
    }
    int FilesInUse(const std::vector<std::string>& names) override {
        return Ask([this, names] { return answerFilesInUse(names); });
    }
    int RMFilesInUse(const std::vector<std::string>& names) override { return FilesInUse(names); }

    // GUI thread only.
    int rangeMax = 0, position = 0;
    std::string status;
    std::function<int(const std::string&)> answerBox;
    std::function<int(const std::vector<std::string>&)> answerFilesInUse;

private:
    int Ask(std::function<int()> question) {
        std::promise<int> answer;
        Post([&] { answer.set_value(question()); });
        return answer.get_future().get();
    }
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};

// An action that asks the user twice (files in use, then a message box)
// and then works until it is cancelled.
class AskingAction : public CInstallAction {
public:
    AskingAction() {
        name = "Asking";
        weight = 100;
    }
    ActionResult Validate() override { return kActionRun; }
    bool Execute() override {
        filesAnswer = AskFilesInUse({"Plenix"}, true);
        boxAnswer = ShowMessage("Go on?", 4);
        for (int i = 0; !IsCancelled(); i = (i + 1) % 100) {
            SetProgress(i);
            SetStatusText("working " + std::to_string(i));
        }
        errorCode = 0;
        return true;
    }
    int filesAnswer = -1, boxAnswer = -1;  // read after the join
};

TEST_F(CancelThreadsTest, TheProgressPagesHandlerContractHoldsWithACancelAfterTheQuestions) {
    auto asking = std::make_shared<AskingAction>();
    auto later = std::make_shared<testing::ScriptedAction>("Later", 10);
    app->GetSequence().Add(asking);
    app->GetSequence().Add(later);
    MarshallingHandler handler;
    handler.answerFilesInUse = [](const std::vector<std::string>& names) { return names.size() == 1 ? 5 : 0; };
    int asked = 0;
    handler.answerBox = [&](const std::string&) {
        ++asked;
        return 6;
    };
    bool finished = false;
    std::thread worker([&] {
        app->GetSequence().Run(handler);
        handler.Post([&] { finished = true; });
    });
    // The GUI thread: applies what is posted, answers, logs beside the
    // worker, and cancels once the work reports progress after the
    // questions (as Cancel answered Yes does).
    bool cancelled = false;
    while (!finished) {
        handler.RunNext();
        app->LogLine("GUI: " + handler.status);
        if (!cancelled && asked == 1 && handler.status.rfind("working", 0) == 0) {
            EXPECT_NE(app->GetState(), kStateCancelled);
            app->GetSequence().Cancel();
            cancelled = true;
        }
    }
    worker.join();
    EXPECT_EQ(asking->filesAnswer, 5);
    EXPECT_EQ(asking->boxAnswer, 6);
    EXPECT_EQ(app->GetState(), kStateCancelled);
    EXPECT_EQ(app->OutcomeCode(), 1602);
    EXPECT_EQ(later->executions, 0);
    EXPECT_GT(handler.rangeMax, 0);
}

TEST_F(CancelThreadsTest, ACancelFromAnotherThreadStopsTheRun) {
    for (int round = 0; round < 20; ++round) {
        app = std::make_unique<CSetupApp>();
        std::atomic<bool> started{false};
        auto later = std::make_shared<testing::ScriptedAction>("Later", 10);
        app->GetSequence().Add(std::make_shared<LongAction>(started));
        app->GetSequence().Add(later);
        testing::RecordingHandler handler;
        std::thread worker([&] { app->GetSequence().Run(handler); });
        while (!started) std::this_thread::yield();
        app->GetSequence().Cancel();
        worker.join();
        EXPECT_EQ(app->GetState(), kStateCancelled);
        EXPECT_EQ(later->executions, 0);
    }
}

TEST_F(CancelThreadsTest, ACancelDuringValidationFromAnotherThreadRunsNothing) {
    std::atomic<bool> validating{false}, cancelled{false};
    auto first = std::make_shared<testing::ScriptedAction>("First", 10);
    first->onValidate = [&] {
        validating = true;
        while (!cancelled) std::this_thread::yield();
    };
    app->GetSequence().Add(first);
    testing::RecordingHandler handler;
    std::thread worker([&] { app->GetSequence().Run(handler); });
    while (!validating) std::this_thread::yield();
    app->GetSequence().Cancel();
    cancelled = true;
    worker.join();
    EXPECT_EQ(first->executions, 0);
    EXPECT_EQ(app->OutcomeCode(), 1602);
}

}  // namespace
}  // namespace setup
