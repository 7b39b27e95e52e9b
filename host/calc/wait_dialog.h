// The busy indicator shown while a plug-in computes ("Bitte warten..." with
// the hourglass cursor).  The views provide the real dialog; without one
// nothing is shown.
#pragma once

namespace host {

class WaitDialog {
public:
    virtual ~WaitDialog() = default;
    // Shows the dialog and the busy cursor; the user cannot edit meanwhile.
    virtual void Open() = 0;
    // Restores the arrow cursor and closes the dialog.
    virtual void Close() = 0;
};

// Keeps a wait dialog open for the lifetime of the scope (none for null).
class WaitDialogScope {
public:
    explicit WaitDialogScope(WaitDialog* dialog) : dialog_(dialog) {
        if (dialog_) dialog_->Open();
    }
    ~WaitDialogScope() { Close(); }
    void Close() {
        if (dialog_) dialog_->Close();
        dialog_ = nullptr;
    }
    WaitDialogScope(const WaitDialogScope&) = delete;
    WaitDialogScope& operator=(const WaitDialogScope&) = delete;

private:
    WaitDialog* dialog_;
};

}  // namespace host
