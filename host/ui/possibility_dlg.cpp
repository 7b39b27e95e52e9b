/*
 * Lets the user tick the figure parts to be marked for the database and applies the ticks to the
 * technology result. ChoosePartsForDatabase first prepares the rows from the calculation state,
 * shows them in the modal dialog, and after OK hands the check states back by position. The state
 * is written only on that last path; a figure without database output and a cancelled dialog just
 * leave a note in the status bar.
 */
#include "possibility_dlg.h"

#include "calc_state.h"
#include "notes.h"
#include "string_table.h"
#include "widgets_common.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {
// The status-bar notes of the command: the figure offers no database output;
// "N of M parts marked as saved"; cancelled, nothing changed.
constexpr int kIdNoDatabaseOutput = 10220;
// Takes two values in this order: the number of checked rows, then the number of all rows.
constexpr int kIdDatabaseMarked = 10221;
constexpr int kIdDatabaseCancelled = 10222;
}  // namespace

CTaldrinPossibilityDlg::CTaldrinPossibilityDlg(const host::DatabaseChoice& choice, QWidget* parent)
    : QDialog(parent) {
    // Only the outer surface's id is tested; a choice with another id gets the title for the inner
    // surface.
    const bool outer = choice.dialogId == host::kDialogOuterSurface;
    SetResourceId(this, choice.dialogId);
    setWindowTitle(outer ? QString::fromUtf8("Ausgabe in Taldrin Datenbank / äußere Abwicklungsfläche")
                         : QString::fromUtf8("Ausgabe in Taldrin Datenbank / innere Abwicklungsfläche"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    SetResourceId(list_, 5031);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setStyleSheet(ListStyle(true));
    list_->setHeaderLabels({QString::fromStdU16String(platform::StringText(host::kIdColumnName)),
                            QString::fromStdU16String(platform::StringText(host::kIdColumnStatus))});
    list_->header()->setStretchLastSection(false);
    // Rows go in at the order of choice.rows and the list is not sorted, so row r of the list is
    // row r of the choice. CheckedRows and the later marking depend on this.
    for (const host::DatabaseRow& row : choice.rows) {
        auto* item = new QTreeWidgetItem(
            QStringList{QString::fromStdU16String(row.name), QString::fromStdU16String(platform::StringText(row.statusId))});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
        list_->addTopLevelItem(item);
    }
    layout->addWidget(list_);
    // Without marking boxes both pointers stay null, which accept() tests before it reads them.
    if (choice.markingBoxes) {
        powder_ = new QCheckBox(QString::fromUtf8("Ausgabe für gepulverte Elemente"), this);
        SetResourceId(powder_, 5182);
        powder_->setChecked(true);
        punch_ = new QCheckBox(QString::fromUtf8("Ausgabe für gekörnte Elemente"), this);
        SetResourceId(punch_, 5183);
        punch_->setChecked(true);
        layout->addWidget(powder_);
        layout->addWidget(punch_);
    }
    auto* buttons = new QHBoxLayout();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetResourceId(ok, 5991);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    SetResourceId(cancel, 5992);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The call is virtual, so OK runs the override below, which stores the box states before the
    // dialog closes.
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(480, 300);
}

// Gives one entry for each row, unchecked ones included: three rows with the middle one cleared
// give true, false, true.
std::vector<bool> CTaldrinPossibilityDlg::CheckedRows() const {
    std::vector<bool> checked;
    for (int r = 0; r < list_->topLevelItemCount(); ++r)
        checked.push_back(list_->topLevelItem(r)->checkState(0) == Qt::Checked);
    return checked;
}

// Runs for OK only; after a cancel both outputs keep their initial 1.
void CTaldrinPossibilityDlg::accept() {
    powderOutput = powder_ ? int(powder_->isChecked()) : 1;
    punchOutput = punch_ ? int(punch_->isChecked()) : 1;
    QDialog::accept();
}

// The second column gets the rounded-down half and the first the rest, so the two fill the width
// exactly: 301 pixels become 151 and 150. The header's own stretching is off, which leaves these
// widths in force.
void CTaldrinPossibilityDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = list_->viewport()->width();
    list_->setColumnWidth(0, w - w / 2);
    list_->setColumnWidth(1, w / 2);
}

void ChoosePartsForDatabase(host::CalcState& state, QWidget* parent) {
    const std::optional<host::DatabaseChoice> choice = host::PrepareDatabaseChoice(state.input, state.techResult);
    if (!choice) {
        views::ShowStatusNote(parent, views::FilledText(kIdNoDatabaseOutput, {}));
        return;
    }
    CTaldrinPossibilityDlg dialog(*choice, parent);
    if (dialog.DoModal() != QDialog::Accepted) {
        views::ShowStatusNote(parent, views::FilledText(kIdDatabaseCancelled, {}));
        return;
    }
    // The dialog is closed but not destroyed, so its rows can still be read.
    const std::vector<bool> checked = dialog.CheckedRows();
    // The vector carries no names, so a row is matched by its position alone.
    host::ApplyDatabaseChoice(state.techResult, checked);
    // With true, false, true the note gets 2 and 3. OK with no row checked also comes here and
    // reports 0.
    const auto marked = std::count(checked.begin(), checked.end(), true);
    views::ShowStatusNote(parent, views::FilledText(kIdDatabaseMarked, {QString::number(marked),
                                                                        QString::number(checked.size())}));
}

}  // namespace ui
