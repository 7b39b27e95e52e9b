/*
 * Fits a sketch into the widget and paints parameter values over it, from state that the other
 * calls only change before they ask for a repaint. LoadScheme fills the bitmap and palette;
 * paintEvent then runs Render, which takes each text from LabelText and hands it to DrawOneLabel.
 * Scale and Origin are worked out afresh from the widget's current size, and painting and hit
 * testing both go through LabelPoint, so clicks match what is drawn. Painting can also write to
 * the input: a label without a font face gets the default one stored in its record.
 */
#include "scheme_view.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

#include "calc_state.h"
#include "folders.h"
#include "numbers.h"
#include "text.h"

namespace views {
namespace {

bool IsDecimal(int type) { return type == fw::DECIMAL || type == fw::PRCDECM; }
bool IsInteger(int type) { return type == fw::INTEGER || type == fw::PRCINTG; }

QColor ToColor(const fw::Rgb& c) { return QColor(c.red, c.green, c.blue); }

// Cuts toward zero, so T(-2.7) is -2; callers that need the nearest pixel round with std::lround
// first.
int T(double v) { return static_cast<int>(v); }

// Cosine and sine of a label angle, exact at the four right angles.
void Direction(double degrees, double& c, double& s) {
    // Computed values would miss a right angle by a hair, and T() would turn that into a lost
    // pixel: at 270 degrees the cosine comes out near -1.8e-16, so a box 60 wide and 20 high gets
    // a corner at 19.99... and thus 19.
    static const struct { double angle, c, s; } kExact[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}};
    for (const auto& e : kExact) {
        if (std::fabs(degrees - e.angle) <= 1e-6) {
            c = e.c;
            s = e.s;
            return;
        }
    }
    const double r = degrees * M_PI / 180.0;
    c = std::cos(r);
    s = std::sin(r);
}

QString FromText(const char16_t* text) {
    const std::u16string_view v = platform::TextView(text);
    return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size()));
}

}  // namespace

CShemesViewCtrl::CShemesViewCtrl(QWidget* parent) : QWidget(parent) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
}

CShemesViewCtrl::~CShemesViewCtrl() { highlighted_ = -1; }

const fw::CalcInput& CShemesViewCtrl::Input() const { return *input_; }
fw::CalcInput& CShemesViewCtrl::Input() { return *input_; }

void CShemesViewCtrl::LoadScheme() {
    bitmap_.reset();
    palette_.reset();
    loaded_ = false;
    // The figure file names its bitmap relative to the program's folder.
    std::u16string path(platform::TextView(Input().bitmapPath));
    if (!path.empty()) path = platform::FromUtf8(platform::ResolveProgramPath(platform::ToUtf8(path)));
    bitmap_ = std::make_unique<CBitmapFile>();
    // A failed load leaves a null pointer, which Scale, Origin and DrawBitmap take as no sketch to
    // draw.
    if (!bitmap_->Load(path)) bitmap_.reset();
    palette_ = std::make_unique<CPaletteFile>();
    if (!palette_->Load(path)) palette_.reset();
    // Set even after failed loads, so Render still draws the labels, then at scale 1 from (0, 0).
    loaded_ = true;
    // Typed texts are kept by parameter index and would otherwise show up on the new figure's
    // labels.
    typed_.clear();
    update();
    emit SchemeLoaded();
}

void CShemesViewCtrl::DrawLabels(int index, const QString& text) {
    if (index < 0) RedrawLabels();
    else DrawLabel(index, text);
}

// With the typed texts gone, LabelText falls back to the stored values at the next paint.
void CShemesViewCtrl::RedrawLabels() {
    typed_.clear();
    update();
}

void CShemesViewCtrl::DrawLabel(int index, const QString& text) {
    typed_[index] = text;
    update();
}

void CShemesViewCtrl::SetHighlightedParameter(int index) {
    highlighted_ = index;
    update();
}

QString CShemesViewCtrl::LabelText(int index) const {
    const auto typed = typed_.find(index);
    // A typed text wins even when it is empty; Render then leaves the whole label out, marker
    // included.
    if (typed != typed_.end()) return *typed;
    const fw::CalcInput& in = Input();
    if (index < 0 || index >= in.parameterCount || !in.parameters) return {};
    const fw::ParameterRecord& r = in.parameters[index];
    if (IsDecimal(r.fieldType)) {
        // With a factor of 25.4, a stored 50.8 shows as "2.000".
        const double factor = factor_ ? factor_(r) : 1.0;
        return QString::fromStdString(platform::FormatC("%.3f", r.value / factor));
    }
    if (IsInteger(r.fieldType)) return QString::fromStdString(platform::FormatC("%d", r.intValue));
    return {};
}

double CShemesViewCtrl::Scale() const {
    if (!bitmap_ || !palette_) return 1.0;
    const QImage& image = bitmap_->Image();
    if (image.width() <= 0 || image.height() <= 0 || width() <= 0 || height() <= 0) return 1.0;
    // The smaller ratio lets the whole bitmap fit: 400 x 200 in a view of 1000 x 600 gives
    // min(2.5, 3) = 2.5.
    return std::min(double(width()) / image.width(), double(height()) / image.height());
}

QPoint CShemesViewCtrl::Origin() const {
    if (!bitmap_ || !palette_) return {};
    const QImage& image = bitmap_->Image();
    const double s = Scale();
    // Half of the space left over on each axis: the 400 x 200 bitmap at scale 2.5 covers 1000 x
    // 500 of a 1000 x 600 view and starts at (0, 50).
    return {T((width() - s * image.width()) / 2), T((height() - s * image.height()) / 2)};
}

QRect CShemesViewCtrl::SchemeRect() const {
    if (!bitmap_ || !palette_) return {};
    const QImage& image = bitmap_->Image();
    const double s = Scale();
    const QPoint o = Origin();
    // Never wider or higher than the view, whatever the rounding.
    return QRect(o, QSize(std::min(T(std::lround(s * image.width())), width() - o.x()),
                          std::min(T(std::lround(s * image.height())), height() - o.y())));
}

QPoint CShemesViewCtrl::LabelPoint(int labelX, int labelY) const {
    const double s = Scale();
    const QPoint o = Origin();
    // In that same view, label position (100, 40) lands on (250, 150).
    return {o.x() + T(std::lround(s * labelX)), o.y() + T(std::lround(s * labelY))};
}

int CShemesViewCtrl::HitLabel(int x, int y) const {
    const fw::CalcInput& in = Input();
    for (int i = 0; i < in.parameterCount && in.parameters; ++i) {
        const fw::ParameterRecord& r = in.parameters[i];
        if (r.labelX <= 0 && r.labelY <= 0) continue;
        const QPoint p = LabelPoint(r.labelX, r.labelY);
        // Only the marker square reacts, not the text box beside it. The tolerance is in view
        // pixels and does not scale with the sketch; where markers overlap, the lowest index wins.
        if (std::abs(x - p.x()) <= kMarkerHalfSize && std::abs(y - p.y()) <= kMarkerHalfSize) return i;
    }
    return -1;
}

void CShemesViewCtrl::DrawBitmap(QPainter& painter, const QSize&) {
    if (!bitmap_ || !palette_) return;
    const QRect target = SchemeRect();
    if (target.isEmpty()) return;
    painter.save();
    // Smoothing is left off at the bitmap's own size, where it is copied pixel for pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != bitmap_->Image().size());
    painter.drawImage(target, bitmap_->Image());
    painter.restore();
}

void CShemesViewCtrl::DrawOneLabel(QPainter& painter, int index, const QString& text) {
    fw::CalcInput& in = Input();
    fw::ParameterRecord& r = in.parameters[index];
    // Position (0, 0) means that the parameter has no label on the sketch.
    if (r.labelX == 0 && r.labelY == 0) return;
    const QPoint at = LabelPoint(r.labelX, r.labelY);
    const int x = at.x();
    const int y = at.y();
    const QColor background = ToColor(in.colour1);
    const QColor outline = ToColor(in.colour2);
    // Highlighting changes the colour of the value only; the marker keeps the outline colour.
    const QColor textColour = index == highlighted_ ? ToColor(in.colour3) : outline;

    // The marker: the outline of a 7 x 7 square around the label point.
    const int m = kMarkerHalfSize;
    painter.setPen(QPen(outline, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygon({QPoint(x - m, y - m), QPoint(x + m, y - m), QPoint(x + m, y + m),
                                  QPoint(x - m, y + m)}));

    // The label font: its height, the parameter's face (or the default one,
    // whose name is then stored in the record for the later labels).
    QFont font;
    const QString face = FromText(r.labelFontFace);
    if (!face.isEmpty()) font.setFamily(face.left(31));
    // A positive height is the height of the character cell (ascent plus
    // descent), a negative one that of the characters themselves.
    if (r.labelFontHeight < 0) font.setPixelSize(-r.labelFontHeight);
    if (r.labelFontHeight > 0) {
        font.setPixelSize(r.labelFontHeight);
        const int cell = QFontMetrics(font).height();
        // The cell usually comes out higher than the pixel size asked for, so the size is reduced
        // in proportion and rounded: a height of 20 with a cell of 24 gives (400 + 12) / 24 = 17.
        if (cell > r.labelFontHeight)
            font.setPixelSize(std::max(1, (r.labelFontHeight * r.labelFontHeight + cell / 2) / cell));
    }
    if (face.isEmpty() && r.labelFontFace)
        platform::CopyText(r.labelFontFace, host::kFontFaceChars, QFontInfo(font).family().toStdU16String());
    // At least the usual box, and as wide as the text, so a long number is
    // not cut off.
    const auto boxWidth = [&text](const QFontMetrics& m) {
        return std::max(kLabelBoxChars * m.averageCharWidth(), m.horizontalAdvance(text));
    };
    // A sketch drawn smaller than its bitmap shrinks its labels with it (a
    // box no larger than its own box scaled down), so that they keep their
    // places beside each other; a larger sketch keeps them at their own
    // size.
    const double shrink = std::min(1.0, Scale());
    // QFont::pixelSize() is -1 for a font sized in points, as a default font may be when the
    // record gives no height; such a label is not shrunk.
    if (shrink < 1.0 && font.pixelSize() > 0) {
        const QFontMetrics natural(font);
        const double most = shrink * boxWidth(natural), highest = shrink * natural.height();
        // Text width does not follow the pixel size exactly, so the rounded size is only a start:
        // 16 pixels at scale 0.6 begin at 10 and step down until the box fits. Size 1 ends the
        // search in any case.
        for (int size = std::max(1, T(std::lround(font.pixelSize() * shrink)));; --size) {
            font.setPixelSize(size);
            const QFontMetrics m(font);
            if (size == 1 || (boxWidth(m) <= most && m.height() <= highest)) break;
        }
    }
    const QFontMetrics metrics(font);
    const double w = boxWidth(metrics);
    const double h = metrics.height();
    double c = 1, s = 0;
    Direction(r.labelAngle, c, s);

    // The filled box: w x h along the text direction, its bottom-left corner
    // at the label point.
    const int cx[4] = {0, T(w * c), T(w * c - h * s), T(-h * s)};
    // Angles run counter-clockwise while y grows downward, hence the minus signs. At 90 degrees a
    // box with w = 60 and h = 20 gets the corners (0, 0), (0, -60), (-20, -60) and (-20, 0): the
    // text climbs and its box lies left of the point.
    const int cy[4] = {0, T(-w * s), T(-w * s - h * c), T(-h * c)};
    QPolygon box;
    for (int k = 0; k < 4; ++k) box.append(QPoint(x + cx[k], y + cy[k]));
    painter.setPen(QPen(background, 0));
    painter.setBrush(background);
    painter.drawPolygon(box);
    drawn_.push_back({index, box, r.labelAngle});

    // The upright rectangle around the turned box; which corner is outermost depends on the angle,
    // so all four are searched.
    const QRect clip(QPoint(x + *std::min_element(cx, cx + 4), y + *std::min_element(cy, cy + 4)),
                     QPoint(x + *std::max_element(cx, cx + 4), y + *std::max_element(cy, cy + 4)));
    painter.save();
    // The clip is set before the painter is moved and turned, so it is in view pixels. A QRect
    // built from two corners includes both, so the last column and row are taken off again.
    if (clip.width() > 1 && clip.height() > 1) painter.setClipRect(clip.adjusted(0, 0, -1, -1));
    // The baseline lies the descent above the label point, across the text.
    const int d = metrics.descent();
    // At 0 degrees and a descent of 4 the baseline starts 4 pixels above the point, at 90 degrees
    // 4 pixels left of it.
    painter.translate(x + T(-d * s), y + T(-d * c));
    // QPainter turns clockwise for positive angles, so the sign is flipped; the angle is cut to
    // tenths of a degree, 30.27 becoming 30.2.
    painter.rotate(-T(r.labelAngle * 10.0) / 10.0);
    painter.setFont(font);
    painter.setPen(textColour);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(background);
    painter.drawText(QPoint(0, 0), text);
    painter.restore();
}

void CShemesViewCtrl::Render(QPainter& painter, const QSize& size) {
    // Cleared before the loaded check, so DrawnLabels never reports boxes of an earlier paint.
    drawn_.clear();
    if (!loaded_) return;
    DrawBitmap(painter, size);
    const fw::CalcInput& in = Input();
    // Labels go over the bitmap in index order, so where two overlap the later one covers the
    // earlier.
    for (int i = 0; i < in.parameterCount && in.parameters; ++i) {
        const QString text = LabelText(i);
        if (!text.isEmpty()) DrawOneLabel(painter, i, text);
    }
}

void CShemesViewCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Render(painter, size());
}

void CShemesViewCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int i = HitLabel(p.x(), p.y());
    // An index from HitLabel is within the parameter count and implies a non-null array, so the
    // record can be read without another check.
    if (i < 0) return;
    const fw::ParameterRecord& r = Input().parameters[i];
    if (IsDecimal(r.fieldType) || IsInteger(r.fieldType)) emit EditParameterRequested(i);
}

}  // namespace views
