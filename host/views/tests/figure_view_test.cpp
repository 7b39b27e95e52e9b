// The 3D view under a virtual X server: the drawing centred, scaled and lit,
// the marked element in its material, the keys, the trackball and the zoom.
#include "figure_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "space_drawing.h"

namespace views {
namespace {

// A box of 10 x 4 x 2 around (20, 5, 3): face 0 is its front side (largest
// z), face 1 the other five sides.
class BoxDrawing {
public:
    BoxDrawing() {
        const double x0 = 15, x1 = 25, y0 = 3, y1 = 7, z0 = 2, z1 = 4;
        const fw::Point3 c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                                 {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
        const int front[1][4] = {{4, 5, 6, 7}};
        const int others[5][4] = {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        AddFace(c, front, 1);
        AddFace(c, others, 5);
        body_.faces = {int32_t(faces_.size()), faces_.data()};
        drawing.bodies = {1, &body_};
    }
    fw::SpaceDrawing drawing{};

private:
    template <std::size_t N>
    void AddFace(const fw::Point3* c, const int (&quads)[N][4], int count) {
        auto& triangles = triangles_.emplace_back();
        for (int q = 0; q < count; ++q) {
            const int* k = quads[q];
            triangles.push_back({0, c[k[0]], c[k[1]], c[k[2]]});
            triangles.push_back({0, c[k[0]], c[k[2]], c[k[3]]});
        }
        fw::DrawingFace face{};
        face.triangles = {int32_t(triangles.size()), triangles.data()};
        faces_.push_back(face);
    }
    std::deque<std::vector<fw::DrawingTriangle>> triangles_;
    std::vector<fw::DrawingFace> faces_;
    fw::DrawingBody body_{};
};

bool IsWhite(QRgb p) { return qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250; }
// The figure's material is green; the marked one yellow.
bool IsFigure(QRgb p) { return !IsWhite(p) && qGreen(p) > qRed(p) + 20; }
bool IsMarked(QRgb p) { return !IsWhite(p) && qRed(p) + 20 > qGreen(p) && qRed(p) > qBlue(p) + 20; }

int Count(const QImage& image, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) ++n;
    return n;
}

void SendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

class FigureViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_.SetDrawing(&box_.drawing);
        view_.SetRecalculation([this](int& dirty, double& scale) {
            ++calls_;
            if (!pluginLoads_) return false;
            dirty = 0;
            host::CenterSpaceDrawingOnX(&box_.drawing, 0);
            host::CenterSpaceDrawingOnY(&box_.drawing, 0);
            host::CenterSpaceDrawingOnZ(&box_.drawing, 0);
            const double e = host::SpaceDrawingExtent(&box_.drawing);
            scale = std::fabs(e) < 1e-6 ? 1 : 1 / e;
            return true;
        });
        view_.SetSelectionSource([this](SpaceSelection& s) {
            s = selection_;
            return true;
        });
        view_.resize(300, 300);
    }
    void Show() {
        view_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }
    // A frame at the given angles.
    QImage Frame(double ax, double ay, double az) {
        view_.angleX = ax;
        view_.angleY = ay;
        view_.angleZ = az;
        view_.DrawFigureView(CFigureViewCtrl::kNone);
        return view_.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }

    BoxDrawing box_;
    SpaceSelection selection_;
    bool pluginLoads_ = true;
    int calls_ = 0;
    CFigureViewCtrl view_;
};

TEST_F(FigureViewTest, TheDrawingIsCentredScaledToItsLargestRangeAndLit) {
    Show();
    ASSERT_EQ(calls_, 1);
    EXPECT_EQ(view_.needsRecalculation, 0);
    EXPECT_DOUBLE_EQ(view_.scale, 0.1);  // ranges 10, 4 and 2
    EXPECT_DOUBLE_EQ(host::GetSpaceDrawingMinX(&box_.drawing), -5);
    EXPECT_DOUBLE_EQ(host::GetSpaceDrawingMaxZ(&box_.drawing), 1);

    const QImage image = Frame(0, 0, 0);
    ASSERT_EQ(image.size(), QSize(300, 300));
    // Straight on: a 1 x 0.4 box 2.75 ahead of the eye, about 137 x 55
    // pixels in the middle of the view.
    EXPECT_TRUE(IsFigure(image.pixel(150, 150)));
    EXPECT_TRUE(IsFigure(image.pixel(90, 135)));
    EXPECT_TRUE(IsWhite(image.pixel(150, 100)));
    EXPECT_TRUE(IsWhite(image.pixel(60, 150)));
    EXPECT_TRUE(IsWhite(image.pixel(5, 5)));
    EXPECT_EQ(Count(image, IsMarked), 0);
    // Left and right of the centre alike.
    EXPECT_EQ(IsFigure(image.pixel(83, 150)), IsFigure(image.pixel(217, 150)));

    // Turned by 90 degrees about z the box stands upright.
    const QImage upright = Frame(0, 0, 90);
    EXPECT_TRUE(IsFigure(upright.pixel(150, 90)));
    EXPECT_TRUE(IsWhite(upright.pixel(90, 150)));
    upright.save(SCREENSHOT_DIR "/figure_view_upright.png");
}

TEST_F(FigureViewTest, TheMarkedBodyFaceOrCornerTakesTheMarkedMaterial) {
    Show();
    struct Case {
        const char* what;
        SpaceSelection selection;
        int centreMarked;  // -1: the centre lies on the edge of two triangles
        bool anyMarked;
    };
    const Case cases[] = {
        {"nothing", {}, 0, false},
        {"the body", {0, -1, -1, -1}, 1, true},
        {"its front face", {0, 0, -1, -1}, 1, true},
        {"the other faces", {0, 1, -1, -1}, 0, true},
        {"one triangle of the front", {0, 0, 1, -1}, -1, true},
        {"a corner", {0, 0, 0, 0}, 0, true},
        {"another body", {1, -1, -1, -1}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selection_ = c.selection;
        const QImage image = Frame(20, 30, 0);
        if (c.centreMarked >= 0) {
            EXPECT_EQ(IsMarked(image.pixel(150, 150)), c.centreMarked == 1);
        }
        EXPECT_EQ(Count(image, IsMarked) > 0, c.anyMarked);
        EXPECT_GT(Count(image, IsFigure) + Count(image, IsMarked), 2000);
    }
    // The corner sphere sits at the front face's first corner (-5, -2, 1):
    // straight on, left of and below the centre.
    selection_ = {0, 0, 0, 0};
    const QImage image = Frame(0, 0, 0);
    const int x = 150 - 68, y = 150 + 27;
    int near = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) near += IsMarked(image.pixel(x + dx, y + dy));
    EXPECT_GT(near, 10);
    EXPECT_FALSE(IsMarked(image.pixel(150, 150)));
}

TEST_F(FigureViewTest, TheArrowKeysAndTheTimerTurnTheModel) {
    Show();
    view_.angleX = view_.angleY = view_.angleZ = 0;
    QTest::keyClick(&view_, Qt::Key_Down);
    QTest::keyClick(&view_, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(view_.angleX, 4);
    QTest::keyClick(&view_, Qt::Key_Up);
    QTest::keyClick(&view_, Qt::Key_Right);
    QTest::keyClick(&view_, Qt::Key_Right);
    QTest::keyClick(&view_, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(view_.angleX, 2);
    EXPECT_DOUBLE_EQ(view_.angleY, 2);
    EXPECT_DOUBLE_EQ(view_.angleZ, 0);

    const int framesBefore = view_.Frames();
    QTest::keyClick(&view_, Qt::Key_Return);
    EXPECT_TRUE(view_.Rotating());
    // The timer's first turns, however slowly a loaded machine runs it.
    for (int waited = 0; waited < 5000 && !(view_.angleY > 2); waited += 10) QTest::qWait(10);
    EXPECT_GT(view_.angleY, 2);
    EXPECT_GT(view_.angleZ, 0);
    EXPECT_NEAR(view_.angleY - 2, 2 * view_.angleZ, 1e-9);  // 2 and 1 degrees a step
    // One turn per painted frame: ticks without a frame in between are
    // dropped.
    EXPECT_LE(view_.angleZ, view_.Frames() - framesBefore + 1);
    QTest::keyClick(&view_, Qt::Key_Escape);
    EXPECT_FALSE(view_.Rotating());
    // Leaving the view stops the rotation too.
    QTest::keyClick(&view_, Qt::Key_Return);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&view_, &out);
    EXPECT_FALSE(view_.Rotating());
    // Entering it zeroes the angles.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&view_, &in);
    EXPECT_EQ(view_.angleX, 0);
    EXPECT_EQ(view_.angleY, 0);
}

TEST_F(FigureViewTest, ALeftDragTurnsTheModelWithTheTrackballAndAResizeUndoesIt) {
    Show();
    const QImage before = Frame(0, 0, 0);
    // From the centre a quarter of the width to the right: a turn about y.
    SendMouse(view_, QEvent::MouseButtonPress, {150, 150}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(view_, QEvent::MouseMove, {225, 150}, Qt::NoButton, Qt::LeftButton);
    SendMouse(view_, QEvent::MouseButtonRelease, {225, 150}, Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(view_.angleX, 0, 1e-4);
    EXPECT_NEAR(view_.angleZ, 0, 1e-4);
    EXPECT_GT(std::fabs(view_.angleY), 10);
    const double turned = view_.angleY;
    const QImage after = view_.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(after, before);
    // A press and release without motion leaves the rotation.
    SendMouse(view_, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(view_, QEvent::MouseButtonRelease, {100, 100}, Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(view_.angleY, turned, 1e-9);

    // A resize resets the trackball; the arrow keys go on from the angles.
    view_.resize(320, 300);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    view_.grabFramebuffer();
    QTest::keyClick(&view_, Qt::Key_Right);
    EXPECT_NEAR(view_.angleY, turned + 2, 1e-9);
    SendMouse(view_, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_NEAR(view_.angleY, 0, 1e-6);  // the trackball's identity again
}

TEST_F(FigureViewTest, TheRightButtonMovesTheModelNearerOrFarther) {
    Show();
    SendMouse(view_, QEvent::MouseButtonPress, {150, 100}, Qt::RightButton, Qt::RightButton);
    SendMouse(view_, QEvent::MouseMove, {150, 120}, Qt::NoButton, Qt::RightButton);
    EXPECT_FLOAT_EQ(view_.zoom, 0.0f);
    SendMouse(view_, QEvent::MouseMove, {150, 110}, Qt::NoButton, Qt::RightButton);
    EXPECT_FLOAT_EQ(view_.zoom, 0.5f);
    // Nearer: the model fills more of the view.
    const QImage nearer = view_.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QImage plain = Frame(0, 0, 0);
    SendMouse(view_, QEvent::MouseMove, {150, 110}, Qt::NoButton, Qt::NoButton);
    const QImage zoomed = view_.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(Count(zoomed, IsFigure), 2 * Count(plain, IsFigure));
    EXPECT_EQ(nearer, zoomed);
    // A resize puts the zoom back.
    view_.resize(300, 320);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    view_.grabFramebuffer();
    EXPECT_FLOAT_EQ(view_.zoom, 1.0f);
}

TEST_F(FigureViewTest, EditsRecalculateOnceAtTheNextFrameAndAFailedLoadIsRetriedLater) {
    Show();
    ASSERT_EQ(calls_, 1);
    view_.grabFramebuffer();
    EXPECT_EQ(calls_, 1);
    view_.MarkForRecalculation();
    view_.MarkForRecalculation();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(calls_, 2);
    EXPECT_EQ(view_.Recalculations(), 2);

    pluginLoads_ = false;
    view_.MarkForRecalculation();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    const int attempts = calls_;
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(calls_, attempts);  // no loop of retries
    EXPECT_EQ(view_.needsRecalculation, 1);
    // A key press while out of date tries again first.
    pluginLoads_ = true;
    QTest::keyClick(&view_, Qt::Key_Down);
    EXPECT_EQ(view_.needsRecalculation, 0);
    EXPECT_EQ(view_.Recalculations(), 3);
}

TEST_F(FigureViewTest, Screenshot) {
    Show();
    selection_ = {0, 0, -1, -1};
    EXPECT_TRUE(Frame(4, 40, 20).save(SCREENSHOT_DIR "/figure_view.png"));
}

}  // namespace
}  // namespace views
