// The round pipe in the 3D view, calculated through its plug-in.
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "figure_view.h"
#include "real_figure.h"

namespace views {
namespace {

// The figure's state is bound to the view before the window is shown, so the plug-in calculation
// runs as part of normal display. The test then checks the resulting bodies and scale, turns the
// figure about three axes and judges the picture by its pixels.
TEST(RealFigure3D, TheRoundPipeIsCalculatedAndDrawnInSpace) {
    testing::RealFigure figure("001000");
    ASSERT_TRUE(figure.Loaded());
    CFigureViewCtrl view;
    view.UseCalcState(figure.State());
    view.resize(400, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(view.Recalculations(), 1);
    ASSERT_GT(figure.State().spaceDrawing.bodies.count, 0);
    // The largest range (the length, 500) is one unit.
    EXPECT_NEAR(view.scale, 1.0 / 500, 1e-3 / 500);
    view.angleX = 20;
    view.angleY = 30;
    view.angleZ = 10;
    view.DrawFigureView();
    const QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    int figure3d = 0;
    // Counts pixels clearly greener than red: with red 100, green must be at least 121. White and
    // grey have equal channels and do not count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGreen(image.pixel(x, y)) > qRed(image.pixel(x, y)) + 20) ++figure3d;
    EXPECT_GT(figure3d, 5000);
    EXPECT_TRUE(image.save(SCREENSHOT_DIR "/figure_view_001000.png"));
}

}  // namespace
}  // namespace views
