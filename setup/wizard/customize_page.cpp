/*
 * Gathers the setup choices in tabs and writes them to the options. OnSetActive decides whether
 * the page applies and builds fresh tab windows for the mode and action; OnNext validates them,
 * reads them into a CustomizeValues, stores that and, where a migration needs it, has the user
 * confirm before moving on. shown_ and windows_ run in parallel with the control's tabs, index for
 * index, and DestroyTabs empties all three together.
 */
#include "customize_page.h"

#include "message_box.h"
#include "pages.h"
#include "setup_app.h"
#include "setup_texts.h"
#include "utilities.h"

namespace setup::wizard {

namespace sys = platform::sys;

std::vector<CustomizeTab> CustomizeTabsFor(InstallMode installMode, PackageAction primaryAction) {
    using T = CustomizeTab;
    const bool install = primaryAction == kPackageInstall;
    // Past this line an action that is not an install is a configure, which is why the cases below
    // test only install.
    if (!install && primaryAction != kPackageConfigure) return {};
    // A configure run offers the same tabs without region and install location: the network server
    // goes from six tabs to four.
    switch (installMode) {
    case kModeSingleWorkspace:
        if (install) return {T::Region, T::Migration, T::ProcessDataLocation, T::InstallLocation};
        return {T::Migration, T::ProcessDataLocation};
    case kModeNetworkClient:
        if (install) return {T::ClientDatabase, T::InstallLocation};
        return {T::ClientDatabase};
    case kModeNetworkServer:
        if (install)
            return {T::Server, T::ServerDatabase, T::Region, T::Migration, T::ProcessDataLocation, T::InstallLocation};
        return {T::Server, T::ServerDatabase, T::Migration, T::ProcessDataLocation};
    default:
        return {};
    }
}

int CustomizeTabTitleId(CustomizeTab tab) {
    switch (tab) {
    case CustomizeTab::Region: return 30;
    case CustomizeTab::InstallLocation: return 31;
    case CustomizeTab::ProcessDataLocation: return 32;
    case CustomizeTab::Migration: return 33;
    // The two database tabs can share one title because no list above holds both.
    case CustomizeTab::ClientDatabase:
    case CustomizeTab::ServerDatabase: return 34;
    case CustomizeTab::Server: return 69;
    }
    return 0;
}

void StoreCustomizeValues(const CustomizeValues& v, SetupOptions& o, const std::string& computerName) {
    // An empty optional leaves its option as it was. The server name is the exception: the chain
    // further down sets it in every branch.
    if (v.serverAddress) o.ChangeServerAddress(*v.serverAddress);
    if (v.serverUrl) o.ChangeServerUrl(*v.serverUrl);
    if (v.region) o.region = *v.region;
    if (v.installDir) o.SetInstallDir(setup::WithOneTrailingSlash(*v.installDir));
    if (v.programDataDir) {
        // Linux names are case-sensitive: only an exact match is the same folder.
        const std::string folder = setup::WithOneTrailingSlash(*v.programDataDir);
        // The slash is added before the comparison, so /srv/data typed over a stored /srv/data/
        // does not count as a change.
        if (folder != o.programDataDir) {
            o.SetProgramDataDir(folder);
            o.programDataChanged = true;
        }
    }
    if (v.clientServerName) {
        o.ChangeServerName(*v.clientServerName);
    } else if (v.serverDatabase) {
        const CustomizeValues::ServerDatabase& d = *v.serverDatabase;
        o.sqlExpress = d.createInstance;
        // On a computer named PC1 a new instance becomes PC1\TALDRIN; an existing one keeps the
        // name from the tab, with its ";" if it has one.
        o.ChangeServerName(d.createInstance ? computerName + "\\TALDRIN" : d.serverName);
        // Without password sign-in both fields are emptied, so that a login stored by an earlier
        // press of Next does not linger.
        o.sqlLogin = d.sqlAuthentication ? d.login : std::string();
        o.sqlPassword = d.sqlAuthentication ? d.password : std::string();
        o.accessList = d.accessList;
    } else {
        o.ChangeServerName("(localdb)");
    }
    if (v.migration) {
        o.migrationKind = v.migration->kind;
        if (o.migrationKind == kMigrateFromFolder) o.SetMigrationSource(v.migration->source);
        else o.migrationSource = v.migration->source;
    }
}

CCustomizePage::CCustomizePage(WizardContext& context, CSetupWizard& wizard)
    : CBaseWizardPage(kCustomizePage, context, wizard), probe(DatabaseMigrationProbe(context.app)), finder_(context.app) {
    AddHeading();
    tabCtrl_ = new CSetupTabCtrl(this);
    tabCtrl_->setGeometry(20, 70, 545, 28);
    Register(2030, tabCtrl_);
    QPushButton* back = MakePushButton(DialogText(kCustomizePage, 2027));
    AddButton(2027, back)->setGeometry(330, 410, 110, 30);
    connect(back, &QPushButton::clicked, this, [this] { wizard_.PressBack(); });
    // The label depends on the action, so it stays empty until OnSetActive sets it.
    next_ = MakePushButton(QString());
    next_->setDefault(true);
    AddButton(2021, next_)->setGeometry(445, 410, 110, 30);
    connect(next_, &QPushButton::clicked, this, [this] { OnNext(); });
}

// The tab windows are children of the page and would otherwise be deleted by the base class, after
// finder_ is already gone. Tabs that hold a reference to the finder still use it in their
// destructors, so they have to go first.
CCustomizePage::~CCustomizePage() { DestroyTabs(); }

bool CCustomizePage::OnSetActive() {
    CSetupApp& app = context_.app;
    const int state = app.GetState();
    const PackageAction action = context_.products.GetAction(Product::Primary);
    // In these cases the page declines before it touches the options or its tabs.
    if (state == kStateCancelled || state == kStateFailed || app.IsResuming() || action == kPackageNone ||
        action == kPackageRepair || action == kPackageUninstall)
        return false;
    next_->setText(Text(action == kPackageConfigure ? 50 : 49));
    // Clears the backup answer of an earlier visit; ConfirmMigration sets it again to 1 or 2.
    app.Options().createBackup = 0;
    DestroyTabs();
    for (CustomizeTab kind : CustomizeTabsFor(app.Options().installMode(), action)) {
        CTabBase* window = tabs.make ? tabs.make(kind, context_, finder_, this) : nullptr;
        if (!window) continue;
        // The index comes from shown_ and not from the loop, so a kind for which no window was
        // made leaves no gap between the three lists.
        tabCtrl_->AddTab(int(shown_.size()), Text(CustomizeTabTitleId(kind)), window);
        shown_.push_back(kind);
        windows_.push_back(window);
    }
    if (!windows_.empty()) tabCtrl_->SelectTab(0);
    return true;
}

void CCustomizePage::OnKillActive() { DestroyTabs(); }

// The control lets go of its tabs before their windows are deleted. A second call finds everything
// empty and does nothing, so activation, deactivation and the destructor can each call it.
void CCustomizePage::DestroyTabs() {
    while (tabCtrl_->count() > 0) tabCtrl_->removeTab(0);
    for (CTabBase* window : windows_) delete window;
    windows_.clear();
    shown_.clear();
}

CTabBase* CCustomizePage::TabWindow(CustomizeTab tab) const {
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i] == tab) return windows_[i];
    return nullptr;
}

void CCustomizePage::OnNext() {
    // The first tab that refuses is brought to the front and ends the pass, so no option is
    // changed until all tabs have agreed.
    for (int i = 0; i < tabCtrl_->count(); ++i) {
        CTabBase* tab = tabCtrl_->Tab(i);
        if (tab && !tab->ValidateTab()) {
            tabCtrl_->SelectTab(i);
            return;
        }
    }
    CustomizeValues values;
    if (tabs.read)
        for (std::size_t i = 0; i < shown_.size(); ++i) tabs.read(shown_[i], *windows_[i], values);
    SetupOptions& o = context_.app.Options();
    StoreCustomizeValues(values, o, context_.app.GetComputerName());
    // The values are stored first because the space check works on the options, such as the
    // process data folder. When the user declines, they stay stored and the next press writes them
    // again.
    if (MigrationNeedsSpaceCheck(o) && !ConfirmMigration()) return;
    if (context_.products.GetAction(Product::Primary) == kPackageConfigure) context_.products.BuildConfigurePlan();
    PressNext();
}

bool CCustomizePage::ConfirmMigration() {
    CSetupApp& app = context_.app;
    SetupOptions& o = app.Options();
    MigrationMeasures measures;
    const bool measured = MeasureMigration(app, probe, measures, [](const std::string& error) {
        SetupMessageBox(QString::fromStdString(error), sys::box::kIconError);
    });
    if (!measured) return false;
    const std::vector<SpaceShortage> shortages =
        CheckMigrationSpace(measures, o.installMode(), o.programDataDir, sys::Current<sys::VolumeInfo>());
    // Only an explicit Yes carries on with too little space; any other answer keeps the page.
    if (!shortages.empty() &&
        SetupMessageBox(QString::fromStdString(SpaceWarningText(shortages)), sys::box::kYesNo | sys::box::kIconWarning) !=
            sys::answer::kYes)
        return false;
    if (measures.targetExists) {
        const int answer = SetupMessageBox(ProductText(59), sys::box::kYesNoCancel | sys::box::kIconWarning);
        // Yes records 1 and No records 2, while Cancel keeps the page and leaves createBackup
        // alone.
        if (answer == sys::answer::kYes) o.createBackup = 1;
        else if (answer == sys::answer::kNo) o.createBackup = 2;
        else return false;
    }
    return true;
}

}  // namespace setup::wizard
