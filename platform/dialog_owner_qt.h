// The window a dialog of the program belongs to.  A dialog, file chooser or
// message box given it as parent is transient for it: the window manager
// keeps it in front of that window (also of one that stays on top) and Qt
// opens it centred on it.
#pragma once

class QWidget;

namespace platform {

// The modal dialog in front (a box asked from within a dialog belongs to
// that dialog), else the active window, else the program's visible main
// window; null when no window is shown.  Frameless editors and popups are
// passed over for the window they lie in.
QWidget* DialogOwner();

}  // namespace platform
