// The main window: the left column with the catalogue and the value lists,
// the right column with the toolbar and the four figure views, the menus of
// the view states and the commands.
#pragma once

#include <QMainWindow>
#include <QSplitter>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QToolBar;

namespace ui {

class CSplittedFrameOne;
class CSplittedFrameTwo;
class CZephPlenixApp;

// Which view the frame shows, and whether a condition fails.
enum ViewState {
    kStateNone = 0,
    kStateVariants = 4511,
    kStateScheme = 4512,
    kStateError = 4513,
    kState3D = 4514,
    kStateDevelopment = 4515,
};

// Commands that other parts of the host carry out (settings dialogs, DXF
// export, the database output, printing, the another-program dialog).
using CommandHandler = std::function<void()>;
// Command 2014 sent by the toolbar (the hand-over to the calling program);
// from the menu 2014 is the choice of parts for the database.
inline constexpr int kHandOverCommand = -2014;

// The right column: toolbar and the variant, scheme, 3D and development views.
class CSplittedFrameTwo : public QMainWindow {
public:
    explicit CSplittedFrameTwo(QWidget* parent = nullptr);
    ~CSplittedFrameTwo() override;

    // Commands sent by the toolbar (and forwarded by the main frame).
    void OnCommand(int id);
    // The command a toolbar button carries now; 0 for none.
    int ButtonCommand(int button) const;
    bool ButtonChecked(int button) const;
    QAction* ButtonAction(int button) const { return buttons_[button]; }
    QToolBar* ToolBar() const { return toolbar_; }
    void SetButtonCommands(const int (&ids)[4], int checked);
    // The view with the pane id that gives it the client area; null for none.
    QWidget* ShownView() const;

    void ShowView(int command);
    // Gives the shown view the client area.
    void LayoutViews();

private:
    void ConnectViews(CZephPlenixApp& app);
    void LoadParameterFile();
    void SaveParameterFile();

    QToolBar* toolbar_ = nullptr;
    QAction* buttons_[4] = {};
    QWidget* viewArea_ = nullptr;
};

class CZephPlenixFrame : public QMainWindow {
public:
    explicit CZephPlenixFrame(QWidget* parent = nullptr);
    ~CZephPlenixFrame() override;

    ViewState CurrentViewState() const;
    void UpdateToolbarForState();
    void LeaveErrorView();
    // Menu commands.
    void OnCommand(int id);
    void SetCommandHandler(int id, CommandHandler handler) { handlers_[id] = std::move(handler); }
    // Runs the handler another part of the host gave for a command, if any.
    void RunHandler(int id) const;
    // The state menu the menu bar shows now (1301 to 1305).
    int CurrentMenu() const { return currentMenu_; }
    // The menu action of a command.
    QAction* MenuAction(int id) const;

    // Sets the initial sizes of the columns and rows from the screen.
    void SetInitialPaneSizes();

    // The status bar's words on the last condition check (empty when every
    // condition holds).  Notes on refused input show over them for a while.
    void ShowConditionState(const QString& text);
    QString ConditionState() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void ShowStateMenu(int menu);

    QSplitter* columns_ = nullptr;
    QLabel* conditionState_ = nullptr;
    std::map<int, CommandHandler> handlers_;
    std::map<int, QAction*> menuActions_;
    int currentMenu_ = 0;
};

}  // namespace ui
