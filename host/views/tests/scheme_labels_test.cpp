// Every figure's scheme as the view draws it at the figure's defaults, in a
// maximised window of a 1366 x 768 screen and in small windows: the sketch
// lies whole inside the view, every count, length and angle a user types has
// its value label inside the sketch, and no two labels cover each other.
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prompts.h"
#include "real_figure.h"
#include "scheme_view.h"

namespace views {
namespace {

std::vector<std::string> FigureCodes() {
    std::vector<std::string> codes;
    for (const QString& name :
         QDir(QStringLiteral(PLENIX_OUTPUT_DIR "/Figures")).entryList({"*.txt"}, QDir::Files, QDir::Name))
        codes.push_back(name.chopped(4).toStdString());
    return codes;
}

bool Typed(const fw::ParameterRecord& r) {
    const bool value = r.fieldType == fw::DECIMAL || r.fieldType == fw::PRCDECM || r.fieldType == fw::INTEGER;
    return value && QString::fromStdU16String(std::u16string(platform::TextView(r.visibility)))
                            .compare(QStringLiteral("HIDDEN"), Qt::CaseInsensitive) != 0;
}

QString Name(const fw::ParameterRecord& r) {
    return QString::fromStdU16String(std::u16string(platform::TextView(r.name)));
}

// The extent of a label box: from its smallest to its largest corner.
struct Extent {
    int left, top, right, bottom;
};
Extent ExtentOf(const QPolygon& box) {
    Extent e{box[0].x(), box[0].y(), box[0].x(), box[0].y()};
    for (const QPoint& p : box) {
        e.left = std::min(e.left, p.x()), e.right = std::max(e.right, p.x());
        e.top = std::min(e.top, p.y()), e.bottom = std::max(e.bottom, p.y());
    }
    return e;
}
bool Overlap(const Extent& a, const Extent& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What is wrong with one figure's scheme in a view of `size` ("" when
// nothing).
std::string Findings(CShemesViewCtrl& view, const fw::CalcInput& in, const QSize& size) {
    view.resize(size);
    QImage image(size, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        view.Render(painter, size);
    }
    std::string out;
    const QRect sketch = view.SchemeRect();
    if (sketch.isEmpty() || !QRect(QPoint(0, 0), size).contains(sketch))
        out += " the sketch is not whole inside the view;";
    std::vector<const CShemesViewCtrl::DrawnLabel*> at(size_t(in.parameterCount), nullptr);
    for (const auto& label : view.DrawnLabels()) at[size_t(label.index)] = &label;
    for (int i = 0; i < in.parameterCount; ++i) {
        if (!Typed(in.parameters[i])) continue;
        const std::string name = Name(in.parameters[i]).toStdString();
        if (!at[size_t(i)]) {
            out += " \"" + name + "\" has no label;";
            continue;
        }
        const Extent e = ExtentOf(at[size_t(i)]->box);
        if (e.left < sketch.left() || e.right > sketch.right() + 1 || e.top < sketch.top() ||
            e.bottom > sketch.bottom() + 1)
            out += " \"" + name + "\" has its label outside the sketch;";
    }
    const auto& drawn = view.DrawnLabels();
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = 0; b < a; ++b)
            if (Overlap(ExtentOf(drawn[a].box), ExtentOf(drawn[b].box)))
                out += " the labels of \"" + Name(in.parameters[drawn[a].index]).toStdString() + "\" and \"" +
                       Name(in.parameters[drawn[b].index]).toStdString() + "\" overlap;";
    return out;
}

TEST(SchemeLabels, EveryFigureShowsItsTypedValuesReadablyAndWholeAtEveryViewSize) {
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> scoped(prompts);
    const std::vector<std::string> codes = FigureCodes();
    ASSERT_GE(codes.size(), 138u);
    // The scheme pane of a maximised window on a 1366 x 768 screen, the
    // whole screen, and two small windows.
    const QSize sizes[] = {{1020, 620}, {1366, 768}, {420, 280}, {300, 360}};
    for (const std::string& code : codes) {
        testing::RealFigure figure(code);
        ASSERT_TRUE(figure.Loaded()) << code;
        CShemesViewCtrl view;
        view.SetInput(&figure.State().input);
        view.LoadScheme();
        ASSERT_TRUE(view.HasBitmap()) << code;
        for (const QSize& size : sizes) {
            const std::string findings = Findings(view, figure.State().input, size);
            EXPECT_EQ(findings, "") << code << " at " << size.width() << " x " << size.height();
        }
    }
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
}  // namespace views
