/*
 * Opens and closes a popup with popup_ as the open flag, so a repeated Open or Close does nothing
 * and the override cursor, which Qt keeps on a stack, is pushed and popped in pairs.
 */
#include "wait_dialog_qt.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "string_table.h"

namespace views {

CWaitDlg::~CWaitDlg() { Close(); }

void CWaitDlg::Open() {
    if (popup_) return;
    auto* frame = new QFrame(owner_, Qt::Popup | Qt::FramelessWindowHint);
    frame->setFrameShape(QFrame::Box);
    frame->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(frame);
    const std::u16string text = platform::StringText(3021);
    auto* label = new QLabel(QString::fromStdU16String(text), frame);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    frame->resize(150, 60);
    if (owner_) {
        const QPoint centre = owner_->mapToGlobal(owner_->rect().center());
        frame->move(centre - QPoint(frame->width() / 2, frame->height() / 2));
    }
    frame->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The popup has to be painted here, before the caller goes on computing without an event loop;
    // user input stays queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    popup_ = frame;
}

void CWaitDlg::Close() {
    if (!popup_) return;
    QApplication::restoreOverrideCursor();
    delete popup_;
    popup_ = nullptr;
}

}  // namespace views
