// The worksheet tree on the program's real views: the development view and
// the 3D view with the results of the calculation state, and the wiring
// between them and the tree.  Either view may be missing (null).
#pragma once

#include <functional>

#include "calc_state.h"
#include "figure_view.h"
#include "folded_view.h"
#include "sheets_tree.h"

namespace worksheet {

class ViewsWorksheetHost final : public WorksheetHost {
public:
    using FoldedSource = std::function<views::CFoldedViewCtrl*()>;
    using FigureSource = std::function<views::CFigureViewCtrl*()>;
    // The tree edits the development view's result (the technology result
    // of `state` where the view has none or is missing) and the 3D drawing
    // of `state`; the state must outlive this object.
    //
    // The views as they are now (a view destroyed later counts as missing).
    ViewsWorksheetHost(host::CalcState& state, views::CFoldedViewCtrl* folded, views::CFigureViewCtrl* figure);
    // The views looked up at each use, for a tree made before the views
    // (the frame passes lookups through its application object).
    ViewsWorksheetHost(host::CalcState& state, FoldedSource folded, FigureSource figure);

    Drawing VisibleDrawing() override;
    fw::TechResult& ActiveTechResult() override;
    fw::SpaceDrawing& ActiveSpaceDrawing() override;
    bool DevelopmentExists() override { return Folded() != nullptr; }
    void RedrawDevelopment() override;
    void DrawFigureView() override;
    void CreateDrawingTools() override;
    views::DevelopmentDrawing* PlaneStyle() override;
    views::FigureViewSettings* SpaceStyle() override;
    // The visible view draws the new selection marked.
    void SelectionChanged() override;

private:
    views::CFoldedViewCtrl* Folded() const { return folded_ ? folded_() : nullptr; }
    views::CFigureViewCtrl* Figure() const { return figure_ ? figure_() : nullptr; }
    host::CalcState& state_;
    FoldedSource folded_;
    FigureSource figure_;
};

// Lets the views mark the element selected in the tree while the tree is
// visible, and rebuilds the tree after a view's recalculation replaced its
// drawing.
void ConnectWorksheetTree(CSheetsTreeCtrl& tree, views::CFoldedViewCtrl* folded,
                          views::CFigureViewCtrl* figure);

// Commands 2019 and 2020 on the development view's result and drawing,
// through the print target in use.
bool PrintDevelopment(views::CFoldedViewCtrl& view, bool withTables);

}  // namespace worksheet
