// The wizard's widgets under the offscreen platform: the pages of a run,
// their buttons and texts, the progress page with its worker, the
// files-in-use and language dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>

#include "customize_page.h"
#include "fake_products.h"
#include "setup/wizard/files_in_use_dialog.h"
#include "language_dialog.h"
#include "message_box.h"
#include "message_box_qt.h"
#include "pages.h"
#include "progress_page.h"
#include "setup_app.h"
#include "setup_texts.h"
#include "setup/wizard/tabs.h"
#include "test_root.h"
#include "wizard.h"

namespace setup::wizard {
namespace {

namespace sys = platform::sys;
using testing::FakeProducts;

// The cast is unchecked, so the id must belong to a label on that page; any other widget gives
// undefined behaviour instead of a failed check.
QString LabelText(CBaseWizardPage& page, int id) { return static_cast<QLabel*>(page.Control(id))->text(); }
// click() runs the connected slots before it returns, so a test can check their direct effects on
// the next line. Qt ignores the call on a disabled button, which then shows up as a page change
// that never comes.
void Click(CBaseWizardPage& page, int id) { static_cast<QAbstractButton*>(page.Control(id))->click(); }

// An action of the fake sequence: runs `body` on the worker.
class FakeAction : public CInstallAction {
public:
    // name and weight belong to the base class, so they are assigned in the body and not in the
    // initializer list. All fake actions weigh the same; the name also serves as the caption of
    // the message boxes the action shows.
    FakeAction(std::string actionName, std::function<void(FakeAction&)> run) : body(std::move(run)) {
        name = std::move(actionName);
        weight = 10;
    }
    ActionResult Validate() override { return kActionRun; }
    // Sets the flag before the body runs, so an action that blocks in its body already counts as
    // executed. An empty body is allowed and leaves the flag as the only trace. The result is
    // always true: a run in these tests ends differently only through a cancel or through a state
    // that the body sets on the app.
    bool Execute() override {
        executed = true;
        if (body) body(*this);
        return true;
    }
    // Gives the lambdas and the tests, which are outside the class, a way to ask the inherited
    // IsCancelled.
    bool IsCancelledNow() const { return IsCancelled(); }
    std::function<void(FakeAction&)> body;
    // Atomic because the worker writes it while the test reads it from the GUI thread.
    std::atomic<bool> executed{false};
};

// Holds one app, one set of fake products and the context built from both. A test sets up the
// products first, then makes a wizard and drives it. Some tests use MakeWizard, others build a
// local CSetupWizard with just the pages they need.
class WizardTest : public sys::testing::TestRoot {
protected:
    void SetUp() override {
        TestRoot::SetUp();
        app = std::make_unique<CSetupApp>();
        products = std::make_unique<FakeProducts>(*app);
        // The context is built from the two objects above, so a test that replaces app or products
        // has to build a new context afterwards, before it makes a wizard.
        context = std::make_unique<WizardContext>(WizardContext{*app, *products});
    }
    // The wizard goes first, while the context and the test root are still there. The other
    // members live until the fixture itself is destroyed, after this method.
    void TearDown() override {
        wizard.reset();
        TestRoot::TearDown();
    }
    // The actions in products must be set before this call, because AddPages chooses the pages by
    // them: an uninstallation gets three pages, a first installation seven. The hook is installed
    // before Start, so the first page is recorded in shown as well.
    CSetupWizard& MakeWizard() {
        wizard = std::make_unique<CSetupWizard>(*context);
        wizard->AddPages();
        wizard->onPageShown = [this](CBaseWizardPage& page) { shown.push_back(page.DialogId()); };
        // Without a minimum time the initialization page does not hold up each test. The check
        // covers a wizard that has no such page.
        if (auto* init = static_cast<CInitializationPage*>(wizard->Page(kInitializationPage))) init->minimumMs = 0;
        return *wizard;
    }
    // Waits until `id` is the current page.
    bool WaitForPage(int id) {
        // Runs the event loop while it waits, so timers and queued calls from the worker get their
        // turn. It returns as soon as the page is current and gives false after five seconds. The
        // null check covers the time before a first page is set.
        return QTest::qWaitFor([&] { return wizard->CurrentPage() && wizard->CurrentPage()->DialogId() == id; }, 5000);
    }

    sys::ScriptedMessageBoxes boxes;
    // Must stay below boxes: members are destroyed in reverse order, so the backend is taken out
    // of use before the object it refers to goes away. A test may nest another ScopedBackend with
    // its own answers; when that one ends, this one is in force again.
    sys::ScopedBackend<sys::MessageBoxes> useBoxes{boxes};
    // The order of these four matters for destruction: wizard, context, products and app go in
    // that sequence, users before what they use.
    std::unique_ptr<CSetupApp> app;
    std::unique_ptr<FakeProducts> products;
    std::unique_ptr<WizardContext> context;
    std::unique_ptr<CSetupWizard> wizard;
    // Dialog ids in the order the pages were shown. A page that exists but skips itself is missing
    // here, which is how the tests tell the two apart.
    std::vector<int> shown;
};

TEST_F(WizardTest, FirstInstallationRunsThroughEveryPageToTheFinish) {
    products->action[0] = kPackageInstall;
    products->action[1] = kPackageInstall;
    CSetupWizard& w = MakeWizard();
    // The customize page's tabs have suites of their own; here it keeps the
    // settings.
    static_cast<CCustomizePage*>(w.Page(kCustomizePage))->tabs = {};
    w.show();
    w.Start();
    ASSERT_TRUE(WaitForPage(kReadmePage));
    EXPECT_FALSE(static_cast<QTextBrowser*>(w.Page(kReadmePage)->Control(2018))->toPlainText().isEmpty());
    Click(*w.Page(kReadmePage), 2020);
    ASSERT_TRUE(WaitForPage(kLicensePage));
    CBaseWizardPage& licence = *w.Page(kLicensePage);
    auto* accept = static_cast<QCheckBox*>(licence.Control(2019));
    auto* next = static_cast<QPushButton*>(licence.Control(2020));
    // Continue follows the box, also when it is unchecked again.
    EXPECT_FALSE(next->isEnabled());
    accept->setChecked(true);
    EXPECT_TRUE(next->isEnabled());
    accept->setChecked(false);
    EXPECT_FALSE(next->isEnabled());
    accept->setChecked(true);
    next->click();
    ASSERT_TRUE(WaitForPage(kInstallModePage));
    CBaseWizardPage& mode = *w.Page(kInstallModePage);
    EXPECT_TRUE(static_cast<QCheckBox*>(mode.Control(2063))->isChecked());
    EXPECT_FALSE(mode.Control(2063)->isHidden());
    Click(mode, 2000);
    EXPECT_EQ(app->Options().installMode(), kModeSingleWorkspace);
    EXPECT_EQ(products->determined, 1);  // the option chose its action afresh
    ASSERT_TRUE(WaitForPage(kCustomizePage));
    Click(*w.Page(kCustomizePage), 2021);
    ASSERT_TRUE(WaitForPage(kFinishPage));
    CBaseWizardPage& finish = *w.Page(kFinishPage);
    EXPECT_EQ(LabelText(finish, 2013), QStringLiteral("Taldrin 2026 installation has been successfully completed."));
    EXPECT_EQ(static_cast<CFinishPage&>(finish).OverlayId(), 132);
    // The progress page has already been left here. Pages and their texts stay in the wizard, so
    // they can still be read.
    EXPECT_EQ(LabelText(*w.Page(kProgressPage), 2008), QStringLiteral("Installation progress"));
    Click(finish, 2011);
    EXPECT_EQ(w.result(), kWizardFinish);
    // The test never waits for the progress page, since the run may be over between two polls. The
    // recorded list is what proves that it was shown.
    EXPECT_EQ(shown, (std::vector<int>{kInitializationPage, kReadmePage, kLicensePage, kInstallModePage, kCustomizePage,
                                       kProgressPage, kFinishPage}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(products->plans, (std::vector<std::string>{"install", "install"}));
}

TEST_F(WizardTest, UninstallAsksOnceAndNoEndsAsCancelled) {
    products->action[0] = kPackageUninstall;
    products->action[1] = kPackageUninstall;
    products->installed[1] = true;
    boxes.answers = {sys::answer::kNo};
    CSetupWizard& w = MakeWizard();
    // Checked before Start: the page set is fixed by AddPages alone, and an uninstallation has no
    // readme, licence, mode or customize page.
    EXPECT_EQ(w.PageIds(), (std::vector<int>{kInitializationPage, kProgressPage, kFinishPage}));
    w.Start();
    ASSERT_TRUE(WaitForPage(kFinishPage));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Are you sure you want to remove Taldrin 2026 from your computer?");
    EXPECT_EQ(boxes.shown[0].type, sys::box::kYesNo);
    EXPECT_EQ(app->GetState(), kStateCancelled);
    // The progress page skipped itself: no run.
    EXPECT_EQ(shown, (std::vector<int>{kInitializationPage, kFinishPage}));
    EXPECT_EQ(LabelText(*w.Page(kFinishPage), 2013), QStringLiteral("Taldrin 2026 uninstallation has been canceled."));
}

// The counterpart of the test above. There both products are removed and the question names the
// first one; here only the second has an uninstall action, so both the question and the final text
// name that one, although the first is installed too.
TEST_F(WizardTest, RemovingOnlyTheOptionNamesTheOptionOnTheFinishPage) {
    products->action[0] = kPackageNone;
    products->action[1] = kPackageUninstall;
    products->installed[0] = true;
    products->installed[1] = true;
    boxes.answers = {sys::answer::kNo};
    CSetupWizard& w = MakeWizard();
    w.Start();
    ASSERT_TRUE(WaitForPage(kFinishPage));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Are you sure you want to remove Plenix 2026 from your computer?");
    EXPECT_EQ(LabelText(*w.Page(kFinishPage), 2013), QStringLiteral("Plenix 2026 uninstallation has been canceled."));
}

// The failure comes up during initialization, before the readme page: the wizard goes straight to
// the finish page after one message box.
TEST_F(WizardTest, UnreadablePackageFailsWith1603AndTheFinishPageSaysSo) {
    products->action[0] = kPackageInstall;
    products->defaultFoldersReadable = false;
    CSetupWizard& w = MakeWizard();
    w.Start();
    ASSERT_TRUE(WaitForPage(kFinishPage));
    EXPECT_EQ(app->GetExitCode(), 1603);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Setup cannot access a needed file.");
    EXPECT_EQ(shown, (std::vector<int>{kInitializationPage, kFinishPage}));
    EXPECT_EQ(LabelText(*w.Page(kFinishPage), 2013), QStringLiteral("Taldrin 2026 encountered an error during setup."));
}

TEST_F(WizardTest, CancelConfirmationOnAPage) {
    products->action[0] = kPackageInstall;
    CSetupWizard& w = MakeWizard();
    w.Start();
    ASSERT_TRUE(WaitForPage(kReadmePage));
    // Answers are used up in order, one for each box, so the first close() gets No and the second
    // gets Yes. They are set only once the readme page is current, which ties both questions to
    // that page.
    boxes.answers = {sys::answer::kNo, sys::answer::kYes};
    w.close();  // No: nothing changes
    EXPECT_EQ(app->GetState(), kStateNone);
    EXPECT_EQ(w.CurrentPage()->DialogId(), kReadmePage);
    w.close();  // Yes: cancelled, the wizard moves on to the finish page
    ASSERT_TRUE(WaitForPage(kFinishPage));
    EXPECT_EQ(app->GetState(), kStateCancelled);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Are you sure you want to cancel setup?");
    EXPECT_EQ(boxes.shown[0].type, sys::box::kYesNo | sys::box::kIconQuestion);
    EXPECT_EQ(LabelText(*w.Page(kFinishPage), 2013), QStringLiteral("Taldrin 2026 installation has been cancelled."));
}

TEST_F(WizardTest, MaintenanceButtonSetsAndStacking) {
    products->action[0] = kPackageConfigure;
    // The resource places in dialog units, converted by the page's font.
    const QFont font = QApplication::font();
    // The pixel size of a dialog unit depends on the font, so the expected places are computed
    // with the same conversion and not written as pixel numbers that hold on one machine only.
    const QRect modify = DialogUnitsToPixels(QRect(114, 70, 160, 44), font),
                repair = DialogUnitsToPixels(QRect(114, 126, 160, 44), font),
                remove = DialogUnitsToPixels(QRect(114, 182, 160, 44), font);
    EXPECT_GT(modify.width(), 160);  // a dialog unit is more than a pixel
    const std::vector<int> three = {modify.top(), repair.top(), remove.top()};
    // p and o say whether the source of the first and second product is at hand, installed whether
    // the second is installed. The last button follows from these: 2014 when the second product is
    // installed, 2015 when it is not but its source is there, neither when both are missing.
    // Button 2058 is absent only where the second source alone is present and that product is not
    // installed.
    const struct {
        bool p, o, installed;
        std::vector<int> buttons;
    } cases[] = {
        {true, true, true, {2058, 2012, 2013, 2014}},   {true, true, false, {2058, 2012, 2013, 2015}},
        {false, false, false, {2058, 2012, 2013}},      {false, false, true, {2058, 2012, 2013, 2014}},
        {false, true, false, {2012, 2015}},             {true, false, false, {2058, 2012, 2013}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + std::to_string(c.o) + std::to_string(c.installed));
        products->source[0] = c.p;
        products->source[1] = c.o;
        products->installed[1] = c.installed;
        // The page is built anew for each row, after the sources and the installed flag are set,
        // so its buttons reflect this row.
        CSetupWizard w(*context);
        auto* page = new CMaintenancePage(*context, w);
        w.AddPage(page);
        EXPECT_EQ(page->ShownButtons(), c.buttons);
        std::vector<int> tops;
        for (int id : c.buttons) {
            tops.push_back(page->Control(id)->y());
            EXPECT_EQ(page->Control(id)->x(), modify.x());
            EXPECT_EQ(page->Control(id)->size(), modify.size());
        }
        if (c.buttons.size() <= 3) {
            // The resource places of Modify, Repair and Remove.
            EXPECT_EQ(tops, std::vector<int>(three.begin(), three.begin() + long(tops.size())));
            continue;
        }
        // Four: evenly spaced, closer, the column moved up about the three's
        // middle, and all on the page.
        const int gap = tops[1] - tops[0];
        for (std::size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], gap);
        EXPECT_LT(gap, repair.top() - modify.top());
        EXPECT_LT(tops[0], modify.top());
        // Compares the doubled middles of both columns, which avoids a division. bottom() of a
        // QRect is top plus height minus one, hence the added 1. In dialog units the column of
        // three runs from 70 to 182 + 44 = 226, a sum of 296 and a middle of 148. The tolerance of
        // 3 leaves room for rounding.
        EXPECT_NEAR(tops[0] + tops[3] + modify.height(), modify.top() + remove.bottom() + 1, 3);
        EXPECT_LE(tops[3] + modify.height(), CSetupWizard::kPageHeight);
    }
}

TEST_F(WizardTest, MaintenanceChoicesSetTheActions) {
    products->action[0] = kPackageConfigure;
    products->installed[0] = true;
    // The rows for 2012 show how the sources limit a repair. With both sources both products are
    // repaired; with only the first source just the first is; with only the second, and that
    // product not installed, nothing is. With no source at all both installed products are
    // repaired. Removing with 2013 touches the second product only if it is installed.
    const struct {
        int button;
        bool p, o, installed;
        int primary, option;
        std::string plan;
    } cases[] = {
        {2058, true, true, true, kPackageConfigure, kPackageNone, "configure"},
        {2012, true, true, true, kPackageRepair, kPackageRepair, "maintenance"},
        {2012, true, false, true, kPackageRepair, kPackageNone, "maintenance"},
        {2012, false, true, false, kPackageNone, kPackageNone, "maintenance"},
        {2012, false, false, true, kPackageRepair, kPackageRepair, "maintenance"},
        {2013, true, true, true, kPackageUninstall, kPackageUninstall, "maintenance"},
        {2013, true, true, false, kPackageUninstall, kPackageNone, "maintenance"},
        {2014, true, true, true, kPackageNone, kPackageUninstall, "maintenance"},
        {2015, true, true, false, kPackageNone, kPackageInstall, "install"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        products->source[0] = c.p;
        products->source[1] = c.o;
        products->installed[1] = c.installed;
        // The products are shared by all rows, so the record of plans is emptied to leave just the
        // plan of this click. The actions are not reset: the third row expects no action for the
        // second product although the row before left a repair there.
        products->plans.clear();
        sys::ScriptedMessageBoxes yes;
        yes.answers = {sys::answer::kYes};
        // Every row has its own Yes, and its boxes are recorded in yes. The fixture's boxes stays
        // empty during the loop, so the single box counted after it comes from the final Remove.
        sys::ScopedBackend<sys::MessageBoxes> useYes(yes);
        // The app outlives the row, so its state is put back before the next choice is judged by
        // it.
        app->SetState(kStateNone);
        CSetupWizard w(*context);
        auto* page = new CMaintenancePage(*context, w);
        w.AddPage(page);
        Click(*page, c.button);
        EXPECT_EQ(products->action[0], c.primary);
        EXPECT_EQ(products->action[1], c.option);
        EXPECT_EQ(products->plans, std::vector<std::string>{c.plan});
        EXPECT_EQ(app->GetState(), kStateNone);
    }
    // Remove, then No: cancelled; the plan is built and the wizard goes on.
    products->source[0] = products->source[1] = true;
    // The loop leaves the actions of its last row behind. The full wizard below needs a configure
    // action again before AddPages, so that it gets a maintenance page.
    products->action[0] = kPackageConfigure;
    products->action[1] = kPackageNone;
    boxes.answers = {sys::answer::kNo};
    CSetupWizard w(*context);
    w.AddPages();
    auto* page = static_cast<CMaintenancePage*>(w.Page(kMaintenancePage));
    // This wizard is local and does not come from MakeWizard, so the waiting time has to be
    // removed here too.
    static_cast<CInitializationPage*>(w.Page(kInitializationPage))->minimumMs = 0;
    w.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CurrentPage() == page; }, 5000));
    Click(*page, 2013);
    EXPECT_EQ(app->GetState(), kStateCancelled);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Are you sure you want to remove Taldrin 2026 from your computer?");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CurrentPage() == w.Page(kFinishPage); }, 5000));
    EXPECT_EQ(LabelText(*w.Page(kFinishPage), 2013), QStringLiteral("Taldrin 2026 uninstallation has been canceled."));
}

TEST_F(WizardTest, UpgradePageWarnsOnlyForAFilledProcessDataFolder) {
    // The warning needs both a filled folder and a mode other than the network client. The single
    // workspace mode appears with a filled and an empty folder, so that row pair shows the effect
    // of the contents alone.
    const struct {
        InstallMode mode;
        bool filled;
        bool warn;
    } cases[] = {{kModeSingleWorkspace, true, true},
                 {kModeNetworkServer, true, true},
                 {kModeNetworkClient, true, false},
                 {kModeSingleWorkspace, false, false}};
    products->action[0] = kPackageUpgrade;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Mode and contents are part of the name, so a row never finds the file that an earlier
        // row wrote. The app gets the absolute form, while the file helpers work below the test
        // root and need the path without its leading slash.
        const std::string folder = "/var/opt/data" + std::to_string(c.mode) + std::to_string(c.filled) + "/";
        std::filesystem::create_directories(Root() + folder.substr(1));
        if (c.filled) WriteFile(folder.substr(1) + "Straight.db", "x");
        app->Options().SetProgramDataDir(folder);
        app->Options().SetInstallMode(c.mode);
        CSetupWizard w(*context);
        auto* page = new CUpgradePage(*context, w);
        w.AddPage(page);
        // Called directly because this wizard is never started, so nothing else would activate the
        // page.
        EXPECT_TRUE(page->OnSetActive());
        // isHidden() reports the widget's own flag. isVisible() would be false for every control
        // here, since the wizard window itself is not shown.
        EXPECT_EQ(!page->Control(2029)->isHidden(), c.warn);
        EXPECT_EQ(!page->Control(2028)->isHidden(), c.warn);
    }
}

// ---- Progress ----

TEST_F(WizardTest, ProgressBarFollowsRangeAndPositions) {
    CSetupWizard w(*context);
    auto* page = new CProgressPage(*context, w);
    w.AddPage(page);
    QProgressBar* bar = page->Bar();
    // Lets the event loop deliver pending updates; the bar and the status text are checked only
    // after it.
    auto settle = [] { QCoreApplication::processEvents(); };
    page->SetRange(100);
    page->SetPosition(40);
    settle();
    EXPECT_FALSE(page->IsMarquee());
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 40);
    page->SetPosition(-1);
    settle();
    EXPECT_TRUE(page->IsMarquee());
    EXPECT_EQ(bar->maximum(), 0);  // the busy animation
    // A second negative position arrives while the bar is already animated and its own maximum is
    // 0. The range of 100 must therefore be remembered apart from the bar, or the following 50
    // could not bring it back.
    page->SetPosition(-5);
    page->SetPosition(50);
    settle();
    EXPECT_FALSE(page->IsMarquee());
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 50);
    // A negative range stays animated, also for positive positions.
    page->SetRange(-1);
    page->SetPosition(30);
    settle();
    EXPECT_TRUE(page->IsMarquee());
    page->SetStatusText("Installing Taldrin 2026...");
    settle();
    EXPECT_EQ(page->Status()->text(), QStringLiteral("Installing Taldrin 2026..."));
}

TEST_F(WizardTest, WorkerQuestionsGetTheScriptedAnswers) {
    products->action[0] = kPackageConfigure;
    CSetupWizard w(*context);
    auto* page = new CProgressPage(*context, w);
    w.AddPage(page);
    w.AddPage(new CFinishPage(*context, w));
    // Plain variables are enough: they are filled during the run and read only after it has ended
    // and the finish page is current.
    int boxAnswer = 0, filesAnswer = 0, rmAnswer = 0;
    std::vector<std::string> seenNames;
    // Stands in for the real dialog. The two kinds of request get different answers, so a mixed-up
    // rm flag would show in filesAnswer and rmAnswer. Each call overwrites seenNames, which is why
    // only the names of the last request remain.
    page->filesInUseDialog = [&](bool rm, const std::vector<std::string>& names) {
        seenNames = names;
        return rm ? sys::answer::kIgnore : sys::answer::kRetry;
    };
    boxes.answers = {sys::answer::kNo};
    products->steps = {std::make_shared<FakeAction>("Step", [&](FakeAction& a) {
        a.SetProgress(5);
        boxAnswer = a.ShowMessage("Go on?", sys::box::kYesNo);
        filesAnswer = page->FilesInUse({"Plenix", "Editor"});
        rmAnswer = page->RMFilesInUse({"tdsrv"});
    })};
    // This wizard has no page that builds a plan, so it is built by hand, after steps is filled
    // and before Start.
    products->BuildConfigurePlan();
    w.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CurrentPage() && w.CurrentPage()->DialogId() == kFinishPage; }, 5000));
    EXPECT_FALSE(page->IsRunning());
    EXPECT_EQ(boxAnswer, sys::answer::kNo);
    EXPECT_EQ(filesAnswer, sys::answer::kRetry);
    EXPECT_EQ(rmAnswer, sys::answer::kIgnore);
    EXPECT_EQ(seenNames, (std::vector<std::string>{"tdsrv"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Step");
    EXPECT_EQ(LabelText(*page, 2008), QStringLiteral("Configuration progress"));
    EXPECT_EQ(app->GetState(), kStateNone);
}

TEST_F(WizardTest, CancelYesStopsAfterTheCurrentAction) {
    products->action[0] = kPackageConfigure;
    CSetupWizard w(*context);
    auto* page = new CProgressPage(*context, w);
    w.AddPage(page);
    w.AddPage(new CFinishPage(*context, w));
    std::atomic<bool> started{false};
    // The body returns only once a cancel has reached the action. This keeps the run inside the
    // first action for both questions, and the test depends on Yes being passed on to the worker.
    auto first = std::make_shared<FakeAction>("First", [&](FakeAction& a) {
        started = true;
        while (!a.IsCancelledNow()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    auto second = std::make_shared<FakeAction>("Second", nullptr);
    products->steps = {first, second};
    products->BuildConfigurePlan();
    w.Start();
    // Closing earlier could meet a run that has not reached the first action, and the test would
    // then not show that the current action is finished before the stop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
    boxes.answers = {sys::answer::kNo, sys::answer::kYes};
    w.close();  // No: the run goes on
    EXPECT_TRUE(page->IsRunning());
    // After No the flag must still be clear; otherwise the first action would end and the sequence
    // would not go on as promised.
    EXPECT_FALSE(first->IsCancelledNow());
    w.close();  // Yes: the sequence stops after the current action
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CurrentPage() && w.CurrentPage()->DialogId() == kFinishPage; }, 5000));
    EXPECT_FALSE(second->executed.load());
    EXPECT_EQ(app->GetState(), kStateCancelled);
    EXPECT_EQ(app->OutcomeCode(), 1602);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(LabelText(*w.Page(kFinishPage), 2013), QStringLiteral("Taldrin 2026 configuration has been cancelled."));
}

TEST_F(WizardTest, ACancelAnsweredAfterTheRunEndedChangesNothing) {
    // The question stays open while the last action ends; Yes comes after
    // the run.
    class LateYes final : public sys::MessageBoxes {
    public:
        explicit LateYes(CProgressPage& page) : page_(page) {}
        // Runs an event loop while the question is open, as a real modal box does. The end of the
        // run is thus handled on the GUI thread before Yes is returned.
        int Show(const std::string&, const std::string&, unsigned) override {
            ended = QTest::qWaitFor([&] { return !page_.IsRunning(); }, 5000);
            return sys::answer::kYes;
        }
        // Tells a Yes given after the end of the run from one given because the five seconds ran
        // out; only the former makes the later checks meaningful.
        bool ended = false;

    private:
        CProgressPage& page_;
    };
    products->action[0] = kPackageConfigure;
    CSetupWizard w(*context);
    auto* page = new CProgressPage(*context, w);
    w.AddPage(page);
    w.AddPage(new CFinishPage(*context, w));
    std::atomic<bool> started{false}, release{false};
    products->steps = {std::make_shared<FakeAction>("Only", [&](FakeAction&) {
        started = true;
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    })};
    products->BuildConfigurePlan();
    w.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
    LateYes late(*page);
    const sys::ScopedBackend<sys::MessageBoxes> useLate(late);
    // Has to be set up before close(), which does not return until the question is answered. The
    // timer fires in the event loop inside Show, lets the action end, and so makes the run finish
    // while the question is open.
    QTimer::singleShot(50, [&] { release = true; });
    w.close();
    EXPECT_TRUE(late.ended);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CurrentPage() && w.CurrentPage()->DialogId() == kFinishPage; }, 5000));
    EXPECT_EQ(app->GetState(), kStateNone);
    EXPECT_EQ(app->OutcomeCode(), 0);
    EXPECT_EQ(LabelText(*w.Page(kFinishPage), 2013),
              QStringLiteral("Taldrin 2026 configuration has been successfully completed."));
}

TEST_F(WizardTest, RebootBeforeGoingOnEndsTheWizardWithFinish) {
    products->action[0] = kPackageConfigure;
    for (int answer : {sys::answer::kYes, sys::answer::kNo}) {
        SCOPED_TRACE(answer);
        // Each answer gets a fresh app and products, because the state and the reboot choice are
        // kept in the app and would leak into the second pass. The context follows last, as it is
        // built from both.
        app = std::make_unique<CSetupApp>();
        products = std::make_unique<FakeProducts>(*app);
        products->action[0] = kPackageConfigure;
        context = std::make_unique<WizardContext>(WizardContext{*app, *products});
        CSetupWizard w(*context);
        auto* page = new CProgressPage(*context, w);
        w.AddPage(page);
        w.AddPage(new CFinishPage(*context, w));
        // The worker itself puts the app into the state that asks for a reboot before the wizard
        // can continue. When the run ends, the question comes from the progress page, not from the
        // finish page.
        products->steps = {std::make_shared<FakeAction>("Step", [&](FakeAction&) { app->SetState(kStateResume); })};
        products->BuildConfigurePlan();
        sys::ScriptedMessageBoxes answering;
        answering.answers = {answer};
        sys::ScopedBackend<sys::MessageBoxes> useAnswering(answering);
        w.Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.result() == kWizardFinish; }, 5000));
        EXPECT_EQ(w.CurrentPage(), page);  // the finish page is never shown
        ASSERT_EQ(answering.shown.size(), 1u);
        EXPECT_EQ(answering.shown[0].text, Text(1024).toStdString());
        EXPECT_EQ(answering.shown[0].type, sys::box::kYesNo | sys::box::kIconWarning);
        EXPECT_EQ(app->IsRebootNow(), answer == sys::answer::kYes);
    }
}

TEST_F(WizardTest, TheFinishPageAsksToRebootWhenTheRunNeedsOne) {
    for (int answer : {sys::answer::kYes, sys::answer::kNo}) {
        SCOPED_TRACE(answer);
        app = std::make_unique<CSetupApp>();
        products = std::make_unique<FakeProducts>(*app);
        context = std::make_unique<WizardContext>(WizardContext{*app, *products});
        // No run takes place: the state is set by hand and the finish button is clicked without
        // Start. Either answer closes the wizard with the same result; only the reboot flag of the
        // app differs.
        app->SetState(kStateReboot);
        CSetupWizard w(*context);
        auto* finish = new CFinishPage(*context, w);
        w.AddPage(finish);
        sys::ScriptedMessageBoxes answering;
        answering.answers = {answer};
        sys::ScopedBackend<sys::MessageBoxes> useAnswering(answering);
        Click(*finish, 2011);
        ASSERT_EQ(answering.shown.size(), 1u);
        EXPECT_EQ(answering.shown[0].text,
                  "To complete installation, a system reboot is necessary.\n\nWould you like to reboot now?");
        EXPECT_EQ(answering.shown[0].type, sys::box::kYesNo | sys::box::kIconWarning);
        EXPECT_EQ(app->IsRebootNow(), answer == sys::answer::kYes);
        EXPECT_EQ(w.result(), kWizardFinish);
    }
}

// ---- Dialogs ----

TEST_F(WizardTest, FilesInUseDialogsAnswerAsTheEngineReadsThem) {
    const std::vector<std::string> names = {"Plenix", "Editor", "Calc"};
    // For the rm dialog the answer depends on the choice made before pressing 1: alone it gives 1,
    // after 2016 it gives 5. In the other dialog the pressed id is the answer.
    const struct {
        bool rm;
        std::vector<int> presses;  // 2016 chooses "do not close" first
        int answer;
    } cases[] = {{false, {4}, 4}, {false, {5}, 5}, {false, {2}, 2}, {true, {1}, 1}, {true, {2016, 1}, 5}, {true, {2}, 2}};
    for (const auto& c : cases) {
        CFilesInUseDialog dialog(names, c.rm, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Taldrin 2026 Setup"));
        ASSERT_EQ(dialog.List()->count(), 3);
        EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("Calc"));  // sorted
        // Queued before Run, which blocks until the dialog is closed; the presses happen once its
        // event loop is running. With the dialog as context object, the call is dropped if the
        // dialog is gone.
        QTimer::singleShot(0, &dialog, [&] {
            for (int id : c.presses) dialog.Press(id);
        });
        EXPECT_EQ(dialog.Run(), c.answer);
    }
    for (bool rm : {false, true}) {
        CFilesInUseDialog dialog({}, rm, nullptr);
        EXPECT_EQ(dialog.List()->count(), 0);
        // Escape must give the same answer as pressing 2, in both kinds of dialog and also when
        // there is no name to list.
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        EXPECT_EQ(dialog.Run(), 2);
    }
}

TEST_F(WizardTest, EnsureLanguageAsksOnlyWithoutALanguage) {
    struct Case {
        int language, dialogResult, chosen;
        bool ok;
        int exitCode, language_after;
    } cases[] = {
        {1036, 99, 0, true, 0, 1036},       // set: no dialog
        {0, 1, 1031, true, 0, 1031},        // OK with German
        {0, 0, 0, false, 1602, 1033},       // cancelled
        {0, -1, 0, false, 1621, 1033},      // the dialog could not be shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialogResult);
        app = std::make_unique<CSetupApp>();
        app->Options().language = c.language;
        int asked = 0, preselected = 0;
        // The language is passed by reference, in and out: the callback finds 1033 preselected and
        // writes its choice there. A choice counts only with the result 1. The last two rows write
        // 0 and return another result, and the options end up with 1033.
        const bool ok = EnsureLanguage(*app, [&](int& language) {
            ++asked;
            preselected = language;
            language = c.chosen;
            return c.dialogResult;
        });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(asked, c.language == 0 ? 1 : 0);
        if (c.language == 0) {
            EXPECT_EQ(preselected, 1033);
        }
        EXPECT_EQ(app->Options().language, c.language_after);
        if (!ok) {
            EXPECT_EQ(app->GetExitCode(), c.exitCode);
        }
    }
    // The row with German left this satellite active, and the two failing rows after it did not
    // replace it. It is state of the whole process and not of an app, so it is unloaded before
    // other tests read texts.
    EXPECT_EQ(ActiveSatellite(), 1031);
    UnloadSatellite();
    const std::string log = ReadFile(app->GetLogFolder() + "/setup.log");
    // The log is UTF-16. The two bytes at its start are skipped and the rest is counted in units
    // of two bytes: 102 bytes give 50 units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(log.data() + 2), (log.size() - 2) / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Error showing UI.")));
}

TEST_F(WizardTest, LanguageDialogListsEveryLanguageInItsOwnWriting) {
    // The dialog is built while German is active, which shows that the names in the list do not
    // follow the current setup language.
    LoadSatellite(1031, 1033);
    CLanguageDialog dialog(2052);
    UnloadSatellite();
    ASSERT_EQ(dialog.List()->count(), 7);
    EXPECT_EQ(dialog.List()->itemText(0), QStringLiteral("English"));
    EXPECT_EQ(dialog.List()->itemText(5), QStringLiteral("Русский"));
    EXPECT_EQ(dialog.List()->currentText(), QStringLiteral("中文"));
    // No selection: OK keeps the dialog open.
    dialog.List()->setCurrentIndex(-1);
    dialog.accept();
    // accept() without a selection must leave the result at its initial 0, which is also the value
    // of Rejected. The same call with a selected item then sets Accepted.
    EXPECT_EQ(dialog.result(), 0);
    dialog.List()->setCurrentIndex(1);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), 1031);
}

TEST_F(WizardTest, FolderChooserStartsAtTheNearestExistingFolder) {
    std::filesystem::create_directories(Root() + "opt/Kelvaran");
    QString start;
    // Records the folder it is offered and returns an empty string, which counts as cancelled:
    // BrowseForFolder gives false and leaves the caller's path alone.
    auto chooser = [&](const QString& title, const QString& from) {
        EXPECT_EQ(title, QStringLiteral("Choose the product install location"));
        start = from;
        return QString();  // cancelled
    };
    // None of a, b and c exists, so the search climbs three levels to opt/Kelvaran. The trailing
    // slash must not count as a level of its own, and an empty path falls back to the current
    // folder.
    QString path = QString::fromStdString(Root() + "opt/Kelvaran/a/b/c/");
    EXPECT_FALSE(BrowseForFolder(27, path, nullptr, chooser));
    EXPECT_EQ(start, QString::fromStdString(Root() + "opt/Kelvaran"));
    EXPECT_EQ(path, QString::fromStdString(Root() + "opt/Kelvaran/a/b/c/"));  // unchanged
    QString empty;
    EXPECT_FALSE(BrowseForFolder(27, empty, nullptr, chooser));
    EXPECT_EQ(start, QDir::currentPath());
    QString chosen = path;
    EXPECT_TRUE(BrowseForFolder(27, chosen, nullptr, [](const QString&, const QString&) { return QStringLiteral("/srv"); }));
    EXPECT_EQ(chosen, QStringLiteral("/srv"));
}

TEST(QtMessageBoxes, ButtonsIconsAndAnswersFollowTheTypeFlags) {
    struct Case {
        unsigned type;
        QMessageBox::StandardButton press;  // NoButton: Esc
        QMessageBox::Icon icon;
        int answer, buttons;
    } cases[] = {
        {sys::box::kYesNo | sys::box::kIconQuestion, QMessageBox::No, QMessageBox::Question, sys::answer::kNo, 2},
        {sys::box::kYesNoCancel | sys::box::kIconWarning, QMessageBox::NoButton, QMessageBox::Warning,
         sys::answer::kCancel, 3},
        {sys::box::kOk | sys::box::kIconWarning, QMessageBox::NoButton, QMessageBox::Warning, sys::answer::kOk, 1},
        {sys::box::kAbortRetryIgnore | sys::box::kIconError, QMessageBox::Ignore, QMessageBox::Critical,
         sys::answer::kIgnore, 3},
        {sys::box::kRetryCancel, QMessageBox::Retry, QMessageBox::NoIcon, sys::answer::kRetry, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        QString caption;
        // Show blocks in the modal loop of its box, so the reaction is queued first. The box is
        // not handed out, hence the search through the top-level widgets; hidden ones are passed
        // over, since only the open box can be the one to answer.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                icon = box->icon();
                buttons = int(box->buttons().size());
                caption = box->windowTitle();
                if (c.press == QMessageBox::NoButton)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->button(c.press)->click();
            }
        });
        sys::QtMessageBoxes boxes;
        EXPECT_EQ(boxes.Show("Text", "Taldrin 2026 Setup", c.type), c.answer);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(caption, QStringLiteral("Taldrin 2026 Setup"));
    }
}

TEST(QtMessageBoxes, TheStandardButtonsSpeakTheSetupLanguage) {
    const struct {
        int language;
        const char *yes, *no;
    } cases[] = {{1033, "&Yes", "&No"}, {1031, "&Ja", "&Nein"}, {1034, "&Sí", "&No"}, {1036, "&Oui", "&Non"},
                 {1046, "&Sim", "&Não"}, {1049, "&Да", "&Нет"}, {2052, "是(&Y)", "否(&N)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LoadSatellite(c.language, 1033);
        // Qt's own button texts are English, so 1033 needs no translation file, while each other
        // language does.
        EXPECT_EQ(QtTranslationLoaded(), c.language != 1033);
        QString yes, no;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                // The texts are copied before the click, because the box is gone once Show has
                // returned.
                yes = box->button(QMessageBox::Yes)->text();
                no = box->button(QMessageBox::No)->text();
                box->button(QMessageBox::No)->click();
            }
        });
        sys::QtMessageBoxes boxes;
        EXPECT_EQ(boxes.Show("Text", "Taldrin 2026 Setup", sys::box::kYesNo), sys::answer::kNo);
        EXPECT_EQ(yes, QString::fromUtf8(c.yes));
        EXPECT_EQ(no, QString::fromUtf8(c.no));
    }
    UnloadSatellite();
    EXPECT_FALSE(QtTranslationLoaded());
}

// A tab whose validity the test switches. The counter shows how often the control asked it before
// leaving, which the selection alone would not reveal.
class VetoTab : public CTabBase {
public:
    using CTabBase::CTabBase;
    bool ValidateTab() override {
        ++asked;
        return valid;
    }
    bool valid = true;
    int asked = 0;
};

TEST(SetupTabCtrl, AnInvalidTabKeepsTheSelectionForMouseAndKeyboard) {
    QWidget page;
    page.resize(585, 455);
    auto* tabs = new CSetupTabCtrl(&page);
    tabs->setGeometry(30, 60, 525, 28);
    auto* first = new VetoTab(113);
    auto* second = new VetoTab(115);
    tabs->AddTab(0, QStringLiteral("Install location"), first);
    tabs->AddTab(1, QStringLiteral("Process data"), second);
    page.show();
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
    EXPECT_EQ(first->geometry().top(), 88);  // below the tab row (60 + 28)
    first->valid = false;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The mouse click and the arrow key each asked once and both were refused. The accepted key
    // press below raises the count to 3, and it stays there: on the way back the second tab is
    // asked, not this one.
    EXPECT_EQ(first->asked, 2);
    first->valid = true;
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(second->asked, 1);
    // Clicking the selected tab asks nothing.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(first->asked, 3);
}

TEST(WizardHelpers, ExactMatchSelectsOnlyAnEqualItem) {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("SERVER\\SQLEXPRESS"), QStringLiteral("SERVER")});
    // The match ignores case but needs the whole text: "server" picks SERVER at index 1, not the
    // longer entry at 0 that begins with it. Once SERVER is removed, nothing is selected and the
    // text stays in the edit field, which is why the combo box is editable.
    SelectExactMatch(combo, QStringLiteral("server"));
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.removeItem(1);
    SelectExactMatch(combo, QStringLiteral("SERVER"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("SERVER"));
}

}  // namespace
}  // namespace setup::wizard

// The tests create widgets, so they need a QApplication that outlives all of them; it is therefore
// made here, before any test runs.
int main(int argc, char** argv) {
    // Also when the test runner lists the cases: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes the options meant for Qt out of argc and argv, then InitGoogleTest does the same with
    // its own.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
