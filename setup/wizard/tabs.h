// The tab control of the customize page and the base of its tabs.  A tab
// that does not accept its input keeps the selection, whether the user
// clicks another tab or moves there with the keyboard.
#pragma once

#include <QLabel>
#include <QTabBar>
#include <QWidget>

namespace setup::wizard {

class CTabBase : public QWidget {
    Q_OBJECT
public:
    explicit CTabBase(int dialogId, QWidget* parent = nullptr);
    int DialogId() const { return dialogId_; }
    // true unless a tab finds its input wrong (it then shows why).
    virtual bool ValidateTab() { return true; }

protected:
    // The tab's heading (control 2035), in bold 12 points.
    QLabel* AddTabHeading(const QString& text);

private:
    int dialogId_;
};

class CSetupTabCtrl : public QTabBar {
    Q_OBJECT
public:
    // `display` is the widget the tab windows are shown in (the page).
    explicit CSetupTabCtrl(QWidget* parent = nullptr);
    // Inserts a tab with its window, placed in the display area below the
    // tab row; shown when it is the selected one, hidden otherwise.
    void AddTab(int position, const QString& title, CTabBase* tab);
    void SelectTab(int position);
    // Hides every other tab window and shows the selected one on top.
    void ShowSelectedTab();
    CTabBase* Tab(int position) const;
    // The area the tab windows take (in the parent's coordinates).
    QRect DisplayArea() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Asks the current tab before the selection changes to `target`.
    bool MayChangeTo(int target);
};

}  // namespace setup::wizard
