// The pages of a run, created by the frame.
#include "customize_page.h"
#include "pages.h"
#include "progress_page.h"
#include "wizard.h"

namespace setup::wizard {

// Turns the page ids PagesFor picks into page objects, added in that list's order, each built on
// the shared context and on the wizard itself.
void CSetupWizard::AddPages() {
    WizardProducts& products = context_.products;
    // The actions are read once, here, so one set after this call does not change which pages were
    // added.
    const std::vector<int> ids = PagesFor(products.GetAction(Product::Primary), products.GetAction(Product::Option),
                                          products.SourceExists(Product::Primary));
    for (int id : ids) {
        switch (id) {
        case kInitializationPage: AddPage(new CInitializationPage(context_, *this)); break;
        case kReadmePage: AddPage(new CReadmePage(context_, *this)); break;
        case kLicensePage: AddPage(new CLicensePage(context_, *this)); break;
        case kInstallModePage: AddPage(new CInstallModePage(context_, *this)); break;
        case kUpgradePage: AddPage(new CUpgradePage(context_, *this)); break;
        case kMaintenancePage: AddPage(new CMaintenancePage(context_, *this)); break;
        case kCustomizePage: AddPage(new CCustomizePage(context_, *this)); break;
        case kProgressPage: AddPage(new CProgressPage(context_, *this)); break;
        case kFinishPage: AddPage(new CFinishPage(context_, *this)); break;
        // An id without a case is passed over silently, so a new page needs its own case above.
        default: break;
        }
    }
}

}  // namespace setup::wizard
