#include "views_host.h"

#include "calc_calls.h"
#include "printing.h"

namespace worksheet {

ViewsWorksheetHost::ViewsWorksheetHost(views::CFoldedViewCtrl* folded, views::CFigureViewCtrl* figure)
    : folded_(folded), figure_(figure) {}

WorksheetHost::Drawing ViewsWorksheetHost::VisibleDrawing() {
    if (figure_ && figure_->isVisible()) return Drawing::Space;
    if (folded_ && folded_->isVisible()) return Drawing::Plane;
    return Drawing::None;
}

fw::TechResult& ViewsWorksheetHost::ActiveTechResult() {
    return folded_ && folded_->Result() ? *folded_->Result() : host::activeTechResult;
}

fw::SpaceDrawing& ViewsWorksheetHost::ActiveSpaceDrawing() { return host::activeSpaceDrawing; }

void ViewsWorksheetHost::RedrawDevelopment() {
    if (folded_) folded_->RedrawDevelopment();
}

void ViewsWorksheetHost::DrawFigureView() {
    if (figure_) figure_->DrawFigureView();
}

void ViewsWorksheetHost::CreateDrawingTools() {
    if (folded_) folded_->CreateDrawingTools();
}

views::DevelopmentDrawing* ViewsWorksheetHost::PlaneStyle() {
    return folded_ ? &folded_->Drawing() : nullptr;
}

views::FigureViewSettings* ViewsWorksheetHost::SpaceStyle() {
    return figure_ ? &figure_->settings : nullptr;
}

void ViewsWorksheetHost::SelectionChanged() {
    // Only a repaint: the selection never recalculates anything.
    if (folded_ && folded_->isVisible()) folded_->update();
    if (figure_ && figure_->isVisible()) figure_->update();
}

void ConnectWorksheetTree(CSheetsTreeCtrl& tree, views::CFoldedViewCtrl* folded,
                          views::CFigureViewCtrl* figure) {
    QPointer<CSheetsTreeCtrl> t(&tree);
    if (folded) {
        folded->SetSelectionSource([t](views::TechPath& path) {
            if (!t || !t->isVisible()) return false;
            path = t->GetSelectedElementPath();
            return true;
        });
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
    platform::PrintTarget& target = platform::CurrentPrintTarget();
    const bool printed = withTables ? PrintDrawingsAndTables(target, *view.Result(), view.Drawing())
                                    : PrintDrawings(target, *view.Result(), view.Drawing());
    // The view keeps its own fit and its result: it is only drawn again.
    view.update();
    return printed;
}

}  // namespace worksheet
