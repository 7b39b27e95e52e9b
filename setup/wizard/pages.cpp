/*
 * Implements the wizard's pages from the opening check to the result. The initialization page runs
 * its check on a thread and presses Next when the result is back on the GUI thread. The install
 * mode and maintenance pages turn a button into package actions, have the matching plan built and
 * press Next. A refusal or failure is kept as state in the application object; the skippable pages
 * read it to stay out of the way, and the finish page reads it with the actions to choose its
 * text. Table functions at the top pick overlay pictures and result texts.
 */
#include "pages.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <chrono>

#include "images.h"
#include "message_box.h"
#include "setup_app.h"
#include "setup_root.h"
#include "setup_texts.h"

namespace setup::wizard {

namespace sys = platform::sys;

// ---- Tables ----

int InitializationOverlay(bool p, bool o, bool optionInstalled) {
    // The option's source decides first: both sources give 132, the option's alone 131. Without
    // it, an installed option still gives 132.
    if (o) return p ? 132 : 131;
    return optionInstalled ? 132 : 0;
}

int FinishOverlay(bool p, bool o, bool optionInstalled) {
    // Differs from InitializationOverlay when only the primary source exists: the answer is then 0
    // even if the option is installed.
    if (p && o) return 132;
    if (p) return 0;
    if (o) return 131;
    return optionInstalled ? 132 : 0;
}

namespace {

// Rows: uninstall, repair, configure, install, upgrade; columns:
// cancelled, failed, otherwise.
struct FinishRow {
    PackageAction action;
    int cancelled, failed, done;
};
// The order is a ranking, because FinishRowOf takes the first row that matches either product.
// With one product installed and the other uninstalled, the uninstall row wins.
constexpr FinishRow kFinishRows[] = {{kPackageUninstall, 20, 25, 15},
                                     {kPackageRepair, 19, 24, 14},
                                     {kPackageConfigure, 18, 23, 13},
                                     {kPackageInstall, 16, 21, 11},
                                     {kPackageUpgrade, 17, 22, 12}};

const FinishRow* FinishRowOf(PackageAction p, PackageAction o) {
    for (const FinishRow& row : kFinishRows)
        if (p == row.action || o == row.action) return &row;
    return nullptr;
}

}  // namespace

int FinishTextId(PackageAction p, PackageAction o, int state) {
    const FinishRow* row = FinishRowOf(p, o);
    // With no action for either product there is no text, and CFinishPage shows an empty one.
    if (!row) return 0;
    if (state == kStateCancelled) return row->cancelled;
    if (state == kStateFailed) return row->failed;
    // Covers each remaining state, a needed reboot included.
    return row->done;
}

bool FinishTextNamesOption(PackageAction p, PackageAction o) {
    const FinishRow* row = FinishRowOf(p, o);
    // The row was then matched by the option's action alone. Primary none with option uninstall
    // gives true; uninstall for both gives false.
    return row && p != row->action;
}

QString LoadLocalizedText(const QString& name, int language, int uiLanguage) {
    const int tableLanguage = TableLanguage(language != 0 ? language : uiLanguage);
    // The chosen language's file is tried first, then 1033. A table language of 0 is skipped, and
    // if neither file opens the text is empty.
    for (int lang : {tableLanguage, 1033}) {
        if (lang == 0) continue;
        QFile file(QStringLiteral(":/setup/texts/%1.%2.html").arg(name).arg(lang));
        if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
    }
    return {};
}

QPushButton* MakePushButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setMinimumSize(100, 28);
    return button;
}

namespace {

QImage PagePicture(int id) {
    CImageHelper helper;
    // A picture that cannot be loaded becomes a null image, which paintEvent checks for before
    // drawing.
    if (!helper.Attach(LoadPngBitmap(id))) return {};
    helper.Resize(CSetupWizard::kPageWidth, CSetupWizard::kPageHeight);
    return helper.CreateBitmap();
}

QTextBrowser* MakeTextBox(QWidget* parent, const QString& html) {
    auto* box = new QTextBrowser(parent);
    box->setOpenExternalLinks(false);
    box->setHtml(html);
    box->setLineWrapMode(QTextEdit::WidgetWidth);
    QPalette p = box->palette();
    // Fixed colours keep the text black on white under a dark desktop palette.
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    box->setPalette(p);
    return box;
}

}  // namespace

// ---- CPicturePage ----

void CPicturePage::LoadPictures(int overlayId) {
    background_ = PagePicture(130);
    overlayId_ = overlayId;
    // Id 0 also clears an overlay loaded earlier.
    overlay_ = overlayId != 0 ? PagePicture(overlayId) : QImage();
}

void CPicturePage::paintEvent(QPaintEvent* event) {
    // Without a background the base class paints the page, and the overlay is left out as well.
    if (background_.isNull()) return CBaseWizardPage::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
    // Premultiplied pixels blended source-over: the overlay's own alpha counts.
    if (!overlay_.isNull()) painter.drawImage(0, 0, overlay_);
}

// ---- CInitializationPage ----

CInitializationPage::CInitializationPage(WizardContext& context, CSetupWizard& wizard)
    : CPicturePage(kInitializationPage, context, wizard) {
    WizardProducts& products = context.products;
    LoadPictures(InitializationOverlay(products.SourceExists(Product::Primary),
                                       products.SourceExists(Product::Option),
                                       products.IsInstalled(Product::Option)));
    // Left of the logo in the picture's bottom right corner.
    AddStatic(2017, DialogText(kInitializationPage, 2017), 10)->setGeometry(40, 376, 430, 54);
}

CInitializationPage::~CInitializationPage() {
    // The thread uses this page, and destroying a std::thread that is still joinable would end the
    // program.
    if (check_.joinable()) check_.join();
}

bool CInitializationPage::OnSetActive() {
    // The page can become active again; assigning to a thread that is still joinable would end the
    // program too.
    if (check_.joinable()) check_.join();
    const PackageAction action = context_.products.GetAction(Product::Primary);
    // Copied on the GUI thread, so the worker does not read the member or the product's action
    // while they may change.
    const int minimum = minimumMs;
    check_ = std::thread([this, action, minimum] {
        const auto start = std::chrono::steady_clock::now();
        int result = 0;
        // The default folders are read for install and configure alone. A failure is reported at
        // once, without the minimum display time.
        if ((action == kPackageInstall || action == kPackageConfigure) && !context_.products.ReadDefaultFolders()) {
            result = 1603;
        } else {
            // The time is counted from the start of the check: with a minimum of 1000 ms and a
            // check of 300 ms, 700 ms are slept.
            std::this_thread::sleep_until(start + std::chrono::milliseconds(minimum));
        }
        // Stored before the call is queued, so OnCheckFinished finds this run's result.
        checkResult_.store(result);
        // The last act of the thread; the page outlives it (it joins).
        QMetaObject::invokeMethod(this, [this] { OnCheckFinished(); }, Qt::QueuedConnection);
    });
    return true;
}

void CInitializationPage::OnCheckFinished() {
    // The worker has nothing left to do after queuing this call, so the join hardly waits.
    if (check_.joinable()) check_.join();
    WizardProducts& products = context_.products;
    if (checkResult_.load() == 1603) {
        context_.app.SetError(1603);
        // The failure is recorded before the box opens, and no uninstall question follows it.
        SetupMessageBox(Text(1007), sys::box::kIconWarning);
    } else if (products.GetAction(Product::Primary) == kPackageUninstall) {
        // The primary product is asked about first, so removing both brings one question, not two.
        if (SetupMessageBox(ProductText(3), sys::box::kYesNo) != sys::answer::kYes)
            context_.app.SetState(kStateCancelled);
    } else if (products.GetAction(Product::Option) == kPackageUninstall) {
        if (SetupMessageBox(Text(3).replace(QLatin1String("%s"),
                                            QString::fromStdString(products.GetName(Product::Option))),
                            sys::box::kYesNo) != sys::answer::kYes)
            context_.app.SetState(kStateCancelled);
    }
    // Pressed after a refusal or failure as well; pages derived from CSkippablePage then answer
    // false when the state is cancelled or failed.
    PressNext();
}

// ---- Licence, readme, install mode ----

bool CSkippablePage::OnSetActive() {
    // A resumed run skips these pages too.
    const int state = context_.app.GetState();
    return state != kStateCancelled && state != kStateFailed && !context_.app.IsResuming();
}

CLicensePage::CLicensePage(WizardContext& context, CSetupWizard& wizard) : CSkippablePage(kLicensePage, context, wizard) {
    AddHeading();
    AddStatic(2021, DialogText(kLicensePage, 2021))->setGeometry(30, 62, 525, 48);
    QTextBrowser* box = MakeTextBox(this, LoadLocalizedText(QStringLiteral("license"), context.app.Options().language,
                                                            context.app.Facts().uiLanguage));
    box->setGeometry(30, 114, 525, 256);
    Register(2018, box);
    auto* accept = new QCheckBox(DialogText(kLicensePage, 2019), this);
    QPalette p = accept->palette();
    SetLightText(p);
    accept->setPalette(p);
    accept->setGeometry(30, 376, 400, 24);
    Register(2019, accept);
    QPushButton* next = MakePushButton(DialogText(kLicensePage, 2020));
    AddButton(2020, next)->setGeometry(445, 410, 110, 30);
    // Starts disabled to match the unticked box. From then on the toggled signal sets it both
    // ways, so removing the tick disables it again.
    next->setEnabled(false);
    connect(accept, &QCheckBox::toggled, next, &QPushButton::setEnabled);
    connect(next, &QPushButton::clicked, this, [this] { PressNext(); });
}

CReadmePage::CReadmePage(WizardContext& context, CSetupWizard& wizard) : CSkippablePage(kReadmePage, context, wizard) {
    AddHeading();
    QTextBrowser* box = MakeTextBox(this, LoadLocalizedText(QStringLiteral("readme"), context.app.Options().language,
                                                            context.app.Facts().uiLanguage));
    box->setGeometry(30, 70, 525, 320);
    Register(2018, box);
    QPushButton* next = MakePushButton(DialogText(kReadmePage, 2020));
    AddButton(2020, next)->setGeometry(445, 410, 110, 30);
    connect(next, &QPushButton::clicked, this, [this] { PressNext(); });
}

CInstallModePage::CInstallModePage(WizardContext& context, CSetupWizard& wizard)
    : CSkippablePage(kInstallModePage, context, wizard) {
    AddHeading();
    AddStatic(2026, DialogText(kInstallModePage, 2026), 10)->setGeometry(30, 62, 525, 30);
    const struct {
        int id, picture;
        InstallMode mode;
    } buttons[] = {{2000, 133, kModeSingleWorkspace}, {2001, 135, kModeNetworkClient}, {2002, 134, kModeNetworkServer}};
    int top = 105;
    for (const auto& b : buttons) {
        auto* button = new CSetupButton(DialogText(kInstallModePage, b.id));
        button->SetPicture(LoadPngBitmap(b.picture));
        AddButton(b.id, button)->setGeometry(110, top, 365, 72);
        // The tops are 105, 191 and 277, each button 72 high with 14 between; the last ends at
        // 349, above the option's box at 370.
        top += 86;
        // A copy for the lambda, because `b` refers to an array that is gone when the constructor
        // returns.
        const InstallMode mode = b.mode;
        connect(button, &QAbstractButton::clicked, this, [this, mode] { ChooseMode(mode); });
    }
    auto* option = new QCheckBox(DialogText(kInstallModePage, 2063), this);
    QPalette p = option->palette();
    SetLightText(p);
    option->setPalette(p);
    option->setGeometry(110, 370, 365, 24);
    Register(2063, option);
    const bool offered = context.products.GetAction(Product::Option) == kPackageInstall;
    // When the option is not offered the box is hidden and also unticked, since ChooseMode reads
    // the tick without asking whether the box can be seen.
    option->setVisible(offered);
    option->setChecked(offered);
}

// The Windows-version test of single workspace and network server has no
// counterpart here: every supported system runs all three modes.
void CInstallModePage::ChooseMode(InstallMode mode) {
    // The mode is set before the option's action is determined and the plan is built, so both are
    // worked out with the new mode in place.
    context_.app.Options().SetInstallMode(mode);
    auto* option = static_cast<QCheckBox*>(Control(2063));
    // The action is determined afresh rather than left alone, because an earlier click without the
    // tick may have set it to kPackageNone.
    if (option->isChecked())
        context_.products.DetermineAction(Product::Option);
    else
        context_.products.SetAction(Product::Option, kPackageNone);
    context_.products.BuildInstallPlan();
    PressNext();
}

int CInstallModePage::OnWizardNext() {
    const int state = context_.app.GetState();
    // A cancelled or failed run is let through without the prerequisite check, so no message holds
    // it up.
    if (state == kStateCancelled || state == kStateFailed) return 0;
    std::string message;
    if (context_.app.GetSequence().CheckPrerequisites(message)) return 0;
    SetupMessageBox(QString::fromStdString(message), sys::box::kIconWarning);
    // Unlike the 0 above, -1 keeps the user on this page after the message, where another mode can
    // be chosen.
    return -1;
}

// ---- CUpgradePage ----

CUpgradePage::CUpgradePage(WizardContext& context, CSetupWizard& wizard) : CBaseWizardPage(kUpgradePage, context, wizard) {
    AddHeading();
    AddStatic(2026, DialogText(kUpgradePage, 2026), 10)->setGeometry(30, 62, 525, 40);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(LoadPngBitmap(138)));
    picture->setGeometry(30, 110, 16, 16);
    Register(2028, picture);
    // The picture and the warning text start hidden; OnSetActive decides about both each time the
    // page is entered.
    picture->hide();
    AddStatic(2029, Text(29))->setGeometry(54, 106, 500, 110);
    Control(2029)->hide();
    QPushButton* upgrade = MakePushButton(DialogText(kUpgradePage, 2051));
    AddButton(2051, upgrade)->setGeometry(445, 410, 110, 30);
    connect(upgrade, &QPushButton::clicked, this, [this] { PressNext(); });
}

bool CUpgradePage::OnSetActive() {
    const SetupOptions& options = context_.app.Options();
    bool warn = false;
    if (context_.products.GetAction(Product::Primary) == kPackageUpgrade &&
        (options.installMode() == kModeSingleWorkspace || options.installMode() == kModeNetworkServer)) {
        const QDir folder(QString::fromStdString(sys::RootedPath(options.programDataDir)));
        // Warns when the data folder already holds something, hidden and system entries included.
        // Without NoDotAndDotDot the entries "." and ".." would make an empty folder count as
        // filled.
        warn = !options.programDataDir.empty() && folder.exists() &&
               !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    Control(2028)->setVisible(warn);
    Control(2029)->setVisible(warn);
    return true;
}

// ---- CMaintenancePage ----

std::vector<int> StackButtons(int top, int bottom, int height, int n) {
    // The gap is the one that spreads three buttons over the range. For 70 to 226 and height 44 it
    // is (156 - 132) / 2 = 12, so three buttons stand at 70, 126 and 182. Fewer buttons keep the
    // same gap and start at the top.
    int gap = (bottom - top - 3 * height) / 2;
    const int overflow = n * height + (n - 1) * gap + top - bottom;
    if (overflow > 0) {
        gap = (bottom - top - 3 * height) / 4;
        // Halves the gap and centres the stack on the range. Four buttons in the same range
        // overflow by 56 with gap 12; with gap 6 the excess is 56 - 18 = 38, so the top rises by
        // 19 to 51. The buttons stand at 51, 101, 151 and 201 and end at 245, 19 below the range.
        top -= (overflow - (n - 1) * gap) / 2;
    }
    std::vector<int> tops;
    for (int i = 0; i < n; ++i, top += height + gap) tops.push_back(top);
    return tops;
}

namespace {
// The buttons' resource places (x, y, width, height), in dialog units.
struct ButtonPlace {
    int id, picture, x, y, width, height;
};
// The places of 2058 and 2013 mark the range in which the constructor stacks the buttons it shows;
// the places of the other three are overwritten when they are chosen.
constexpr ButtonPlace kMaintenanceButtons[] = {{2058, 510, 114, 70, 160, 44},
                                               {2012, 509, 114, 126, 160, 44},
                                               {2013, 508, 114, 182, 160, 44},
                                               {2014, 508, 281, 182, 102, 44},
                                               {2015, 511, 281, 229, 102, 44}};
}  // namespace

CMaintenancePage::CMaintenancePage(WizardContext& context, CSetupWizard& wizard)
    : CBaseWizardPage(kMaintenancePage, context, wizard) {
    AddHeading();
    for (const ButtonPlace& b : kMaintenanceButtons) {
        auto* button = new CSetupButton(DialogText(kMaintenancePage, b.id));
        button->SetPicture(LoadPngBitmap(b.picture));
        AddButton(b.id, button)->setGeometry(DialogUnitsToPixels(QRect(b.x, b.y, b.width, b.height), font()));
        button->hide();
    }
    connect(static_cast<QAbstractButton*>(Control(2058)), &QAbstractButton::clicked, this, [this] { Modify(); });
    connect(static_cast<QAbstractButton*>(Control(2012)), &QAbstractButton::clicked, this, [this] { Repair(); });
    connect(static_cast<QAbstractButton*>(Control(2013)), &QAbstractButton::clicked, this, [this] { Remove(); });
    connect(static_cast<QAbstractButton*>(Control(2014)), &QAbstractButton::clicked, this, [this] { RemoveOption(); });
    connect(static_cast<QAbstractButton*>(Control(2015)), &QAbstractButton::clicked, this, [this] { InstallOption(); });

    WizardProducts& products = context.products;
    primarySourcePresent_ = products.SourceExists(Product::Primary);
    optionSourcePresent_ = products.SourceExists(Product::Option);
    const bool optionInstalled = products.IsInstalled(Product::Option);
    std::vector<int> chosen;
    // With the primary source, or with neither source, the primary product's three buttons appear,
    // then 2014 if the option is installed or 2015 if both sources can serve it. With the option's
    // source alone, 2012 is joined by 2014 or 2015.
    if (primarySourcePresent_ || !optionSourcePresent_) {
        chosen = {2058, 2012, 2013};
        if (optionInstalled)
            chosen.push_back(2014);
        else if (primarySourcePresent_ && optionSourcePresent_)
            chosen.push_back(2015);
    } else {
        chosen = {2012, optionInstalled ? 2014 : 2015};
    }
    // Copied before the loop moves the buttons. The range's end is exclusive, and QRect::bottom()
    // is the last row inside, hence the + 1 below.
    const QRect modify = Control(2058)->geometry(), remove = Control(2013)->geometry();
    const std::vector<int> tops = StackButtons(modify.top(), remove.bottom() + 1, modify.height(), int(chosen.size()));
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        QWidget* button = Control(chosen[i]);
        button->setGeometry(modify.left(), tops[i], modify.width(), modify.height());
        button->show();
    }
}

std::vector<int> CMaintenancePage::ShownButtons() const {
    std::vector<std::pair<int, int>> shown;
    // isHidden reflects the button's own show or hide call, whereas isVisible would be false for
    // all of them until the page itself is shown.
    for (const ButtonPlace& b : kMaintenanceButtons)
        if (!Control(b.id)->isHidden()) shown.push_back({Control(b.id)->y(), b.id});
    // Pairs sort by their first member, here the y position, which gives the order from top to
    // bottom.
    std::sort(shown.begin(), shown.end());
    std::vector<int> ids;
    for (const auto& s : shown) ids.push_back(s.second);
    return ids;
}

void CMaintenancePage::Modify() {
    context_.products.SetAction(Product::Primary, kPackageConfigure);
    context_.products.SetAction(Product::Option, kPackageNone);
    context_.products.BuildConfigurePlan();
    PressNext();
}

void CMaintenancePage::Repair() {
    WizardProducts& products = context_.products;
    // Without the option's package file the option is not repaired.
    const RepairActions repair =
        ChooseRepairActions(primarySourcePresent_, optionSourcePresent_, products.IsInstalled(Product::Option));
    // Both actions come from the source flags read in the constructor and whether the option is
    // installed now; they are set before the plan is built from them.
    products.SetAction(Product::Primary, repair.primary);
    products.SetAction(Product::Option, repair.option);
    products.BuildMaintenancePlan();
    PressNext();
}

void CMaintenancePage::Remove() {
    WizardProducts& products = context_.products;
    products.SetAction(Product::Primary, kPackageUninstall);
    products.SetAction(Product::Option, products.IsInstalled(Product::Option) ? kPackageUninstall : kPackageNone);
    // A refusal marks the run cancelled but leaves the uninstall actions in place, so FinishTextId
    // finds the uninstall row and gives its cancelled text, 20.
    if (SetupMessageBox(ProductText(3), sys::box::kYesNo) != sys::answer::kYes) context_.app.SetState(kStateCancelled);
    products.BuildMaintenancePlan();
    PressNext();
}

void CMaintenancePage::RemoveOption() {
    WizardProducts& products = context_.products;
    products.SetAction(Product::Primary, kPackageNone);
    products.SetAction(Product::Option, kPackageUninstall);
    // The package is read before the question is put together, because the question contains the
    // option's name.
    products.ReadPackageInfo(Product::Option);
    const QString question = Text(3).replace(QLatin1String("%s"), QString::fromStdString(products.GetName(Product::Option)));
    if (SetupMessageBox(question, sys::box::kYesNo) != sys::answer::kYes) context_.app.SetState(kStateCancelled);
    products.BuildMaintenancePlan();
    PressNext();
}

void CMaintenancePage::InstallOption() {
    // The primary product's action is cleared, so FinishTextNamesOption answers true and the
    // result text names the option.
    context_.products.SetAction(Product::Primary, kPackageNone);
    context_.products.SetAction(Product::Option, kPackageInstall);
    context_.products.BuildInstallPlan();
    PressNext();
}

// ---- CFinishPage ----

CFinishPage::CFinishPage(WizardContext& context, CSetupWizard& wizard) : CPicturePage(kFinishPage, context, wizard) {
    WizardProducts& products = context.products;
    LoadPictures(FinishOverlay(products.SourceExists(Product::Primary), products.SourceExists(Product::Option),
                               products.IsInstalled(Product::Option)));
    // The result text below the option's caption and the Close button, both
    // left of the logo in the picture's bottom right corner.
    AddStatic(2013, QString(), 10)->setGeometry(40, 296, 430, 104);
    QPushButton* close = MakePushButton(DialogText(kFinishPage, 2011));
    AddButton(2011, close)->setGeometry(360, 410, 110, 30);
    connect(close, &QPushButton::clicked, this, [this] { OnQueryCancel(); });
}

bool CFinishPage::OnSetActive() {
    // The run may have been interrupted before this page was reached. The call is queued so that
    // the activation completes before the wizard is finished.
    if (wizard_.Interrupted()) QMetaObject::invokeMethod(&wizard_, [this] { wizard_.PressFinish(); }, Qt::QueuedConnection);
    const WizardProducts& products = context_.products;
    const PackageAction p = products.GetAction(Product::Primary), o = products.GetAction(Product::Option);
    const int id = FinishTextId(p, o, context_.app.GetState());
    // The text names the product whose action it reports: Plenix alone
    // removed is not the family removed.
    const std::string option = products.GetName(Product::Option);
    // No id gives an empty text. An action matched by the option alone puts the option's name into
    // the text; if that name is unknown, or the primary product was matched, ProductText supplies
    // it.
    const QString text = id == 0 ? QString()
                         : FinishTextNamesOption(p, o) && !option.empty()
                             ? Text(id).replace(QLatin1String("%s"), QString::fromStdString(option))
                             : ProductText(id);
    static_cast<QLabel*>(Control(2013))->setText(text);
    return true;
}

// A run ended by a signal does not wait for the Close button.
void CFinishPage::OnInterrupt() { wizard_.PressFinish(); }

void CFinishPage::OnQueryCancel() {
    // The question comes up only when a reboot is pending. Yes requests it now; either answer
    // finishes the wizard.
    if (context_.app.GetState() == kStateReboot &&
        SetupMessageBox(Text(1043), sys::box::kYesNo | sys::box::kIconWarning) == sys::answer::kYes)
        context_.app.SetRebootNow();
    wizard_.PressFinish();
}

}  // namespace setup::wizard
