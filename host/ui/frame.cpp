/*
 * Builds the main window and its right column, and keeps buttons, menus and views in step with one
 * view state. A toolbar or menu action carries a command id, which OnCommand of the column or the
 * frame carries out or passes to the handler table. ShowView makes at most one view visible;
 * CurrentViewState then derives the state from visibility and the error image, and
 * UpdateToolbarForState applies it to buttons and menus. The two windows reach each other and the
 * views through pointers in the application object, so both register there before they build their
 * contents.
 */
#include "frame.h"

#include "another_program_dlg.h"
#include "app.h"
#include "catalogue_views.h"
#include "icons.h"
#include "notes.h"
#include "panes.h"
#include "parameter_file.h"
#include "file_chooser.h"
#include "print_target.h"
#include "prompts.h"
#include "string_table.h"
#include "host/ui/tabs.h"
#include "ui_text.h"
#include "value_lists.h"
#include "value_rules.h"
#include "figure_view.h"
#include "folded_view.h"
#include "scheme_view.h"
#include "sheets_tree.h"
#include "views_host.h"
#include "widgets_common.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// A command id that no handler serves: its button is disabled.
constexpr int kNoCommand = 0;
// The caption of the parameter files' messages.
constexpr int kIdParameterCaption = 10081;

// isHidden tells the widget's own state, so a view counts as shown even while the window around it
// is not yet on screen. isVisible would be false throughout construction.
bool Shown(const QWidget* w) { return w && !w->isHidden(); }

// The four views in the order of their pane ids.
QList<QWidget*> Views(CZephPlenixApp* app) {
    // Entries may be null, so callers test each one, directly or through Shown.
    return {app->variantView, app->schemeView.data(), app->figureView.data(), app->foldedView.data()};
}

// The menu text of a command without its mnemonic; empty for none.
QString CommandText(int id);

// The file dialog of the parameter-file commands; empty when cancelled.
QString ChooseParameterFile(platform::FileRequest::Kind kind) {
    platform::FileRequest request;
    request.kind = kind;
    request.filter = platform::StringText(10091);
    request.defaultExtension = u"QMinf";
    request.folderKey = u"parameters";
    const std::optional<std::u16string> path = platform::Current<platform::FileChooser>().Choose(request);
    return path ? QString::fromStdU16String(*path) : QString();
}

// The message of a parameter file that loaded nothing, naming why.
void TellWhyNothingLoaded(ParameterFileResult result, const QString& filePlugin, const QString& ownPlugin) {
    platform::Prompts& prompts = platform::Current<platform::Prompts>();
    auto figure = [](const QString& plugin) {
        return QString::fromStdU16String(host::FigureOfPlugin(plugin.toStdU16String()));
    };
    switch (result) {
    // LoadParameterFile calls this for every result, so a successful load must pass without a
    // message.
    case ParameterFileResult::Loaded: break;
    case ParameterFileResult::CannotOpen: prompts.Show(kIdParameterCaption, 10082); break;
    case ParameterFileResult::OtherFigure: {
        QString theirs = figure(filePlugin), ours = figure(ownPlugin);
        // Two plug-ins of one name in different folders: the paths tell them apart.
        if (theirs == ours) theirs = filePlugin, ours = ownPlugin;
        prompts.ShowText(kIdParameterCaption, views::FilledText(10085, {theirs, ours}).toStdU16String());
        break;
    }
    case ParameterFileResult::OtherVersion:
        prompts.ShowText(kIdParameterCaption, views::FilledText(10086, {figure(ownPlugin)}).toStdU16String());
        break;
    case ParameterFileResult::NotParameterFile: prompts.Show(kIdParameterCaption, 10087); break;
    case ParameterFileResult::Damaged: prompts.Show(kIdParameterCaption, 10084); break;
    }
}

}  // namespace

// ---- right column --------------------------------------------------------

CSplittedFrameTwo::CSplittedFrameTwo(QWidget* parent) : QMainWindow(parent) {
    // QMainWindow makes itself a top-level window by default. Plain widget flags let it sit inside
    // the splitter as a column.
    setWindowFlags(Qt::Widget);
    auto* app = TheApp();
    // Must precede the ShowView call at the end, because UpdateToolbarForState reaches these
    // buttons through app->frameTwo and does nothing while it is null.
    if (app) app->frameTwo = this;

    toolbar_ = new QToolBar(StringResource(10121), this);
    SetResourceId(toolbar_, 1201);
    toolbar_->setMovable(true);
    toolbar_->setFloatable(true);
    toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolbar_->setIconSize(QSize(56, 48));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    const int images[4] = {0, 1, 2, 8};
    for (int b = 0; b < 4; ++b) {
        QAction* a = toolbar_->addAction(QIcon(ToolbarImage(images[b])), QString());
        a->setObjectName(QStringLiteral("button%1").arg(b));
        // The first three buttons choose a view and can stay pressed; the fourth only triggers an
        // action.
        a->setCheckable(b < 3);
        a->setProperty("commandId", kNoCommand);
        a->setEnabled(false);
        buttons_[b] = a;
        if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(a))) button->setMinimumSize(64, 80);  // wider when a translated text needs it
        // The id is read at the click, not captured, so this one connection stays right when
        // SetButtonCommands gives the button another command.
        connect(a, &QAction::triggered, this, [this, a] {
            const int id = a->property("commandId").toInt();
            if (id != kNoCommand) OnCommand(id);
        });
    }

    viewArea_ = new QWidget(this);
    setCentralWidget(viewArea_);
    // A layout gives the one shown view the whole area; hidden views take
    // no room in it.
    auto* layout = new QVBoxLayout(viewArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CMacrosViewCtrl(viewArea_));
    auto* scheme = new views::CShemesViewCtrl(viewArea_);
    SetResourceId(scheme, 59650);
    layout->addWidget(scheme);
    auto* figure = new views::CFigureViewCtrl(viewArea_);
    SetResourceId(figure, 59651);
    layout->addWidget(figure);
    auto* folded = new views::CFoldedViewCtrl(viewArea_);
    SetResourceId(folded, 59652);
    layout->addWidget(folded);
    if (app) {
        // These three pointers must be set before ConnectViews, which uses them without a null
        // test.
        app->schemeView = scheme;
        app->figureView = figure;
        app->foldedView = folded;
        ConnectViews(*app);
        if (app->variantView) app->variantView->LoadIcons(app->catalogue);
    }
    // 2001 names no view, so the column starts with all of them hidden.
    ShowView(2001);
}

// Ties the views to the calculation data, the parameter list and the worksheet tree. The lambdas
// hold app by reference, so it must outlive the views that call them.
void CSplittedFrameTwo::ConnectViews(CZephPlenixApp& app) {
    views::CShemesViewCtrl* scheme = app.schemeView;
    scheme->SetInput(&app.Input());
    app.figureView->UseCalcState(app.State());
    app.foldedView->UseCalcState(app.State());
    // The unit system is looked up on each call, so a factor asked for after a change of units
    // follows the new system.
    scheme->SetValueFactor([&app](const fw::ParameterRecord& r) {
        return ConversionFactor(UnitSystem(app.Input()), r.fieldType, FromRecord(r.unit));
    });
    // A double-click on a value label edits that parameter as the list does.
    // Only decimal and integer values are edited from their label; a hidden
    // parameter list is brought to the front first.
    connect(scheme, &views::CShemesViewCtrl::EditParameterRequested, this, [&app](int index) {
        // The index comes from a drawn label and must still name a record: with a parameterCount
        // of 5, only 0 to 4 pass.
        if (!app.paramsList || index < 0 || index >= app.Input().parameterCount) return;
        const int type = app.Input().parameters[index].fieldType;
        if (!IsDecimalType(type) && !IsIntegerType(type)) return;
        if (app.listHeader && !app.paramsList->isVisible()) app.listHeader->setCurrentIndex(0);
        if (app.paramsList->SelectRecord(index)) app.paramsList->EditSelected();
    });
    connect(scheme, &views::CShemesViewCtrl::SchemeLoaded, this, [this] { LayoutViews(); });

    app.foldedView->Drawing().SetDetailModes(app.settings.detailFlag != 0);
    // The views mark what the worksheet tree has selected, and the tree
    // follows their recalculations.
    if (app.sheetsTree) worksheet::ConnectWorksheetTree(*app.sheetsTree, app.foldedView, app.figureView);
}

CSplittedFrameTwo::~CSplittedFrameTwo() {
    // Clears the pointer only if it still names this column, so that a column registered later is
    // not lost.
    if (auto* app = TheApp(); app && app->frameTwo == this) app->frameTwo = nullptr;
}

// The index must be 0 to 3, since only the entry is tested for null. A command of 0 means the
// button is disabled.
int CSplittedFrameTwo::ButtonCommand(int button) const { return buttons_[button] ? buttons_[button]->property("commandId").toInt() : 0; }

bool CSplittedFrameTwo::ButtonChecked(int button) const { return buttons_[button] && buttons_[button]->isChecked(); }

// Gives the buttons their commands for one view state. With {2003, 2004, 2005, 0} and checked
// 2004, button 1 is pressed and button 3 is disabled. setChecked does not emit triggered, so no
// command runs from here.
void CSplittedFrameTwo::SetButtonCommands(const int (&ids)[4], int checked) {
    for (int b = 0; b < 4; ++b) {
        QAction* a = buttons_[b];
        a->setProperty("commandId", ids[b]);
        a->setEnabled(ids[b] != kNoCommand);
        a->setChecked(checked != kNoCommand && ids[b] == checked);
        a->setToolTip(CommandText(ids[b]));
    }
}

QWidget* CSplittedFrameTwo::ShownView() const {
    auto* app = TheApp();
    if (!app) return nullptr;
    for (QWidget* v : Views(app))
        if (Shown(v)) return v;
    return nullptr;
}

void CSplittedFrameTwo::LayoutViews() {
    // The shown view gets the pane id that gives it the client area; the
    // hidden ones follow in the order of the views.
    auto* app = TheApp();
    if (!app) return;
    // With the scheme shown, the scheme gets 59648 and the variant, 3D and development views get
    // 59649, 59650 and 59651. With none shown, the four take 59649 to 59652.
    int next = 59649;
    for (QWidget* v : Views(app)) {
        if (!v) continue;
        if (Shown(v)) {
            v->setProperty("controlId", 59648);
        } else {
            v->setProperty("controlId", next++);
        }
    }
}

void CSplittedFrameTwo::ShowView(int command) {
    auto* app = TheApp();
    if (!app) return;
    // A note told of what the last view showed.
    views::ClearStatusNote(this);
    // 2002 is cleared here and rebuilt below, 2003 is only cleared, and 2004 and 2005 are only
    // rebuilt, once the new view is visible.
    if (command == 2001 || command == 2002 || command == 2003)
        if (app->sheetsTree) app->sheetsTree->ClearWorksheetTree();
    // Stays null for 2001 and for unknown commands, which hides all views.
    QWidget* shown = nullptr;
    switch (command) {
    case 2002: shown = app->variantView; break;
    case 2003: shown = app->schemeView; break;
    case 2004: shown = app->figureView; break;
    case 2005: shown = app->foldedView; break;
    default: break;
    }
    for (QWidget* v : Views(app))
        if (v) v->setVisible(v == shown);
    // The shown view is the active one: it takes the keys (the 3D view turns
    // with the arrow keys).
    if (shown && isVisible()) shown->setFocus();
    // Needed when there is no main frame; otherwise UpdateToolbarForState sets the buttons again
    // below.
    for (int b = 0; b < 3; ++b)
        if (buttons_[b]) buttons_[b]->setChecked(false);
    // Buttons 0 to 2 stand for 2003 to 2005: 2004 gives 1, while 2002 gives -1 and presses none.
    const int button = command - 2003;
    if (button >= 0 && button < 3 && buttons_[button]) buttons_[button]->setChecked(true);
    LayoutViews();
    if (command == 2002 || command == 2004 || command == 2005)
        if (Shown(app->sheetsTree)) app->sheetsTree->RebuildWorksheetTree();
    // While the error image is set, a request for 2004 or 2005 ends here with the scheme:
    // LeaveErrorView swaps the views, the state is kStateError, and only the first button keeps a
    // command.
    if (app->frame) {
        app->frame->LeaveErrorView();
        app->frame->UpdateToolbarForState();
    }
}

void CSplittedFrameTwo::OnCommand(int id) {
    auto* app = TheApp();
    switch (id) {
    case 2001: case 2002: case 2003: case 2004: case 2005:
        ShowView(id);
        break;
    case 2007: LoadParameterFile(); break;
    case 2008: SaveParameterFile(); break;
    // Sent on under its own number because the menu's 2014 looks up a different handler in the
    // same table.
    case 2014:
        // The toolbar's hand-over to the calling program.
        if (app && app->frame) app->frame->RunHandler(kHandOverCommand);
        break;
    default:
        if (app && app->frame) app->frame->RunHandler(id);
        break;
    }
}

// A cancelled dialog skips only the reading and its message. The lists are refilled, the views
// marked and the conditions checked in either case.
void CSplittedFrameTwo::LoadParameterFile() {
    auto* app = TheApp();
    if (!app) return;
    const QString path = ChooseParameterFile(platform::FileRequest::Kind::Open);
    if (!path.isEmpty()) {
        QString filePlugin;
        // filePlugin is filled by the reader and serves only the message for a file written for
        // another figure.
        const ParameterFileResult result = app->Services().ReadParameterFile(path, &filePlugin);
        TellWhyNothingLoaded(result, filePlugin, FromRecord(app->Input().pluginPath));
    }
    if (app->paramsList) app->paramsList->FillList();
    if (app->optionList) app->optionList->FillList();
    app->MarkViewsForRecalculation();
    // Loaded values are checked like edited ones, so the error state and the
    // views offered never rest on the values before the load.
    app->RunConditionCheck();
}

void CSplittedFrameTwo::SaveParameterFile() {
    auto* app = TheApp();
    if (!app) return;
    const QString path = ChooseParameterFile(platform::FileRequest::Kind::Save);
    if (path.isEmpty()) return;
    // A failed write shows the same text as a file that cannot be opened for loading.
    if (!app->Services().WriteParameterFile(path)) platform::Current<platform::Prompts>().Show(kIdParameterCaption, 10082);
}

// ---- main frame ----------------------------------------------------------

CZephPlenixFrame::CZephPlenixFrame(QWidget* parent) : QMainWindow(parent) {
    SetResourceId(this, 1001);
    auto* app = TheApp();
    // Registered before the columns exist, because the right column's constructor ends in
    // ShowView, which calls back into this frame. menuActions_ is still empty then, so the update
    // at the end of this constructor is the one that reaches the menu items.
    if (app) app->frame = this;
    setWindowTitle(StringResource(1001));
    columns_ = new QSplitter(Qt::Horizontal, this);
    columns_->setObjectName(QStringLiteral("columns"));
    setCentralWidget(columns_);
    // The splitter places its children in the order they are added, and SetInitialPaneSizes counts
    // on the left column being first.
    columns_->addWidget(new CSplittedFrameOne(columns_));
    columns_->addWidget(new CSplittedFrameTwo(columns_));
    BuildMenus();
    conditionState_ = new QLabel(statusBar());
    conditionState_->setObjectName(QStringLiteral("conditionState"));
    // A long condition is cut at the window's edge rather than widening it.
    conditionState_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(conditionState_, 1);
    SetInitialPaneSizes();
    // The tree pane's first update: the catalogue tab.
    if (app && app->treePane) app->treePane->OnTabSelected(0);
    // Comes after BuildMenus so that the items are enabled for the actual state.
    UpdateToolbarForState();
}

CZephPlenixFrame::~CZephPlenixFrame() {
    // As in the right column, a frame registered later keeps its entry.
    if (auto* app = TheApp(); app && app->frame == this) app->frame = nullptr;
}

void CZephPlenixFrame::SetInitialPaneSizes() {
    const QScreen* screen = QApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1200, 700);
    const int w = area.width(), h = area.height();
    // A quarter of the width goes to the left column: 1200 gives 300 and 900. The splitter shares
    // out its real width in this ratio, so the window need not fill the screen.
    columns_->setSizes({w / 4, 3 * w / 4});
    // The first row of the left column is asked to start with no height and the second with all of
    // it.
    if (auto* app = TheApp(); app && app->frameOne) app->frameOne->setSizes({0, h});
}

void CZephPlenixFrame::ShowConditionState(const QString& text) {
    conditionState_->setText(text);
    // The tooltip keeps the full text readable when the label is cut.
    conditionState_->setToolTip(text);
}

QString CZephPlenixFrame::ConditionState() const { return conditionState_->text(); }

// The order of the tests is the order of precedence. The variants win over a failing condition,
// and a failing condition wins over the other three views, so kStateError can be returned while
// the 3D view or the development is still visible. LeaveErrorView relies on that.
ViewState CZephPlenixFrame::CurrentViewState() const {
    auto* app = TheApp();
    if (!app || !app->variantView || !app->schemeView || !app->figureView || !app->foldedView || !app->listHeader)
        return kStateNone;
    if (Shown(app->variantView)) return kStateVariants;
    if (app->listHeader->ErrorImage() != 0) return kStateError;
    if (Shown(app->schemeView)) return kStateScheme;
    if (Shown(app->figureView)) return kState3D;
    if (Shown(app->foldedView)) return kStateDevelopment;
    return kStateNone;
}

// Takes the state once and uses it for both the buttons and the menu, so the two cannot disagree.
// Variants and no view share the default: no button has a command and menu 1301 applies.
void CZephPlenixFrame::UpdateToolbarForState() {
    auto* app = TheApp();
    if (!app || !app->frameTwo) return;
    const ViewState state = CurrentViewState();
    switch (state) {
    // While a condition fails, the scheme is the only view on offer.
    case kStateError: app->frameTwo->SetButtonCommands({2003, 0, 0, 0}, 2003); break;
    case kStateScheme: app->frameTwo->SetButtonCommands({2003, 2004, 2005, 0}, 2003); break;
    case kState3D: app->frameTwo->SetButtonCommands({2003, 2004, 2005, 0}, 2004); break;
    // Only the development gives the fourth button a command.
    case kStateDevelopment: app->frameTwo->SetButtonCommands({2003, 2004, 2005, 2014}, 2005); break;
    default: app->frameTwo->SetButtonCommands({0, 0, 0, 0}, 0); break;
    }
    // The state menus serve as the menu bar of their view state.
    switch (state) {
    case kStateError: ShowStateMenu(1302); break;
    case kStateScheme: ShowStateMenu(1303); break;
    case kState3D: ShowStateMenu(1304); break;
    case kStateDevelopment: ShowStateMenu(1305); break;
    default: ShowStateMenu(1301); break;
    }
}

void CZephPlenixFrame::LeaveErrorView() {
    auto* app = TheApp();
    if (!app) return;
    if (CurrentViewState() == kStateError && (Shown(app->figureView) || Shown(app->foldedView))) {
        // The views are switched directly because ShowView itself calls this function and would
        // recurse.
        if (app->figureView) app->figureView->hide();
        if (app->foldedView) app->foldedView->hide();
        if (app->schemeView) app->schemeView->show();
    }
    // Runs even when nothing was swapped, so the pane ids match the visible view on every return
    // with an application object.
    if (app->frameTwo) app->frameTwo->LayoutViews();
}

namespace {

// An ampersand in the text marks the mnemonic; separators have a null text.
struct MenuItem {
    int id;
    const char* text;
};

// The popups of the state menus; id 0 is a separator.
struct Popup {
    const char* title;
    std::vector<MenuItem> items;
};

// Built on the first call and kept. BuildMenus and CommandText both read it, so a toolbar tip has
// the same words as the menu item of that command.
const std::vector<Popup>& MenuLayout() {
    static const std::vector<Popup> layout = {
        {"&Datei",
         {{2009, "&Neues Arbeitsblatt"},
          {2010, "Arbeitsblatt &laden"},
          {2011, "Arbeitsblatt &speichern"},
          {0, nullptr},
          {2007, "Berechnungsparameter l&aden"},
          {2008, "Berechnungsparameter s&peichern"},
          {0, nullptr},
          {2013, "Speichern in AutoCAD &DXF-Datei"},
          {2014, "Speichern in &Taldrin Datenbank"},
          {0, nullptr},
          {2018, "Druckereinstellung..."},
          {2019, "Drucke Zeichnungen"},
          {2020, "Drucke Zeichnungen und Tabellen"},
          {0, nullptr},
          {2016, "Be&enden"}}},
        {"&Ansicht",
         {{2003, "Makros als &Schema zeigen"},
          {2004, "Makros als &3D Figur zeigen"},
          {2005, "Makros als &Abwicklung zeigen"},
          {0, nullptr},
          {2006, "&Einstellung"},
          {2015, "Werkzeugleiste &zeigen"}}},
        {"&Funktion", {{2017, "&Anderes Programm aufrufen"}}},
    };
    return layout;
}

// 2003 gives "Makros als Schema zeigen". The separators also match id 0, and the test for a text
// passes over them, so a button without a command gets an empty tip.
QString CommandText(int id) {
    for (const Popup& popup : MenuLayout())
        for (const MenuItem& item : popup.items)
            if (item.id == id && item.text) return QString::fromUtf8(item.text).remove(u'&');
    return {};
}

// The commands each state menu enables.  2009 to 2011 are in every menu but
// have no handler, so they stay greyed.
std::vector<int> EnabledIn(int menu) {
    // The sets grow with the menu number: 1301 has just these four, and 1303 adds 2003, 2007,
    // 2008, 2004 and 2005. The one exception is 2013, which 1304 has and 1305 replaces by 2012.
    std::vector<int> ids = {2015, 2016, 2017, 2018};
    if (menu >= 1302) ids.insert(ids.end(), {2003, 2007, 2008});
    if (menu >= 1303) ids.insert(ids.end(), {2004, 2005});
    if (menu >= 1304) ids.insert(ids.end(), {2006, menu == 1304 ? 2013 : 2012});
    if (menu >= 1305) ids.insert(ids.end(), {2014, 2019, 2020});
    return ids;
}

}  // namespace

// Creates each menu item once. Changing the state later only enables, disables or renumbers these
// actions through menuActions_.
void CZephPlenixFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    for (const Popup& popup : MenuLayout()) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(popup.title));
        for (const MenuItem& item : popup.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(QString::fromUtf8(item.text));
            SetResourceId(a, item.id);
            a->setProperty("commandId", item.id);
            // The resource text holds the tip after the first line break: "A\nB" gives "B", and a
            // text without a break gives no tip.
            const QString tip = StringResource(item.id).section(u'\n', 1);
            if (!tip.isEmpty()) a->setStatusTip(tip);
            menuActions_[item.id] = a;
            // The command is read when the item is chosen, because ShowStateMenu can change it
            // from 2013 to 2012 while the map key stays the same.
            connect(a, &QAction::triggered, this, [this, a] { OnCommand(a->property("commandId").toInt()); });
        }
    }
    // The layout must contain 2015; otherwise this lookup would insert a null action that the next
    // line uses.
    QAction* toolbarItem = menuActions_[2015];
    toolbarItem->setCheckable(true);
    toolbarItem->setChecked(true);
    ShowStateMenu(1301);
}

QAction* CZephPlenixFrame::MenuAction(int id) const {
    if (id == 2012) id = 2013;  // one item: 2013 in the 3D menu, 2012 in the development menu
    const auto it = menuActions_.find(id);
    return it == menuActions_.end() ? nullptr : it->second;
}

// Applies one state menu to the shared items. The item stored under 2013 carries 2012 in menu
// 1305, and enabling is decided by the command carried, not by the key.
void CZephPlenixFrame::ShowStateMenu(int menu) {
    currentMenu_ = menu;
    SetResourceId(menuBar(), menu);
    const std::vector<int> enabled = EnabledIn(menu);
    for (auto& [id, action] : menuActions_) {
        const int command = id == 2013 && menu == 1305 ? 2012 : id;
        action->setProperty("commandId", command);
        action->setEnabled(std::find(enabled.begin(), enabled.end(), command) != enabled.end());
    }
    auto* app = TheApp();
    // The toolbar can be hidden without going through command 2015, so its tick is refreshed with
    // each menu change.
    if (QAction* toolbarItem = MenuAction(2015); toolbarItem && app && app->frameTwo)
        toolbarItem->setChecked(!app->frameTwo->ToolBar()->isHidden());
}

void CZephPlenixFrame::RunHandler(int id) const {
    const auto it = handlers_.find(id);
    // An unknown id does nothing. The handler is tested as well, because calling an empty
    // std::function throws.
    if (it != handlers_.end() && it->second) it->second();
}

void CZephPlenixFrame::OnCommand(int id) {
    auto* app = TheApp();
    switch (id) {
    case 2003: case 2004: case 2005:
    // Loading and saving parameter files are served by the right column;
    // the menu forwards them there so that they can be reached.
    case 2007: case 2008:
        if (app && app->frameTwo) app->frameTwo->OnCommand(id);
        break;
    // Choosing the item has already flipped its tick. Setting it again from the toolbar's real
    // state corrects a tick that was out of step.
    case 2015:
        if (app && app->frameTwo) {
            QToolBar* bar = app->frameTwo->ToolBar();
            bar->setVisible(bar->isHidden());
            if (QAction* item = MenuAction(2015)) item->setChecked(!bar->isHidden());
        }
        break;
    case 2006:
        // The drawing settings of the visible view.
        if (app && app->sheetsTree) app->sheetsTree->OpenDrawingSettings();
        break;
    case 2017: {
        worksheet::CAnotherProgramDlg dialog(this);
        dialog.exec();
        break;
    }
    // Both print from the development view; the flag is true for 2020, the item that adds the
    // tables.
    case 2019: case 2020:
        if (app && app->foldedView) worksheet::PrintDevelopment(*app->foldedView, id == 2020);
        break;
    case 2018:
        // The printer chosen here stays the print target's choice.
        platform::Current<platform::PrintTarget>().ChoosePrinter();
        break;
    case 2016:
        // Ends the message loop, so that shutdown still stores the last-used
        // values.
        QApplication::exit(1);
        break;
    // Commands such as 2012, 2013 and 2014 end here and need a handler set through
    // SetCommandHandler.
    default:
        RunHandler(id);
        break;
    }
}

void CZephPlenixFrame::closeEvent(QCloseEvent* event) {
    event->accept();
    // Ends the message loop with result 0, whereas command 2016 ends it with 1.
    QApplication::quit();
}

}  // namespace ui
