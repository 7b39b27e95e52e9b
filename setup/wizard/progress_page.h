// The progress page: it starts the one worker thread of setup, which runs
// the install sequence, and is the sequence's progress handler.  The worker
// never touches a widget: range, position and status reach the page as
// queued calls, the questions as blocking queued calls (the worker waits
// for the answer), and the end of the run as one queued call, its last act.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <atomic>
#include <functional>
#include <thread>

#include "install_sequence.h"
#include "wizard.h"

namespace setup::wizard {

class CProgressPage : public CBaseWizardPage, public IProgressHandler {
    Q_OBJECT
public:
    CProgressPage(WizardContext& context, CSetupWizard& wizard);
    ~CProgressPage() override;

    bool OnSetActive() override;
    void OnQueryCancel() override;
    void OnInterrupt() override;

    // IProgressHandler, called from the worker.
    void SetRange(int total) override;
    void SetPosition(int position) override;
    void SetStatusText(const std::string& text) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    int FilesInUse(const std::vector<std::string>& applications) override;
    int RMFilesInUse(const std::vector<std::string>& applications) override;

    bool IsRunning() const { return worker_.joinable(); }
    bool IsMarquee() const { return marquee_; }
    int RangeMax() const { return rangeMax_; }
    QProgressBar* Bar() const { return bar_; }
    QLabel* Status() const { return status_; }

    // Stands for the files-in-use dialogs in tests: (rm form, names) →
    // answer.
    std::function<int(bool rmForm, const std::vector<std::string>& names)> filesInUseDialog;

private:
    // GUI thread.
    void ApplyRange(int max, int position);
    void ApplyPosition(int position);
    void OnRunFinished();
    // Runs `call` on the GUI thread and waits for its answer.
    int AskOnGuiThread(const std::function<int()>& call);

    QProgressBar* bar_;
    QLabel* status_;
    std::thread worker_;
    int rangeMax_ = 0;     // GUI thread
    bool marquee_ = false; // GUI thread
};

}  // namespace setup::wizard
