// What the worksheet tree and the printing ask of the frame's views: which
// drawing is visible, redraws, and the views' settings in the form the
// property dialogs edit.
#pragma once

#include "drawing_style.h"
#include "printing.h"
#include "sheets_tree.h"

namespace ui {

class FrameWorksheetHost final : public worksheet::WorksheetHost {
public:
    Drawing VisibleDrawing() override;
    fw::TechResult& ActiveTechResult() override;
    fw::SpaceDrawing& ActiveSpaceDrawing() override;
    bool DevelopmentExists() override;
    void RedrawDevelopment() override;
    // Takes back a 3D style handed out to the settings dialog, then draws.
    void DrawFigureView() override;
    // Takes back a development style handed out to the settings dialog.
    void CreateDrawingTools() override;
    worksheet::PlaneDrawingStyle* PlaneStyle() override;
    worksheet::SpaceViewStyle* SpaceStyle() override;
    void SelectionChanged() override;

private:
    worksheet::PlaneDrawingStyle plane_;
    worksheet::SpaceViewStyle space_;
    bool planeOut_ = false;
    bool spaceOut_ = false;
};

// The development view as the printing draws it.
class PrintedDevelopment final : public worksheet::DevelopmentDrawing {
public:
    worksheet::DrawingExtents ResultExtents() override;
    void DrawTechSheet(QPainter& painter, const worksheet::PageRect& rect, const worksheet::DrawingExtents& extents,
                       const fw::TechSheet& sheet) override;
    void RefitAfterPrint() override;
};

// Colours between the dialogs' 0x00BBGGRR and the views' QRgb.
uint32_t ToDialogColour(QRgb rgb);
QRgb FromDialogColour(uint32_t bgr);

}  // namespace ui
