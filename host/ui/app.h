// The application object: the command-line settings, the catalogue, the
// loaded figure and a pointer to every frame, pane, view and list.  Each
// window registers itself here when it is made and clears its pointer when it
// goes; the others reach it only through this object, checking for null.
#pragma once

#include "calc_state.h"
#include "catalogue.h"
#include "host_services.h"

#include <QPointer>
#include <QRect>
#include <QString>

namespace views {
class CShemesViewCtrl;
class CFigureViewCtrl;
class CFoldedViewCtrl;
}  // namespace views
namespace worksheet {
class CSheetsTreeCtrl;
}  // namespace worksheet

namespace ui {

class CZephPlenixFrame;
class CSplittedFrameOne;
class CSplittedFrameTwo;
class CSplittedViewTree;
class CSplittedViewList;
class CTreeHeaderCtrl;
class CListHeaderCtrl;
class CMacrosTreeCtrl;
class CMacrosViewCtrl;
class CParamsListCtrl;
class COptionListCtrl;
class CErrorsListCtrl;

// Where the main window opens, its frame and status bar included: at
// 400,250 with 1200 x 700 where that lies inside the screen's available
// area, else as large as fits there (at most 1200 x 700), centred in it.
QRect MainWindowPlace(const QRect& available);

class CZephPlenixApp {
public:
    // The services and the calculation state stay the caller's; both must
    // outlive this object.  The frame hands the state to the views and the
    // worksheet tree.
    CZephPlenixApp(HostServices& services, host::CalcState& state);
    ~CZephPlenixApp();
    CZephPlenixApp(const CZephPlenixApp&) = delete;
    CZephPlenixApp& operator=(const CZephPlenixApp&) = delete;

    // Start-up from the command line; false ends the program.
    bool InitInstance(const QString& commandLine);
    // Shutdown: stores the last-used values of the loaded figure and frees
    // the tables.  Returns `code`.
    int ExitInstance(int code = 0);

    // Loads a figure: stores the last-used values of the one loaded so far,
    // reads the description file and this figure's last-used values.
    // 1 when loaded, 0 otherwise.
    int LoadFigure(const QString& descriptionPath);

    // Runs the figure's condition check and refreshes what shows its result:
    // the error tab, the condition icons, the view state and the visible view.
    void RunConditionCheck();
    // Marks the 3D and the development view for recalculation.
    void MarkViewsForRecalculation();

    host::CalcState& State() { return *state_; }
    fw::CalcInput& Input() { return state_->input; }
    HostServices& Services() { return *services_; }

    CommandLineSettings settings;
    Catalogue catalogue;
    QString currentDescriptionPath;  // at most 511 characters

    CZephPlenixFrame* frame = nullptr;
    CSplittedFrameOne* frameOne = nullptr;
    CSplittedFrameTwo* frameTwo = nullptr;
    CSplittedViewTree* treePane = nullptr;
    CSplittedViewList* listPane = nullptr;
    CTreeHeaderCtrl* treeHeader = nullptr;
    CListHeaderCtrl* listHeader = nullptr;
    CMacrosTreeCtrl* catalogueTree = nullptr;
    CMacrosViewCtrl* variantView = nullptr;
    CParamsListCtrl* paramsList = nullptr;
    COptionListCtrl* optionList = nullptr;
    CErrorsListCtrl* errorsList = nullptr;
    // The views and the worksheet tree come from their own libraries; the
    // guarded pointers clear themselves when a window goes.
    QPointer<views::CShemesViewCtrl> schemeView;
    QPointer<views::CFigureViewCtrl> figureView;
    QPointer<views::CFoldedViewCtrl> foldedView;
    QPointer<worksheet::CSheetsTreeCtrl> sheetsTree;

private:
    HostServices* services_;
    host::CalcState* state_;
};

// The one application object, or null when none exists.
CZephPlenixApp* TheApp();

}  // namespace ui
