// The initialization, licence, readme, install mode, upgrade, maintenance
// and finish pages.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QTextBrowser>
#include <atomic>
#include <thread>
#include <vector>

#include "install_mode.h"
#include "package_action.h"
#include "wizard.h"

namespace setup::wizard {

// A push button of a page, at least 100 × 28.
QPushButton* MakePushButton(const QString& text);

// The overlay pictures of the initialization and finish pages (0: none) by
// whether the primary (P) and option (O) package files are present and
// whether the option is installed.
int InitializationOverlay(bool primaryPresent, bool optionPresent, bool optionInstalled);
int FinishOverlay(bool primaryPresent, bool optionPresent, bool optionInstalled);
// The finish page's text number for the products' actions and the setup
// state; 0 when neither product has an action.
int FinishTextId(PackageAction primaryAction, PackageAction optionAction, int state);
// Whether that text reports the option's action (and names the option)
// rather than the primary product's.
bool FinishTextNamesOption(PackageAction primaryAction, PackageAction optionAction);

// The licence or readme text (":/setup/texts/<name>.<language>.html") in
// the language's table language, else in English; empty when missing.
QString LoadLocalizedText(const QString& name, int language, int uiLanguage);

// Where the background picture of the initialization and finish pages has
// the maker's logo (bottom right): no control stands there.
inline QRect LogoArea() { return QRect(480, 360, 70, 70); }

// A page with a picture of its own behind it (the initialization and
// finish pages): the background picture with an optional overlay blended
// over it by its own alpha.
class CPicturePage : public CBaseWizardPage {
    Q_OBJECT
public:
    using CBaseWizardPage::CBaseWizardPage;
    int OverlayId() const { return overlayId_; }

protected:
    void LoadPictures(int overlayId);
    void paintEvent(QPaintEvent* event) override;

private:
    QImage background_, overlay_;
    int overlayId_ = 0;
};

class CInitializationPage : public CPicturePage {
    Q_OBJECT
public:
    CInitializationPage(WizardContext& context, CSetupWizard& wizard);
    ~CInitializationPage() override;
    bool OnSetActive() override;
    // The least time the page stays, in milliseconds.
    int minimumMs = 3000;

private:
    void OnCheckFinished();
    std::thread check_;
    std::atomic<int> checkResult_{0};
};

// The shared skip rule of the licence, readme and install mode pages.
class CSkippablePage : public CBaseWizardPage {
    Q_OBJECT
public:
    using CBaseWizardPage::CBaseWizardPage;
    bool OnSetActive() override;
};

class CLicensePage : public CSkippablePage {
    Q_OBJECT
public:
    CLicensePage(WizardContext& context, CSetupWizard& wizard);
};

class CReadmePage : public CSkippablePage {
    Q_OBJECT
public:
    CReadmePage(WizardContext& context, CSetupWizard& wizard);
};

class CInstallModePage : public CSkippablePage {
    Q_OBJECT
public:
    CInstallModePage(WizardContext& context, CSetupWizard& wizard);
    int OnWizardNext() override;

private:
    void ChooseMode(InstallMode mode);
};

class CUpgradePage : public CBaseWizardPage {
    Q_OBJECT
public:
    CUpgradePage(WizardContext& context, CSetupWizard& wizard);
    bool OnSetActive() override;
};

// The tops of n stacked buttons of one height at the first button's place,
// in the column from top to bottom (the resource places of three).
std::vector<int> StackButtons(int top, int bottom, int height, int n);

class CMaintenancePage : public CBaseWizardPage {
    Q_OBJECT
public:
    CMaintenancePage(WizardContext& context, CSetupWizard& wizard);
    // The ids of the buttons shown, top to bottom.
    std::vector<int> ShownButtons() const;

private:
    void Modify();
    void Repair();
    void Remove();
    void RemoveOption();
    void InstallOption();
    bool primarySourcePresent_ = false;
    bool optionSourcePresent_ = false;
};

class CFinishPage : public CPicturePage {
    Q_OBJECT
public:
    CFinishPage(WizardContext& context, CSetupWizard& wizard);
    bool OnSetActive() override;
    void OnQueryCancel() override;
    void OnInterrupt() override;
};

}  // namespace setup::wizard
