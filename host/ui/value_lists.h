// The parameter list (tab "Geometry") and the option list (tab
// "Technology"): one row per shown record of the calculation input, with the
// in-place edit that stores a new value and runs the condition check.
#pragma once

#include "editors.h"
#include "value_rules.h"

#include <QTreeWidget>

namespace ui {

class CValueListCtrl : public QTreeWidget {
public:
    CValueListCtrl(ListKind kind, QWidget* parent);

    ListKind Kind() const { return kind_; }
    // Deletes the rows and builds them anew from the records.
    void FillList();
    // Opens the in-place editor of the selected row and applies the result.
    void EditSelected();
    // Selects the row of a record (for an edit started elsewhere, as on the
    // scheme); false when the record has no row.
    bool SelectRecord(int record);

    // The row of the first selected item; -1 for none.
    int SelectedRow() const;
    // The record index held by a row; -1 for none.
    int RecordOfRow(int row) const;
    // Text of the value column of a row.
    QString ValueText(int row) const;
    void SetValueText(int row, const QString& text);
    // The value cell of a row in global coordinates.
    QRect ValueCellOnScreen(int row) const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool TakesPart(int record) const;
    // Runs the editor of `kind` and, when confirmed, does what follows an
    // edit: row text, linked records, refill after a listing edit,
    // recalculation flags and the condition check.
    void EditRecord(int row, int record, EditorKind kind);
    void SelectFirstRowWithId(int id);

    ListKind kind_;
};

class CParamsListCtrl : public CValueListCtrl {
public:
    explicit CParamsListCtrl(QWidget* parent = nullptr);
    ~CParamsListCtrl() override;
};

class COptionListCtrl : public CValueListCtrl {
public:
    explicit COptionListCtrl(QWidget* parent = nullptr);
    ~COptionListCtrl() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ui
