#include "folded_view.h"

#include <QMetaObject>
#include <QPainter>

#include "calc_calls.h"
#include "notes.h"

namespace views {

CFoldedViewCtrl::CFoldedViewCtrl(QWidget* parent) : QWidget(parent), wait_(this) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CFoldedViewCtrl::UseCalcState(host::CalcState& state) {
    result_ = &state.techResult;
    recalculation_ = [this, &state](int& geometry, int& technology) {
        return host::RecalculateDevelopment(state.input, state.techResult, geometry, technology, &wait_);
    };
    update();
}

CFoldedViewCtrl::~CFoldedViewCtrl() = default;

void CFoldedViewCtrl::FitDrawingRect() { drawing_.FitDrawingRect(*this, rect()); }

void CFoldedViewCtrl::DrawDevelopment() {
    queued_ = false;
    if (geometryDirty || technologyDirty) {
        const bool calculated = recalculation_ ? recalculation_(geometryDirty, technologyDirty)
                                               : ((geometryDirty = technologyDirty = 0), true);
        // Nothing new: the flags stay and the next paint tries again.  No
        // repaint is asked for here, which would retry without end.
        if (!calculated) return;
        ++recalculations_;
        FitDrawingRect();
        if (result_) drawing_.TakeExtents(*result_);
        // A note told of the values before this calculation.
        ClearStatusNote(this);
        emit Recalculated();
    }
    update();
}

void CFoldedViewCtrl::RedrawDevelopment() {
    if (geometryDirty || technologyDirty) {
        QueueRecalculation();
        return;
    }
    update();
}

void CFoldedViewCtrl::QueueRecalculation() {
    if (queued_) return;
    queued_ = true;
    QMetaObject::invokeMethod(this, &CFoldedViewCtrl::DrawDevelopment, Qt::QueuedConnection);
}

void CFoldedViewCtrl::Render(QPainter& painter, const QRect& clientRect) {
    painter.fillRect(clientRect, Qt::white);
    if (!result_) return;
    painter.save();
    SetMetricMapping(painter);
    TechPath path;
    const bool selected = selection_ && selection_(path);
    drawing_.DrawResult(painter, *result_, selected ? &path : nullptr);
    painter.restore();
}

void CFoldedViewCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (geometryDirty || technologyDirty) {
        // The plug-in is not called while painting; the queued call
        // recalculates and paints again.
        painter.fillRect(rect(), Qt::white);
        QueueRecalculation();
        return;
    }
    Render(painter, rect());
}

void CFoldedViewCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitDrawingRect();
    update();
}

}  // namespace views
