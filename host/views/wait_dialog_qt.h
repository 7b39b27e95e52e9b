// The wait dialog shown while a plug-in computes: a centred popup without
// caption, with a thin border and the text "Bitte warten...", and the
// hourglass cursor.
#pragma once

#include <QPointer>
#include <QWidget>

#include "wait_dialog.h"

namespace views {

class CWaitDlg final : public host::WaitDialog {
public:
    // `owner` is the view that calculates; the popup is centred over it.
    explicit CWaitDlg(QWidget* owner) : owner_(owner) {}
    ~CWaitDlg() override;
    void Open() override;
    void Close() override;
    bool IsOpen() const { return popup_ != nullptr; }

private:
    QPointer<QWidget> owner_;
    QWidget* popup_ = nullptr;
};

}  // namespace views
