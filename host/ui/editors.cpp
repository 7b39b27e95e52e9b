/*
 * Edits one value in place, with a line edit for numbers or a combo box for choices laid over the
 * list cell. The constructor looks up the selected row's record and fills the control; typing
 * redraws the parameter's label in the scheme view as a preview, and the record is written in
 * accept(). Closing goes through accept() or reject(), which share closing_ so that the first one
 * wins. That flag is never reset, so a dialog object serves a single edit. The list must outlive
 * the editor, whose destructor still asks it for its kind.
 */
#include "editors.h"

#include "app.h"
#include "notes.h"
#include "value_lists.h"
#include "scheme_view.h"
#include "widgets_common.h"

#include <QKeyEvent>
#include <QTimer>

namespace ui {

namespace {

// A combo box that reports every close-up of its drop-down list, however
// the list was closed.
class CloseUpCombo : public QComboBox {
public:
    CloseUpCombo(QWidget* parent, std::function<void()> closedUp)
        : QComboBox(parent), closedUp_(std::move(closedUp)) {}
    // The base call comes first, so the list is already closed when the callback runs.
    void hidePopup() override {
        QComboBox::hidePopup();
        closedUp_();
    }

private:
    std::function<void()> closedUp_;
};

views::CShemesViewCtrl* Scheme() {
    auto* app = TheApp();
    return app ? app->schemeView : nullptr;
}

}  // namespace

// The list decides between the parameter and option class, the kind decides the rest. Listing
// leaves the switch and is served by the final return, so every path yields an editor. The list is
// also the dialog's Qt parent: release the returned pointer before the list is destroyed, or the
// dialog is deleted twice.
std::unique_ptr<CInPlaceEditDlg> CInPlaceEditDlg::Create(CValueListCtrl* list, EditorKind kind) {
    const bool params = list->Kind() == ListKind::Parameters;
    switch (kind) {
    case EditorKind::Decimal:
        return params ? std::unique_ptr<CInPlaceEditDlg>(new CDecimalParamsDlg(list))
                      : std::unique_ptr<CInPlaceEditDlg>(new CDecimalOptionDlg(list));
    case EditorKind::Integer:
        return params ? std::unique_ptr<CInPlaceEditDlg>(new CIntegerParamsDlg(list))
                      : std::unique_ptr<CInPlaceEditDlg>(new CIntegerOptionDlg(list));
    case EditorKind::Listing:
        break;
    }
    return params ? std::unique_ptr<CInPlaceEditDlg>(new CListingParamsDlg(list))
                  : std::unique_ptr<CInPlaceEditDlg>(new CListingOptionDlg(list));
}

CInPlaceEditDlg::CInPlaceEditDlg(CValueListCtrl* list, EditorKind kind)
    // Not a popup window, which would close itself on a click outside: the
    // editor stays open until it is confirmed or cancelled.
    : QDialog(list, Qt::Dialog | Qt::FramelessWindowHint), list_(list), kind_(kind) {
    setModal(true);
    SetResourceId(this, kind == EditorKind::Listing ? 3003 : 3001);
    row_ = list->SelectedRow();
    record_ = row_ >= 0 ? list->RecordOfRow(row_) : -1;
    auto* app = TheApp();
    if (kind != EditorKind::Listing && app) unitSystem_ = UnitSystem(app->Input());

    if (kind == EditorKind::Listing) {
        combo_ = new CloseUpCombo(this, [this] {
            // Accepting waits for the next turn of the event loop, so that the combo box finishes
            // handling the choice before its index is read. Closing the list without a new choice
            // confirms the old one. With the dialog as context, the call is dropped if the dialog
            // is gone by then.
            QTimer::singleShot(0, this, [this] { accept(); });
        });
        SetResourceId(combo_, 5061);
        combo_->setFont(ArialFont(10));
        combo_->setMaxVisibleItems(8);
    } else {
        edit_ = new QLineEdit(this);
        SetResourceId(edit_, 5001);
        // textEdited reports typing but not setText, so filling in the initial text below does not
        // redraw the label.
        connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) { OnTextChanged(t); });
    }
    // Without a valid record the control stays empty, and accept() later writes nothing. The code
    // below uses the application object unchecked and depends on this return.
    if (!Valid()) return;

    const RecordFields r = Record(app->Input(), list->Kind(), record_);
    if (kind == EditorKind::Decimal) initialText_ = FormatShort(*r.value / Factor());
    else if (kind == EditorKind::Integer) initialText_ = FormatInt(*r.intValue);
    if (edit_) {
        edit_->setText(initialText_);
        edit_->selectAll();
    }
    if (combo_) {
        // The choices end at the first empty text. A stored index outside them, such as 5 with
        // three choices, shows no selection.
        for (int j = 0;; ++j) {
            const QString choice = ChoiceText(j, r.choices);
            if (choice.isEmpty()) break;
            combo_->addItem(choice);
        }
        combo_->setCurrentIndex(*r.choiceIndex >= 0 && *r.choiceIndex < combo_->count() ? *r.choiceIndex : -1);
    }
    if (ForParameters() && kind != EditorKind::Listing && Scheme()) Scheme()->SetHighlightedParameter(record_);
}

CInPlaceEditDlg::~CInPlaceEditDlg() {
    // Takes the highlight away however the editor ended, even if it was destroyed without being
    // confirmed or cancelled.
    if (ForParameters() && kind_ != EditorKind::Listing && Scheme()) Scheme()->SetHighlightedParameter(-1);
}

bool CInPlaceEditDlg::ForParameters() const { return list_->Kind() == ListKind::Parameters; }

bool CInPlaceEditDlg::Valid() const {
    auto* app = TheApp();
    return app && record_ >= 0 && record_ < RecordCount(app->Input(), list_->Kind());
}

// Stored value divided by shown value: with a factor of 25.4, a stored 12.7 is shown as 0.5. Call
// it only when Valid() holds, as the application object is not checked here.
double CInPlaceEditDlg::Factor() const {
    const RecordFields r = Record(TheApp()->Input(), list_->Kind(), record_);
    return ConversionFactor(unitSystem_, r.fieldType, r.unit);
}

void CInPlaceEditDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (row_ < 0) return;
    const QRect cell = list_->ValueCellOnScreen(row_);
    setGeometry(cell);
    if (edit_) {
        // The offsets push the control's frame outside the dialog, which clips it. For a cell 100
        // wide the line edit covers -1 to 99 and ends flush on the right; the combo box is one
        // pixel wider and loses its right edge too.
        edit_->setGeometry(-1, -2, cell.width() + 1, cell.height() + 2);
        edit_->setFocus();
    }
    if (combo_) {
        // The closed combo box fills the cell; its list opens below it.
        combo_->setGeometry(-1, -2, cell.width() + 2, cell.height() + 2);
        combo_->setFocus();
    }
}

void CInPlaceEditDlg::keyPressEvent(QKeyEvent* event) {
    // The dialog has no default button for QDialog to press on Enter, so the key is handled here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape cancels
}

void CInPlaceEditDlg::OnTextChanged(const QString& text) {
    if (ForParameters() && Valid() && Scheme()) Scheme()->DrawLabel(record_, text);
}

// Reads the record afresh, so the typed preview gives way to the value actually held, whether it
// was changed, refused or cancelled. Needs Valid() to hold.
void CInPlaceEditDlg::ShowStoredValue() {
    const RecordFields r = Record(TheApp()->Input(), list_->Kind(), record_);
    const QString text = ValueColumnText(r, unitSystem_);
    list_->SetValueText(row_, text);
    if (Scheme()) {
        Scheme()->SetHighlightedParameter(-1);
        Scheme()->DrawLabel(record_, text);
    }
}

void CInPlaceEditDlg::accept() {
    // The combo box may report closing more than once, and each report queues an accept(); later
    // ones end here.
    if (closing_) return;
    closing_ = true;
    if (Valid()) {
        // The fields point into the application's input, so assigning through them changes the
        // record at once.
        const RecordFields r = Record(TheApp()->Input(), list_->Kind(), record_);
        if (kind_ == EditorKind::Listing) {
            *r.choiceIndex = combo_->currentIndex();
            views::ClearStatusNote(list_);
        } else {
            // An unchanged text keeps the stored value (the shown text is
            // rounded); a text that does not read whole as a number leaves
            // the value as it was rather than storing a truncated number.
            const QString text = edit_->text().left(511);
            QString note;
            if (text != initialText_) {
                // The note names the kept value as the list shows it.
                const QString kept = ValueColumnText(r, unitSystem_);
                if (kind_ == EditorKind::Decimal) {
                    // Parsing goes into a local, so a failed attempt cannot disturb the record.
                    double v;
                    if (ParseDecimal(text, &v, Factor())) *r.value = v;
                    else note = views::NotANumberNote(text, kept);
                } else {
                    int v;
                    const CountRange range = CountRangeOf(r);
                    if (!ParseInteger(text, &v)) note = views::NotANumberNote(text, kept);
                    else if (v < range.lowest || v > range.highest)
                        note = views::OutOfRangeNote(text, FormatInt(range.lowest), FormatInt(range.highest), kept);
                    else *r.intValue = v;
                }
            }
            // The editor closes as always; the status bar tells what was
            // kept, so that nobody believes the text was taken, and an
            // accepted edit takes an earlier note away.
            refused_ = !note.isEmpty();
            if (refused_) views::ShowStatusNote(list_, note);
            else views::ClearStatusNote(list_);
            if (ForParameters()) ShowStoredValue();
        }
    }
    QDialog::accept();
}

void CInPlaceEditDlg::reject() {
    if (closing_) return;
    closing_ = true;
    // Typing has changed the label in the scheme view but not the record, so cancelling has to
    // draw the stored value again. A choice list has no such preview.
    if (Valid() && ForParameters() && kind_ != EditorKind::Listing) ShowStoredValue();
    QDialog::reject();
}

}  // namespace ui
