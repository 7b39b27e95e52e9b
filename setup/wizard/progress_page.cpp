/*
 * Runs the install sequence on a worker thread and shows its progress. OnSetActive() picks the
 * heading and starts the worker, whose reports are posted to the GUI thread, where the Apply
 * methods change the bar. Questions go through AskOnGuiThread(), which holds the worker until the
 * user has answered. When the sequence returns, OnRunFinished() joins the thread and moves the
 * wizard on. A joinable worker_ is what counts as a run under way, so the cancel handlers test it
 * first.
 */
#include "progress_page.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include "setup/wizard/files_in_use_dialog.h"
#include "message_box.h"
#include "setup_app.h"
#include "setup_texts.h"

namespace setup::wizard {

namespace sys = platform::sys;

CProgressPage::CProgressPage(WizardContext& context, CSetupWizard& wizard)
    : CBaseWizardPage(kProgressPage, context, wizard), bar_(new QProgressBar(this)), status_(nullptr) {
    AddHeading();
    // The heading stays empty until OnSetActive() knows which action is to run.
    Heading()->clear();
    bar_->setGeometry(60, 200, 465, 18);
    bar_->setTextVisible(false);
    Register(2009, bar_);
    status_ = AddStatic(2010, DialogText(kProgressPage, 2010));
    status_->setGeometry(60, 225, 465, 40);
}

CProgressPage::~CProgressPage() {
    // Destroying a std::thread that is still joinable ends the program, so the page waits for the
    // run here.
    if (worker_.joinable()) worker_.join();
}

bool CProgressPage::OnSetActive() {
    const int state = context_.app.GetState();
    if (state == kStateCancelled || state == kStateFailed) return false;
    WizardProducts& products = context_.products;
    const PackageAction p = products.GetAction(Product::Primary), o = products.GetAction(Product::Option);
    auto either = [&](PackageAction action) { return p == action || o == action; };
    int heading = 0;
    // The first match wins, so one heading covers both products: if one is uninstalled while the
    // other is installed, heading 44 is shown.
    if (either(kPackageUninstall)) {
        heading = 44;
    } else if (either(kPackageRepair)) {
        heading = 43;
    } else if (either(kPackageConfigure)) {
        heading = 42;
    } else if (either(kPackageInstall)) {
        products.BuildInstallPlan();
        heading = 40;
    } else if (either(kPackageUpgrade)) {
        products.BuildInstallPlan();
        heading = 41;
    }
    Heading()->setText(heading != 0 ? Text(heading) : QString());
    // No total is known yet; the bar stays busy until the worker calls SetRange().
    ApplyRange(-1, 0);
    // Assigning to a joinable std::thread would terminate the program, so an earlier run is joined
    // first.
    if (worker_.joinable()) worker_.join();
    CInstallSequence& sequence = context_.app.GetSequence();
    worker_ = std::thread([this, &sequence] {
        sequence.Run(*this);
        // The worker's last act; the page joins it before it goes.
        QMetaObject::invokeMethod(this, [this] { OnRunFinished(); }, Qt::QueuedConnection);
    });
    return true;
}

void CProgressPage::OnRunFinished() {
    // The call that led here was the last thing the worker posted, so the join is short. From here
    // on IsRunning() is false and a cancel gets the base page's handling.
    if (worker_.joinable()) worker_.join();
    if (context_.app.GetState() == kStateResume) {
        // Either answer finishes the wizard; Yes only adds the reboot.
        if (SetupMessageBox(Text(1024), sys::box::kYesNo | sys::box::kIconWarning) == sys::answer::kYes)
            context_.app.SetRebootNow();
        wizard_.PressFinish();
        return;
    }
    wizard_.PressNext();
}

void CProgressPage::OnQueryCancel() {
    if (!worker_.joinable()) return CBaseWizardPage::OnQueryCancel();
    // A run already cancelled is not asked about again.
    if (context_.app.GetState() == kStateCancelled) return;
    // Cancel() only asks the sequence to stop. The page stays until the worker returns and
    // OnRunFinished() is called.
    if (SetupMessageBox(Text(2), sys::box::kYesNo | sys::box::kIconQuestion) == sys::answer::kYes)
        context_.app.GetSequence().Cancel();
}

// The installation under way stops at its next point (the action under way
// completes or is rolled back); the page then moves on as after a Cancel.
void CProgressPage::OnInterrupt() {
    if (!worker_.joinable()) return CBaseWizardPage::OnInterrupt();
    if (context_.app.GetState() != kStateCancelled) context_.app.GetSequence().Cancel();
}

void CProgressPage::ApplyRange(int max, int position) {
    if (max < 0) {
        bar_->setRange(0, 0);  // the busy animation
        marquee_ = true;
        return;
    }
    bar_->setRange(0, max);
    bar_->setValue(position);
    marquee_ = false;
}

// A negative position means the progress is unknown and makes the bar busy. The next real position
// brings the last range back: after SetRange(200) and SetPosition(-1), SetPosition(50) shows 50 of
// 200.
void CProgressPage::ApplyPosition(int position) {
    if (position >= 0) {
        if (marquee_)
            ApplyRange(rangeMax_, position);
        else
            bar_->setValue(position);
    } else if (!marquee_) {
        ApplyRange(-1, 0);
    }
}

void CProgressPage::SetRange(int total) {
    QMetaObject::invokeMethod(
        this,
        [this, total] {
            // rangeMax_ is written in the posted call and not in the worker, so it needs no lock.
            rangeMax_ = total;
            ApplyRange(total, 0);
        },
        Qt::QueuedConnection);
}

void CProgressPage::SetPosition(int position) {
    QMetaObject::invokeMethod(this, [this, position] { ApplyPosition(position); }, Qt::QueuedConnection);
}

void CProgressPage::SetStatusText(const std::string& text) {
    // The posted call may run after `text` is gone, so it carries its own copy.
    const QString shown = QString::fromStdString(text);
    QMetaObject::invokeMethod(this, [this, shown] { status_->setText(shown); }, Qt::QueuedConnection);
}

int CProgressPage::AskOnGuiThread(const std::function<int()>& call) {
    // A blocking queued call to the thread it is made from would deadlock, so a caller already on
    // the GUI thread runs `call` directly.
    if (QThread::currentThread() == thread()) return call();
    int result = sys::answer::kCancel;
    // The captures by reference hold because this frame waits until the call has run.
    QMetaObject::invokeMethod(this, [&result, &call] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
}

int CProgressPage::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    return AskOnGuiThread([&] { return sys::Current<sys::MessageBoxes>().Show(text, caption, type); });
}

int CProgressPage::FilesInUse(const std::vector<std::string>& applications) {
    return AskOnGuiThread([&] {
        if (filesInUseDialog) return filesInUseDialog(false, applications);
        CFilesInUseDialog dialog(applications, false, this);
        return dialog.Run();
    });
}

int CProgressPage::RMFilesInUse(const std::vector<std::string>& applications) {
    return AskOnGuiThread([&] {
        if (filesInUseDialog) return filesInUseDialog(true, applications);
        CFilesInUseDialog dialog(applications, true, this);
        return dialog.Run();
    });
}

}  // namespace setup::wizard
