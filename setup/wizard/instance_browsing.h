// The database instance combos of the tabs and the dialog "Browse for
// Servers": both list the instance finder's entries, and both grow while
// the finder searches the network.  The finder reports on its own thread;
// its reports reach the widgets as queued calls on the GUI thread, guarded
// so that none reaches a widget that is gone.
#pragma once

#include <QCoreApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "server_finder.h"

Q_DECLARE_METATYPE(setup::server::ServerEntryPtr)

namespace setup {
class CSetupApp;
}

namespace setup::wizard {

// The one finder of the program, made on first use for the application.
server::CSQLServerFinder& ApplicationFinder(CSetupApp& app);

// An editable instance combo that matches names exactly: a name selects
// only the item equal to it (without regard to case) and is never
// completed to a longer one, so SERVER never selects SERVER\INSTANCE.
class CInstanceCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CInstanceCombo(QWidget* parent = nullptr);
    void showPopup() override;

signals:
    // The list is about to open.
    void dropDown();
};
CInstanceCombo* MakeInstanceCombo(QWidget* parent);
// The finder's entry of an item; null for "<Browse for more...>" (and for
// no item).
server::ServerEntryPtr InstanceEntry(const QComboBox& combo, int index);
// Empties the combo, adds the finder's entries in its order and the item
// "<Browse for more...>" last.
void FillInstanceCombo(QComboBox& combo, server::CSQLServerFinder& finder);
// Inserts an entry found by the search above "<Browse for more...>".
void InsertFoundInstance(QComboBox& combo, const server::ServerEntryPtr& entry);
// Starts the finder's network search for a combo: each instance found is
// inserted above "<Browse for more...>" on the GUI thread, and only while
// the combo exists.
bool StartComboSearch(server::CSQLServerFinder& finder, QComboBox& combo);

// Calls `call` on the GUI thread for the object, later, when it still
// exists then.  Safe from any thread; the guard is made on the GUI thread
// beforehand (making it touches the object).
template <class T, class F>
void PostToObject(const QPointer<T>& guard, F call) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [guard, call = std::move(call)]() mutable {
            if (guard) call(guard.data());
        },
        Qt::QueuedConnection);
}

class CBrowseForServerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 117;
    CBrowseForServerDialog(server::CSQLServerFinder& finder, QWidget* parent = nullptr);
    ~CBrowseForServerDialog() override;
    QString GetSelectedServer() const { return selected_; }
    QListWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }
    QLabel* Label() const { return label_; }

    void accept() override;
    void reject() override;

private:
    void OnTimer();

    server::CSQLServerFinder& finder_;
    QListWidget* list_;
    QLabel* label_;
    QPushButton* ok_;
    QTimer timer_;
    QString labelText_, selected_;
    int dots_ = 0;
};

// What the tabs with an instance combo do when an item is chosen: the
// instance of the item, or for "<Browse for more...>" the browse dialog's
// choice (the combo filled again).  false when the dialog was cancelled
// with no name yet (the combo then has no selection); `name` is then
// unchanged, as it is on a cancel with a name.
bool ChooseInstance(QComboBox& combo, server::CSQLServerFinder& finder, QWidget* parent, QString& name);

}  // namespace setup::wizard
