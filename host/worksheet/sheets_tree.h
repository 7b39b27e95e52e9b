// The worksheet ("Arbeitsblatt") tree: the element hierarchy of the drawing
// that the visible view shows, with the commands that change kinds and good
// sides, remove and rename elements and open the property dialogs.
#pragma once

#include <QTreeWidget>

#include <functional>
#include <vector>

#include "development_drawing.h"
#include "figure_view.h"
#include "records.h"
#include "worksheet_items.h"

class QDialog;

namespace worksheet {

// Command ids of the tree's menus.
enum TreeCommand : int {
    kCmdRemove = 2021,
    kCmdProperties = 2022,
    kCmdRename = 2023,
    kCmdCut = 2031,
    kCmdPunch = 2032,
    kCmdPowder = 2033,
    kCmdGoodLeft = 2034,
    kCmdGoodRight = 2035,
    kCmdGoodUndefined = 2036,
};

// What the tree asks of the frame and the views.
class WorksheetHost {
public:
    enum class Drawing { None, Space, Plane };
    virtual ~WorksheetHost() = default;
    // Which drawing the visible view shows.
    virtual Drawing VisibleDrawing() = 0;
    virtual fw::TechResult& ActiveTechResult() = 0;
    virtual fw::SpaceDrawing& ActiveSpaceDrawing() = 0;
    virtual bool DevelopmentExists() = 0;
    // Draws the development again from ActiveTechResult (no recalculation).
    virtual void RedrawDevelopment() = 0;
    // Draws the 3D view again.
    virtual void DrawFigureView() = 0;
    // Recreates the development view's pens from its style.
    virtual void CreateDrawingTools() = 0;
    // The views' settings the drawing dialogs edit; null when the view is
    // missing.
    virtual views::DevelopmentDrawing* PlaneStyle() = 0;
    virtual views::FigureViewSettings* SpaceStyle() = 0;
    // The selected element changed (the view marks it at its next drawing).
    virtual void SelectionChanged() {}
};

class CSheetsTreeCtrl : public QTreeWidget {
public:
    explicit CSheetsTreeCtrl(WorksheetHost& host, QWidget* parent = nullptr);
    ~CSheetsTreeCtrl() override;

    // Builds the tree anew from the drawing of the visible view.
    void RebuildWorksheetTree();
    void ClearWorksheetTree();

    // The selected element's path in the 2D and in the 3D drawing, -1 where
    // a level does not apply (everything -1 for the roots and for items of
    // the other drawing).
    views::TechPath GetSelectedElementPath() const;
    views::SpaceSelection GetSelectedSpacePath() const;

    // Runs a menu command on the selected item.
    void RunCommand(int command);
    // The frame's settings command: the drawing settings of the visible view.
    void OpenDrawingSettings();

    // The record of the selected item; null when nothing is selected.
    const WorksheetItem* SelectedItem() const;
    // The context menu of the selected item (empty for triangles); the
    // caller owns it.
    class QMenu* ContextMenuForSelection();

    int spaceDisplayMode = kSpaceStandard;
    int planeDisplayMode = kPlaneExtended;

    // Runs a modal dialog; replaced by tests.  Returns the dialog's result.
    std::function<int(QDialog&)> runDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class NameDelegate;
    void Properties();
    void Rename();
    void ChangeElement(int command);
    void Remove();
    void StoreName(const QModelIndex& index, const QString& text);
    QString CurrentName(const QModelIndex& index);
    const WorksheetItem* ItemOf(const QTreeWidgetItem* item) const;

    WorksheetHost& host_;
    std::vector<ItemEntry> items_;
    bool showingSpace_ = false;
    // False for the rebuild after a removal, which chooses the root.
    bool keepSelection_ = true;
};

}  // namespace worksheet
