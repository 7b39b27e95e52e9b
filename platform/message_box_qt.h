// The message boxes of setup's wizard: a QMessageBox with the buttons, icon
// and default button of the type flags, owned by the widget given (else by
// the active window).  Call on the GUI thread.
#pragma once

#include "message_box.h"

class QWidget;

namespace platform::sys {

class QtMessageBoxes final : public MessageBoxes {
public:
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
    // The owner of the boxes shown next; null: the active window.
    void SetOwner(QWidget* owner) { owner_ = owner; }

private:
    QWidget* owner_ = nullptr;
};

}  // namespace platform::sys
