// The scheme view: the figure's sketch fitted into the view and centred, with
// the current value of every parameter that has a label position written onto
// it (a marker square at the position, the value in a filled box beside it,
// in the parameter's font, size and direction).  The sketch scales with the
// view; the labels move with it and shrink with it, but never grow beyond
// their own font size.  A double-click on a label asks for that parameter's
// editor.
#pragma once

#include <QMap>
#include <QWidget>

#include <QPolygon>

#include <functional>
#include <memory>
#include <vector>

#include "bitmap_file.h"
#include "calc_input.h"

namespace views {

class CShemesViewCtrl : public QWidget {
    Q_OBJECT
public:
    // The factor a stored value is divided by for display (inch mode).
    using ValueFactor = std::function<double(const fw::ParameterRecord&)>;

    static constexpr int kMarkerHalfSize = 3;  // also the hit tolerance
    static constexpr int kLabelBoxChars = 9;   // average character widths, the least box width

    explicit CShemesViewCtrl(QWidget* parent = nullptr);
    ~CShemesViewCtrl() override;

    // The calculation input whose bitmap and labels are shown; none (an
    // empty input) until set.
    void SetInput(fw::CalcInput* input) {
        input_ = input ? input : &noFigure_;
        update();
    }
    void SetValueFactor(ValueFactor factor) { factor_ = std::move(factor); }

    // (Re)loads bitmap and palette from the input's bitmap path and repaints.
    void LoadScheme();
    // The labels of all parameters from their stored values.
    void RedrawLabels();
    // Parameter `index` shows `text` until the next RedrawLabels.
    void DrawLabel(int index, const QString& text);
    // Index -1: RedrawLabels; otherwise DrawLabel.
    void DrawLabels(int index, const QString& text = {});
    // The parameter being edited (its label in colour 3); -1 for none.
    void SetHighlightedParameter(int index);
    int HighlightedParameter() const { return highlighted_; }

    // The text of parameter i's label: a typed text, else its value.
    QString LabelText(int index) const;
    // The first parameter whose label position is within 3 pixels of (x, y)
    // in client coordinates, or -1.
    int HitLabel(int x, int y) const;

    bool Loaded() const { return loaded_; }
    bool HasBitmap() const { return bitmap_ != nullptr; }
    bool HasPalette() const { return palette_ != nullptr; }
    // The client position of the bitmap's top-left corner: the bitmap
    // centred in the view, (0, 0) while none is drawn.
    QPoint Origin() const;
    // Client pixels per bitmap pixel: the bitmap fitted whole into the view,
    // 1 while none is drawn.
    double Scale() const;
    // The client rectangle the bitmap is drawn into (empty without one).
    QRect SchemeRect() const;
    // The client point of a label position given in bitmap pixels.
    QPoint LabelPoint(int labelX, int labelY) const;

    // A label as the last paint drew it: its parameter, its filled box (in
    // client pixels) and the direction of its text in degrees.
    struct DrawnLabel {
        int index;
        QPolygon box;
        double angle;
    };
    const std::vector<DrawnLabel>& DrawnLabels() const { return drawn_; }

    // Paints the view into `painter` for a client area of `size`.
    void Render(QPainter& painter, const QSize& size);

signals:
    // After every load (also a failed one): the frame lays itself out for
    // the new figure.
    void SchemeLoaded();
    // A label of a DECIMAL, PRCDECM, INTEGER or PRCINTG parameter was
    // double-clicked: the frame opens the parameter's editor.
    void EditParameterRequested(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawBitmap(QPainter& painter, const QSize& size);
    void DrawOneLabel(QPainter& painter, int index, const QString& text);
    const fw::CalcInput& Input() const;
    fw::CalcInput& Input();

    fw::CalcInput noFigure_{};
    fw::CalcInput* input_ = &noFigure_;
    ValueFactor factor_;
    std::unique_ptr<CBitmapFile> bitmap_;
    std::unique_ptr<CPaletteFile> palette_;
    bool loaded_ = false;
    int highlighted_ = -1;
    QMap<int, QString> typed_;
    std::vector<DrawnLabel> drawn_;
};

}  // namespace views
