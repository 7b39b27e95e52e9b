/*
 * Settles setup's language. EnsureLanguage keeps a language that is already set; otherwise it
 * presets the interface language, asks through the given runner, and either stores the choice and
 * loads its texts or records an error. RunLanguageDialog is the runner with the real dialog. The
 * language travels by reference, as the preselection going in and the choice coming out.
 */
#include "language_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "setup_app.h"
#include "setup_texts.h"

namespace setup::wizard {

CLanguageDialog::CLanguageDialog(int language, QWidget* parent) : QDialog(parent), list_(new QComboBox(this)) {
    setWindowTitle(ApplicationName());
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(DialogText(101, 2053), this);
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
    layout->addWidget(label);
    for (const LanguageEntry& entry : kLanguages) list_->addItem(LanguageName(entry.nameId), entry.language);
    // findData gives -1 for a language not listed; nothing is then selected, and accept waits for
    // a choice.
    list_->setCurrentIndex(list_->findData(language));
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(DialogText(101, 1), QDialogButtonBox::AcceptRole);
    buttons->addButton(DialogText(101, 2), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Without a selection the dialog stays open.
void CLanguageDialog::accept() {
    if (list_->currentIndex() < 0) return;
    chosen_ = list_->currentData().toInt();
    QDialog::accept();
}

int RunLanguageDialog(int& language) {
    // Widgets need an application object, so without one the answer is -1 before any is made.
    if (!qApp) return -1;
    CLanguageDialog dialog(language);
    if (dialog.exec() != QDialog::Accepted) return 0;
    language = dialog.Chosen();
    return 1;
}

bool EnsureLanguage(CSetupApp& app, const LanguageDialogRunner& runner) {
    SetupOptions& options = app.Options();
    if (options.language != 0) return true;
    options.SetLanguage(app.Facts().uiLanguage);
    // Read back from the options, so the runner starts from what SetLanguage stored.
    int language = options.language;
    const int result = runner(language);
    if (result < 0) {
        app.LogLine("Error showing UI.");
        app.SetError(1621);
        return false;
    }
    if (result == 0) {
        app.SetError(1602);
        return false;
    }
    options.SetLanguage(language);
    LoadSatellite(options.language, app.Facts().uiLanguage);
    return true;
}

}  // namespace setup::wizard
