/*
 * Connects the worksheet tree with the two drawing views. The host looks a view up anew at each
 * use and does nothing, or falls back to the calculation state, when it is missing. The wiring
 * runs the other way as well: views ask the tree for its selection while painting, and their
 * recalculation makes a visible tree rebuild.
 */
#include "views_host.h"

#include <QPointer>

#include "printing.h"

namespace worksheet {

// The lookups hold a QPointer by value. It turns null when Qt destroys the view, so they never
// return a dangling pointer.
ViewsWorksheetHost::ViewsWorksheetHost(host::CalcState& state, views::CFoldedViewCtrl* folded,
                                       views::CFigureViewCtrl* figure)
    : state_(state),
      folded_([p = QPointer<views::CFoldedViewCtrl>(folded)] { return p.data(); }),
      figure_([p = QPointer<views::CFigureViewCtrl>(figure)] { return p.data(); }) {}

ViewsWorksheetHost::ViewsWorksheetHost(host::CalcState& state, FoldedSource folded, FigureSource figure)
    : state_(state), folded_(std::move(folded)), figure_(std::move(figure)) {}

// The 3D view is asked first and wins if both are visible.
WorksheetHost::Drawing ViewsWorksheetHost::VisibleDrawing() {
    if (Figure() && Figure()->isVisible()) return Drawing::Space;
    if (Folded() && Folded()->isVisible()) return Drawing::Plane;
    return Drawing::None;
}

fw::TechResult& ViewsWorksheetHost::ActiveTechResult() {
    return Folded() && Folded()->Result() ? *Folded()->Result() : state_.techResult;
}

fw::SpaceDrawing& ViewsWorksheetHost::ActiveSpaceDrawing() { return state_.spaceDrawing; }

void ViewsWorksheetHost::RedrawDevelopment() {
    if (Folded()) Folded()->RedrawDevelopment();
}

void ViewsWorksheetHost::DrawFigureView() {
    if (Figure()) Figure()->DrawFigureView();
}

void ViewsWorksheetHost::CreateDrawingTools() {
    if (Folded()) Folded()->CreateDrawingTools();
}

views::DevelopmentDrawing* ViewsWorksheetHost::PlaneStyle() {
    return Folded() ? &Folded()->Drawing() : nullptr;
}

views::FigureViewSettings* ViewsWorksheetHost::SpaceStyle() {
    return Figure() ? &Figure()->settings : nullptr;
}

void ViewsWorksheetHost::SelectionChanged() {
    // Only a repaint: the selection never recalculates anything.
    if (Folded() && Folded()->isVisible()) Folded()->update();
    if (Figure() && Figure()->isVisible()) Figure()->update();
}

void ConnectWorksheetTree(CSheetsTreeCtrl& tree, views::CFoldedViewCtrl* folded,
                          views::CFigureViewCtrl* figure) {
    QPointer<CSheetsTreeCtrl> t(&tree);
    if (folded) {
        // The view may outlive the tree, hence the guarded pointer. False leaves the path
        // untouched and means there is no selection to mark.
        folded->SetSelectionSource([t](views::TechPath& path) {
            if (!t || !t->isVisible()) return false;
            path = t->GetSelectedElementPath();
            return true;
        });
        // Passing the tree as context object ends the connection when either side is destroyed.
        QObject::connect(folded, &views::CFoldedViewCtrl::Recalculated, &tree, [t] {
            if (t && t->isVisible()) t->RebuildWorksheetTree();
        });
    }
    if (figure) {
        figure->SetSelectionSource([t](views::SpaceSelection& selection) {
            if (!t || !t->isVisible()) return false;
            selection = t->GetSelectedSpacePath();
            return true;
        });
        QObject::connect(figure, &views::CFigureViewCtrl::Recalculated, &tree, [t] {
            if (t && t->isVisible()) t->RebuildWorksheetTree();
        });
    }
}

bool PrintDevelopment(views::CFoldedViewCtrl& view, bool withTables) {
    if (!view.Result()) return false;
    platform::PrintTarget& target = platform::Current<platform::PrintTarget>();
    // Both variants use the view's own drawing settings, so the print follows the style set there.
    const bool printed = withTables ? PrintDrawingsAndTables(target, *view.Result(), view.Drawing())
                                    : PrintDrawings(target, *view.Result(), view.Drawing());
    // The view keeps its own fit and its result: it is only drawn again.
    view.update();
    return printed;
}

}  // namespace worksheet
