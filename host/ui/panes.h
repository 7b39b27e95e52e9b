// The left column of the main window: the tree pane (catalogue or worksheet
// under a tab strip) above the list pane (parameters, options or conditions
// under a tab strip).
#pragma once

#include <QSplitter>
#include <QWidget>
#include <memory>

namespace worksheet {
class CSheetsTreeCtrl;
class ViewsWorksheetHost;
}  // namespace worksheet

namespace ui {


class CTreeHeaderCtrl;
class CListHeaderCtrl;
class CMacrosTreeCtrl;
class CParamsListCtrl;
class COptionListCtrl;
class CErrorsListCtrl;

// What the catalogue selection found.
enum SelectionKind { kSelectNone = 0, kSelectBlock = 1, kSelectVariant = 2, kSelect3D = 3, kSelectDevelopment = 4 };

class CSplittedViewTree : public QWidget {
public:
    explicit CSplittedViewTree(QWidget* parent = nullptr);
    ~CSplittedViewTree() override;

    // Loads the catalogue's selected entry (at start-up only).
    void OnCatalogueSelection();
    // Brings tabs, view and lists to a selection of `kind`.
    void ShowForSelection(int kind);
    // Tab 0 shows the catalogue tree, tab 1 the worksheet tree.
    void OnTabSelected(int tab);

    CTreeHeaderCtrl* header = nullptr;
    CMacrosTreeCtrl* catalogueTree = nullptr;
    worksheet::CSheetsTreeCtrl* sheetsTree = nullptr;

private:
    std::unique_ptr<worksheet::ViewsWorksheetHost> worksheetHost_;  // the tree's host; the tree goes first
};

class CSplittedViewList : public QWidget {
public:
    explicit CSplittedViewList(QWidget* parent = nullptr);
    ~CSplittedViewList() override;

    // Shows the list of a tab (0 parameters, 1 options, 2 conditions).
    void ShowListOfTab(int tab);

    CListHeaderCtrl* header = nullptr;
    CParamsListCtrl* paramsList = nullptr;
    COptionListCtrl* optionList = nullptr;
    CErrorsListCtrl* errorsList = nullptr;
};

// Column 0 of the main window: the tree pane above the list pane.
class CSplittedFrameOne : public QSplitter {
public:
    explicit CSplittedFrameOne(QWidget* parent = nullptr);
    ~CSplittedFrameOne() override;

    CSplittedViewTree* treePane = nullptr;
    CSplittedViewList* listPane = nullptr;
};

}  // namespace ui
