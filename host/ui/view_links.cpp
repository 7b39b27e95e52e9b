/*
 * Links the worksheet code and the printing to the frame's views, which are looked up through
 * TheApp() at the time of each call that touches a view; a missing application or view makes such
 * a call do nothing or return an empty answer. PlaneStyle and SpaceStyle copy a view's settings
 * into a member, hand out a pointer to it and raise a flag. The next CreateDrawingTools or
 * DrawFigureView writes the values back into the view once and lowers the flag. Printing works on
 * a copy of the development drawing, so page size and extents do not disturb the window.
 */
#include "view_links.h"

#include "app.h"
#include "calc_calls.h"
#include "figure_view.h"
#include "folded_view.h"

#include <QPainter>
#include <algorithm>

namespace ui {

// Red goes to the lowest byte and alpha is dropped: qRgb(0, 0, 192) becomes 0x00C00000 and
// qRgb(128, 128, 0) becomes 0x00008080.
uint32_t ToDialogColour(QRgb rgb) {
    return uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16;
}

// The top byte is ignored and qRgb sets full alpha, so a colour that goes to the dialog and back
// ends up opaque.
QRgb FromDialogColour(uint32_t bgr) { return qRgb(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF)); }

namespace {

// The length copied is that of the source, so it must not hold more than the four floats of the
// target.
void CopyRgba(const views::Rgba& from, float (&to)[4]) { std::copy(from.begin(), from.end(), to); }
void CopyRgba(const float (&from)[4], views::Rgba& to) { std::copy(std::begin(from), std::end(from), to.begin()); }

}  // namespace

// The 3D view is asked first and wins when neither view is hidden. isHidden() tells only whether
// the widget itself was hidden, not whether a hidden parent keeps it off the screen.
worksheet::WorksheetHost::Drawing FrameWorksheetHost::VisibleDrawing() {
    auto* app = TheApp();
    if (app && app->figureView && !app->figureView->isHidden()) return Drawing::Space;
    if (app && app->foldedView && !app->foldedView->isHidden()) return Drawing::Plane;
    return Drawing::None;
}

fw::TechResult& FrameWorksheetHost::ActiveTechResult() { return host::activeTechResult; }
fw::SpaceDrawing& FrameWorksheetHost::ActiveSpaceDrawing() { return host::activeSpaceDrawing; }

bool FrameWorksheetHost::DevelopmentExists() {
    auto* app = TheApp();
    return app && app->foldedView;
}

void FrameWorksheetHost::RedrawDevelopment() {
    if (auto* app = TheApp(); app && app->foldedView) app->foldedView->RedrawDevelopment();
}

void FrameWorksheetHost::DrawFigureView() {
    auto* app = TheApp();
    if (!app || !app->figureView) return;
    views::FigureViewSettings& s = app->figureView->settings;
    // Without the flag, every plain redraw would overwrite the view's settings with whatever the
    // member copy held from the last dialog.
    if (spaceOut_) {
        CopyRgba(space_.lightAmbient, s.lightAmbient);
        CopyRgba(space_.lightDiffuse, s.lightDiffuse);
        CopyRgba(space_.lightSpecular, s.lightSpecular);
        CopyRgba(space_.materialAmbient, s.materialAmbient);
        CopyRgba(space_.materialDiffuse, s.materialDiffuse);
        CopyRgba(space_.materialSpecular, s.materialSpecular);
        CopyRgba(space_.markedAmbient, s.markedAmbient);
        CopyRgba(space_.markedDiffuse, s.markedDiffuse);
        CopyRgba(space_.markedSpecular, s.markedSpecular);
        s.specularDegree = space_.specularDegree;
        s.markerSize = space_.markerSize;
        spaceOut_ = false;
    }
    app->figureView->DrawFigureView();
}

void FrameWorksheetHost::CreateDrawingTools() {
    auto* app = TheApp();
    if (!app || !app->foldedView) return;
    views::DevelopmentDrawing& d = app->foldedView->Drawing();
    // The edited styles must reach the drawing before the view creates its tools below. If the
    // view is missing, the early return leaves the flag raised and the edit waits for a later
    // call.
    if (planeOut_) {
        for (int i = 0; i < worksheet::kStyleCount; ++i) {
            d.styles[size_t(i)].colour = FromDialogColour(plane_.kindStyles[i].colour);
            d.styles[size_t(i)].thickness = plane_.kindStyles[i].thickness;
        }
        d.pointMarkerMode = plane_.pointMarkerMode;
        d.lineDetailMode = plane_.lineDetailMode;
        d.vertexMarkerSize = plane_.vertexMarkerSize;
        d.markedVertexMarkerSize = plane_.markedVertexMarkerSize;
        planeOut_ = false;
    }
    app->foldedView->CreateDrawingTools();
}

// The pointer refers to a member that is filled anew on each call, so a second call before
// CreateDrawingTools discards edits not yet taken back.
worksheet::PlaneDrawingStyle* FrameWorksheetHost::PlaneStyle() {
    auto* app = TheApp();
    if (!app || !app->foldedView) return nullptr;
    const views::DevelopmentDrawing& d = app->foldedView->Drawing();
    for (int i = 0; i < worksheet::kStyleCount; ++i) {
        plane_.kindStyles[i].colour = ToDialogColour(d.styles[size_t(i)].colour);
        plane_.kindStyles[i].thickness = d.styles[size_t(i)].thickness;
    }
    plane_.pointMarkerMode = d.pointMarkerMode;
    plane_.lineDetailMode = d.lineDetailMode;
    plane_.vertexMarkerSize = d.vertexMarkerSize;
    plane_.markedVertexMarkerSize = d.markedVertexMarkerSize;
    planeOut_ = true;
    return &plane_;
}

worksheet::SpaceViewStyle* FrameWorksheetHost::SpaceStyle() {
    auto* app = TheApp();
    if (!app || !app->figureView) return nullptr;
    const views::FigureViewSettings& s = app->figureView->settings;
    CopyRgba(s.lightAmbient, space_.lightAmbient);
    CopyRgba(s.lightDiffuse, space_.lightDiffuse);
    CopyRgba(s.lightSpecular, space_.lightSpecular);
    CopyRgba(s.materialAmbient, space_.materialAmbient);
    CopyRgba(s.materialDiffuse, space_.materialDiffuse);
    CopyRgba(s.materialSpecular, space_.materialSpecular);
    CopyRgba(s.markedAmbient, space_.markedAmbient);
    CopyRgba(s.markedDiffuse, space_.markedDiffuse);
    CopyRgba(s.markedSpecular, space_.markedSpecular);
    space_.specularDegree = s.specularDegree;
    space_.markerSize = float(s.markerSize);
    // Raised even if the caller changes nothing; DrawFigureView then writes the same values back.
    spaceOut_ = true;
    return &space_;
}

void FrameWorksheetHost::SelectionChanged() {
    auto* app = TheApp();
    if (!app) return;
    // update() only queues a repaint and nothing is recalculated here; a hidden view is skipped.
    if (app->foldedView && !app->foldedView->isHidden()) app->foldedView->update();
    if (app->figureView && !app->figureView->isHidden()) app->figureView->update();
}

// ---- printing --------------------------------------------------------------

worksheet::DrawingExtents PrintedDevelopment::ResultExtents() {
    auto* app = TheApp();
    if (!app || !app->foldedView) return {};
    const views::DevelopmentDrawing& d = app->foldedView->Drawing();
    return {d.minX, d.maxX, d.minY, d.maxY};
}

void PrintedDevelopment::DrawTechSheet(QPainter& painter, const worksheet::PageRect& rect,
                                       const worksheet::DrawingExtents& extents, const fw::TechSheet& sheet) {
    auto* app = TheApp();
    if (!app || !app->foldedView) return;
    // The view's styles and modes, fitted into the page instead of the window.
    views::DevelopmentDrawing d = app->foldedView->Drawing();
    // The rectangle is taken without conversion, so it must be in the logical units the painter is
    // set up with.
    d.drawingRect = {rect.left, rect.top, rect.right, rect.bottom};
    d.minX = extents.minX;
    d.maxX = extents.maxX;
    d.minY = extents.minY;
    d.maxY = extents.maxY;
    // Tested after the page's extents are in place, because mapping divides by their width and
    // height.
    if (!d.CanMap()) return;
    // Also clears the labels copied along from the view, whose places belong to the window's scale
    // and would block places on the page.
    d.Begin(painter);
    d.DrawTechSheet(painter, sheet, false);
}

void PrintedDevelopment::RefitAfterPrint() {
    auto* app = TheApp();
    if (!app || !app->foldedView) return;
    app->foldedView->FitDrawingRect();
    app->foldedView->update();
}

}  // namespace ui
