/*
 * Fills the instance combos and the server browse dialog from one finder, and adds what its
 * network search finds later. A combo is filled with FillInstanceCombo, which puts the browse item
 * last, and StartComboSearch then inserts finds above that item. ChooseInstance turns the current
 * item into a name; for the browse item it runs the dialog and, after OK, fills the combo again,
 * because the dialog clears the shared finder. Search callbacks never touch a widget themselves
 * but post the work through PostToObject.
 */
#include "instance_browsing.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <memory>

#include "setup_app.h"
#include "setup_texts.h"
#include "wizard.h"

namespace setup::wizard {

using server::ServerEntryPtr;

server::CSQLServerFinder& ApplicationFinder(CSetupApp& app) {
    // The first call decides which application object the finder is built with; the argument of
    // later calls is ignored.
    static std::unique_ptr<server::CSQLServerFinder> finder;
    if (!finder) finder = std::make_unique<server::CSQLServerFinder>(app);
    return *finder;
}

CInstanceCombo::CInstanceCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    // With the default policy Enter would append the typed text below the browse item, as an item
    // without an entry, and ChooseInstance would take it for the browse item.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(10);
}

void CInstanceCombo::showPopup() {
    emit dropDown();
    QComboBox::showPopup();
}

CInstanceCombo* MakeInstanceCombo(QWidget* parent) { return new CInstanceCombo(parent); }

ServerEntryPtr InstanceEntry(const QComboBox& combo, int index) {
    // An index of -1, meaning typed text without a selected item, ends here. The browse item
    // passes the check but carries no data, so its value converts to a null pointer.
    if (index < 0 || index >= combo.count()) return nullptr;
    return combo.itemData(index).value<ServerEntryPtr>();
}

void FillInstanceCombo(QComboBox& combo, server::CSQLServerFinder& finder) {
    // Clearing the combo and adding the first item both change the current index; blocked signals
    // keep slots from taking that for a choice.
    const QSignalBlocker block(combo);
    combo.clear();
    finder.ForEachEntry([&](const ServerEntryPtr& entry) {
        combo.addItem(QString::fromStdString(entry->GetName()), QVariant::fromValue(entry));
    });
    combo.addItem(Text(26));
}

void InsertFoundInstance(QComboBox& combo, const ServerEntryPtr& entry) {
    const QSignalBlocker block(combo);
    // Typed text is remembered only while no item is selected, and is put back below if the
    // insertion disturbed it.
    const QString edit = combo.currentIndex() < 0 ? combo.currentText() : QString();
    // With four items the new one goes to index 3 and the browse item moves to 4; an empty combo
    // gives index 0.
    combo.insertItem(std::max(0, combo.count() - 1), QString::fromStdString(entry->GetName()),
                     QVariant::fromValue(entry));
    combo.setMaxVisibleItems(10);
    if (!edit.isEmpty() && combo.currentIndex() < 0) combo.setEditText(edit);
}

bool StartComboSearch(server::CSQLServerFinder& finder, QComboBox& combo) {
    const QPointer<QComboBox> target(&combo);
    return finder.StartSearch(
        [target](const ServerEntryPtr& entry, void*) {
            PostToObject(target, [entry](QComboBox* c) { InsertFoundInstance(*c, entry); });
        },
        nullptr, &combo);
}

bool ChooseInstance(QComboBox& combo, server::CSQLServerFinder& finder, QWidget* parent, QString& name) {
    const int index = combo.currentIndex();
    // No selected item means the name was typed, so `name` already holds it.
    if (index < 0) return true;
    if (InstanceEntry(combo, index)) {
        name = combo.itemText(index);
        return true;
    }
    CBrowseForServerDialog dialog(finder, parent);
    if (dialog.exec() == QDialog::Accepted) {
        FillInstanceCombo(combo, finder);
        name = dialog.GetSelectedServer();
        return true;
    }
    // A cancel after SRV1 was given leaves `name` at SRV1 and answers true; without a name the
    // browse item is deselected, so that it does not stand as the choice.
    if (name.isEmpty()) {
        const QSignalBlocker block(combo);
        combo.setCurrentIndex(-1);
        return false;
    }
    return true;
}

// ---- CBrowseForServerDialog ----

CBrowseForServerDialog::CBrowseForServerDialog(server::CSQLServerFinder& finder, QWidget* parent)
    : QDialog(parent), finder_(finder) {
    setObjectName(QStringLiteral("dialog117"));
    setWindowTitle(DialogText(kDialogId, 0));
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(DialogText(kDialogId, 2042), this);
    label_->setObjectName(QStringLiteral("c2042"));
    layout->addWidget(label_);
    layout->addWidget(new QLabel(DialogText(kDialogId, 2036), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("c2041"));
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // OnTimer appends its dots to this undotted text, so they do not pile up.
    labelText_ = label_->text();
    finder_.Clear();
    finder_.DiscoverLocalInstances();
    finder_.ForEachEntry([this](const ServerEntryPtr& entry) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry->GetName()), list_);
        item->setData(Qt::UserRole, QVariant::fromValue(entry));
    });
    const QPointer<CBrowseForServerDialog> self(this);
    finder_.StartSearch(
        [self](const ServerEntryPtr& entry, void*) {
            PostToObject(self, [entry](CBrowseForServerDialog* d) {
                auto* item = new QListWidgetItem(QString::fromStdString(entry->GetName()), d->list_);
                item->setData(Qt::UserRole, QVariant::fromValue(entry));
            });
        },
        [self](void*) {
            PostToObject(self, [](CBrowseForServerDialog* d) {
                d->label_->hide();
                d->timer_.stop();
            });
        },
        this);
    connect(&timer_, &QTimer::timeout, this, [this] { OnTimer(); });
    timer_.start(500);
    ok_->setEnabled(false);
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { ok_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (!list_->selectedItems().isEmpty()) accept();
    });
}

// Covers a dialog destroyed without accept or reject. The finder is held by reference and must
// outlive the dialog.
CBrowseForServerDialog::~CBrowseForServerDialog() { finder_.StopSearch(); }

void CBrowseForServerDialog::OnTimer() {
    // Runs through 1, 2, 3 and back to 0 dots.
    dots_ = (dots_ + 1) % 4;
    label_->setText(labelText_ + QString(dots_, QLatin1Char('.')));
}

void CBrowseForServerDialog::accept() {
    const QList<QListWidgetItem*> items = list_->selectedItems();
    selected_ = items.isEmpty() ? QString() : items.front()->text();
    // The search stops before exec returns, because ChooseInstance then fills its combo from the
    // same finder.
    finder_.StopSearch();
    QDialog::accept();
}

void CBrowseForServerDialog::reject() {
    finder_.StopSearch();
    QDialog::reject();
}

}  // namespace setup::wizard
