// A real figure through the views: the round pipe's description file, its
// scheme bitmap and its plug-in, with the views' own bindings to a
// calculation state's input, calculations and results.
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "folded_view.h"
#include "prompts.h"
#include "real_figure.h"
#include "scheme_view.h"

namespace views {
namespace {

int CountDark(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 64) ++n;
    return n;
}

TEST(RealFigure, TheRoundPipeShowsItsSchemeWithItsValues) {
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> scoped(prompts);
    testing::RealFigure figure("001000");
    ASSERT_TRUE(figure.Loaded());
    CShemesViewCtrl view;
    view.SetInput(&figure.State().input);
    view.LoadScheme();
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_TRUE(view.HasBitmap());
    EXPECT_EQ(view.LabelText(0), "500.000");
    EXPECT_EQ(view.LabelText(1), "200.000");
    view.resize(640, 480);
    const QImage image = view.grab().toImage();
    EXPECT_TRUE(image.save(SCREENSHOT_DIR "/scheme_view_001000.png"));
    // The length label sits where the figure table puts it.
    const fw::ParameterRecord& length = figure.State().input.parameters[0];
    const QPoint at = view.LabelPoint(length.labelX, length.labelY);
    EXPECT_EQ(view.HitLabel(at.x(), at.y()), 0);
}

TEST(RealFigure, TheRoundPipeDevelopsThroughItsPlugin) {
    testing::RealFigure figure("001000");
    ASSERT_TRUE(figure.Loaded());
    CFoldedViewCtrl view;
    view.UseCalcState(figure.State());
    view.Drawing().SetDetailModes(true);
    view.resize(800, 500);
    view.show();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(view.Recalculations(), 1);
    EXPECT_EQ(view.geometryDirty, 0);
    EXPECT_EQ(view.technologyDirty, 0);
    ASSERT_GT(figure.State().techResult.sheets.count, 0);
    // The development of a pipe of diameter 200 and length 500: the length
    // along x, the circumference across.
    EXPECT_NEAR(view.Drawing().maxX - view.Drawing().minX, 500, 1e-6);
    EXPECT_NEAR(view.Drawing().maxY - view.Drawing().minY, 3.14159 * 199, 10);
    const QImage image = view.grab().toImage();
    EXPECT_GT(CountDark(image), 1000);
    EXPECT_TRUE(image.save(SCREENSHOT_DIR "/development_view_001000.png"));
    // A resize keeps the result.
    view.resize(600, 400);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    view.grab();
    EXPECT_EQ(view.Recalculations(), 1);
}

}  // namespace
}  // namespace views
