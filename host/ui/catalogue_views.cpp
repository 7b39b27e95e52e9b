/*
 * Shows the catalogue twice: as a tree of blocks and variants, and as an icon view of the children
 * of the tree's current node. Both widgets enter themselves in the application object, and the
 * icon view finds the tree there. A node or list item carries its catalogue entry's index under
 * Qt::UserRole, which ties it to its icon and lets a double-click in the view select the matching
 * tree node. LoadIcons has to run before FillBlock, or the items appear without icons.
 */
#include "catalogue_views.h"

#include "app.h"
#include "catalogue.h"
#include "folders.h"
#include "widgets_common.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QResource>

namespace ui {

QList<QIcon> LoadEntryIcons(const Catalogue& catalogue, QSize size) {
    QList<QIcon> icons;
    // The library keeps its name; a relative one lies beside the program.
    QString library = catalogue.iconLibraryPath;
    // The folder and the name are joined with no separator added, so the folder string has to end
    // with one.
    if (QFileInfo(library).isRelative()) library = QString::fromStdString(platform::ProgramFolder()) + library;
    const QString root = QStringLiteral("/plenix-icon-library");
    if (!QFileInfo::exists(library) || !QResource::registerResource(library, root)) return icons;
    for (const CatalogueEntry& e : catalogue.entries) {
        // With the root filled in, a path reads ":/plenix-icon-library/icons/IDI_DEFAULTVARIANT".
        // A missing image still adds an empty icon, since callers look icons up by entry index.
        // Scaling keeps the proportions: a 32x32 image asked for at 96x48 becomes 48x48.
        const QPixmap pm(QStringLiteral(":%1/icons/%2").arg(root, e.iconName));
        icons.push_back(pm.isNull() ? QIcon() : QIcon(pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // The pixmaps already hold their own image data, so the library can be released here. File and
    // root must be the same pair that was registered.
    QResource::unregisterResource(library, root);
    return icons;
}

// ---- catalogue tree ----------------------------------------------------

CMacrosTreeCtrl::CMacrosTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    SetResourceId(this, 4002);
    setFont(ArialFont(11));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    if (auto* app = TheApp()) app->catalogueTree = this;
}

CMacrosTreeCtrl::~CMacrosTreeCtrl() {
    // Clears the pointer only if it still names this tree, so that a tree registered later is not
    // lost.
    if (auto* app = TheApp(); app && app->catalogueTree == this) app->catalogueTree = nullptr;
}

int CMacrosTreeCtrl::EntryIndex(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// The loop keeps the open block in `parent`. Markers 1, 0, 0, -1, 0 give a top node 0 with
// children 1 and 2, then a top node 4: the end marker makes no node but uses up index 3, which
// keeps node indices equal to entry and icon indices.
void CMacrosTreeCtrl::Build(const Catalogue& catalogue) {
    clear();
    setIconSize(QSize(catalogue.smallIconWidth, catalogue.smallIconHeight));
    const QList<QIcon> icons = LoadEntryIcons(catalogue, iconSize());
    QTreeWidgetItem* parent = nullptr;  // null: the root
    for (int i = 0; i < int(catalogue.entries.size()); ++i) {
        const CatalogueEntry& e = catalogue.entries[size_t(i)];
        if (e.levelMarker < 0) {
            parent = parent ? parent->parent() : nullptr;  // an unmatched end stays at the top
            continue;
        }
        auto* node = new QTreeWidgetItem(QStringList{e.displayName});
        node->setData(0, Qt::UserRole, i);
        if (i < icons.size()) node->setIcon(0, icons[i]);
        if (parent) parent->addChild(node);
        else addTopLevelItem(node);
        if (e.levelMarker > 0) parent = node;
    }
    if (topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
}

// ---- variant view --------------------------------------------------------

CMacrosViewCtrl::CMacrosViewCtrl(QWidget* parent) : QListWidget(parent) {
    SetResourceId(this, 59649);
    setViewMode(QListView::IconMode);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFont(ArialFont(11));
    setFrameShape(QFrame::Box);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    if (auto* app = TheApp()) app->variantView = this;
}

CMacrosViewCtrl::~CMacrosViewCtrl() {
    if (auto* app = TheApp(); app && app->variantView == this) app->variantView = nullptr;
}

void CMacrosViewCtrl::LoadIcons(const Catalogue& catalogue) {
    setIconSize(QSize(catalogue.largeIconWidth, catalogue.largeIconHeight));
    icons_ = LoadEntryIcons(catalogue, iconSize());
}

// Lists direct children only, so a current node without children leaves the view empty. An index
// beyond the loaded icons gives an item with text alone.
void CMacrosViewCtrl::FillBlock() {
    clear();
    auto* app = TheApp();
    if (!app || !app->catalogueTree) return;
    QTreeWidgetItem* selected = app->catalogueTree->currentItem();
    if (!selected) return;
    for (int c = 0; c < selected->childCount(); ++c) {
        const QTreeWidgetItem* child = selected->child(c);
        const int index = CMacrosTreeCtrl::EntryIndex(child);
        auto* item = new QListWidgetItem(child->text(0), this);
        item->setData(Qt::UserRole, index);
        if (index >= 0 && index < icons_.size()) item->setIcon(icons_[index]);
    }
    if (count() > 0) doItemsLayout();
}

void CMacrosViewCtrl::SelectVariant(int index) {
    auto* app = TheApp();
    if (!app || !app->catalogueTree) return;
    QTreeWidgetItem* selected = app->catalogueTree->currentItem();
    if (!selected) return;
    // Walk a snapshot of the children: selecting one changes the tree's
    // current node.
    QList<QTreeWidgetItem*> children;
    for (int c = 0; c < selected->childCount(); ++c) children.push_back(selected->child(c));
    for (QTreeWidgetItem* child : children)
        if (CMacrosTreeCtrl::EntryIndex(child) == index) app->catalogueTree->setCurrentItem(child);
}

void CMacrosViewCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    // The index is read out before the selection changes, so SelectVariant does not depend on the
    // list item, which a refill of the view would delete.
    if (QListWidgetItem* item = itemAt(event->position().toPoint()))
        SelectVariant(item->data(Qt::UserRole).toInt());
}

}  // namespace ui
