/*
 * Judges the values and conditions of the current calculation input and shows the result as list
 * rows, status bar text and help popups. Values outside the calculable range come first:
 * OutOfRangeNotes finds them, and while there are any, the conditions' rows carry no image. The
 * list keeps these rows at its top and counts them in rangeRows_, so condition i sits at row
 * rangeRows_ + i; filling, refreshing and help lookup all rely on that offset. FillList creates
 * the condition rows, while RefreshIcons updates the images of rows that already exist.
 */
#include "host/ui/conditions.h"

#include "app.h"
#include "folders.h"
#include "help_popup.h"
#include "icons.h"
#include "notes.h"
#include "ui_text.h"
#include "numbers.h"
#include "plugin_input.h"
#include "value_rules.h"
#include "widgets_common.h"

#include <cmath>

#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace ui {

namespace {
constexpr int kIdOneConditionFails = 10165;
constexpr int kIdConditionsFail = 10166;

// Gives a row the height of its text wrapped at the column's width (the
// tree view asks for a row's height without telling the width).
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem wrapped(option);
        // The width is what the text wraps at; the height of 1 is a placeholder, as the base class
        // works out the real one.
        wrapped.rect = QRect(0, 0, view_->columnWidth(index.column()), 1);
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QTreeView* view_;
};
}  // namespace

int ConditionImage(int ok, int helpContext) {
    return helpContext == 0 ? (ok ? 0 : 1) : (ok ? 2 : 3);
}

// "PlenixParameter.de.resx" loses its extension, and the text after the last remaining dot, "de",
// selects the file. "PlenixParameter.resx" has no dot left, so the code is empty and English is
// taken. The English file itself is not checked for existence, so true means a path was formed,
// not that it can be opened. On false *path is left untouched.
bool GetConditionsHelpPath(const QString& programFolder, const QString& translationFileName, QString* path) {
    if (programFolder.isEmpty()) return false;
    QString folder = programFolder;
    if (!folder.endsWith(u'/')) folder += u'/';
    QString name = translationFileName;
    const qsizetype ext = name.lastIndexOf(u'.');
    if (ext >= 0) name.truncate(ext);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString code = dot >= 0 ? name.mid(dot + 1) : QString();
    const QString english = folder + QStringLiteral("ZephPlenix Conditions Summary.en.HLP");
    *path = code.size() == 2 ? folder + QStringLiteral("ZephPlenix Conditions Summary.%1.HLP").arg(code) : english;
    if (!QFileInfo::exists(*path)) *path = english;
    return true;
}

namespace {
constexpr int kIdOutOfCalculation = 10133;

QString RangeBound(double v) {
    // Whole numbers below 1e15 are written out in full, because %g would turn 1000000 into 1e+06.
    return QString::fromStdString(platform::FormatC(v == std::trunc(v) && std::fabs(v) < 1e15 ? "%.0f" : "%g", v));
}

// The note on one record's value, shown in the list's unit.
template <typename R>
void NoteOutOfRange(const R& r, int unitSystem, QStringList& notes) {
    // Written as a test for being inside the range: a NaN fails both comparisons and so gets a
    // note, which a test for being outside would miss.
    if (r.value >= -fw::kValueLimit && r.value <= fw::kValueLimit) return;
    const double factor = ConversionFactor(unitSystem, r.fieldType, FromRecord(r.unit));
    // The limit applies to the stored value, so it is divided by the same factor as the value
    // shown: with a factor of 10 the user reads a tenth of the limit.
    const double limit = fw::kValueLimit / factor;
    notes << views::FilledText(kIdOutOfCalculation, {FromRecord(r.name), FormatShort(r.value / factor),
                                                    RangeBound(-limit), RangeBound(limit)});
}
}  // namespace

QStringList OutOfRangeNotes(const fw::CalcInput& in) {
    QStringList notes;
    const int units = UnitSystem(in);
    for (int i = 0; in.parameters && i < in.parameterCount; ++i) NoteOutOfRange(in.parameters[i], units, notes);
    for (int i = 0; in.options && i < in.optionCount; ++i) NoteOutOfRange(in.options[i], units, notes);
    return notes;
}

// With ok flags 1, 0, 0 the note carries the count 2 and the text of the second condition. A range
// note takes precedence, and then no condition is counted at all.
QString FailedConditionsNote(const fw::CalcInput& in) {
    if (const QStringList range = OutOfRangeNotes(in); !range.isEmpty()) return range.front();
    int failing = 0;
    QString first;
    for (int i = 0; in.conditions && i < in.conditionCount; ++i) {
        if (in.conditions[i].ok) continue;
        if (failing++ == 0) first = FromRecord(in.conditions[i].text);
    }
    if (failing == 0) return {};
    return failing == 1 ? views::FilledText(kIdOneConditionFails, {first})
                        : views::FilledText(kIdConditionsFail, {QString::number(failing), first});
}

CErrorsListCtrl::CErrorsListCtrl(QWidget* parent) : QTreeWidget(parent) {
    SetResourceId(this, 4008);
    setFont(ArialFont(11));
    setRootIsDecorated(false);
    // A condition is a sentence: its row grows to show it whole in the
    // pane's width.
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    // The view does not take ownership of a delegate; making the view its parent gets it deleted.
    setItemDelegate(new WrappingDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    setIconSize(QSize(32, 16));
    setColumnCount(1);
    setHeaderLabels({InterfaceText(10001)});
    setStyleSheet(ListStyle(false));
    if (auto* app = TheApp()) app->errorsList = this;
}

CErrorsListCtrl::~CErrorsListCtrl() {
    if (auto* app = TheApp(); app && app->errorsList == this) app->errorsList = nullptr;
}

// Keeps the image number in the item as well, where RowImage reads it back. Images 0 to 3 map to
// icon resources 1101 to 1104; -1 removes the icon.
void CErrorsListCtrl::SetRowImage(QTreeWidgetItem* item, int image) {
    item->setData(0, Qt::UserRole, image);
    item->setIcon(0, image >= 0 ? ResourceIcon(1101 + image) : QIcon());
}

// Deletes the old range rows from the top and inserts the new ones in note order, leaving the
// condition rows below alone. This works only while rangeRows_ equals the number of such rows in
// the tree. Taking an item out hands over its ownership, hence the delete.
int CErrorsListCtrl::PutRangeRows() {
    for (; rangeRows_ > 0; --rangeRows_) delete takeTopLevelItem(0);
    auto* app = TheApp();
    if (!app) return 0;
    const QStringList notes = OutOfRangeNotes(app->Input());
    for (const QString& note : notes) {
        auto* item = new QTreeWidgetItem(QStringList{note});
        item->setToolTip(0, note);
        SetRowImage(item, ConditionImage(0, 0));
        insertTopLevelItem(rangeRows_++, item);
    }
    return rangeRows_;
}

void CErrorsListCtrl::FillList() {
    clear();
    // clear() has deleted the range rows too, so the count must follow even if the method returns
    // early.
    rangeRows_ = 0;
    auto* app = TheApp();
    if (!app) return;
    const fw::CalcInput& in = app->Input();
    const bool judged = PutRangeRows() == 0;
    if (!in.conditions) return;
    for (int i = 0; i < in.conditionCount; ++i) {
        const QString text = FromRecord(in.conditions[i].text);
        auto* item = new QTreeWidgetItem(QStringList{text});
        item->setToolTip(0, text);
        SetRowImage(item, judged ? ConditionImage(in.conditions[i].ok, in.conditions[i].helpContext) : -1);
        addTopLevelItem(item);
    }
}

// Row texts are not renewed, so a different set of conditions needs FillList. The range rows are
// replaced first, because their number may change and it decides where the condition rows start.
// The loop also stops at the last row, in case the list holds fewer rows than there are
// conditions.
void CErrorsListCtrl::RefreshIcons() {
    auto* app = TheApp();
    if (!app) return;
    const fw::CalcInput& in = app->Input();
    const bool judged = PutRangeRows() == 0;
    if (!in.conditions) return;
    for (int i = 0; i < in.conditionCount && rangeRows_ + i < topLevelItemCount(); ++i)
        SetRowImage(topLevelItem(rangeRows_ + i),
                    judged ? ConditionImage(in.conditions[i].ok, in.conditions[i].helpContext) : -1);
}

int CErrorsListCtrl::RowImage(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// `row` counts from the top of the list. With two range rows, row 3 is condition 1, while row 0
// becomes -2 and is turned away. A help context of 0 means the condition has no topic.
void CErrorsListCtrl::ShowHelpOfRow(int row) {
    auto* app = TheApp();
    if (!app || row < 0) return;
    QString path;
    if (!GetConditionsHelpPath(QString::fromStdString(platform::ProgramFolder()),
                               app->settings.translationFileName, &path))
        return;
    const fw::CalcInput& in = app->Input();
    row -= rangeRows_;  // the rows of values out of range have no help
    if (!in.conditions || row < 0 || row >= in.conditionCount) return;
    const int context = in.conditions[row].helpContext;
    if (context == 0) return;
    platform::Current<platform::HelpPopup>().ShowContextPopup(path.toStdString(), context);
}

void CErrorsListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) ShowHelpOfRow(indexOfTopLevelItem(item));
}

void CErrorsListCtrl::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    // The base class has already resized the viewport here. The column takes its full width, which
    // the delegate then uses for wrapping.
    setColumnWidth(0, viewport()->width());
    scheduleDelayedItemsLayout();  // the rows' heights follow the new width
}

}  // namespace ui
