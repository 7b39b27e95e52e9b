#include "dialog_owner_qt.h"

#include <QApplication>
#include <QWidget>

namespace platform {
namespace {

// A shown window that can own a dialog: neither a popup nor a frameless
// in-place editor, which close as soon as they lose the keyboard.
bool CanOwn(const QWidget* w) {
    if (!w || !w->isVisible() || !w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return false;
    return !w->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// `w` or the nearest window it lies in that can own a dialog.
QWidget* OwnerFrom(QWidget* w) {
    while (w && !CanOwn(w)) w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

}  // namespace

QWidget* DialogOwner() {
    if (QWidget* modal = OwnerFrom(QApplication::activeModalWidget())) return modal;
    if (QWidget* active = OwnerFrom(QApplication::activeWindow())) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (CanOwn(w) && w->windowType() == Qt::Window && !w->parentWidget()) return w;
    return nullptr;
}

}  // namespace platform
