/*
 * Shows the records of the calculation input as two-column rows and lets the user change a value
 * in place. FillList walks the records, keeps those TakesPart admits and stores each record's
 * index in its row, so later calls get from a row back to its record. An edit runs from
 * EditSelected through EditRecord, which rewrites the row, copies the value to linked records and,
 * after a listing edit, refills both lists. The two lists find each other through pointers in the
 * application object, which their constructors set and their destructors clear.
 */
#include "value_lists.h"

#include "app.h"
#include "editors.h"
#include "icons.h"
#include "ui_text.h"
#include "scheme_view.h"
#include "widgets_common.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <set>

namespace ui {

namespace {

// Option rows whose id has this bit show the tree symbol.
constexpr int kTreeSymbolBit = 0x1000;
// Options with this id never get a row.
constexpr int kHiddenOptionId = 20;

QString NameText(const RecordFields& r, const QString& lengthWord, const QString& angleWord) {
    QString text = r.name;
    if (r.unit.isEmpty()) return text;
    text += QStringLiteral(", ");
    if (IsDecimalType(r.fieldType) && r.unit == u"L*UNITY") text += lengthWord;
    else if (IsDecimalType(r.fieldType) && r.unit == u"W*UNITY") text += angleWord;
    else text += r.unit;
    return text;
}

}  // namespace

CValueListCtrl::CValueListCtrl(ListKind kind, QWidget* parent) : QTreeWidget(parent), kind_(kind) {
    setFont(ArialFont(11));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setFrameShape(QFrame::Box);
    setIconSize(QSize(16, 16));
    setColumnCount(2);
    setStyleSheet(ListStyle(true));
    const bool params = kind == ListKind::Parameters;
    setHeaderLabels({InterfaceText(params ? 10003 : 10012), InterfaceText(params ? 10002 : 10011)});
    headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

// A record needs a passing visibility rule; options are also dropped for one field type and one
// id, an exception parameters do not have.
bool CValueListCtrl::TakesPart(int k) const {
    fw::CalcInput& in = TheApp()->Input();
    const RecordFields r = Record(in, kind_, k);
    if (!IsRuleVisible(in, r.visibility, kind_)) return false;
    if (kind_ == ListKind::Options && (r.fieldType == fw::PRCDIAG || r.id == kHiddenOptionId)) return false;
    return true;
}

void CValueListCtrl::FillList() {
    clear();
    auto* app = TheApp();
    if (!app) return;
    fw::CalcInput& in = app->Input();
    const int n = RecordCount(in, kind_);

    // A listing record whose choice lies past its choices shows its last one.
    for (int k = 0; k < n;) {
        RecordFields r = Record(in, kind_, k);
        const int choices = CountChoices(r.choices);
        // Choices "a|b|" with index 5 give index 1. With no choices the index becomes -1, which is
        // below the count of 0, so the restarted scan moves on.
        if (r.fieldType == fw::LISTING && TakesPart(k) && *r.choiceIndex >= choices) {
            *r.choiceIndex = choices - 1;
            CopyToLinked(in, kind_, k);
            // The changed choice, here and in linked records, can alter the visibility of records
            // already passed, so the scan starts over.
            k = 0;
            continue;
        }
        ++k;
    }

    const int units = UnitSystem(in);
    const QString lengthWord = InterfaceText(units == -1 ? 10015 : 10014);
    const QString angleWord = InterfaceText(10017);
    const QIcon blank = ResourceIcon(1107);
    const QIcon treeSymbol = ResourceIcon(1108);
    std::set<int> idsWithRow;
    for (int k = 0; k < n; ++k) {
        if (!TakesPart(k)) continue;
        const RecordFields r = Record(in, kind_, k);
        // Linked records share one row, which goes to the first that takes part. Hidden records
        // are skipped before this insert, so they do not use up the id; records with id 0 are
        // unlinked and get a row each.
        if (r.id != 0 && !idsWithRow.insert(r.id).second) continue;
        const QString name = NameText(r, lengthWord, angleWord);
        const bool hasValue = IsDecimalType(r.fieldType) || IsIntegerType(r.fieldType) || IsListingType(r.fieldType);
        const QString value = hasValue ? ValueColumnText(r, units) : name;
        auto* item = new QTreeWidgetItem(QStringList{name, value});
        item->setToolTip(0, name);  // the column may cut a long name short
        // Row numbers and record indexes drift apart once a record is skipped, so the row carries
        // its index for RecordOfRow.
        item->setData(0, Qt::UserRole, k);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setIcon(0, kind_ == ListKind::Options && (r.id & kTreeSymbolBit) ? treeSymbol : blank);
        addTopLevelItem(item);
    }
    if (kind_ == ListKind::Parameters && app->schemeView) app->schemeView->RedrawLabels();
}

int CValueListCtrl::SelectedRow() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    int row = -1;
    for (QTreeWidgetItem* item : items) {
        const int r = indexOfTopLevelItem(item);
        if (r >= 0 && (row < 0 || r < row)) row = r;
    }
    return row;
}

int CValueListCtrl::RecordOfRow(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

QString CValueListCtrl::ValueText(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(1) : QString();
}

void CValueListCtrl::SetValueText(int row, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(1, text);
}

QRect CValueListCtrl::ValueCellOnScreen(int row) const {
    const QRect cell = visualRect(model()->index(row, 1));
    return QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

void CValueListCtrl::EditSelected() {
    auto* app = TheApp();
    const int row = SelectedRow();
    if (!app || row < 0) return;
    scrollToItem(topLevelItem(row));
    const int k = RecordOfRow(row);
    // The row keeps the index from the last fill; if the input has fewer records by now, the edit
    // is dropped instead of reading past the array.
    if (k < 0 || k >= RecordCount(app->Input(), kind_)) return;
    const int type = Record(app->Input(), kind_, k).fieldType;
    if (IsDecimalType(type)) EditRecord(row, k, EditorKind::Decimal);
    else if (IsIntegerType(type)) EditRecord(row, k, EditorKind::Integer);
    else if (IsListingType(type)) EditRecord(row, k, EditorKind::Listing);
    setFocus();
}

void CValueListCtrl::EditRecord(int row, int k, EditorKind kind) {
    auto* app = TheApp();
    std::unique_ptr<CInPlaceEditDlg> dlg = CInPlaceEditDlg::Create(this, kind);
    if (dlg->DoModal() != QDialog::Accepted) return;
    const bool refused = dlg->Refused();
    fw::CalcInput& in = app->Input();
    // Read after the dialog closes, so the row text comes from what the record now holds, in the
    // shown unit and format, not from the typed text.
    const RecordFields r = Record(in, kind_, k);
    SetValueText(row, ValueColumnText(r, UnitSystem(in)));
    CopyToLinked(in, kind_, k);
    if (kind == EditorKind::Listing) {
        // The new choice may show or hide rows of both lists.
        CValueListCtrl* other = kind_ == ListKind::Parameters ? static_cast<CValueListCtrl*>(app->optionList)
                                                              : static_cast<CValueListCtrl*>(app->paramsList);
        // Refilling deletes the items, so the row number is stale from here on. The selection is
        // found again by id, and a record with id 0 is not reselected.
        FillList();
        if (other) other->FillList();
        SelectFirstRowWithId(r.id);
    }
    // A refused text changed nothing: the views keep what they show (and
    // no calculation takes the note away at once).
    if (!refused) app->MarkViewsForRecalculation();
    // Runs after a refused text as well, and last, when linked records already hold the new value.
    app->RunConditionCheck();
}

bool CValueListCtrl::SelectRecord(int record) {
    // A record's own row, or else the one row its linked records share.
    fw::CalcInput& in = TheApp()->Input();
    const int id = record >= 0 && record < RecordCount(in, kind_) ? Record(in, kind_, record).id : 0;
    int found = -1;
    for (int row = 0; row < topLevelItemCount() && found < 0; ++row)
        if (RecordOfRow(row) == record) found = row;
    // If records 3 and 7 share id 12 and only 3 has a row, asking for 7 ends on the row of 3.
    for (int row = 0; row < topLevelItemCount() && found < 0 && id != 0; ++row)
        if (Record(in, kind_, RecordOfRow(row)).id == id) found = row;
    if (found < 0) return false;
    clearSelection();
    setCurrentItem(topLevelItem(found));
    topLevelItem(found)->setSelected(true);
    return true;
}

void CValueListCtrl::SelectFirstRowWithId(int id) {
    if (id == 0) return;
    fw::CalcInput& in = TheApp()->Input();
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const int k = RecordOfRow(row);
        if (Record(in, kind_, k).id != id) continue;
        QTreeWidgetItem* item = topLevelItem(row);
        scrollToItem(item);
        setCurrentItem(item);
        item->setSelected(true);
        return;
    }
}

void CValueListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    // EditSelected works from the selection, so the item under the pointer is made the selected
    // one first.
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) {
        setCurrentItem(item);
        item->setSelected(true);
    }
    EditSelected();
}

void CValueListCtrl::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    const int w = viewport()->width();
    // The value column gets a quarter rounded down and the name column the rest: at 401 pixels 100
    // and 301, so together they fill the viewport exactly.
    setColumnWidth(0, w - w / 4);
    setColumnWidth(1, w / 4);
}

CParamsListCtrl::CParamsListCtrl(QWidget* parent) : CValueListCtrl(ListKind::Parameters, parent) {
    SetResourceId(this, 4005);
    if (auto* app = TheApp()) app->paramsList = this;
}

CParamsListCtrl::~CParamsListCtrl() {
    // Cleared only while it still points here, so a list registered later keeps its place when
    // this one goes.
    if (auto* app = TheApp(); app && app->paramsList == this) app->paramsList = nullptr;
}

COptionListCtrl::COptionListCtrl(QWidget* parent) : CValueListCtrl(ListKind::Options, parent) {
    SetResourceId(this, 4006);
    if (auto* app = TheApp()) app->optionList = this;
}

COptionListCtrl::~COptionListCtrl() {
    if (auto* app = TheApp(); app && app->optionList == this) app->optionList = nullptr;
}

void COptionListCtrl::keyPressEvent(QKeyEvent* event) {
    // Both Enter keys open the editor and stop here, so the base class does not act on them too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EditSelected();
        return;
    }
    CValueListCtrl::keyPressEvent(event);
}

}  // namespace ui
