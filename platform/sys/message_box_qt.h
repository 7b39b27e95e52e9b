// The Qt backend of the message boxes: a QMessageBox with the buttons, icon
// and default button of the type flags.  Setup's wizard has its boxes
// owned by the widget given (else by the active window); the host's by the
// window they belong to (dialog_owner_qt.h), so that they open in front of
// it and centred on it.  Call on the GUI thread.
#pragma once

#include "message_box.h"

class QWidget;

namespace platform::sys {

class QtMessageBoxes final : public MessageBoxes {
public:
    // ActiveWindow: the widget given, else the active window.  Dialog: the
    // modal dialog in front, else the active or the main window.
    enum class Owner { ActiveWindow, None, Dialog };
    explicit QtMessageBoxes(Owner owner = Owner::ActiveWindow) : ownerKind_(owner) {}

    int Show(const std::string& text, const std::string& caption, unsigned type) override;
    // The owner of the boxes shown next; null: the active window.
    void SetOwner(QWidget* owner) { owner_ = owner; }

private:
    QWidget* owner_ = nullptr;
    Owner ownerKind_;
};

}  // namespace platform::sys
