/*
 * Lists the names it is given in a modal dialog and returns the user's decision as a number. The
 * rmForm flag fixes the layout at construction: two radio buttons with OK and Cancel, or Retry,
 * Ignore and Cancel. Clicks and outside callers both go through Press, and buttons, Esc and the
 * close box all end in Finish, which sets answer_ before the dialog closes.
 */
#include "setup/wizard/files_in_use_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "message_box.h"
#include "setup_texts.h"

namespace setup::wizard {

namespace answer = platform::sys::answer;

CFilesInUseDialog::CFilesInUseDialog(const std::vector<std::string>& names, bool rmForm, QWidget* parent)
    : QDialog(parent), rmForm_(rmForm), list_(new QListWidget(this)) {
    const int dialog = rmForm ? 107 : 108;
    setWindowTitle(ApplicationName());
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(DialogText(dialog, 2021), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    list_->setSortingEnabled(true);
    for (const std::string& name : names) list_->addItem(QString::fromStdString(name));
    list_->setMinimumSize(400, rmForm ? 150 : 190);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    auto add = [&](int id, int control, bool isDefault) {
        // With the action role the button box neither accepts nor rejects by itself, so the click
        // reaches Press alone.
        QPushButton* button = buttons->addButton(DialogText(dialog, control), QDialogButtonBox::ActionRole);
        button->setObjectName(QStringLiteral("b%1").arg(id));
        button->setDefault(isDefault);
        connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
    };
    if (rmForm) {
        close_ = new QRadioButton(DialogText(dialog, 2015), this);
        keep_ = new QRadioButton(DialogText(dialog, 2016), this);
        close_->setChecked(true);
        layout->addWidget(close_);
        layout->addWidget(keep_);
        add(answer::kOk, 1, true);
        add(answer::kCancel, 2, false);
    } else {
        add(answer::kRetry, 4, true);
        add(answer::kIgnore, 5, false);
        add(answer::kCancel, 2, false);
    }
    layout->addWidget(buttons);
}

void CFilesInUseDialog::Press(int id) {
    // This number only moves the radio choice and leaves the dialog open; in the classic form
    // keep_ is null and nothing happens.
    if (id == 2016) {
        if (keep_) keep_->setChecked(true);
        return;
    }
    // OK with "do not close" chosen is reported as Ignore, 5 instead of 1. close_ exists whenever
    // rmForm_ is set.
    if (rmForm_ && id == answer::kOk) return Finish(close_->isChecked() ? answer::kOk : answer::kIgnore);
    Finish(id);
}

void CFilesInUseDialog::Finish(int answerId) {
    answer_ = answerId;
    done(answerId);
}

// The inherited version would finish with Qt's own code 0, which is not one of the answers.
void CFilesInUseDialog::reject() { Finish(answer::kCancel); }

int CFilesInUseDialog::Run() {
    exec();
    return answer_;
}

}  // namespace setup::wizard
