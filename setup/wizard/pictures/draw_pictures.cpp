// Draws setup's pictures into 32-bit RGBA PNG files, numbered as the
// program loads them:  draw_pictures <output folder>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Draws each picture in memory with QPainter and writes it as a PNG whose name is its number. main
// runs the whole list in one pass: two backgrounds, two text overlays, then the button icons and
// one small warning sign. A picture starts as a transparent canvas, is filled in by the painting
// helpers and goes to Save, whose results are folded into the exit code. The overlays share the
// size of the titled background, so their text falls into place when one is laid over the other.
const QColor kBlue(20, 70, 140), kDeepBlue(8, 32, 78), kLight(235, 242, 250), kAccent(250, 180, 40);

// The fill is needed because a new QImage holds undefined pixels, and whatever a drawing leaves
// uncovered has to stay see-through.
QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The size is in pixels, not points, so text keeps its place in the fixed rectangles whatever the
// screen resolution.
QFont SansFont(int pixels, bool bold) {
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The patterned blue ground with diagonal sheet-metal strips.
void PaintGround(QPainter& p, int w, int h) {
    QLinearGradient ground(0, 0, w, h);
    ground.setColorAt(0, kBlue);
    ground.setColorAt(1, kDeepBlue);
    p.fillRect(0, 0, w, h, ground);
    p.setPen(QPen(QColor(255, 255, 255, 24), 14));
    // Each strip rises at 45 degrees from the bottom edge to the top. Starting at -h covers the
    // top left corner, which strips from x = 0 would miss. For 585 x 455 x runs from -455 in steps
    // of 46, which makes 23 strips.
    for (int x = -h; x < w; x += 46) p.drawLine(x, h, x + h, 0);
}

// The maker's logo: a folded sheet in a ring.
void PaintLogo(QPainter& p, QPointF centre, double r) {
    // Pen widths follow the radius, so the logo keeps its proportions: r = 30 gives a ring 5
    // pixels thick.
    p.setPen(QPen(kAccent, r / 6));
    // Holds for the sheet below as well: with a brush set, drawPath would fill the open fold as if
    // it were closed. Pen and brush stay changed for the caller.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r, r);
    QPainterPath sheet;
    sheet.moveTo(centre + QPointF(-r * 0.55, r * 0.35));
    sheet.lineTo(centre + QPointF(0, -r * 0.45));
    sheet.lineTo(centre + QPointF(r * 0.55, r * 0.35));
    p.setPen(QPen(Qt::white, r / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(sheet);
}

QImage Background(int w, int h, bool title) {
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintGround(p, w, h);
    if (title) {
        p.setPen(Qt::white);
        p.setFont(SansFont(54, true));
        p.drawText(QRect(40, 120, w - 80, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Taldrin"));
        p.setPen(kAccent);
        p.setFont(SansFont(40, false));
        p.drawText(QRect(40, 185, w - 80, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2026"));
        // Must stay inside LogoArea() in pages.h. At 585 x 455 the centre is (515, 395), and with
        // half the pen width the ring spans 482.5 to 547.5 across and 362.5 to 427.5 down, within
        // the area's 480 to 550 and 360 to 430.
        PaintLogo(p, QPointF(w - 70, h - 60), 30);
        p.setPen(QColor(255, 255, 255, 200));
        p.setFont(SansFont(14, true));
        p.drawText(QRect(40, 30, 250, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KELVARAN"));
    }
    return image;
}

QImage Overlay(int w, int h, bool addition) {
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kLight);
    p.setFont(SansFont(34, true));
    // Starts at y = 240, just below the title's second line, which ends at 235, and uses the same
    // left margin of 40. Moving the title in Background means moving this too.
    p.drawText(QRect(40, 240, w - 80, 50), Qt::AlignLeft | Qt::AlignVCenter,
               addition ? QStringLiteral("+ Plenix") : QStringLiteral("Plenix"));
    return image;
}

// A 72 x 48 button picture drawn by `draw` on a transparent ground.
QImage Icon(const std::function<void(QPainter&)>& draw, int w = 72, int h = 48) {
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// The rectangle is the screen alone. The stand reaches 5 pixels below it, so leave room: a screen
// from y = 6 with height 28 ends at 34 and its foot lies at 39 of 48.
void Monitor(QPainter& p, QRectF r) {
    p.setPen(QPen(kDeepBlue, 2));
    p.setBrush(kLight);
    p.drawRoundedRect(r, 3, 3);
    p.drawLine(QPointF(r.center().x(), r.bottom()), QPointF(r.center().x(), r.bottom() + 5));
    p.drawLine(QPointF(r.center().x() - 7, r.bottom() + 5), QPointF(r.center().x() + 7, r.bottom() + 5));
}

void Gear(QPainter& p, QPointF c, double r, QColor colour) {
    QPainterPath path;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        // Sixteen points 22.5 degrees apart alternate between 0.75 r and r, which gives eight
        // pointed teeth. For r = 16 the valleys lie at 12.
        const double rr = (i % 2) ? r : r * 0.75;
        const QPointF pt = c + QPointF(rr * std::cos(a), rr * std::sin(a));
        if (i == 0) path.moveTo(pt); else path.lineTo(pt);
    }
    path.closeSubpath();
    // The inner circle becomes a hole, not a disc, because QPainterPath fills by the odd-even rule
    // unless told otherwise.
    path.addEllipse(c, r * 0.3, r * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// Reports a failed write on stderr and returns false, leaving it to the caller to carry on. The
// folder must already exist.
bool Save(const QImage& image, const QString& folder, int id) {
    const QString path = folder + QStringLiteral("/%1.png").arg(id);
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QGuiApplication, which picks its platform plugin when constructed. With
    // offscreen the tool runs without a display, while fonts still work.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after the application object is built, since Qt takes the options it knows out of
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = Save(Background(600, 470, false), folder, 129);
    // Save stands left of && so that it runs even after an earlier failure. Swapped, the first
    // failed file would stop all later ones from being written.
    ok = Save(Background(585, 455, true), folder, 130) && ok;
    ok = Save(Overlay(585, 455, false), folder, 131) && ok;
    ok = Save(Overlay(585, 455, true), folder, 132) && ok;
    ok = Save(Icon([](QPainter& p) { Monitor(p, QRectF(18, 6, 36, 28)); }), folder, 133) && ok;
    ok = Save(Icon([](QPainter& p) {
                  Monitor(p, QRectF(4, 10, 28, 22));
                  Monitor(p, QRectF(40, 4, 28, 22));
                  // The dashed link runs from the right edge of the first screen (4 + 28 = 32) to
                  // the left edge of the second (40). Move it along with the screens.
                  p.setPen(QPen(kAccent, 2, Qt::DashLine));
                  p.drawLine(QPointF(32, 22), QPointF(40, 16));
              }),
              folder, 135) && ok;
    ok = Save(Icon([](QPainter& p) {
                  p.setPen(QPen(kDeepBlue, 2));
                  for (int i = 0; i < 3; ++i) {
                      p.setBrush(i == 1 ? kAccent : kLight);
                      // Boxes 11 high at a pitch of 13 start at y = 4, 17 and 30, leaving gaps of
                      // 2 between them.
                      p.drawRoundedRect(QRectF(22, 4 + i * 13, 28, 11), 2, 2);
                  }
              }),
              folder, 134) && ok;
    // The one icon that overrides the default size: 16 x 16, shown beside the warning text of the
    // process data tab.
    ok = Save(Icon(
                  [](QPainter& p) {
                      QPainterPath t;
                      t.moveTo(8, 1);
                      t.lineTo(15, 15);
                      t.lineTo(1, 15);
                      t.closeSubpath();
                      p.setPen(QPen(QColor(120, 80, 0), 1));
                      p.setBrush(kAccent);
                      p.drawPath(t);
                      p.setPen(QPen(Qt::black, 2));
                      p.drawLine(QPointF(8, 6), QPointF(8, 10));
                      p.drawPoint(QPointF(8, 13));
                  },
                  16, 16),
              folder, 138) && ok;
    ok = Save(Icon([](QPainter& p) {
                  p.setPen(QPen(kDeepBlue, 2));
                  p.setBrush(kLight);
                  p.drawRect(QRectF(24, 12, 24, 32));
                  p.drawLine(QPointF(20, 10), QPointF(52, 10));
                  p.drawLine(QPointF(32, 6), QPointF(40, 6));
                  // The bound is inclusive, so three lines are drawn, at x = 30, 36 and 42.
                  for (int x = 30; x <= 42; x += 6) p.drawLine(QPointF(x, 17), QPointF(x, 39));
              }),
              folder, 508) && ok;
    ok = Save(Icon([](QPainter& p) {
                  p.setPen(QPen(kDeepBlue, 5, Qt::SolidLine, Qt::RoundCap));
                  p.drawLine(QPointF(18, 40), QPointF(44, 14));
                  p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
                  p.drawLine(QPointF(28, 14), QPointF(54, 40));
                  p.setPen(QPen(kDeepBlue, 2));
                  p.setBrush(Qt::NoBrush);
                  p.drawEllipse(QPointF(46, 12), 6, 6);
              }),
              folder, 509) && ok;
    ok = Save(Icon([](QPainter& p) {
                  Gear(p, QPointF(28, 26), 16, kDeepBlue);
                  // Drawn second, so the small gear lies on top where the teeth meet.
                  Gear(p, QPointF(48, 16), 10, kAccent);
              }),
              folder, 510) && ok;
    ok = Save(Icon([](QPainter& p) {
                  p.setPen(QPen(kDeepBlue, 2));
                  p.setBrush(QColor(200, 160, 100));
                  p.drawRect(QRectF(14, 20, 44, 24));
                  // The circles come after the box because both reach below its top edge at y = 20
                  // and must cover it.
                  p.setBrush(kLight);
                  p.drawEllipse(QPointF(30, 14), 10, 10);
                  p.drawEllipse(QPointF(44, 12), 9, 9);
              }),
              folder, 511) && ok;
    // 1 means at least one picture could not be written; 2 is kept for wrong usage.
    return ok ? 0 : 1;
}
