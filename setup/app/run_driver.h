// A scripted user for whole-program tests.  Only on a test root
// (TALDRIN_SETUP_ROOT set), TALDRIN_SETUP_DRIVE gives what the user does on
// each page, "page:step,step;page:step": "check <control>", "click
// <control>", "type <control> <percent-encoded text>" (an edit or an
// editable combo), "select <control> <index>" (a combo), "tab <position>"
// and "tabs" (a picture of each tab of the customize page, in turn),
// "close" (the close box), "language <id>" and "ok" / "cancel" on the
// language dialog (page 101); TALDRIN_SETUP_SHOTS names a folder that gets
// "<page>.png", a picture of each page as it is shown ("<page>-<tab>.png"
// for the tabs);
// TALDRIN_SETUP_ANSWERS lists the answers of the message boxes
// ("6,7"), which are then written to standard error and never shown.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "message_box.h"

class QWidget;

namespace setup::wizard {
class CSetupWizard;
}

namespace setup::app {

class RunDriver {
public:
    // Null when the program is not driven.
    static std::unique_ptr<RunDriver> FromEnvironment();

    // Drives the wizard: each shown page gets its picture and steps.
    void Attach(wizard::CSetupWizard& wizard);
    // Runs the language dialog by the script; the dialog's result.
    int RunLanguageDialog(int& language);
    platform::sys::MessageBoxes* Boxes() { return boxes_.get(); }

private:
    void Shoot(QWidget& widget, int page) const;
    void Shoot(QWidget& widget, const QString& name) const;
    void Perform(QWidget& widget, int page);

    std::map<int, std::vector<QString>> steps_;
    QString shots_;
    std::unique_ptr<platform::sys::MessageBoxes> boxes_;
};

}  // namespace setup::app
