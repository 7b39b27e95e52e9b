// The development view: the technology result in the 0.01 mm mapping with
// one pen per kind, markers, bend-angle labels and the marked element,
// fitted into the window; recalculation only when the input changed.
#include "folded_view.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "host/views/tests/tech_fixture.h"

namespace views {
namespace {

using testing::TechFixture;

const QRgb kCut = qRgb(0, 0, 0);
const QRgb kPowder = qRgb(128, 128, 0);
const QRgb kPunch = qRgb(0, 192, 0);
const QRgb kMarked = qRgb(0, 0, 192);
const QRgb kWhite = qRgb(255, 255, 255);

int CountColour(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

// Pixels of green text, smoothed into the white ground.
int CountGreenish(const QImage& image, const QRect& area) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) - qRed(p) > 30 && qGreen(p) - qBlue(p) > 30) ++n;
        }
    return n;
}

// The sheet of the tests: a 100 x 50 outline (its second corner flagged as
// a bend point), a powder-marked line, a bridged cut, a punch-marked bend
// line of 45 degrees across the middle and a part: a cut square with a
// powder-marked line inside.
class FoldedViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::TechSheet& sheet = fixture_.AddSheet(
            fw::kKindCut, {V(0, 0), V(100, 0, fw::kVertexBendStop), V(100, 50), V(0, 50), V(0, 0)});
        fixture_.AddContour(sheet, fw::kKindPowder, {V(10, 10), V(40, 10)});
        fixture_.AddContour(sheet, fw::kKindBridged, {V(60, 10), V(90, 10)});
        fixture_.AddGroup(sheet, fw::kKindPunch, {TechFixture::Line(50, 0, 50, 50, bendValue_)});
        fw::TechPart& part = fixture_.AddPart(sheet, fw::kKindCut, {V(70, 30), V(90, 30), V(90, 45), V(70, 45), V(70, 30)});
        fixture_.AddContour(part, fw::kKindPowder, {V(75, 40), V(85, 40)});
        view_.SetResult(&fixture_.result);
        view_.SetRecalculation([this](int& g, int& t) {
            ++calls_;
            if (!pluginLoads_) return false;
            g = t = 0;
            return true;
        });
        view_.resize(420, 220);
    }
    static fw::ContourVertex V(double x, double y, int flags = 0) { return TechFixture::V(x, y, flags); }

    // Shows the view and lets the queued recalculation run.
    QImage Shown() {
        view_.show();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return view_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The device pixel of a drawing point.
    QPoint Pixel(double x, double y) const {
        const QPoint p = view_.Drawing().Map(x, y);
        return {int(p.x() / LogicalPerPixelX(view_)), int(-p.y() / LogicalPerPixelY(view_))};
    }
    QRect Around(double x, double y, int r = 1) const {
        const QPoint p = Pixel(x, y);
        return QRect(p.x() - r, p.y() - r, 2 * r + 1, 2 * r + 1);
    }

    double bendValue_ = 45.0;
    bool pluginLoads_ = true;
    int calls_ = 0;
    TechFixture fixture_;
    CFoldedViewCtrl view_;
};

TEST_F(FoldedViewTest, EachKindIsDrawnWithItsPenAndTheDrawingFitsTheWindow) {
    const QImage image = Shown();
    ASSERT_EQ(calls_, 1);
    EXPECT_EQ(view_.geometryDirty, 0);
    // The x range is the tighter one: 410 pixels for 100 mm, centred.
    EXPECT_NEAR(Pixel(0, 0).x(), 5, 1);
    EXPECT_NEAR(Pixel(100, 0).x(), 415, 1);
    EXPECT_NEAR(Pixel(0, 0).y() + Pixel(0, 50).y(), 220, 2);
    EXPECT_GT(CountColour(image, Around(25, 0), kCut), 0);
    EXPECT_GT(CountColour(image, Around(100, 25), kCut), 0);
    EXPECT_GT(CountColour(image, Around(25, 10), kPowder), 0);
    EXPECT_GT(CountColour(image, Around(80, 30), kCut), 0);
    EXPECT_GT(CountColour(image, Around(80, 40), kPowder), 0);
    // A bridged cut takes the pen of the element before it.
    EXPECT_GT(CountColour(image, Around(75, 10), kPowder), 0);
    EXPECT_EQ(CountColour(image, Around(75, 10), kCut), 0);
    EXPECT_GT(CountColour(image, Around(50, 30), kPunch), 0);
    // The thin pens are one pixel wide.
    const QPoint powder = Pixel(25, 10);
    EXPECT_EQ(CountColour(image, QRect(powder.x(), powder.y() - 3, 1, 7), kPowder), 1);
}

TEST_F(FoldedViewTest, MarkersAndAngleLabelsFollowTheDisplayModes) {
    // Ring points of a vertex marker (1 mm radius) outside the outline; the
    // angle label 1.8 mm left of the bend line's middle.
    const auto ringRight = [this](double x, double y) {
        const QPoint p = Pixel(x, y);
        return QRect(p.x() + 3, p.y() - 1, 3, 3);
    };
    const auto labelArea = [this] {
        const QPoint m = Pixel(50, 25);
        return QRect(m.x() - 30, m.y() - 40, 28, 80);
    };
    struct Case {
        int pointMode, lineMode;
        bool flaggedMarker, plainMarker, label, lineEndMarker;
    };
    for (const Case c : {Case{1, 1, false, false, false, false}, Case{2, 3, true, false, true, true},
                         Case{3, 1, true, true, false, false}}) {
        SCOPED_TRACE(c.pointMode * 10 + c.lineMode);
        view_.Drawing().pointMarkerMode = c.pointMode;
        view_.Drawing().lineDetailMode = c.lineMode;
        const QImage image = Shown();
        EXPECT_EQ(CountColour(image, ringRight(100, 0), kCut) > 0, c.flaggedMarker);
        EXPECT_EQ(CountColour(image, ringRight(100, 50), kCut) > 0, c.plainMarker);
        EXPECT_EQ(CountGreenish(image, labelArea()) > 0, c.label);
        const QPoint top = Pixel(50, 50);
        EXPECT_EQ(CountColour(image, QRect(top.x() + 3, top.y() + 1, 3, 3), kPunch) > 0, c.lineEndMarker);
    }
}

TEST_F(FoldedViewTest, OnlyAnglesOfATenthOfADegreeOrMoreAreWritten) {
    view_.Drawing().lineDetailMode = 3;
    Shown();
    const QPoint m = Pixel(50, 25);
    for (const auto& [value, shown] : {std::pair{0.1, true}, std::pair{0.09, false}, std::pair{-12.34, true},
                                       std::pair{-0.09, false}}) {
        fixture_.result.sheets.items[0].annotationGroups.items[0].lines.items[0].value = value;
        const QImage image = Shown();
        EXPECT_EQ(CountGreenish(image, QRect(m.x() - 30, m.y() - 40, 28, 80)) > 0, shown)
            << value;
    }
}

TEST_F(FoldedViewTest, TheSelectedElementIsDrawnAgainInTheMarkedStyle) {
    TechPath path;
    view_.SetSelectionSource([&](TechPath& p) {
        p = path;
        return path.sheet >= 0;
    });
    Shown();
    struct Case {
        const char* what;
        TechPath path;
        double x, y;   // a point of the marked drawing
        int radius;
    };
    const Case cases[] = {
        {"bend line", {0, -1, -1, 0, 0, -1}, 50, 30, 1},
        {"powder line", {0, -1, 0, -1, -1, -1}, 25, 10, 1},
        {"sheet with its lines", {0, -1, -1, -1, -1, -1}, 75, 10, 1},
        {"sheet with its part", {0, -1, -1, -1, -1, -1}, 80, 40, 1},
        {"part", {0, 0, -1, -1, -1, -1}, 80, 30, 1},
        {"contour of the part", {0, 0, 0, -1, -1, -1}, 80, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        path = c.path;
        const QImage image = Shown();
        EXPECT_GT(CountColour(image, Around(c.x, c.y, c.radius), kMarked), 0);
    }
    // Marking the part leaves the sheet's own lines as they are.
    path = {0, 0, -1, -1, -1, -1};
    QImage part = Shown();
    EXPECT_EQ(CountColour(part, Around(25, 10), kMarked), 0);
    EXPECT_GT(CountColour(part, Around(80, 40), kMarked), 0);
    // A contour index under a part is looked up in the part, not the sheet.
    path = {0, 0, 1, -1, -1, -1};
    part = Shown();
    EXPECT_GT(CountColour(part, Around(80, 30), kMarked), 0);  // no such contour: the part
    EXPECT_EQ(CountColour(part, Around(75, 10), kMarked), 0);
    // A line's end point: a large marker (2 mm) at that end only.
    path = {0, -1, -1, 0, 0, 1};
    QImage image = Shown();
    const QPoint end = Pixel(50, 50);
    EXPECT_GT(CountColour(image, QRect(end.x() + 6, end.y() - 1, 4, 3), kMarked), 0);
    const QPoint start = Pixel(50, 0);
    EXPECT_EQ(CountColour(image, QRect(start.x() + 6, start.y() - 1, 4, 3), kMarked), 0);
    // A path that leads nowhere marks nothing.
    path = {3, -1, -1, -1, -1, -1};
    image = Shown();
    EXPECT_EQ(CountColour(image, image.rect(), kMarked), 0);
}

TEST_F(FoldedViewTest, AResultWithoutWidthOrHeightDrawsOnlyTheBackground) {
    // Every vertex on the vertical line x = 20.
    const auto flatten = [](fw::List<fw::ContourVertex>& list) {
        for (int k = 0; k < list.count; ++k) list.items[k].x = 20;
    };
    fw::TechSheet& sheet = fixture_.result.sheets.items[0];
    flatten(sheet.outline);
    for (int i = 0; i < sheet.contours.count; ++i) flatten(sheet.contours.items[i].vertices);
    flatten(sheet.parts.items[0].outline);
    flatten(sheet.parts.items[0].contours.items[0].vertices);
    auto& line = sheet.annotationGroups.items[0].lines.items[0];
    line.start.x = line.end.x = 20;
    const QImage image = Shown();
    EXPECT_EQ(calls_, 1);
    EXPECT_EQ(CountColour(image, image.rect(), kWhite), image.width() * image.height());
}

TEST_F(FoldedViewTest, AResizeRefitsWithoutRecalculatingAndAnEditRecalculatesOnce) {
    Shown();
    ASSERT_EQ(calls_, 1);
    // A change made in the worksheet tree survives the resize.
    fixture_.result.sheets.items[0].contours.items[0].kind = fw::kKindCut;
    view_.resize(300, 300);
    const QImage image = Shown();
    EXPECT_EQ(calls_, 1);
    EXPECT_NEAR(Pixel(0, 0).x(), 5, 1);
    EXPECT_NEAR(Pixel(100, 0).x(), 295, 1);
    EXPECT_GT(CountColour(image, Around(25, 10), kCut), 0);

    view_.MarkGeometryDirty();
    view_.RedrawDevelopment();
    view_.RedrawDevelopment();
    Shown();
    EXPECT_EQ(calls_, 2);
    EXPECT_EQ(view_.Recalculations(), 2);
}

TEST_F(FoldedViewTest, APluginThatCannotBeLoadedKeepsTheFlagsAndIsTriedAgainAtTheNextPaint) {
    pluginLoads_ = false;
    const QImage image = Shown();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const int attempts = calls_;
    EXPECT_GE(attempts, 1);
    // No loop of retries: without a paint there is no further attempt.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(calls_, attempts);
    EXPECT_EQ(view_.geometryDirty, 1);
    EXPECT_EQ(view_.technologyDirty, 1);
    EXPECT_EQ(view_.Recalculations(), 0);
    EXPECT_EQ(CountColour(image, image.rect(), kWhite), image.width() * image.height());

    pluginLoads_ = true;
    view_.update();
    Shown();
    const QImage later = Shown();
    EXPECT_EQ(view_.Recalculations(), 1);
    EXPECT_GT(CountColour(later, Around(25, 0), kCut), 0);
}

TEST_F(FoldedViewTest, TheSameRoutinesDrawOnAnyDeviceAtItsResolution) {
    Shown();
    // A 300 dpi page of 100 x 60 mm: the cut pen of 0.37 mm is 4 dots wide.
    QImage page(1181, 709, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    DevelopmentDrawing drawing;
    drawing.FitDrawingRect(page, page.rect());
    drawing.TakeExtents(fixture_.result);
    {
        QPainter painter(&page);
        SetMetricMapping(painter);
        drawing.DrawResult(painter, fixture_.result, nullptr);
    }
    const QPoint p = drawing.Map(25, 0);
    const int x = int(p.x() / LogicalPerPixelX(page));
    const int y = int(-p.y() / LogicalPerPixelY(page));
    const int width = CountColour(page, QRect(x, y - 8, 1, 17), kCut);
    EXPECT_GE(width, 4);
    EXPECT_LE(width, 5);
}

TEST_F(FoldedViewTest, Screenshot) {
    view_.Drawing().SetDetailModes(true);
    view_.resize(640, 360);
    TechPath path{0, -1, 0, -1, -1, -1};
    view_.SetSelectionSource([&](TechPath& p) {
        p = path;
        return true;
    });
    EXPECT_TRUE(Shown().save(SCREENSHOT_DIR "/development_view.png"));
}

}  // namespace
}  // namespace views
