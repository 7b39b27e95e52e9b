#include "app.h"

#include "host/ui/conditions.h"
#include "frame.h"
#include "panes.h"
#include "result_codes.h"
#include "host/ui/tabs.h"
#include "ui_text.h"
#include "translation.h"
#include "figure_view.h"
#include "folded_view.h"
#include "scheme_view.h"

#include <QAction>
#include <QEvent>
#include <QScreen>
#include <QWindow>

namespace ui {

namespace {
CZephPlenixApp* theApp = nullptr;

// Places the main window, its frame included, as MainWindowPlace says for
// the available area of the screen it opens on.
void PlaceMainWindow(QWidget& main) {
    const QScreen* screen = main.screen();
    const QRect place = MainWindowPlace(screen ? screen->availableGeometry() : QRect(0, 0, 1600, 950));
    const QWindow* window = main.windowHandle();
    const QMargins frame = window ? window->frameMargins() : QMargins();
    // A window's position is that of its frame; its size is without it.
    main.move(place.topLeft());
    main.resize(place.size().shrunkBy(frame));
}

// Places the main window once more when it is first shown on the screen:
// only once the window manager has framed it is the size of its frame known.
class PlaceWhenFramed final : public QObject {
public:
    explicit PlaceWhenFramed(QWidget& main) : QObject(&main), main_(main) {
        if (QWindow* window = main.windowHandle()) window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            PlaceMainWindow(main_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& main_;
};

}  // namespace

CZephPlenixApp* TheApp() { return theApp; }

QRect MainWindowPlace(const QRect& available) {
    const QRect preferred(400, 250, 1200, 700);
    if (available.contains(preferred)) return preferred;
    const QSize size = preferred.size().boundedTo(available.size());
    return QRect(available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                              (available.height() - size.height()) / 2),
                 size);
}

CZephPlenixApp::CZephPlenixApp(HostServices& services, host::CalcState& state)
    : services_(&services), state_(&state) {
    theApp = this;
}

CZephPlenixApp::~CZephPlenixApp() {
    delete frame;  // the windows clear their pointers here as they go
    if (theApp == this) theApp = nullptr;
}

bool CZephPlenixApp::InitInstance(const QString& commandLine) {
    FreeCatalogue(catalogue);
    services_->FreeFigureTables();
    settings = ParseCommandLine(commandLine);
    host::gMarkingMethods = {settings.punchMarkingMethod, settings.powderMarkingMethod};
    if (settings.hasFigureField && !BuildSingleVariantCatalogue(catalogue, settings.figureField)) return false;
    const QString translation = settings.translationFileName;
    if (!translation.isEmpty()) services_->ReadTranslationFile(translation, false);

    auto* main = new CZephPlenixFrame();
    main->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    PlaceMainWindow(*main);
    main->show();
    PlaceMainWindow(*main);
    new PlaceWhenFramed(*main);
    main->LeaveErrorView();
    main->UpdateToolbarForState();

    if (!translation.isEmpty()) services_->ReadTranslationFile(translation, false);
    const int terms[4] = {2003, 2004, 2005, 2014};
    for (int b = 0; b < 4 && frameTwo; ++b) {
        bool found = false;
        // A string-table entry of a command is "status text\ntool tip"; the
        // button shows the first part.
        const QString text = InterfaceText(terms[b], &found).section(u'\n', 0, 0);
        if (found && !text.isEmpty()) frameTwo->ButtonAction(b)->setText(text);
    }
    if (const QString title = InterfaceText(1001); !title.isEmpty()) main->setWindowTitle(title);

    if (treePane) treePane->OnCatalogueSelection();
    fw::CalcInput& in = Input();
    for (int i = 0; in.options && i < in.optionCount; ++i) {
        if (in.options[i].roleCode == 4 || in.options[i].roleCode == -4) {
            in.options[i].intValue = settings.inchFlag ? -1 : 0;
            break;
        }
    }
    if (treePane) treePane->OnCatalogueSelection();
    RunConditionCheck();
    return true;
}

int CZephPlenixApp::ExitInstance(int code) {
    services_->FreeResults();
    if (!currentDescriptionPath.isEmpty()) services_->WriteLastUsedParameters(currentDescriptionPath);
    FreeCatalogue(catalogue);
    services_->FreeFigureTables();
    currentDescriptionPath.clear();
    return code;
}

int CZephPlenixApp::LoadFigure(const QString& descriptionPath) {
    if (!currentDescriptionPath.isEmpty()) services_->WriteLastUsedParameters(currentDescriptionPath);
    services_->FreeFigureTables();
    if (!services_->ReadDescriptionFile(descriptionPath)) {
        // No figure is loaded now; shutdown must not store the emptied tables
        // as the last-used values of the figure loaded before.
        currentDescriptionPath.clear();
        return 0;
    }
    if (!descriptionPath.isEmpty()) services_->ReadLastUsedParameters(descriptionPath);
    currentDescriptionPath = descriptionPath.left(511);
    if (!settings.translationFileName.isEmpty()) services_->ReadTranslationFile(settings.translationFileName, true);
    return 1;
}

void CZephPlenixApp::RunConditionCheck() {
    const int result = services_->CheckConditions();
    if (frame) frame->ShowConditionState(result == fw::kConditionsFail ? FailedConditionsNote(Input()) : QString());
    if (result < 0) return;
    if (listHeader) listHeader->SetErrorState(result == fw::kConditionsFail ? 1 : 0);
    if (errorsList) errorsList->RefreshIcons();
    if (frame) {
        frame->LeaveErrorView();
        frame->UpdateToolbarForState();
    }
    if (figureView && !figureView->isHidden()) figureView->DrawFigureView();
    if (foldedView && !foldedView->isHidden()) foldedView->RedrawDevelopment();
}

void CZephPlenixApp::MarkViewsForRecalculation() {
    if (figureView) figureView->MarkForRecalculation();
    if (foldedView) foldedView->MarkGeometryDirty();
}

}  // namespace ui
