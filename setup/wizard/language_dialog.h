// The choice of setup's language before the wizard starts.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;

namespace setup {
class CSetupApp;
}

namespace setup::wizard {

class CLanguageDialog : public QDialog {
    Q_OBJECT
public:
    // Lists the seven languages, each in its own writing, with `language`
    // selected.
    CLanguageDialog(int language, QWidget* parent = nullptr);
    QComboBox* List() const { return list_; }
    // The chosen language after OK.
    int Chosen() const { return chosen_; }
    void accept() override;

private:
    QComboBox* list_;
    int chosen_ = 0;
};

// How the dialog is run: answers the modal result (1 OK with the choice in
// `language`, 0 cancelled or closed, -1 it could not be shown).
using LanguageDialogRunner = std::function<int(int& language)>;
// Runs the real dialog.
int RunLanguageDialog(int& language);

// Makes sure a language is chosen: a set language answers true; otherwise
// the dialog asks, preselecting the user's interface language.  OK sets the
// language and loads its table; cancel sets the error 1602, a dialog that
// cannot be shown logs "Error showing UI." and sets 1621; both answer
// false.
bool EnsureLanguage(CSetupApp& app, const LanguageDialogRunner& runner);

}  // namespace setup::wizard
