// The tab control of the customize page and the base of its tabs.  A tab
// that does not accept its input keeps the selection, whether the user
// clicks another tab or moves there with the keyboard.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>
#include <optional>

namespace setup::wizard {

class CTabBase : public QWidget {
    Q_OBJECT
public:
    explicit CTabBase(int dialogId, QWidget* parent = nullptr);
    int DialogId() const { return dialogId_; }
    // true unless a tab finds its input wrong (it then shows why).
    virtual bool ValidateTab() { return true; }
    // The controls by their ids (null when the tab has no such control).
    QWidget* Control(int id) const;

    // The balloon tip last shown by the tab (for the tests and for
    // hiding it): the control it points at, its title and text.
    struct Balloon {
        int controlId = 0;
        QString title, text;
    };
    const std::optional<Balloon>& LastBalloon() const { return lastBalloon_; }

protected:
    // The tab's heading (control 2035), in bold 12 points.
    QLabel* AddTabHeading(const QString& text);
    // The tab's column of controls, with the narrow margins and spacing
    // that let the longest tab fit the customize page's display area.
    QVBoxLayout* AddTabLayout();
    void Register(int id, QWidget* control);
    // A white static text of the tab.
    QLabel* AddTabStatic(int id, const QString& text);
    // An input error: the focus moves to the control (unless `moveFocus`
    // is false) and a balloon with the error icon, `title` and `text`
    // points at it.
    void ShowBalloon(int controlId, const QString& title, const QString& text = QStringLiteral("\n"),
                     bool moveFocus = true);

private:
    QPalette QToolTipPalette() const;
    int dialogId_;
    std::optional<Balloon> lastBalloon_;
    QPointer<QWidget> balloon_;
};

// A text with its "%s" placeholders filled in order.
QString FormatText(QString text, std::initializer_list<QString> values);
// A folder with every trailing "/" removed and one appended.
QString WithOneTrailingSlash(QString folder);
// The absolute, lexically normal form of a folder typed by the user; false
// for a relative or empty folder, which has no root of its own.
bool QualifyFolder(const QString& folder, QString& qualified);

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
