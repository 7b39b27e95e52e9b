// The Qt backend of the message boxes: a QMessageBox with the buttons, icon
// and default button of the type flags.  Setup's wizard has its boxes
// owned by the widget given (else by the active window); the host's have no
// owner window.  Call on the GUI thread.
#pragma once

#include "message_box.h"

class QWidget;

namespace platform::sys {

class QtMessageBoxes final : public MessageBoxes {
public:
    enum class Owner { ActiveWindow, None };
    explicit QtMessageBoxes(Owner owner = Owner::ActiveWindow) : ownerless_(owner == Owner::None) {}

    int Show(const std::string& text, const std::string& caption, unsigned type) override;
    // The owner of the boxes shown next; null: the active window.
    void SetOwner(QWidget* owner) { owner_ = owner; }

private:
    QWidget* owner_ = nullptr;
    bool ownerless_;
};

}  // namespace platform::sys
