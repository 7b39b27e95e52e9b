/*
 * Widgets that enter themselves in the application's slots when constructed and leave them when
 * destroyed, so that other code reaches them through TheApp(). The scheme view also keeps its
 * label texts by parameter index: RedrawLabels rebuilds them all from the records, DrawLabel
 * replaces a single one, and both then request a repaint.
 */
#include "views.h"

#include "app.h"
#include "value_rules.h"
#include "widgets_common.h"

namespace ui {

namespace {
// Clears the slot only while it still points at this widget. If a second view was constructed
// before the first is destroyed, the slot already names the second and must stay.
template <typename W>
void Unregister(W*& slot, W* self) {
    if (slot == self) slot = nullptr;
}
}  // namespace

CShemesViewCtrl::CShemesViewCtrl(QWidget* parent) : QWidget(parent) {
    SetResourceId(this, 59650);
    setAutoFillBackground(true);
    if (auto* app = TheApp()) app->schemeView = this;
}

CShemesViewCtrl::~CShemesViewCtrl() {
    if (auto* app = TheApp()) Unregister(app->schemeView, this);
}

void CShemesViewCtrl::LoadScheme() { update(); }

void CShemesViewCtrl::RedrawLabels() {
    // Emptied first so that labels of records that are gone do not survive.
    labels_.clear();
    auto* app = TheApp();
    if (!app) return;
    fw::CalcInput& in = app->Input();
    const int units = UnitSystem(in);
    for (int k = 0; k < RecordCount(in, ListKind::Parameters); ++k) {
        const RecordFields r = Record(in, ListKind::Parameters, k);
        // The key is the record's index among all parameters, not a running label number; a record
        // of another type leaves a gap, for which LabelText returns an empty string.
        if (IsDecimalType(r.fieldType) || IsIntegerType(r.fieldType)) labels_[k] = ValueColumnText(r, units);
    }
    update();
}

void CShemesViewCtrl::DrawLabel(int index, const QString& text) {
    labels_[index] = text;
    update();
}

CFigureViewCtrl::CFigureViewCtrl(QWidget* parent) : QWidget(parent) {
    SetResourceId(this, 59651);
    if (auto* app = TheApp()) app->figureView = this;
}

CFigureViewCtrl::~CFigureViewCtrl() {
    if (auto* app = TheApp()) Unregister(app->figureView, this);
}

CFoldedViewCtrl::CFoldedViewCtrl(QWidget* parent) : QWidget(parent) {
    SetResourceId(this, 59652);
    if (auto* app = TheApp()) app->foldedView = this;
}

CFoldedViewCtrl::~CFoldedViewCtrl() {
    if (auto* app = TheApp()) Unregister(app->foldedView, this);
}

CSheetsTreeCtrl::CSheetsTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    SetResourceId(this, 4003);
    setHeaderHidden(true);
    setFont(ArialFont(11));
    setFrameShape(QFrame::Box);
    if (auto* app = TheApp()) app->sheetsTree = this;
}

CSheetsTreeCtrl::~CSheetsTreeCtrl() {
    if (auto* app = TheApp()) Unregister(app->sheetsTree, this);
}

void CSheetsTreeCtrl::RebuildWorksheetTree() { clear(); }

}  // namespace ui
