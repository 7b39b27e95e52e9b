#include "development_drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <vector>

#include "extents.h"
#include "numbers.h"

namespace views {

KindStyles DefaultKindStyles() {
    return {{
        {qRgb(0, 0, 0), 0.25},        // kind 1, cut
        {qRgb(128, 128, 0), 0.01},    // kind 2, powder-marked
        {qRgb(0, 192, 0), 0.01},      // kind 3, punch-marked
        {qRgb(128, 128, 128), 0.1},   // kind 4, drilled
        {qRgb(128, 128, 128), 0.05},  // kind 5, inkjet-marked
        {qRgb(0, 0, 192), 0.25},      // the marked element
    }};
}

int PenWidth(const KindStyle& style) { return static_cast<int>(150.0 * style.thickness); }

double LogicalPerPixelX(const QPaintDevice& device) {
    return 2540.0 / (device.logicalDpiX() > 0 ? device.logicalDpiX() : 96);
}
double LogicalPerPixelY(const QPaintDevice& device) {
    return 2540.0 / (device.logicalDpiY() > 0 ? device.logicalDpiY() : 96);
}

void SetMetricMapping(QPainter& painter) {
    const QPaintDevice& device = *painter.device();
    painter.setWorldTransform(
        QTransform(1.0 / LogicalPerPixelX(device), 0, 0, -1.0 / LogicalPerPixelY(device), 0, 0), true);
}

LogicalRect DeviceToLogical(const QPaintDevice& device, const QRect& r) {
    const double kx = LogicalPerPixelX(device);
    const double ky = LogicalPerPixelY(device);
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    return {static_cast<int>(r.x() * kx), static_cast<int>(-r.y() * ky), static_cast<int>(right * kx),
            static_cast<int>(-bottom * ky)};
}

DevelopmentDrawing::DevelopmentDrawing() : styles(DefaultKindStyles()) {}

void DevelopmentDrawing::SetDetailModes(bool detail) {
    pointMarkerMode = detail ? 2 : 1;
    lineDetailMode = detail ? 3 : 1;
}

void DevelopmentDrawing::FitDrawingRect(const QPaintDevice& device, const QRect& clientRect) {
    drawingRect = DeviceToLogical(device, clientRect.adjusted(5, 5, -5, -5));
}

void DevelopmentDrawing::TakeExtents(const fw::TechResult& result) {
    minX = fw::GetTechResultMinX(&result);
    maxX = fw::GetTechResultMaxX(&result);
    minY = fw::GetTechResultMinY(&result);
    maxY = fw::GetTechResultMaxY(&result);
}

bool DevelopmentDrawing::CanMap() const {
    return std::fabs(maxX - minX) >= 1e-6 && std::fabs(maxY - minY) >= 1e-6;
}

QPoint DevelopmentDrawing::Map(double x, double y) const {
    const LogicalRect& r = drawingRect;
    const double sx = std::abs(r.right - r.left) / (maxX - minX);
    const double sy = std::abs(r.top - r.bottom) / (maxY - minY);
    const double scale = sy <= sx ? sy : sx;
    return {static_cast<int>((r.left + r.right) * 0.5 + (x - (minX + maxX) * 0.5) * scale),
            static_cast<int>((r.top + r.bottom) * 0.5 + (y - (minY + maxY) * 0.5) * scale)};
}

QPen DevelopmentDrawing::MakePen(const QPainter& painter, const KindStyle& style) const {
    QPen pen(QColor(style.colour));
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // A pen thinner than one device pixel is drawn one pixel wide, so that
    // thin marking lines never drop out.
    const int width = PenWidth(style);
    const QPaintDevice* device = painter.device();
    const double pixels = device ? width / LogicalPerPixelX(*device) : width;
    if (pixels < 1.0) {
        pen.setCosmetic(true);
        pen.setWidth(1);
    } else {
        pen.setWidth(width);
    }
    return pen;
}

void DevelopmentDrawing::Begin(QPainter&) {
    // Every pass starts with a black one-pixel pen, so that an element of
    // another kind (an unclassified sheet, a bridged cut) drawn first is
    // visible and looks the same whatever was drawn before.
    pen_ = QPen(Qt::black, 1);
    pen_.setCosmetic(true);
    textColour_ = QColor(Qt::black);
}

void DevelopmentDrawing::SelectKindPen(QPainter& painter, int kind, bool marked) {
    if (kind < 1 || kind > 5) return;
    const KindStyle& style = styles[marked ? kMarkedStyle : kind - 1];
    pen_ = MakePen(painter, style);
    textColour_ = QColor(style.colour);
}

void DevelopmentDrawing::DrawVertexMarker(QPainter& painter, const fw::ContourVertex& v, bool large) {
    if (!CanMap()) return;
    const int r = static_cast<int>(0.5 * (large ? markedVertexMarkerSize : vertexMarkerSize) * 500.0);
    const QPoint c = Map(v.x, v.y);
    painter.setPen(pen_);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r, c.y() + r)).normalized());
}

void DevelopmentDrawing::DrawVertexChain(QPainter& painter, const fw::ContourVertex* vertices, int count) {
    if (!CanMap() || !vertices || count <= 0) return;
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i) polygon.append(Map(vertices[i].x, vertices[i].y));
    painter.setPen(pen_);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(polygon);
    if (pointMarkerMode == 1) return;
    for (int i = 0; i < count; ++i)
        if (pointMarkerMode != 2 || vertices[i].flags != 0) DrawVertexMarker(painter, vertices[i], false);
}

void DevelopmentDrawing::DrawLineRecords(QPainter& painter, const fw::LineRecord* lines, int count) {
    if (!CanMap() || !lines || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const fw::LineRecord& line = lines[i];
        const QPoint p1 = Map(line.start.x, line.start.y);
        const QPoint p2 = Map(line.end.x, line.end.y);
        painter.setPen(pen_);
        painter.drawLine(p1, p2);
        if (std::fabs(line.value) < 0.1 || lineDetailMode == 1) continue;

        const double a = std::atan2(line.end.y - line.start.y, line.end.x - line.start.x);
        const int escapement = static_cast<int>(-a * 1800.0 / M_PI);  // tenths of a degree
        const QPoint origin((p1.x() + p2.x()) / 2 - static_cast<int>(std::sin(a) * 180.0),
                            (p1.y() + p2.y()) / 2 + static_cast<int>(std::cos(a) * 180.0));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(350);
        font.setWeight(QFont::Normal);
        painter.save();
        painter.setFont(font);
        painter.setPen(textColour_);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        // The label's top-left corner sits at the origin; the text runs at
        // the escapement, counter-clockwise, upright in the y-up mapping.
        painter.translate(origin);
        painter.scale(1, -1);
        painter.rotate(-escapement / 10.0);
        const QString text = QString::fromStdString(platform::FormatC("%.1f", line.value));
        painter.drawText(QPoint(0, QFontMetrics(font).ascent()), text);
        painter.restore();
    }
    if (lineDetailMode == 1) return;
    for (int i = 0; i < count; ++i) {
        DrawVertexMarker(painter, lines[i].start, false);
        DrawVertexMarker(painter, lines[i].end, false);
    }
}

void DevelopmentDrawing::DrawContour(QPainter& painter, const fw::Contour& contour, bool marked) {
    SelectKindPen(painter, contour.kind, marked);
    DrawVertexChain(painter, contour.vertices.items, contour.vertices.count);
}

void DevelopmentDrawing::DrawAnnotationGroup(QPainter& painter, const fw::AnnotationGroup& group, bool marked) {
    SelectKindPen(painter, group.kind, marked);
    DrawLineRecords(painter, group.lines.items, group.lines.count);
}

void DevelopmentDrawing::DrawTechPart(QPainter& painter, const fw::TechPart& part, bool marked) {
    SelectKindPen(painter, part.kind, marked);
    if (part.outline.count > 0) DrawVertexChain(painter, part.outline.items, part.outline.count);
    for (int i = 0; i < part.contours.count; ++i) DrawContour(painter, part.contours.items[i], marked);
    for (int i = 0; i < part.annotationGroups.count; ++i)
        DrawAnnotationGroup(painter, part.annotationGroups.items[i], marked);
}

void DevelopmentDrawing::DrawTechSheet(QPainter& painter, const fw::TechSheet& sheet, bool marked) {
    SelectKindPen(painter, sheet.kind, marked);
    if (sheet.outline.count > 0) DrawVertexChain(painter, sheet.outline.items, sheet.outline.count);
    for (int i = 0; i < sheet.contours.count; ++i) DrawContour(painter, sheet.contours.items[i], marked);
    for (int i = 0; i < sheet.annotationGroups.count; ++i)
        DrawAnnotationGroup(painter, sheet.annotationGroups.items[i], marked);
    for (int i = 0; i < sheet.parts.count; ++i) DrawTechPart(painter, sheet.parts.items[i], marked);
}

namespace {

template <typename T>
const T* At(const fw::List<T>& list, int index) {
    if (index < 0 || index >= list.count || !list.items) return nullptr;
    return &list.items[index];
}

}  // namespace

void DevelopmentDrawing::DrawSelection(QPainter& painter, const fw::TechResult& result, const TechPath& path) {
    const fw::TechSheet* sheet = At(result.sheets, path.sheet);
    if (!sheet) return;
    const fw::TechPart* part = At(sheet->parts, path.part);
    const fw::Contour* contour = nullptr;
    const fw::AnnotationGroup* group = nullptr;
    if (part) {
        contour = At(part->contours, path.contour);
        group = At(part->annotationGroups, path.group);
    } else if (path.part < 0) {
        contour = At(sheet->contours, path.contour);
        group = At(sheet->annotationGroups, path.group);
    }
    const fw::LineRecord* line = group ? At(group->lines, path.line) : nullptr;
    const fw::ContourVertex* vertex = nullptr;
    if (path.vertex >= 0) {
        if (contour) vertex = At(contour->vertices, path.vertex);
        else if (line) vertex = path.vertex == 0 ? &line->start : path.vertex == 1 ? &line->end : nullptr;
        else if (!group && part) vertex = At(part->outline, path.vertex);
        else if (!group) vertex = At(sheet->outline, path.vertex);
    }
    const int ownerKind = contour ? contour->kind : group ? group->kind : part ? part->kind : sheet->kind;
    if (vertex) {
        SelectKindPen(painter, ownerKind, true);
        DrawVertexMarker(painter, *vertex, true);
    } else if (line) {
        SelectKindPen(painter, group->kind, true);
        DrawLineRecords(painter, line, 1);
    } else if (group) {
        DrawAnnotationGroup(painter, *group, true);
    } else if (contour) {
        DrawContour(painter, *contour, true);
    } else if (part) {
        DrawTechPart(painter, *part, true);
    } else {
        DrawTechSheet(painter, *sheet, true);
    }
}

void DevelopmentDrawing::DrawResult(QPainter& painter, const fw::TechResult& result, const TechPath* selection) {
    Begin(painter);
    for (int i = 0; i < result.sheets.count; ++i) DrawTechSheet(painter, result.sheets.items[i], false);
    if (selection) DrawSelection(painter, result, *selection);
}

}  // namespace views
