// The bend-angle labels of real developments with fans of bend lines, drawn
// as the development view draws them with the detail flag: every label reads
// upright, lies along its line, and no two labels cover each other.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc_calls.h"
#include "calc_state.h"
#include "development_drawing.h"
#include "prompts.h"
#include "real_figure.h"
#include "text.h"

namespace views {
namespace {

bool SwitchOn(fw::CalcInput& in, const char* name) {
    for (int i = 0; i < in.optionCount; ++i)
        if (platform::ToUtf8(platform::TextView(in.options[i].name)) == name) {
            in.options[i].choiceIndex = 1;
            return true;
        }
    return false;
}

double Area(const QPolygonF& a, const QPolygonF& b) {
    QPainterPath pa, pb;
    pa.addPolygon(a);
    pa.closeSubpath();
    pb.addPolygon(b);
    pb.closeSubpath();
    const QPolygonF common = pa.intersected(pb).toFillPolygon();
    double area = 0;
    for (int i = 0; i + 1 < common.size(); ++i)
        area += common[i].x() * common[i + 1].y() - common[i + 1].x() * common[i].y();
    return std::fabs(area) / 2;
}

// The distance of p from the segment ab.
double Distance(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double l2 = QPointF::dotProduct(d, d);
    const double t = l2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / l2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

class FanLabels : public ::testing::TestWithParam<const char*> {};

TEST_P(FanLabels, EveryAngleLabelReadsUprightAlongItsLineAndClearOfTheOthers) {
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> scoped(prompts);
    testing::RealFigure figure(GetParam());
    ASSERT_TRUE(figure.Loaded());
    host::CalcState& state = figure.State();
    ASSERT_TRUE(SwitchOn(state.input, "Bend lines"));
    int geometry = 1, technology = 1;
    ASSERT_TRUE(host::RecalculateDevelopment(state.input, state.techResult, geometry, technology));
    // A window of a maximised program and a small one.
    for (const QSize size : {QSize(1000, 640), QSize(480, 320)}) {
        DevelopmentDrawing drawing;
        drawing.SetDetailModes(true);
        QImage image(size, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        drawing.FitDrawingRect(image, image.rect());
        drawing.TakeExtents(state.techResult);
        {
            QPainter painter(&image);
            SetMetricMapping(painter);
            drawing.DrawResult(painter, state.techResult, nullptr);
        }
        if (size.width() == 1000)
            image.save(QString::fromStdString(std::string(SCREENSHOT_DIR "/angle_labels_") + GetParam() + ".png"));
        const auto& labels = drawing.AngleLabels();
        int shown = 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            const AngleLabel& a = labels[i];
            if (!a.shown) continue;
            ++shown;
            EXPECT_GT(a.angle, -90.0) << "label " << i << " reads upside down";
            EXPECT_LE(a.angle, 90.0) << "label " << i << " reads upside down";
            // The text runs along its line, and its middle lies on or just
            // beside it.
            const QPointF p1 = drawing.Map(a.line->start.x, a.line->start.y);
            const QPointF p2 = drawing.Map(a.line->end.x, a.line->end.y);
            const double line = std::atan2(p2.y() - p1.y(), p2.x() - p1.x()) * 180 / M_PI;
            const double turn = std::remainder(line - a.angle, 180.0);
            EXPECT_LT(std::fabs(turn), 1e-6) << "label " << i << " crosses its line";
            const QPointF edge = a.box[1] - a.box[0], side = a.box[3] - a.box[0];
            EXPECT_NEAR(std::atan2(edge.y(), edge.x()) * 180 / M_PI, a.angle, 1e-6);
            const QPointF middle = a.box[0] + 0.5 * edge + 0.5 * side;
            EXPECT_LT(Distance(middle, p1, p2), std::hypot(side.x(), side.y())) << "label " << i;
            for (size_t j = 0; j < i; ++j)
                if (labels[j].shown)
                    EXPECT_LT(Area(a.box, labels[j].box), 1.0) << "labels " << j << " and " << i << " overlap";
        }
        // In the large window at least a third of the values are shown (a
        // small one leaves out more of them, the labels keeping their size).
        EXPECT_GT(shown, 0);
        if (size.width() == 1000) EXPECT_GE(shown * 3, int(labels.size()));
    }
    EXPECT_TRUE(prompts.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Fans, FanLabels, ::testing::Values("015000", "014000", "020000"));

}  // namespace
}  // namespace views
