// The choice of the figure parts to store in the calling program's
// database (the main menu's command 2014).
#pragma once

#include "calc_state.h"
#include "database_output.h"

#include <QDialog>

class QCheckBox;
class QTreeWidget;

namespace ui {

class CTaldrinPossibilityDlg : public QDialog {
public:
    explicit CTaldrinPossibilityDlg(const host::DatabaseChoice& choice, QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    // The rows' check states, in sheet order.
    std::vector<bool> CheckedRows() const;
    // States of check boxes 5182 and 5183 after OK (1 when a box does not exist).
    int powderOutput = 1;
    int punchOutput = 1;

    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidget* list_ = nullptr;
    QCheckBox* powder_ = nullptr;
    QCheckBox* punch_ = nullptr;
};

// Shows the dialog for the technology result of `state` when its figure has
// the options the database needs; OK marks the checked sheets as saved.  The
// status bar of `parent`'s window says what was done, or why nothing was.
void ChoosePartsForDatabase(host::CalcState& state, QWidget* parent);

}  // namespace ui
