// Drawing a technology result as a line drawing: one pen per element kind,
// vertex markers, bend-angle labels, and the fit of the drawing into a
// rectangle.  Everything is drawn in a metric mapping of 0.01 mm per logical
// unit with y growing upwards, on any QPainter: the development view's
// window, an image or a printer page.
#pragma once

#include <QColor>
#include <QPen>
#include <QPolygonF>
#include <QRect>

#include <array>
#include <vector>

#include "records.h"

class QPaintDevice;
class QPainter;

namespace views {

// Colour and line thickness of one element kind.
struct KindStyle {
    QRgb colour;       // red, green and blue are used
    double thickness;  // the pen is trunc(150 x thickness) logical units wide
};

// Index 0..4: kinds 1 to 5; index 5: the marked element.
inline constexpr int kMarkedStyle = 5;
using KindStyles = std::array<KindStyle, 6>;
KindStyles DefaultKindStyles();

// The pen width of a style in logical units: trunc(150 x thickness).
int PenWidth(const KindStyle& style);

// The path of the element selected in the worksheet tree; -1 where a level
// does not apply.
struct TechPath {
    int sheet = -1;
    int part = -1;
    int contour = -1;
    int group = -1;
    int line = -1;
    int vertex = -1;
};

// A rectangle in logical units; in the metric mapping top is above bottom,
// so top > bottom.
struct LogicalRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Logical units (0.01 mm) per device pixel of `device`, per axis.
double LogicalPerPixelX(const QPaintDevice& device);
double LogicalPerPixelY(const QPaintDevice& device);
// Adds the metric mapping of the painter's device to its transform: logical
// (x, y) lands at (x / kx, -y / ky) pixels from the painter's origin, so the
// visible part of the logical plane has y at or below 0.
void SetMetricMapping(QPainter& painter);
// A device rectangle (pixels, y down) in logical units.
LogicalRect DeviceToLogical(const QPaintDevice& device, const QRect& deviceRect);

// A bend-angle label as a drawing pass placed it: its line, its box (four
// logical corners) and the direction its text runs in, in degrees
// counter-clockwise in the y-up mapping; `shown` is false for a label left
// out because every place along its line was taken.
struct AngleLabel {
    const fw::LineRecord* line = nullptr;
    QPolygonF box;
    double angle = 0;
    bool shown = false;
};

class DevelopmentDrawing {
public:
    DevelopmentDrawing();

    // ---- settings -------------------------------------------------------
    KindStyles styles;
    int pointMarkerMode = 1;  // 1 none, 2 at flagged vertices, 3 at every vertex
    int lineDetailMode = 1;   // 1: no angle labels and end markers; else both
    double vertexMarkerSize = 0.4;
    double markedVertexMarkerSize = 0.8;
    // The modes of the detail flag of the command line: 2 and 3 when set,
    // 1 and 1 otherwise.
    void SetDetailModes(bool detail);

    // ---- fit ------------------------------------------------------------
    // The rectangle the drawing is fitted into, in logical units.
    LogicalRect drawingRect;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // drawingRect from a device rectangle shrunk by 5 pixels on every side.
    void FitDrawingRect(const QPaintDevice& device, const QRect& clientRect);
    // minX .. maxY from the extents of `result`.
    void TakeExtents(const fw::TechResult& result);
    // False when the extents are narrower than 1e-6 on an axis: nothing is
    // drawn then.
    bool CanMap() const;
    // The logical point of a drawing point (mm).
    QPoint Map(double x, double y) const;

    // ---- drawing (the painter in the metric mapping) ----------------------
    // Starts a drawing pass: the current pen is black and one pixel wide
    // until an element of kind 1 to 5 selects its own.
    void Begin(QPainter& painter);
    // Every sheet unmarked, then the element of `selection` marked (a null
    // selection marks nothing).
    void DrawResult(QPainter& painter, const fw::TechResult& result, const TechPath* selection);
    void DrawTechSheet(QPainter& painter, const fw::TechSheet& sheet, bool marked);
    void DrawTechPart(QPainter& painter, const fw::TechPart& part, bool marked);
    void DrawContour(QPainter& painter, const fw::Contour& contour, bool marked);
    void DrawAnnotationGroup(QPainter& painter, const fw::AnnotationGroup& group, bool marked);
    void DrawVertexChain(QPainter& painter, const fw::ContourVertex* vertices, int count);
    void DrawLineRecords(QPainter& painter, const fw::LineRecord* lines, int count);
    void DrawVertexMarker(QPainter& painter, const fw::ContourVertex& vertex, bool large);
    // Selects the pen of kind 1 to 5 (or the marked pen) and its colour for
    // the angle labels; any other kind keeps the current pen.
    void SelectKindPen(QPainter& painter, int kind, bool marked);
    // Draws the element of `path` in the marked style.
    void DrawSelection(QPainter& painter, const fw::TechResult& result, const TechPath& path);

    // The angle labels of the current drawing pass, in drawing order.
    const std::vector<AngleLabel>& AngleLabels() const { return angleLabels_; }

private:
    QPen MakePen(const QPainter& painter, const KindStyle& style) const;
    // Where the label of `line` goes: upright, beside its line, at the
    // first place along the line that no label of this pass covers.
    const AngleLabel& PlaceAngleLabel(const fw::LineRecord& line, const fw::LineRecord* group, int count,
                                      double width, double height);
    QPen pen_;
    QColor textColour_;
    std::vector<AngleLabel> angleLabels_;
};

}  // namespace views
