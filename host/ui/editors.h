// The in-place value editors: a small borderless modal dialog lying over the
// value cell of the selected row, writing the new value straight into the
// record.  What follows a confirmed edit is the list's business.
#pragma once

#include "value_rules.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <memory>

namespace ui {

class CValueListCtrl;

enum class EditorKind { Decimal, Integer, Listing };

class CInPlaceEditDlg : public QDialog {
public:
    // The editor of `kind` for the selected row of `list`.
    static std::unique_ptr<CInPlaceEditDlg> Create(CValueListCtrl* list, EditorKind kind);
    ~CInPlaceEditDlg() override;

    int DoModal() { return exec(); }
    int Row() const { return row_; }
    int RecordIndex() const { return record_; }
    // True when the confirmed text was refused and the value kept (the
    // status bar says why).
    bool Refused() const { return refused_; }

protected:
    CInPlaceEditDlg(CValueListCtrl* list, EditorKind kind);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void accept() override;  // OnOK
    void reject() override;  // OnCancel

private:
    bool ForParameters() const;
    bool Valid() const;
    double Factor() const;
    void OnTextChanged(const QString& text);
    void ShowStoredValue();

    CValueListCtrl* list_;
    EditorKind kind_;
    int row_ = -1;
    int record_ = -1;
    int unitSystem_ = 0;
    QString initialText_;
    QLineEdit* edit_ = nullptr;
    QComboBox* combo_ = nullptr;
    bool closing_ = false;
    bool refused_ = false;
};

// One class per list and kind of value.
class CDecimalOptionDlg : public CInPlaceEditDlg {
public:
    explicit CDecimalOptionDlg(CValueListCtrl* list) : CInPlaceEditDlg(list, EditorKind::Decimal) {}
};
class CIntegerOptionDlg : public CInPlaceEditDlg {
public:
    explicit CIntegerOptionDlg(CValueListCtrl* list) : CInPlaceEditDlg(list, EditorKind::Integer) {}
};
class CListingOptionDlg : public CInPlaceEditDlg {
public:
    explicit CListingOptionDlg(CValueListCtrl* list) : CInPlaceEditDlg(list, EditorKind::Listing) {}
};
class CDecimalParamsDlg : public CInPlaceEditDlg {
public:
    explicit CDecimalParamsDlg(CValueListCtrl* list) : CInPlaceEditDlg(list, EditorKind::Decimal) {}
};
class CIntegerParamsDlg : public CInPlaceEditDlg {
public:
    explicit CIntegerParamsDlg(CValueListCtrl* list) : CInPlaceEditDlg(list, EditorKind::Integer) {}
};
class CListingParamsDlg : public CInPlaceEditDlg {
public:
    explicit CListingParamsDlg(CValueListCtrl* list) : CInPlaceEditDlg(list, EditorKind::Listing) {}
};

}  // namespace ui
