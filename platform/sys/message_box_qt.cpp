/*
 * Shows a message box through Qt by translating the type flags into Qt's buttons and icon, and the
 * pressed button back into an answer number. The button list of BoxButtons drives every step, so
 * the answer returned is normally one of its entries.
 */
#include "message_box_qt.h"

#include "dialog_owner_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::sys {
namespace {

QMessageBox::StandardButton ButtonOf(int answerId) {
    switch (answerId) {
    case answer::kOk: return QMessageBox::Ok;
    case answer::kCancel: return QMessageBox::Cancel;
    case answer::kAbort: return QMessageBox::Abort;
    case answer::kRetry: return QMessageBox::Retry;
    case answer::kIgnore: return QMessageBox::Ignore;
    case answer::kYes: return QMessageBox::Yes;
    default: return QMessageBox::No;
    }
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (BoxIcon(type)) {
    case box::kIconError: return QMessageBox::Critical;
    case box::kIconQuestion: return QMessageBox::Question;
    case box::kIconWarning: return QMessageBox::Warning;
    case box::kIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int QtMessageBoxes::Show(const std::string& text, const std::string& caption, unsigned type) {
    QWidget* owner = nullptr;
    switch (ownerKind_) {
    // Only this kind looks at the widget given to SetOwner.
    case Owner::ActiveWindow: owner = owner_ ? owner_ : QApplication::activeWindow(); break;
    case Owner::Dialog: owner = DialogOwner(); break;
    case Owner::None: break;
    }
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, owner);
    const std::vector<int> answers = BoxButtons(type);
    for (int a : answers) box.addButton(ButtonOf(a));
    // Qt looks the default and escape buttons up among those already in the box, so they must be
    // added first.
    box.setDefaultButton(ButtonOf(DefaultAnswer(type)));
    // Esc and the close box answer Cancel where there is one, else the
    // only button (as the Windows box does for OK alone).
    for (int a : answers)
        if (a == answer::kCancel || answers.size() == 1) box.setEscapeButton(ButtonOf(a));
    // Blocks in an event loop of its own until the box is closed.
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    for (int a : answers)
        if (pressed == box.button(ButtonOf(a))) return a;
    // Reached when the box closed without one of its buttons being recorded as clicked.
    return answers.size() == 1 ? answers.front() : answer::kCancel;
}

}  // namespace platform::sys
