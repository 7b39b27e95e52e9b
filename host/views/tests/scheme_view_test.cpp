// The scheme view: the sketch fitted and centred, the value labels at their positions,
// in their colours and directions, and the double-click on a label.
#include "scheme_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "bmp_fixture.h"
#include "input_fixture.h"
#include "prompts.h"
#include "scratch_folder.h"
#include "text.h"

namespace views {
namespace {

using testing::LabelSpec;

const QRgb kSketch = qRgb(5, 250, 2);  // colour table entry 5 of the fixture
const QRgb kBackground = qRgb(255, 255, 0);
const QRgb kText = qRgb(0, 0, 255);
const QRgb kHighlight = qRgb(255, 0, 0);

int CountColour(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

// Pixels of smoothed text: nearer to the text colour than to the ground.
int CountText(const QImage& image, const QRect& area, QRgb text, QRgb ground) {
    const auto distance = [](QRgb a, QRgb b) {
        const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
        return dr * dr + dg * dg + db * db;
    };
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (distance(image.pixel(x, y), text) < distance(image.pixel(x, y), ground)) ++n;
    return n;
}

class SchemeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 100 x 50 sketch of one colour.
        testing::BmpLayout layout;
        layout.width = 100;
        layout.height = 50;
        const std::string path = folder_.Path() + "scheme.bmp";
        testing::WriteFile(path, testing::MakeBmp(layout, [](int, int) { return 5; }));
        fixture_.SetBitmap(path);
        fixture_.input.colour1 = {255, 255, 0};
        fixture_.input.colour2 = {0, 0, 255};
        fixture_.input.colour3 = {255, 0, 0};
        view_.SetInput(&fixture_.input);
    }
    QImage Grab(int w, int h) {
        view_.resize(w, h);
        return view_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    platform::testing::ScratchFolder folder_;
    platform::RecordingPrompts prompts_;
    platform::ScopedBackend<platform::Prompts> scoped_{prompts_};
    testing::InputFixture fixture_;
    CShemesViewCtrl view_;
};

TEST_F(SchemeViewTest, TheSketchIsFittedWholeIntoTheViewAndCentred) {
    fixture_.SetParameters({});
    EXPECT_TRUE(Grab(300, 200).pixel(0, 0) == qRgb(255, 255, 255));  // nothing before the first load
    QSignalSpy loaded(&view_, &CShemesViewCtrl::SchemeLoaded);
    view_.LoadScheme();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(view_.Loaded());
    EXPECT_TRUE(view_.HasBitmap());
    EXPECT_TRUE(view_.HasPalette());

    // 100 x 50 in 300 x 200: three times as large, as wide as the view.
    QImage image = Grab(300, 200);
    EXPECT_DOUBLE_EQ(view_.Scale(), 3.0);
    EXPECT_EQ(view_.Origin(), QPoint(0, 25));
    EXPECT_EQ(view_.SchemeRect(), QRect(0, 25, 300, 150));
    EXPECT_EQ(image.pixel(0, 25), kSketch);
    EXPECT_EQ(image.pixel(299, 174), kSketch);
    EXPECT_EQ(image.pixel(150, 24), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(150, 175), qRgb(255, 255, 255));

    // A view smaller than the sketch shows all of it, smaller.
    image = Grab(60, 31);
    EXPECT_DOUBLE_EQ(view_.Scale(), 0.6);
    EXPECT_EQ(view_.SchemeRect(), QRect(0, 0, 60, 30));
    EXPECT_EQ(CountColour(image, QRect(0, 0, 60, 30), kSketch), 60 * 30);
    EXPECT_EQ(CountColour(image, QRect(0, 30, 60, 1), kSketch), 0);
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(SchemeViewTest, LabelsMoveWithTheSketchAndShrinkWithItButNeverGrow) {
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 12.5, 0, 40, 30}});
    view_.LoadScheme();
    const auto box = [&](int w, int h) {
        Grab(w, h);
        EXPECT_EQ(view_.DrawnLabels().size(), 1u);
        return view_.DrawnLabels().empty() ? QRect() : view_.DrawnLabels()[0].box.boundingRect();
    };
    const QRect natural = box(100, 50);
    EXPECT_EQ(natural.bottomLeft(), QPoint(40, 30));
    // Twice the size: the label point moves, the box keeps its size.
    const QRect large = box(200, 100);
    EXPECT_EQ(large.bottomLeft(), QPoint(80, 60));
    EXPECT_EQ(large.size(), natural.size());
    // Half the size: the box at most half as large (not to cover a label
    // it would clear at full size), and not much less.
    const QRect small = box(50, 25);
    EXPECT_EQ(small.bottomLeft(), QPoint(20, 15));
    EXPECT_LE(small.width(), natural.width() / 2 + 1);
    EXPECT_LE(small.height(), natural.height() / 2 + 1);
    EXPECT_GE(small.width(), natural.width() / 3);
}

TEST_F(SchemeViewTest, ALabelHasItsMarkerItsFilledBoxAndItsTextInTheLabelColours) {
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 12.5, 0, 40, 30}});
    view_.LoadScheme();
    const QImage image = Grab(300, 200);
    const QPoint p = view_.LabelPoint(40, 30);
    // The marker's outline passes 3 pixels left of the label point.
    EXPECT_EQ(image.pixel(p.x() - 3, p.y()), kText);
    EXPECT_EQ(image.pixel(p.x() - 3, p.y() + 2), kText);
    // The box lies right of and above the point and holds the text.
    const QRect box(p.x() + 4, p.y() - 14, 40, 12);
    EXPECT_GT(CountColour(image, box, kBackground), 100);
    EXPECT_GT(CountText(image, box, kText, kBackground), 10);
    EXPECT_EQ(CountColour(image, QRect(p.x() + 4, p.y() + 4, 40, 10), kBackground), 0);
    EXPECT_EQ(view_.LabelText(0), "12.500");

    // Highlighted: the text turns colour 3.
    view_.SetHighlightedParameter(0);
    const QImage highlighted = Grab(300, 200);
    EXPECT_GT(CountText(highlighted, box, kHighlight, kBackground), 10);
    EXPECT_EQ(CountText(highlighted, box, kText, kBackground), 0);
    view_.SetHighlightedParameter(-1);
}

TEST_F(SchemeViewTest, ALongLabelIsAsWideAsItsText) {
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 1e12, 0, 10, 30}});
    view_.LoadScheme();
    const QImage image = Grab(400, 200);
    const QPoint p = view_.LabelPoint(10, 30);
    const QFontMetrics metrics([] {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(14);
        return f;
    }());
    EXPECT_EQ(view_.LabelText(0), "1000000000000.000");
    // Beyond the usual box of nine average characters, the text goes on.
    const int usual = CShemesViewCtrl::kLabelBoxChars * metrics.averageCharWidth();
    const int width = metrics.horizontalAdvance(view_.LabelText(0));
    ASSERT_GT(width, usual + 20);
    const QRect tail(p.x() + usual + 4, p.y() - 14, width - usual - 10, 12);
    EXPECT_GT(CountText(image, tail, kText, kBackground), 10);
    EXPECT_GT(CountColour(image, tail, kBackground), 20);
}

TEST_F(SchemeViewTest, ALabelAtNinetyDegreesExtendsLeftAndUpward) {
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 7, 0, 50, 45, 90.0}});
    view_.LoadScheme();
    const QImage image = Grab(300, 200);
    const QPoint p = view_.LabelPoint(50, 45);
    // Above the point and left of it: the box; right of the marker: none.
    EXPECT_GT(CountColour(image, QRect(p.x() - 12, p.y() - 40, 10, 36), kBackground), 100);
    EXPECT_GT(CountText(image, QRect(p.x() - 14, p.y() - 60, 14, 56), kText, kBackground), 10);
    EXPECT_EQ(CountColour(image, QRect(p.x() + 4, p.y() - 40, 30, 36), kBackground), 0);
}

TEST_F(SchemeViewTest, LabelsAreHitWithinThreePixelsOfAPositivePosition) {
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 1, 0, 0, 0}, LabelSpec{fw::DECIMAL, 2, 0, 0, 40},
                            LabelSpec{fw::DECIMAL, 3, 0, -10, -5}, LabelSpec{fw::INTEGER, 0, 4, 60, 20}});
    view_.LoadScheme();
    view_.resize(100, 50);  // origin (0, 0)
    struct Case {
        int x, y, expected;
    };
    for (const Case c : {Case{0, 0, -1}, Case{0, 40, 1}, Case{3, 43, 1}, Case{4, 40, -1}, Case{-10, -5, -1},
                         Case{60, 20, 3}, Case{57, 17, 3}, Case{56, 20, -1}}) {
        EXPECT_EQ(view_.HitLabel(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    // Labels move with the sketch: three times as large, 25 pixels down.
    view_.resize(300, 200);
    EXPECT_EQ(view_.HitLabel(3 * 60, 25 + 3 * 20), 3);
    EXPECT_EQ(view_.HitLabel(3 * 60 + 3, 25 + 3 * 20 - 3), 3);
    EXPECT_EQ(view_.HitLabel(60, 20), -1);
}

TEST_F(SchemeViewTest, ADoubleClickOnAValueLabelAsksForItsEditor) {
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 1, 0, 10, 10}, LabelSpec{fw::LISTING, 0, 0, 30, 10},
                            LabelSpec{fw::PRCINTG, 0, 3, 50, 10}});
    view_.LoadScheme();
    view_.resize(100, 50);
    QSignalSpy spy(&view_, &CShemesViewCtrl::EditParameterRequested);
    QTest::mouseDClick(&view_, Qt::LeftButton, {}, QPoint(11, 9));
    QTest::mouseDClick(&view_, Qt::LeftButton, {}, QPoint(30, 10));  // a listing: no editor
    QTest::mouseDClick(&view_, Qt::LeftButton, {}, QPoint(50, 13));
    QTest::mouseDClick(&view_, Qt::LeftButton, {}, QPoint(80, 40));  // no label
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 2);
}

TEST_F(SchemeViewTest, ValueTextsFollowTheDisplayFactorAndTheTypedText) {
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 254.0, 0, 10, 10}, LabelSpec{fw::PRCINTG, 0, -7, 20, 10},
                            LabelSpec{fw::LISTING, 0, 2, 30, 10}, LabelSpec{fw::PRCDECM, 1.0005, 0, 40, 10}});
    view_.SetValueFactor([](const fw::ParameterRecord& r) {
        return platform::TextView(r.unit) == u"L*UNITY" ? 25.399999618530273 : 1.0;
    });
    EXPECT_EQ(view_.LabelText(0), "10.000");
    EXPECT_EQ(view_.LabelText(1), "-7");
    EXPECT_EQ(view_.LabelText(2), "");
    EXPECT_EQ(view_.LabelText(3).left(5), "0.039");
    // Typing shows the typed text; the next full redraw the stored value.
    view_.DrawLabels(0, "12,");
    EXPECT_EQ(view_.LabelText(0), "12,");
    view_.DrawLabels(-1);
    EXPECT_EQ(view_.LabelText(0), "10.000");
}

TEST_F(SchemeViewTest, AMissingSketchStillShowsTheLabelsAtTheirRawPositions) {
    fixture_.SetBitmap(folder_.Path() + "missing.bmp");
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 1, 0, 20, 30}});
    view_.LoadScheme();
    EXPECT_EQ(prompts_.TextIds(), (std::vector<int>{10102, 10112}));
    EXPECT_TRUE(view_.Loaded());
    EXPECT_FALSE(view_.HasBitmap());
    const QImage image = Grab(300, 200);
    EXPECT_EQ(view_.Origin(), QPoint(0, 0));
    EXPECT_EQ(image.pixel(17, 30), kText);
    EXPECT_EQ(CountColour(image, image.rect(), kSketch), 0);
}

TEST_F(SchemeViewTest, ArialIsServedByAMetricCompatibleFace) {
    const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans") << family.toStdString();
}

TEST_F(SchemeViewTest, AnEmptyFontFaceTakesTheDefaultFaceByName) {
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 1, 0, 20, 30, 0, 12, u""}});
    view_.LoadScheme();
    Grab(300, 200);
    EXPECT_FALSE(platform::TextView(fixture_.input.parameters[0].labelFontFace).empty());
}

TEST_F(SchemeViewTest, Screenshot) {
    // A sketch with a few labels as the figure shows them.
    testing::BmpLayout layout;
    layout.width = 240;
    layout.height = 160;
    const std::string path = folder_.Path() + "sketch.bmp";
    testing::WriteFile(path, testing::MakeBmp(layout, [](int x, int y) {
        const bool frame = x == 20 || x == 220 || y == 20 || y == 140 || x == y + 60;
        return frame ? 250 : 0;  // dark lines on a green ground
    }));
    fixture_.SetBitmap(path);
    fixture_.SetParameters({LabelSpec{fw::DECIMAL, 250, 0, 110, 18}, LabelSpec{fw::DECIMAL, 400, 0, 222, 80, 90},
                            LabelSpec{fw::INTEGER, 0, 12, 60, 100, 30}});
    view_.SetHighlightedParameter(1);
    view_.LoadScheme();
    EXPECT_TRUE(Grab(320, 220).save(SCREENSHOT_DIR "/scheme_view.png"));
}

}  // namespace
}  // namespace views
