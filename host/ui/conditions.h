// The conditions list (tab "Error"): one row per condition of the figure
// with an icon telling whether it holds and whether it has a help topic.
#pragma once

#include <QTreeWidget>

#include "calc_input.h"

namespace ui {

// Image of a condition: 0 holds, 1 fails; 2 and 3 the same with a help topic.
int ConditionImage(int ok, int helpContext);

// The conditions help file beside the program for the language of the
// translation file name ("PlenixParameter.<code>.resx"); the English file
// when there is no two-letter code or no file for it.  False when the
// program's folder is unknown.
bool GetConditionsHelpPath(const QString& programFolder, const QString& translationFileName, QString* path);

// What the status bar says after a check: how many conditions fail and the
// text of the first of them; empty when none fails.
QString FailedConditionsNote(const fw::CalcInput& in);

class CErrorsListCtrl : public QTreeWidget {
public:
    explicit CErrorsListCtrl(QWidget* parent = nullptr);
    ~CErrorsListCtrl() override;

    void FillList();
    // Sets the image of every row from its condition's ok flag.
    void RefreshIcons();
    // The image row i shows now; -1 for no row.
    int RowImage(int row) const;
    // Opens the help topic of the condition of row `row` (the double-click).
    void ShowHelpOfRow(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetRowImage(QTreeWidgetItem* item, int image);
};

}  // namespace ui
