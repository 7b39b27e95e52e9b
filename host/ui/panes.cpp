/*
 * Builds the left column of the main window and keeps its trees, tabs and lists in step with the
 * chosen figure. The panes reach one another through pointers in the application object: a
 * constructor enters its pane there, and the destructor clears the entry only if it still names
 * that pane. A catalogue selection loads a figure or frees its tables, then ShowForSelection sets
 * the tabs and the view and refills the three lists. Going back to the catalogue tab takes the
 * same last step, with the kind worked out from the view that is open.
 */
#include "panes.h"

#include "app.h"
#include "catalogue_views.h"
#include "host/ui/conditions.h"
#include "frame.h"
#include "host/ui/tabs.h"
#include "value_lists.h"
#include "widgets_common.h"
#include "figure_view.h"
#include "folded_view.h"
#include "scheme_view.h"
#include "sheets_tree.h"
#include "views_host.h"

#include <QVBoxLayout>

namespace ui {

// ---- tree pane -----------------------------------------------------------

CSplittedViewTree::CSplittedViewTree(QWidget* parent) : QWidget(parent) {
    auto* app = TheApp();
    if (app) app->treePane = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    header = new CTreeHeaderCtrl(this);
    catalogueTree = new CMacrosTreeCtrl(this);
    layout->addWidget(header);
    layout->addWidget(catalogueTree, 1);
    // Without an application object there is no worksheet tree: sheetsTree stays null and
    // OnTabSelected returns at once.
    if (app) {
        // The tree works on the application's calculation state.  The views
        // are made after this pane: the tree's host looks them up.
        worksheetHost_ = std::make_unique<worksheet::ViewsWorksheetHost>(
            app->State(), [] { return TheApp() ? TheApp()->foldedView.data() : nullptr; },
            [] { return TheApp() ? TheApp()->figureView.data() : nullptr; });
        sheetsTree = new worksheet::CSheetsTreeCtrl(*worksheetHost_, this);
        SetResourceId(sheetsTree, 4003);
        app->sheetsTree = sheetsTree;
        layout->addWidget(sheetsTree, 1);
        sheetsTree->hide();
        catalogueTree->Build(app->catalogue);
    }
    // Connected last, because the header's constructor already adds and selects tabs; those first
    // changes do not reach OnTabSelected.
    connect(header, &QTabBar::currentChanged, this, [this](int tab) { OnTabSelected(tab); });
}

// Qt would delete the tree as a child widget in the base class destructor, after the member
// worksheetHost_ is gone. Deleting it here reverses that order and takes it off the child list, so
// it is not deleted twice.
CSplittedViewTree::~CSplittedViewTree() {
    // The worksheet tree talks to its host to the end; it goes before it.
    delete sheetsTree;
    sheetsTree = nullptr;
    if (auto* app = TheApp(); app && app->treePane == this) app->treePane = nullptr;
}

void CSplittedViewTree::OnTabSelected(int tab) {
    auto* app = TheApp();
    if (!app || !sheetsTree) return;
    if (tab == 0) {
        sheetsTree->hide();
        catalogueTree->show();
        // isHidden asks for an explicit hide, so the tests work even while the main window itself
        // is not shown. The first open view in this order wins: with the development hidden and
        // the 3D view open, kind becomes 3 and ShowForSelection leaves the view as it is.
        int kind = kSelectNone;
        if (app->foldedView && !app->foldedView->isHidden()) kind = kSelectDevelopment;
        else if (app->figureView && !app->figureView->isHidden()) kind = kSelect3D;
        else if (app->schemeView && !app->schemeView->isHidden()) kind = kSelectVariant;
        else if (app->variantView && !app->variantView->isHidden()) kind = kSelectBlock;
        ShowForSelection(kind);
    } else {
        catalogueTree->hide();
        sheetsTree->show();
        sheetsTree->RebuildWorksheetTree();
    }
    if (app->frame) {
        app->frame->LeaveErrorView();
        app->frame->UpdateToolbarForState();
    }
}

void CSplittedViewTree::OnCatalogueSelection() {
    auto* app = TheApp();
    if (!app || !catalogueTree) return;
    QTreeWidgetItem* selected = catalogueTree->currentItem();
    int kind = kSelectNone;
    // An item with children is a group; only a childless item is looked up among the catalogue's
    // entries.
    if (selected && selected->childCount() > 0) {
        kind = kSelectBlock;
    } else if (selected) {
        const int index = CMacrosTreeCtrl::EntryIndex(selected);
        // Both ends are tested before the index is cast to size_t. An unknown entry and a failed
        // load end alike: the tables are freed and kind stays kSelectNone.
        const bool known = index >= 0 && index < int(app->catalogue.entries.size());
        if (known && app->LoadFigure(app->catalogue.entries[size_t(index)].descriptionPath)) {
            kind = kSelectVariant;
        } else {
            app->Services().FreeFigureTables();
        }
    }
    app->MarkViewsForRecalculation();
    ShowForSelection(kind);
}

void CSplittedViewTree::ShowForSelection(int kind) {
    auto* app = TheApp();
    if (!app) return;
    CListHeaderCtrl* tabs = app->listHeader;
    CSplittedFrameTwo* two = app->frameTwo;
    switch (kind) {
    case kSelectNone:
        if (tabs) tabs->RemoveTabs();
        if (two) two->ShowView(2001);
        break;
    case kSelectBlock:
        if (tabs) tabs->RemoveTabs();
        if (two) two->ShowView(2002);
        if (app->variantView) app->variantView->FillBlock();
        break;
    case kSelectVariant:
        if (tabs) tabs->AddTabs();
        if (two) two->ShowView(2003);
        if (app->schemeView) app->schemeView->LoadScheme();
        break;
    // The 3D figure and the development keep the view that is on show; only the tabs are ensured.
    default:
        if (tabs) tabs->AddTabs();
        break;
    }
    // Refilled for every kind, and after the switch, because AddTabs may just have run the
    // condition check.
    if (app->paramsList) app->paramsList->FillList();
    if (app->optionList) app->optionList->FillList();
    if (app->errorsList) app->errorsList->FillList();
}

// ---- list pane -----------------------------------------------------------

CSplittedViewList::CSplittedViewList(QWidget* parent) : QWidget(parent) {
    if (auto* app = TheApp()) app->listPane = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    header = new CListHeaderCtrl(this);
    paramsList = new CParamsListCtrl(this);
    optionList = new COptionListCtrl(this);
    errorsList = new CErrorsListCtrl(this);
    layout->addWidget(header);
    layout->addWidget(paramsList, 1);
    layout->addWidget(optionList, 1);
    layout->addWidget(errorsList, 1);
    paramsList->FillList();
    optionList->FillList();
    errorsList->FillList();
    // The header starts without tabs, so no signal picks the first list; this call does.
    ShowListOfTab(0);
    connect(header, &QTabBar::currentChanged, this, [this](int tab) { ShowListOfTab(tab); });
}

CSplittedViewList::~CSplittedViewList() {
    if (auto* app = TheApp(); app && app->listPane == this) app->listPane = nullptr;
}

// A number outside 0 to 2 hides all three lists; RemoveTabs passes -1 for that.
void CSplittedViewList::ShowListOfTab(int tab) {
    paramsList->setVisible(tab == 0);
    optionList->setVisible(tab == 1);
    errorsList->setVisible(tab == 2);
}

// ---- column 0 ------------------------------------------------------------

CSplittedFrameOne::CSplittedFrameOne(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    if (auto* app = TheApp()) app->frameOne = this;
    treePane = new CSplittedViewTree(this);
    listPane = new CSplittedViewList(this);
    addWidget(treePane);
    addWidget(listPane);
    setChildrenCollapsible(true);
}

// The two panes still exist here. Qt deletes them afterwards as child widgets, and they clear
// their own entries in the application object.
CSplittedFrameOne::~CSplittedFrameOne() {
    if (auto* app = TheApp(); app && app->frameOne == this) app->frameOne = nullptr;
}

}  // namespace ui
