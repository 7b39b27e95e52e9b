// The figure views of the frame's right column and the worksheet tree, as
// far as the frame, the lists and the editors talk to them.
#pragma once

#include <QMap>
#include <QTreeWidget>
#include <QWidget>

namespace ui {

// The figure's sketch with the value labels of the parameters.
class CShemesViewCtrl : public QWidget {
public:
    explicit CShemesViewCtrl(QWidget* parent = nullptr);
    ~CShemesViewCtrl() override;
    void LoadScheme();
    // Redraws every value label from the records.
    void RedrawLabels();
    // Redraws the label of parameter `index` with `text`.
    void DrawLabel(int index, const QString& text);
    QString LabelText(int index) const { return labels_.value(index); }
    void SetHighlightedParameter(int index) { highlighted_ = index; update(); }
    int HighlightedParameter() const { return highlighted_; }

private:
    QMap<int, QString> labels_;
    int highlighted_ = -1;
};

// The 3D view.
class CFigureViewCtrl : public QWidget {
public:
    explicit CFigureViewCtrl(QWidget* parent = nullptr);
    ~CFigureViewCtrl() override;
    void DrawFigureView() { update(); }
    int recalculate = 1;  // the space geometry must be calculated again
};

// The development view.
class CFoldedViewCtrl : public QWidget {
public:
    explicit CFoldedViewCtrl(QWidget* parent = nullptr);
    ~CFoldedViewCtrl() override;
    void RedrawDevelopment() { update(); }
    int geometryDirty = 1;
    int technologyDirty = 1;
};

// The worksheet tree of the tree pane.
class CSheetsTreeCtrl : public QTreeWidget {
public:
    explicit CSheetsTreeCtrl(QWidget* parent = nullptr);
    ~CSheetsTreeCtrl() override;
    void RebuildWorksheetTree();
    void ClearWorksheetTree() { clear(); }
};

}  // namespace ui
