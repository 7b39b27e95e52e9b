/*
 * Shows the active drawing as a tree and turns clicks, keys and menu choices into changes of its
 * records. A flat list, items_, is built from the drawing, each listed entry becomes one widget,
 * and the widget stores only its place in that list. Commands resolve the current widget back to
 * its entry, let the record functions do the change, then rebuild the tree or redraw the view as
 * needed. showingSpace_ tells which drawing the list was built from and so which record functions
 * apply. Pointers into items_ last only until the next rebuild, and names pass through a delegate
 * because the labels are not the names themselves.
 */
#include "sheets_tree.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

#include <array>
#include <memory>
#include <optional>
#include <set>

#include "property_dialogs.h"
#include "numbers.h"
#include "text.h"

namespace worksheet {
namespace {

// Holds the entry's index in items_ plus one, so that 0, which a widget without this data yields,
// means no entry.
constexpr int kOrdinalRole = Qt::UserRole;

void SetId(QObject* object, int id) {
    // Number 4003 gives the object name "id4003"; the property carries the same number as an
    // integer.
    object->setObjectName(QStringLiteral("id%1").arg(id));
    object->setProperty("resourceId", id);
}

// The 14 tree icons: drawings (0), triangles (3), corners (4), contours (5),
// groups (8), lines (11) and vertices without (12) and with flags (13); the
// others are kept for their places.
QIcon TreeIcon(int index) {
    QPixmap pm(16, 16);
    // A new pixmap has undefined content, so it is filled before anything is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    switch (index) {
        case 0:
            p.setBrush(QColor(255, 255, 200));
            p.drawRect(2, 2, 11, 11);
            break;
        case 3:
            p.setBrush(QColor(200, 220, 255));
            p.drawPolygon(QPolygon({QPoint(2, 13), QPoint(13, 13), QPoint(7, 2)}));
            break;
        case 4:
        case 12:
            p.setBrush(Qt::white);
            p.drawEllipse(4, 4, 7, 7);
            break;
        case 13:
            p.setBrush(QColor(220, 0, 0));
            p.drawEllipse(4, 4, 7, 7);
            break;
        case 5:
            p.drawPolyline(QPolygon({QPoint(2, 12), QPoint(6, 3), QPoint(10, 10), QPoint(14, 4)}));
            break;
        case 8:
            p.drawLine(2, 4, 13, 4);
            p.drawLine(2, 8, 13, 8);
            p.drawLine(2, 12, 13, 12);
            break;
        case 11:
            p.drawLine(2, 13, 13, 2);
            break;
        default:
            // An index without a drawing of its own still gives a visible icon, a small square.
            p.drawRect(4, 4, 7, 7);
            break;
    }
    return QIcon(pm);
}

// These four kinds carry an element header with a kind and a good side, which the context menu
// reads through ElementAt.
bool IsElementKind(int kind) {
    return kind == kItemSheet || kind == kItemPart || kind == kItemContour || kind == kItemGroup;
}

// Decides both the editable flag of a widget and whether Rename opens an editor, so the two cannot
// disagree. Triangles, corners, lines and vertices stay out.
bool Renamable(int kind) {
    return kind == kItemSpaceRoot || kind == kItemBody || kind == kItemFace || kind == kItemPlaneRoot ||
           IsElementKind(kind);
}

// The number goes in twice: as the id for finding the action, and as its data, which
// contextMenuEvent hands to RunCommand. An action without data is not run.
QAction* AddCommand(QMenu& menu, int command, const QString& text) {
    QAction* a = menu.addAction(text);
    SetId(a, command);
    a->setData(command);
    return a;
}

// The mark only displays the record's present state. Clicking toggles it in a menu that is then
// thrown away; the command number alone decides what happens.
QAction* AddChecked(QMenu& menu, int command, const QString& text, bool checked) {
    QAction* a = AddCommand(menu, command, text);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

}  // namespace

// Label editing: the editor starts with the element's name, and the edited
// text becomes the element's name (the label itself is rebuilt from it).
class CSheetsTreeCtrl::NameDelegate final : public QStyledItemDelegate {
public:
    // The tree is also the Qt parent, so the delegate is deleted with it.
    explicit NameDelegate(CSheetsTreeCtrl& tree) : QStyledItemDelegate(&tree), tree_(tree) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        // The base class chooses the editor by the type of the data; for the text labels this is a
        // line edit, and another widget would pass through untouched.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setMaxLength(127);
            edit->setObjectName(QStringLiteral("labelEditor"));
        }
        return w;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The base version would load the whole label, which can differ from the name.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(tree_.CurrentName(index));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // The model is deliberately not written: the name goes to the record, and the rebuild
        // queued by StoreName renews the label.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) tree_.StoreName(index, edit->text());
    }

private:
    CSheetsTreeCtrl& tree_;
};

CSheetsTreeCtrl::CSheetsTreeCtrl(WorksheetHost& host, QWidget* parent)
    : QTreeWidget(parent), host_(host) {
    SetId(this, 4003);
    setHeaderHidden(true);
    setColumnCount(1);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    setFont(font);
    setRootIsDecorated(true);
    setIconSize(QSize(16, 16));
    // An editor opens on the platform's edit key or on a click on an item already selected; a
    // double click is not among the triggers.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new NameDelegate(*this));
    // All property dialogs of the tree are run through this callable, and only a result of
    // Accepted makes the tree go on to redraw and rebuild.
    runDialog = [](QDialog& d) { return d.exec(); };

    // Writes 1 or 0 into the record of the item just opened or closed, which is how the state
    // outlives the widgets. Kinds without a state of their own give a null slot; for them the
    // rebuild relies on saved paths.
    auto storeState = [this](QTreeWidgetItem* item, int state) {
        const WorksheetItem* w = ItemOf(item);
        if (!w) return;
        int* slot = showingSpace_ ? SpaceTreeState(host_.ActiveSpaceDrawing(), *w)
                                  : PlaneTreeState(host_.ActiveTechResult(), *w);
        if (slot) *slot = state;
    };
    connect(this, &QTreeWidget::itemExpanded, this, [storeState](QTreeWidgetItem* i) { storeState(i, 1); });
    connect(this, &QTreeWidget::itemCollapsed, this, [storeState](QTreeWidgetItem* i) { storeState(i, 0); });
    // Also fires when a rebuild chooses an item after its signals are back on, so the host learns
    // of that selection too.
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { host_.SelectionChanged(); });
}

CSheetsTreeCtrl::~CSheetsTreeCtrl() = default;

void CSheetsTreeCtrl::ClearWorksheetTree() {
    // Block the expand signals: clearing must not write tree states.
    const bool blocked = blockSignals(true);
    // Widgets and list go together, since an ordinal left in a widget would point into the wrong
    // list.
    clear();
    items_.clear();
    // Puts back the earlier setting instead of plain false, so a caller that had already blocked
    // the signals keeps them blocked.
    blockSignals(blocked);
}

namespace {
// An item's path as one comparable key.
using PathKey = std::array<int, 11>;
// With the kind in front, items of different kinds never share a key even when their indices
// agree. The key is purely positional: after a removal the same numbers can name another element.
PathKey KeyOf(const WorksheetItem& w) {
    return {w.kind,       w.bodyIndex,    w.faceIndex,  w.triangleIndex, w.cornerIndex, w.sheetIndex,
            w.partIndex,  w.contourIndex, w.groupIndex, w.lineIndex,     w.vertexIndex};
}
}  // namespace

// The order matters: paths are read from the old widgets and items_ first, then both are cleared,
// then the new list, the widgets, their expansion and last the selection follow. No WorksheetItem
// pointer taken before the call may be used after it.
void CSheetsTreeCtrl::RebuildWorksheetTree() {
    // What the user opened and chose in the tree of the same drawing stays
    // open and chosen: items without a tree state of their own (triangles,
    // lines) by their paths, the selection by its path.
    const WorksheetHost::Drawing drawing = host_.VisibleDrawing();
    // An empty list has nothing to carry over. Otherwise the kind now visible must match the one
    // shown: with a space tree on screen and the plane drawing visible, false == true fails and
    // nothing is saved.
    const bool sameDrawing = !items_.empty() && (drawing == WorksheetHost::Drawing::Space) == showingSpace_;
    std::set<PathKey> opened;
    std::optional<PathKey> chosen;
    if (sameDrawing) {
        QTreeWidgetItemIterator it(this);
        for (; *it; ++it)
            if (const WorksheetItem* w = ItemOf(*it); w && (*it)->isExpanded()) opened.insert(KeyOf(*w));
        if (const WorksheetItem* w = SelectedItem(); w && keepSelection_) chosen = KeyOf(*w);
    }
    // The flag holds for one rebuild only. It is set back before the early return below, so a
    // rebuild without a drawing uses it up as well.
    keepSelection_ = true;

    ClearWorksheetTree();
    if (drawing == WorksheetHost::Drawing::None) return;
    // Must be current before anything resolves an item, because the state and name lookups choose
    // their drawing by it.
    showingSpace_ = drawing == WorksheetHost::Drawing::Space;
    items_ = showingSpace_ ? BuildSpaceItems(host_.ActiveSpaceDrawing(), spaceDisplayMode)
                           : BuildPlaneItems(host_.ActiveTechResult(), planeDisplayMode);

    const bool blocked = blockSignals(true);
    // Runs parallel to items_; entries that are not listed stay null and are skipped when
    // expanding.
    std::vector<QTreeWidgetItem*> widgets(items_.size(), nullptr);
    QTreeWidgetItem* selected = nullptr;
    for (size_t i = 0; i < items_.size(); ++i) {
        const ItemEntry& e = items_[i];
        // Unlisted entries keep their place in items_, so the index of every later entry, and with
        // it the ordinal, stays right.
        if (!e.listed) continue;
        // The parent's widget is looked up here, so an entry has to come after its parent in
        // items_. A negative parent means top level.
        auto* w = e.parent < 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(widgets[size_t(e.parent)]);
        const QString label = QString::fromStdU16String(e.label);
        w->setText(0, label);
        // A label cut at the pane's edge shows whole as the tooltip.
        w->setToolTip(0, label);
        w->setIcon(0, TreeIcon(e.image));
        // Entry 0 stores 1 and entry 4 stores 5; ItemOf takes the one off again.
        w->setData(0, kOrdinalRole, int(i) + 1);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (Renamable(e.item.kind)) flags |= Qt::ItemIsEditable;
        w->setFlags(flags);
        widgets[i] = w;
        if (chosen && KeyOf(e.item) == *chosen) selected = w;
    }
    // Expansion once the children are in: an item with children opens when
    // its record's tree state is set, or when it was open before.
    for (size_t i = 0; i < items_.size(); ++i)
        if (widgets[i] && widgets[i]->childCount() > 0)
            widgets[i]->setExpanded(items_[i].expanded || opened.count(KeyOf(items_[i].item)) > 0);
    // Until here the signals were off, so restoring the expansion wrote nothing to the records.
    // They return before the selection is made, because the host has to hear of that one.
    blockSignals(blocked);
    if (selected) {
        setCurrentItem(selected);
        scrollToItem(selected);
    } else if (topLevelItemCount() > 0) {
        // Reached when no path was saved, as after a removal or a change of drawing, or when the
        // saved path no longer exists.
        setCurrentItem(topLevelItem(0));
    }
}

// The result points into items_ and dies with the next rebuild; callers that go on past one work
// on a copy.
const WorksheetItem* CSheetsTreeCtrl::ItemOf(const QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    const int ordinal = item->data(0, kOrdinalRole).toInt();
    // Rejects 0, the value of missing data, and ordinals beyond the present list, so callers need
    // only test for null.
    if (ordinal < 1 || size_t(ordinal) > items_.size()) return nullptr;
    return &items_[size_t(ordinal - 1)].item;
}

const WorksheetItem* CSheetsTreeCtrl::SelectedItem() const { return ItemOf(currentItem()); }

// The cases fall through from the innermost kind outwards, each adding its level. Contour 2 in
// part 1 of sheet 0 enters at the contour case and gives contour 2, part 1, sheet 0, with the rest
// left at their defaults. Roots and space items give the default path.
views::TechPath CSheetsTreeCtrl::GetSelectedElementPath() const {
    views::TechPath path;
    const WorksheetItem* w = SelectedItem();
    if (!w) return path;
    switch (w->kind) {
        case kItemVertex:
            path.vertex = w->vertexIndex;
            path.line = w->lineIndex;
            path.group = w->groupIndex;
            path.contour = w->contourIndex;
            [[fallthrough]];
        case kItemLine:
            // A vertex has already filled in its line, group and contour above. The kind tests
            // from here on keep the contour out of the path of a line or a group.
            if (w->kind == kItemLine) {
                path.line = w->lineIndex;
                path.group = w->groupIndex;
            }
            [[fallthrough]];
        case kItemGroup:
            if (w->kind == kItemGroup) path.group = w->groupIndex;
            [[fallthrough]];
        case kItemContour:
            if (w->kind == kItemContour) path.contour = w->contourIndex;
            [[fallthrough]];
        case kItemPart:
            path.part = w->partIndex;
            [[fallthrough]];
        case kItemSheet:
            path.sheet = w->sheetIndex;
            break;
        default:
            break;
    }
    return path;
}

// Here every level simply adds its own index on the way down: face 3 of body 1 gives face 3 and
// body 1, while triangle and corner keep their defaults.
views::SpaceSelection CSheetsTreeCtrl::GetSelectedSpacePath() const {
    views::SpaceSelection path;
    const WorksheetItem* w = SelectedItem();
    if (!w) return path;
    switch (w->kind) {
        case kItemCorner: path.corner = w->cornerIndex; [[fallthrough]];
        case kItemTriangle: path.triangle = w->triangleIndex; [[fallthrough]];
        case kItemFace: path.face = w->faceIndex; [[fallthrough]];
        case kItemBody: path.body = w->bodyIndex; break;
        default: break;
    }
    return path;
}

// ---- commands --------------------------------------------------------------------

void CSheetsTreeCtrl::RunCommand(int command) {
    // Menu choices and keys both end here. Each command looks at the selection itself, so a key
    // pressed on an unsuitable item does no harm and an unknown number does nothing.
    switch (command) {
        case kCmdRemove: Remove(); break;
        case kCmdProperties: Properties(); break;
        case kCmdRename: Rename(); break;
        case kCmdCut:
        case kCmdPunch:
        case kCmdPowder:
        case kCmdGoodLeft:
        case kCmdGoodRight:
        case kCmdGoodUndefined: ChangeElement(command); break;
        default: break;
    }
}

void CSheetsTreeCtrl::ChangeElement(int command) {
    const WorksheetItem* w = SelectedItem();
    // Kind and good side belong to plane elements only, so the space tree is turned away before
    // the plane drawing is touched.
    if (!w || showingSpace_) return;
    fw::TechResult& result = host_.ActiveTechResult();
    bool changed = false;
    switch (command) {
        case kCmdCut: changed = SetElementKind(result, *w, fw::kKindCut); break;
        case kCmdPunch: changed = SetElementKind(result, *w, fw::kKindPunch); break;
        case kCmdPowder: changed = SetElementKind(result, *w, fw::kKindPowder); break;
        case kCmdGoodLeft: changed = SetElementGoodSide(result, *w, fw::kGoodSideLeft); break;
        case kCmdGoodRight: changed = SetElementGoodSide(result, *w, fw::kGoodSideRight); break;
        case kCmdGoodUndefined: changed = SetElementGoodSide(result, *w, fw::kGoodSideUndefined); break;
        default: break;
    }
    // The tree is not rebuilt: the next context menu reads kind and good side from the record
    // afresh.
    if (changed && host_.DevelopmentExists()) host_.RedrawDevelopment();
}

void CSheetsTreeCtrl::Remove() {
    const WorksheetItem* w = SelectedItem();
    if (!w) return;
    // Copied because the pointer leads into items_, which the rebuild replaces.
    const WorksheetItem item = *w;
    // The removed element's path names another one now: the rebuild
    // chooses the root.
    if (showingSpace_) {
        // A refused removal ends here, with tree, selection and view as they were.
        if (!RemoveSpaceElement(host_.ActiveSpaceDrawing(), item)) return;
        host_.DrawFigureView();
        // Has to come before the rebuild, which reads the flag. If body 1 of three is removed, the
        // former body 2 becomes body 1, and the saved path would silently choose it, ready for the
        // next Delete.
        keepSelection_ = false;
        RebuildWorksheetTree();
    } else {
        if (!RemovePlaneElement(host_.ActiveTechResult(), item)) return;
        keepSelection_ = false;
        RebuildWorksheetTree();
        host_.RedrawDevelopment();
    }
}

// Roots open the drawing settings, corners and vertices their coordinates; for other kinds the
// command does nothing.
void CSheetsTreeCtrl::Properties() {
    const WorksheetItem* w = SelectedItem();
    if (!w) return;
    const WorksheetItem item = *w;
    if (showingSpace_) {
        if (item.kind == kItemSpaceRoot) {
            OpenDrawingSettings();
        } else if (item.kind == kItemCorner) {
            fw::Point3* corner = CornerAt(host_.ActiveSpaceDrawing(), item);
            if (!corner) return;
            // The dialog writes straight into the drawing's record through this pointer, so the
            // record must stay in place while the dialog is open.
            CSpacePointPropertiesDlg dlg(corner, this);
            // Without OK the record is unchanged, and neither view nor tree needs renewing.
            if (runDialog(dlg) != QDialog::Accepted) return;
            host_.DrawFigureView();
            RebuildWorksheetTree();
        }
    } else {
        if (item.kind == kItemPlaneRoot) {
            OpenDrawingSettings();
        } else if (item.kind == kItemVertex) {
            fw::ContourVertex* vertex = VertexAt(host_.ActiveTechResult(), item);
            if (!vertex) return;
            CPlanePointPropertiesDlg dlg(vertex, this);
            if (runDialog(dlg) != QDialog::Accepted) return;
            host_.RedrawDevelopment();
            // Positions do not shift when coordinates change, so the rebuild finds the edited
            // vertex by its path and chooses it again.
            RebuildWorksheetTree();
        }
    }
}

// Goes by the drawing the host shows, not by the selected item, and so needs no selection.
void CSheetsTreeCtrl::OpenDrawingSettings() {
    switch (host_.VisibleDrawing()) {
        case WorksheetHost::Drawing::Space: {
            // The display mode is passed by address: the dialog may change it, and the rebuild
            // below then builds its list in the new mode.
            CSpaceSkizzePropertiesDlg dlg(&host_.ActiveSpaceDrawing(), host_.SpaceStyle(),
                                          &spaceDisplayMode, this);
            if (runDialog(dlg) != QDialog::Accepted) return;
            host_.DrawFigureView();
            RebuildWorksheetTree();
            break;
        }
        case WorksheetHost::Drawing::Plane: {
            CPlaneSkizzePropertiesDlg dlg(&host_.ActiveTechResult(), host_.PlaneStyle(),
                                          &planeDisplayMode, this);
            if (runDialog(dlg) != QDialog::Accepted) return;
            // The dialog may have changed the style, so the drawing tools are made anew before the
            // redraw that follows.
            host_.CreateDrawingTools();
            host_.RedrawDevelopment();
            RebuildWorksheetTree();
            break;
        }
        case WorksheetHost::Drawing::None: break;
    }
}

void CSheetsTreeCtrl::Rename() {
    QTreeWidgetItem* item = currentItem();
    const WorksheetItem* w = ItemOf(item);
    if (!w || !Renamable(w->kind)) return;
    // Only opens the editor and returns; the new name arrives later through the delegate and
    // StoreName.
    editItem(item, 0);
}

QString CSheetsTreeCtrl::CurrentName(const QModelIndex& index) {
    const WorksheetItem* w = ItemOf(itemFromIndex(index));
    if (!w) return {};
    char16_t** slot = showingSpace_ ? SpaceNameSlot(host_.ActiveSpaceDrawing(), *w)
                                    : PlaneNameSlot(host_.ActiveTechResult(), *w);
    // No slot means the item cannot bear a name, which differs from a slot whose name is still
    // empty.
    if (!slot) return {};
    const std::u16string_view own = platform::TextView(*slot);
    if (!own.empty()) return QString::fromStdU16String(std::u16string(own));
    // Without a name of its own an element is called by what its label
    // shows in the name's place.
    return QString::fromStdU16String(ShownName(showingSpace_ ? nullptr : &host_.ActiveTechResult(), *w));
}

// Called while the label editor is still open, so it changes only the record at once and leaves
// the tree for later.
void CSheetsTreeCtrl::StoreName(const QModelIndex& index, const QString& text) {
    const WorksheetItem* w = ItemOf(itemFromIndex(index));
    if (!w) return;
    char16_t** slot = showingSpace_ ? SpaceNameSlot(host_.ActiveSpaceDrawing(), *w)
                                    : PlaneNameSlot(host_.ActiveTechResult(), *w);
    if (!slot) return;
    // Compares with what the editor was given. An unnamed element starts with its substitute name,
    // and closing the editor unchanged must not store that as a real one.
    if (text == CurrentName(index)) return;
    SetRecordName(*slot, text.toStdU16String());
    // The labels show the names: rebuild once the editor has closed, then
    // let the views show the new name.
    QPointer<CSheetsTreeCtrl> self(this);
    // Rebuilding directly would delete the item under the open editor; the queued call runs once
    // control is back in the event loop.
    QMetaObject::invokeMethod(this, [self] {
        if (!self) return;
        self->RebuildWorksheetTree();
        // Read after the rebuild, so the view redrawn is that of the drawing the tree shows by
        // then.
        if (self->showingSpace_)
            self->host_.DrawFigureView();
        else if (self->host_.DevelopmentExists())
            self->host_.RedrawDevelopment();
    }, Qt::QueuedConnection);
}

// ---- menus and keys -------------------------------------------------------------------

QMenu* CSheetsTreeCtrl::ContextMenuForSelection() {
    const WorksheetItem* w = SelectedItem();
    if (!w) return nullptr;
    // Held by a smart pointer so that the early returns below free the half-built menu.
    auto menu = std::make_unique<QMenu>(this);
    switch (w->kind) {
        case kItemBody:
        case kItemFace:
            AddCommand(*menu, kCmdRename, QStringLiteral("Name ändern ..."));
            menu->addSeparator();
            AddCommand(*menu, kCmdRemove, QStringLiteral("Ent&fernen"));
            break;
        case kItemSpaceRoot:
        case kItemPlaneRoot:
            AddCommand(*menu, kCmdProperties, QStringLiteral("&Eigenschaften ..."));
            break;
        case kItemCorner:
            AddCommand(*menu, kCmdProperties, QStringLiteral("&Koordinaten ..."));
            break;
        case kItemVertex:
            AddCommand(*menu, kCmdProperties, QStringLiteral("&Koordinaten ..."));
            menu->addSeparator();
            AddCommand(*menu, kCmdRemove, QStringLiteral("Ent&fernen"));
            break;
        case kItemLine:
            AddCommand(*menu, kCmdRemove, QStringLiteral("Ent&fernen"));
            break;
        case kItemSheet:
        case kItemPart:
        case kItemContour:
        case kItemGroup: {
            const fw::ElementHeader* e = ElementAt(host_.ActiveTechResult(), *w);
            if (!e) return nullptr;
            // A cut element is offered the good sides, any other one the choice between punch and
            // powder.
            if (e->kind == fw::kKindCut) {
                AddChecked(*menu, kCmdCut, QStringLiteral("Element wird geschnitten"), true);
                menu->addSeparator();
                AddChecked(*menu, kCmdGoodLeft, QStringLiteral("Gutseite - links"), e->goodSide == 1);
                AddChecked(*menu, kCmdGoodRight, QStringLiteral("Gutseite - rechts"), e->goodSide == 2);
                // Takes every value except 1 and 2, so exactly one of the three entries is marked
                // whatever the record holds.
                AddChecked(*menu, kCmdGoodUndefined, QStringLiteral("Gutseite - nicht definiert"),
                           e->goodSide != 1 && e->goodSide != 2);
            } else {
                AddChecked(*menu, kCmdPunch, QStringLiteral("Element wird gekörnt"), e->kind == fw::kKindPunch);
                AddChecked(*menu, kCmdPowder, QStringLiteral("Element wird gepulvert"),
                           e->kind == fw::kKindPowder);
                // These two entries carry no command number and are disabled, so they can never
                // reach RunCommand.
                menu->addAction(QStringLiteral("Element wird gebohrt"))->setEnabled(false);
                menu->addAction(QStringLiteral("Element wird gezeichnet"))->setEnabled(false);
                menu->addSeparator();
                // Marked regardless of the stored side, since outside of cutting the menu offers
                // no left or right.
                AddChecked(*menu, kCmdGoodUndefined, QStringLiteral("Gutseite - nicht definiert"), true);
            }
            menu->addSeparator();
            AddCommand(*menu, kCmdRename, QStringLiteral("Name ändern ..."));
            AddCommand(*menu, kCmdRemove, QStringLiteral("Ent&fernen"));
            break;
        }
        default:
            return nullptr;
    }
    // Ownership passes to the caller only now that the menu is complete.
    return menu.release();
}

void CSheetsTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item) return;
    // The menu and its commands work on the current item, so the item under the mouse has to
    // become it first.
    setCurrentItem(item);
    // The menu lives to the end of the function, so the chosen action is still valid when its
    // number is read.
    std::unique_ptr<QMenu> menu(ContextMenuForSelection());
    if (!menu) return;
    QAction* chosen = menu->exec(event->globalPos());
    // Nothing is chosen when the menu is dismissed, and actions without data have no command to
    // run.
    if (chosen && chosen->data().isValid()) RunCommand(chosen->data().toInt());
}

void CSheetsTreeCtrl::keyPressEvent(QKeyEvent* event) {
    // While a label is being edited, Delete and Enter belong to the text and must not remove the
    // element or open its properties.
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Delete) {
            RunCommand(kCmdRemove);
            // A key handled here is not passed on, so the base class does not also act on it.
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            RunCommand(kCmdProperties);
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace worksheet
