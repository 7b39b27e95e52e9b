/*
 * Draws a technology result, from its sheets down to contours, annotation lines and vertices, with
 * a QPainter working in hundredths of a millimetre and y upwards. The drawing rectangle and the
 * extents must be set first, since Map fits the one into the other. Begin starts a pass by
 * resetting pen, text colour and placed labels; SelectKindPen then changes pen and text colour,
 * and the drawing methods use whatever was selected last. DrawResult runs a whole pass and paints
 * the selected element again in the marked style on top.
 */
#include "development_drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

#include "extents.h"
#include "numbers.h"

namespace views {

// SelectKindPen finds a style at kind minus one, so the order is fixed, with the marked style
// after the five kinds.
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

// The result is in logical units and truncated: a thickness of 0.25 gives 37 (0.37 mm), 0.01 gives
// 1.
int PenWidth(const KindStyle& style) { return static_cast<int>(150.0 * style.thickness); }

// An inch has 2540 hundredths of a millimetre, so 96 dpi gives about 26.46 units per pixel. A
// device that reports no resolution counts as 96 dpi, which also avoids a division by zero.
double LogicalPerPixelX(const QPaintDevice& device) {
    return 2540.0 / (device.logicalDpiX() > 0 ? device.logicalDpiX() : 96);
}
double LogicalPerPixelY(const QPaintDevice& device) {
    return 2540.0 / (device.logicalDpiY() > 0 ? device.logicalDpiY() : 96);
}

// The negative y scale makes y grow upwards, matching the sign change in DeviceToLogical. The
// mapping is combined with the painter's present transform instead of replacing it.
void SetMetricMapping(QPainter& painter) {
    const QPaintDevice& device = *painter.device();
    painter.setWorldTransform(
        QTransform(1.0 / LogicalPerPixelX(device), 0, 0, -1.0 / LogicalPerPixelY(device), 0, 0), true);
}

LogicalRect DeviceToLogical(const QPaintDevice& device, const QRect& r) {
    const double kx = LogicalPerPixelX(device);
    const double ky = LogicalPerPixelY(device);
    // QRect::right() and bottom() lie one pixel short of the edge, hence the sums.
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    return {static_cast<int>(r.x() * kx), static_cast<int>(-r.y() * ky), static_cast<int>(right * kx),
            static_cast<int>(-bottom * ky)};
}

DevelopmentDrawing::DevelopmentDrawing() : styles(DefaultKindStyles()) {}

// Mode 1 is the plain drawing in both settings. The detailed one marks vertices with non-zero
// flags and adds values and end markers to the annotation lines.
void DevelopmentDrawing::SetDetailModes(bool detail) {
    pointMarkerMode = detail ? 2 : 1;
    lineDetailMode = detail ? 3 : 1;
}

// Leaves a margin of five pixels: a client area 200 by 100 pixels at 96 dpi gives left 132, top
// -132, right 5159 and bottom -2513.
void DevelopmentDrawing::FitDrawingRect(const QPaintDevice& device, const QRect& clientRect) {
    drawingRect = DeviceToLogical(device, clientRect.adjusted(5, 5, -5, -5));
}

void DevelopmentDrawing::TakeExtents(const fw::TechResult& result) {
    minX = fw::GetTechResultMinX(&result);
    maxX = fw::GetTechResultMaxX(&result);
    minY = fw::GetTechResultMinY(&result);
    maxY = fw::GetTechResultMaxY(&result);
}

// Map divides by both differences, so a result without width or without height is not drawn at
// all; each method that calls Map for drawing relies on this test.
bool DevelopmentDrawing::CanMap() const {
    return std::fabs(maxX - minX) >= 1e-6 && std::fabs(maxY - minY) >= 1e-6;
}

QPoint DevelopmentDrawing::Map(double x, double y) const {
    const LogicalRect& r = drawingRect;
    const double sx = std::abs(r.right - r.left) / (maxX - minX);
    const double sy = std::abs(r.top - r.bottom) / (maxY - minY);
    // The smaller scale keeps proportions and fits both directions, with the centres laid on each
    // other. In a rectangle from (0, 0) to (10000, -5000), extents of 0 to 100 both ways give
    // scales 100 and 50; with 50, the point (0, 0) lands at (2500, -5000) and (100, 100) at (7500,
    // 0).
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
    // At 96 dpi a width of 1 is about 0.04 pixels and becomes cosmetic, while 37 is about 1.4
    // pixels and keeps its width.
    const double pixels = device ? width / LogicalPerPixelX(*device) : width;
    if (pixels < 1.0) {
        // A cosmetic pen's width counts in device pixels whatever the transform; otherwise 1 would
        // mean a hundredth of a millimetre.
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
    // Placed labels are recognised by the address of their line and hold boxes of the current
    // mapping, so neither may carry over into another pass.
    angleLabels_.clear();
}

void DevelopmentDrawing::SelectKindPen(QPainter& painter, int kind, bool marked) {
    // Any other kind keeps the pen and text colour selected before it, also for a marked element.
    if (kind < 1 || kind > 5) return;
    const KindStyle& style = styles[marked ? kMarkedStyle : kind - 1];
    pen_ = MakePen(painter, style);
    textColour_ = QColor(style.colour);
}

void DevelopmentDrawing::DrawVertexMarker(QPainter& painter, const fw::ContourVertex& v, bool large) {
    if (!CanMap()) return;
    // A size of 1 gives a radius of 250 units, a circle 5 mm across.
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
    // The line is left open; an outline closes only if its last vertex repeats the first.
    painter.drawPolyline(polygon);
    // Mode 1 marks no vertex, mode 2 those with non-zero flags, any other mode all of them.
    if (pointMarkerMode == 1) return;
    for (int i = 0; i < count; ++i)
        if (pointMarkerMode != 2 || vertices[i].flags != 0) DrawVertexMarker(painter, vertices[i], false);
}

namespace {

// The height of the angle labels' font in logical units (3.5 mm) and how far
// the top of a label lies beside its line.
constexpr int kAngleFontSize = 350;
constexpr double kAngleLabelLift = 180.0;

// Whether two convex quadrilaterals overlap (touching edges do not count):
// no edge normal of either separates them.
bool QuadsOverlap(const QPolygonF& a, const QPolygonF& b) {
    for (const QPolygonF* p : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const QPointF e = (*p)[(i + 1) % 4] - (*p)[i];
            // The axis is not normalised, so projections grow with the edge length; this does not
            // matter, as both shapes are measured on the same axis. An edge of zero length
            // projects everything to 0 and counts as separating.
            const QPointF axis(-e.y(), e.x());
            double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
            for (const QPointF& q : a) {
                const double d = QPointF::dotProduct(q, axis);
                a0 = std::min(a0, d), a1 = std::max(a1, d);
            }
            for (const QPointF& q : b) {
                const double d = QPointF::dotProduct(q, axis);
                b0 = std::min(b0, d), b1 = std::max(b1, d);
            }
            // Scaled with the projections so that rounding does not turn touching edges into an
            // overlap.
            const double tolerance = 1e-9 * (std::fabs(a1) + std::fabs(b1) + 1);
            if (a1 <= b0 + tolerance || b1 <= a0 + tolerance) return false;
        }
    }
    return true;
}

}  // namespace

// Finds a place for the value of one line and remembers it for the pass. It looks for the apex of
// the line's group, turns the text upright and tries fixed fractions of the line until the label's
// box hits no shown label. The result refers into angleLabels_, so use it before the next label is
// placed.
const AngleLabel& DevelopmentDrawing::PlaceAngleLabel(const fw::LineRecord& line, const fw::LineRecord* group,
                                                      int count, double width, double height) {
    // A line drawn again in the same pass (the marked one) keeps its place.
    for (const AngleLabel& placed : angleLabels_)
        if (placed.line == &line) return placed;
    const QPointF p1 = Map(line.start.x, line.start.y);
    const QPointF p2 = Map(line.end.x, line.end.y);
    // The fan's apex: the end the other lines of the group come nearest to.
    // Labels move from the middle away from it, where the lines spread.
    double nearStart = 1e300, nearEnd = 1e300;
    for (int i = 0; i < count; ++i) {
        if (&group[i] == &line) continue;
        for (const fw::ContourVertex* v : {&group[i].start, &group[i].end}) {
            nearStart = std::min(nearStart, std::hypot(v->x - line.start.x, v->y - line.start.y));
            nearEnd = std::min(nearEnd, std::hypot(v->x - line.end.x, v->y - line.end.y));
        }
    }
    // An end is the apex only when the others come more than twice as near to it: distances 1 and
    // 3 decide, 2 and 3 do not. A line alone in its group leaves both at 1e300 and has no apex.
    const bool apexAtStart = nearStart < 0.5 * nearEnd, apexAtEnd = nearEnd < 0.5 * nearStart;
    const QPointF from = apexAtEnd ? p2 : p1, to = apexAtEnd ? p1 : p2;
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());

    AngleLabel label;
    label.line = &line;
    // Upright: the text runs to the right, or upwards on a vertical line.
    double a = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
    const double c0 = std::cos(a);
    // Text pointing left or straight down is turned by half a circle: 135 degrees becomes -45, and
    // -90 becomes 90.
    if (c0 < -1e-9 || (std::fabs(c0) <= 1e-9 && std::sin(a) < 0)) a += a > 0 ? -M_PI : M_PI;
    label.angle = a * 180.0 / M_PI;
    // d runs along the text and n points to its left, which is the upper side of the upright text.
    const QPointF d(std::cos(a), std::sin(a)), n(-std::sin(a), std::cos(a));

    std::vector<double> places = {0.5, 0.62, 0.74, 0.86};
    // With no apex there is no crowded end, so places on both sides of the middle are tried in
    // turn.
    if (!apexAtStart && !apexAtEnd) places = {0.5, 0.62, 0.38, 0.74, 0.26, 0.86, 0.14};
    for (size_t k = 0; k < places.size(); ++k) {
        // The middle is tried even for a label longer than its line. On a line of 1200 a label
        // 1000 wide is not tried at 0.62, where only 456 remain on the short side and 500 are
        // needed.
        const double t = places[k];
        // Beyond the middle, a label must stay on its line.
        if (k > 0 && (t * length < width / 2 || (1 - t) * length < width / 2)) continue;
        const QPointF centre = from + t * along;
        // The top edge lies above the line and the text hangs down across it: a label 400 high
        // reaches from 180 above to 220 below.
        const QPointF corner = centre - (width / 2) * d + kAngleLabelLift * n;
        QPolygonF box({corner, corner + width * d, corner + width * d - height * n, corner - height * n});
        bool free = true;
        for (const AngleLabel& other : angleLabels_)
            if (other.shown && QuadsOverlap(other.box, box)) {
                free = false;
                break;
            }
        if (free) {
            label.box = box;
            label.shown = true;
            break;
        }
    }
    // Kept even when no place was free, so that a repeated request in this pass gets the same
    // answer.
    angleLabels_.push_back(label);
    return angleLabels_.back();
}

void DevelopmentDrawing::DrawLineRecords(QPainter& painter, const fw::LineRecord* lines, int count) {
    if (!CanMap() || !lines || count <= 0) return;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kAngleFontSize);
    font.setWeight(QFont::Normal);
    const QFontMetricsF metrics(font);
    for (int i = 0; i < count; ++i) {
        const fw::LineRecord& line = lines[i];
        const QPoint p1 = Map(line.start.x, line.start.y);
        const QPoint p2 = Map(line.end.x, line.end.y);
        painter.setPen(pen_);
        painter.drawLine(p1, p2);
        if (std::fabs(line.value) < 0.1 || lineDetailMode == 1) continue;

        // The value beside its line, upright; a label that finds no free
        // place along its line is left out (the printed bend-line table
        // lists every value).
        const QString text = QString::fromStdString(platform::FormatC("%.1f", line.value));
        // The whole array is passed as the group, since the apex is found from the neighbouring
        // lines.
        const AngleLabel& label = PlaceAngleLabel(line, lines, count, metrics.horizontalAdvance(text), metrics.height());
        if (!label.shown) continue;
        const double a = label.angle * M_PI / 180.0;
        const QPointF corner = label.box[0];
        painter.save();
        painter.setFont(font);
        painter.setPen(textColour_);
        // The white background interrupts the line behind the text and keeps the value readable.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        // Text x along the label's direction, text y down from its top
        // (away from the left side of that direction).
        painter.setTransform(QTransform(std::cos(a), std::sin(a), std::sin(a), -std::cos(a), corner.x(), corner.y()),
                             true);
        // drawText expects the baseline, so the ascent moves the top of the text to the box's
        // first corner.
        painter.drawText(QPointF(0, metrics.ascent()), text);
        painter.restore();
    }
    if (lineDetailMode == 1) return;
    // A second loop puts the end markers above all lines and labels; lines whose value was too
    // small for a label get them too.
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
    // The outline comes first, while the part's own pen is selected; contours and groups select
    // theirs afterwards.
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

// Gives null for an index outside the list, so a negative path entry simply means that nothing is
// chosen at that level.
template <typename T>
const T* At(const fw::List<T>& list, int index) {
    if (index < 0 || index >= list.count || !list.items) return nullptr;
    return &list.items[index];
}

}  // namespace

// Resolves the path from the sheet downwards and draws the innermost element found. An index that
// does not resolve falls back to the element around it: a vertex number past the end of a contour
// marks the whole contour.
void DevelopmentDrawing::DrawSelection(QPainter& painter, const fw::TechResult& result, const TechPath& path) {
    const fw::TechSheet* sheet = At(result.sheets, path.sheet);
    if (!sheet) return;
    const fw::TechPart* part = At(sheet->parts, path.part);
    const fw::Contour* contour = nullptr;
    const fw::AnnotationGroup* group = nullptr;
    // Contour and group indices count within the part, or within the sheet when the part index is
    // negative. A part index past the end looks up neither, so they are not applied to the wrong
    // list.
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
        // A contour takes precedence over a line, on which 0 is the start and 1 the end. With
        // neither contour nor group, the number counts in the outline of the part or sheet.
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
        // Passed as a group of one, yet its label keeps the place found among its neighbours,
        // because it is the same record in the same pass.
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
    // No second Begin here: it would forget the placed labels, and the marked line's value could
    // land elsewhere than the first one.
    if (selection) DrawSelection(painter, result, *selection);
}

}  // namespace views
