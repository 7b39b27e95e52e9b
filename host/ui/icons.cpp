/*
 * Draws the program's small icons and toolbar pictures with QPainter instead of loading image
 * files. ResourceIcon goes through Make by resource id and ToolbarImage draws by index, both on a
 * pixmap from Blank. An unknown number yields an empty transparent picture, not a null one.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {
namespace {

const QColor kBlue(0, 64, 200);
const QColor kRed(210, 0, 0);
const QColor kGreen(0, 150, 0);

// The points are fractions of the box, so the mark scales with it. In a 16 by 16 box it runs from
// (3.2, 8.8) through (6.72, 12.8) to (13.12, 3.2).
void DrawCheck(QPainter& p, QRectF r) {
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(r.left() + 0.2 * r.width(), r.top() + 0.55 * r.height());
    path.lineTo(r.left() + 0.42 * r.width(), r.top() + 0.8 * r.height());
    path.lineTo(r.left() + 0.82 * r.width(), r.top() + 0.2 * r.height());
    p.drawPath(path);
}

void DrawCross(QPainter& p, QRectF r) {
    p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Insets the cross by 22 percent on each side: a 16 pixel box leaves 3.52 to 12.48.
    const QRectF a = r.adjusted(r.width() * 0.22, r.height() * 0.22, -r.width() * 0.22, -r.height() * 0.22);
    p.drawLine(a.topLeft(), a.bottomRight());
    p.drawLine(a.topRight(), a.bottomLeft());
}

// Uses fixed pixel offsets, so the box must be higher than 8: at 16 the stem runs from 6 to 14.
// The painter is left without a pen and with a green brush.
void DrawInfo(QPainter& p, QRectF r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(r.center().x() - 1.3, r.top() + 2, 2.6, 2.6));
    p.drawRect(QRectF(r.center().x() - 1.2, r.top() + 6, 2.4, r.height() - 8));
}

// A new QPixmap has undefined contents until it is filled.
QPixmap Blank(int w, int h, QColor fill = Qt::transparent) {
    QPixmap pm(w, h);
    pm.fill(fill);
    return pm;
}

QPixmap Make(int id) {
    switch (id) {
    case 1101: case 1102: case 1103: case 1104: {
        // All four are 32 wide, even 1101 and 1102 with an empty right half, so the marks line up.
        // 1103 is the check with the info sign, 1104 the cross with it.
        QPixmap pm = Blank(32, 16);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        if (id == 1101 || id == 1103) DrawCheck(p, QRectF(0, 0, 16, 16));
        else DrawCross(p, QRectF(0, 0, 16, 16));
        if (id >= 1103) DrawInfo(p, QRectF(16, 0, 16, 16));
        return pm;
    }
    case 1105: case 1106: {
        QPixmap pm = Blank(16, 16, QColor(192, 192, 192));
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        if (id == 1105) DrawCheck(p, QRectF(0, 0, 16, 16));
        else DrawCross(p, QRectF(0, 0, 16, 16));
        return pm;
    }
    case 1108: {
        QPixmap pm = Blank(16, 16);
        // Without antialiasing the one-pixel lines stay sharp.
        QPainter p(&pm);
        p.setPen(QPen(kBlue, 1));
        p.drawLine(4, 3, 4, 13);
        p.drawLine(4, 7, 10, 7);
        p.drawLine(4, 13, 10, 13);
        p.setBrush(kBlue);
        p.drawRect(2, 1, 4, 4);
        p.drawRect(10, 5, 4, 4);
        p.drawRect(10, 11, 4, 4);
        return pm;
    }
    default:
        return Blank(16, 16);
    }
}

}  // namespace

QIcon ResourceIcon(int id) {
    QIcon icon(Make(id));
    return icon;
}

QPixmap ToolbarImage(int index) {
    // Matches the icon size set on the right column's toolbar.
    QPixmap pm = Blank(56, 48);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    switch (index) {
    case 0:  // scheme: a sketch with a dimension line
        p.drawRect(12, 10, 32, 26);
        p.setPen(QPen(kBlue, 1.5));
        p.drawLine(12, 42, 44, 42);
        p.drawLine(12, 39, 12, 45);
        p.drawLine(44, 39, 44, 45);
        break;
    case 1: {  // 3D figure: a cylinder
        p.setBrush(QColor(170, 190, 230));
        p.drawRect(16, 12, 24, 26);
        p.drawEllipse(16, 32, 24, 10);
        // The upper ellipse comes last so that its fill covers the top edge of the rectangle.
        p.drawEllipse(16, 7, 24, 10);
        break;
    }
    case 2: {  // development: a flat outline with bend lines
        QPolygonF outline({QPointF(6, 36), QPointF(18, 10), QPointF(38, 10), QPointF(50, 36)});
        // No brush is set, so only the outline is drawn; drawPolygon closes it from the last point
        // to the first.
        p.drawPolygon(outline);
        p.setPen(QPen(kRed, 1, Qt::DashLine));
        p.drawLine(QPointF(24, 10), QPointF(20, 36));
        p.drawLine(QPointF(32, 10), QPointF(36, 36));
        break;
    }
    case 8:  // hand-over: a sheet and an arrow
        p.drawRect(8, 8, 22, 30);
        p.setPen(QPen(kGreen, 3));
        p.drawLine(26, 24, 48, 24);
        p.drawLine(40, 16, 48, 24);
        p.drawLine(40, 32, 48, 24);
        break;
    default:
        break;
    }
    return pm;
}

}  // namespace ui
