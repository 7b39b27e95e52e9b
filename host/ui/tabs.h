// The tab strips that head the two panes of the left column.
#pragma once

#include <QTabBar>

namespace ui {

// Tree pane: tab 0 the catalogue, tab 1 the worksheet.
class CTreeHeaderCtrl : public QTabBar {
public:
    explicit CTreeHeaderCtrl(QWidget* parent = nullptr);
    ~CTreeHeaderCtrl() override;
};

// List pane: tabs "Geometry", "Technology" and "Error" while a figure is
// loaded; the "Error" tab's image tells whether every condition holds.
class CListHeaderCtrl : public QTabBar {
public:
    explicit CListHeaderCtrl(QWidget* parent = nullptr);
    ~CListHeaderCtrl() override;

    // Inserts the three tabs when there are none (and then runs the condition
    // check); always selects tab 0 and shows its list.
    void AddTabs();
    void RemoveTabs();
    // Image of the "Error" tab: 0 check mark, 1 cross.  Nothing without tabs.
    void SetErrorState(int image);
    // The image the "Error" tab shows now; 0 without tabs.
    int ErrorImage() const;
};

}  // namespace ui
