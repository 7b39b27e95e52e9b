// The development view: the host's technology result as a line drawing,
// fitted into the window, recalculated through the figure's plug-in when its
// input changed.
//
// Painting never calculates: a paint that finds a dirty flag queues the
// recalculation, which then runs before the next paint.  A resize only refits
// the drawing, so changes made in the worksheet tree stay until the input
// changes.
#pragma once

#include <QWidget>

#include <functional>

#include "calc_state.h"
#include "development_drawing.h"
#include "wait_dialog_qt.h"

namespace views {

class CFoldedViewCtrl : public QWidget {
    Q_OBJECT
public:
    // Recalculates the plane geometry (when geometryDirty is set) and the
    // technology (when technologyDirty is set), clearing the flags it
    // served; false when nothing was calculated (the plug-in could not be
    // used), with the flags left set.
    using Recalculation = std::function<bool(int& geometryDirty, int& technologyDirty)>;
    // The element selected in the worksheet tree, or null for none.
    using SelectionSource = std::function<bool(TechPath& path)>;

    explicit CFoldedViewCtrl(QWidget* parent = nullptr);
    ~CFoldedViewCtrl() override;

    // Draws the technology result of `state` and recalculates it from the
    // state's input through the figure's plug-in, behind the wait dialog.
    void UseCalcState(host::CalcState& state);
    // Or the result drawn and its recalculation, set one by one; until then
    // nothing is drawn and a recalculation only clears the flags.
    void SetResult(fw::TechResult* result) { result_ = result; }
    fw::TechResult* Result() const { return result_; }
    void SetRecalculation(Recalculation recalculation) { recalculation_ = std::move(recalculation); }
    void SetSelectionSource(SelectionSource source) { selection_ = std::move(source); }

    // 1: the plane geometry (technology) must be recalculated before the
    // next drawing.
    int geometryDirty = 1;
    int technologyDirty = 1;
    void MarkGeometryDirty() { geometryDirty = 1; update(); }

    // Recalculates when a flag is set, then redraws.
    void DrawDevelopment();
    // Redraws the result and the selection; with a flag set the same as
    // DrawDevelopment.
    void RedrawDevelopment();
    // Applies changed styles (after the settings dialog).
    void CreateDrawingTools() { update(); }
    void FitDrawingRect();

    // Styles, modes, fit and the element drawing routines (also used by the
    // printing).
    DevelopmentDrawing& Drawing() { return drawing_; }
    const DevelopmentDrawing& Drawing() const { return drawing_; }

    // Paints what the window shows now into `painter` (any device of the
    // window's size): background, every sheet, the selection.
    void Render(QPainter& painter, const QRect& clientRect);

    // The number of recalculations run so far.
    int Recalculations() const { return recalculations_; }

signals:
    // After a recalculation replaced the result (the worksheet tree
    // rebuilds itself from it).
    void Recalculated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void QueueRecalculation();

    DevelopmentDrawing drawing_;
    fw::TechResult* result_ = nullptr;
    CWaitDlg wait_;
    Recalculation recalculation_;
    SelectionSource selection_;
    bool queued_ = false;
    int recalculations_ = 0;
};

}  // namespace views
