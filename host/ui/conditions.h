// The conditions list (tab "Error"): one row per condition of the figure
// with an icon telling whether it holds and whether it has a help topic.
#pragma once

#include <QStringList>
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

// One text per parameter or option whose value lies outside the range the
// plug-ins calculate (magnitude above fw::kValueLimit, or not a number),
// naming the field, its value and the range, in list order.
QStringList OutOfRangeNotes(const fw::CalcInput& in);

// What the status bar says after a check: a value outside the range the
// program calculates, when there is one (the conditions that read it cannot
// be judged); else how many conditions fail and the text of the first of
// them; empty when none fails.
QString FailedConditionsNote(const fw::CalcInput& in);

class CErrorsListCtrl : public QTreeWidget {
public:
    explicit CErrorsListCtrl(QWidget* parent = nullptr);
    ~CErrorsListCtrl() override;

    // The rows: first one per value outside the range the program
    // calculates (OutOfRangeNotes, with the failing image), then one per
    // condition.
    void FillList();
    // Renews the rows of the values out of range and sets the image of every
    // condition's row from its ok flag; while a value is out of range the
    // conditions are not judged and show no image.
    void RefreshIcons();
    // The image row i shows now; -1 for no row or no image.
    int RowImage(int row) const;
    // Opens the help topic of the condition of row `row` (the double-click).
    void ShowHelpOfRow(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetRowImage(QTreeWidgetItem* item, int image);
    // Replaces the rows of the values out of range; their number.
    int PutRangeRows();
    int rangeRows_ = 0;
};

}  // namespace ui
