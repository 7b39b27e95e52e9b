// The main window driven as a user drives it, under the offscreen platform:
// start-up, view states, toolbar and menus, in-place edits with their
// condition check, visibility rules, linked records and condition help.
#include "caller_channel.h"
#include "catalogue_views.h"
#include "host/ui/conditions.h"
#include "editors.h"
#include "file_chooser.h"
#include "folders.h"
#include "help_popup.h"
#include "print_target.h"
#include "shell.h"
#include "another_program_dlg.h"
#include "possibility_dlg.h"
#include "program_services.h"
#include "frame.h"
#include "panes.h"
#include "host/ui/tests/support.h"
#include "string_table.h"
#include "host/ui/tabs.h"
#include "value_lists.h"
#include "figure_view.h"
#include "folded_view.h"
#include "scheme_view.h"
#include "sheets_tree.h"
#include "property_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace ui;
using uitest::Cond;
using uitest::Rec;

namespace {

// Parameter and option positions of the test figure.
enum { kDiameter, kLength, kAngle, kCount, kForm, kSide, kHiddenParam };
// These positions must match the option list in Rohr(). kDivisions lies one past its end: Rohr()
// makes seven options, 0 to 6, and the test that uses index 7 appends the record itself before it
// starts the window.
enum { kUnits, kAllowance, kLinkedA, kLinkedB, kDiag, kId20, kMarking, kDivisions };

// The figure holds one record for each behaviour under test: lengths, an angle, an integer, a
// listing, hidden records, and rules that depend on another record. Side is shown while the record
// with id 0x10 (Form) has choice 1, and Marking while it has any other, so a single edit of Form
// moves a row in each list.
uitest::Figure Rohr() {
    uitest::Figure f;
    f.params = {
        {.name = u"Diameter", .unit = u"L*UNITY", .value = 100},
        {.name = u"Length", .unit = u"L*UNITY", .value = 254},
        {.name = u"Angle", .unit = u"W*UNITY", .value = 45},
        {.name = u"Count", .unit = u"L*UNITY", .type = fw::INTEGER, .intValue = 4},
        {.name = u"Form", .type = fw::LISTING, .choice = 0, .choices = u"round|square|", .id = 0x10},
        {.name = u"Side", .unit = u"L*UNITY", .value = 50, .rule = u"PAR:0x10 = 1"},
        {.name = u"Secret", .value = 1, .rule = u"HIDDEN"},
    };
    // Seam A and Seam B share id 0x22, which links them: they get one row, and an edit of it goes
    // to both.
    f.options = {
        {.name = u"Units", .type = fw::PRCINTG, .intValue = 0, .role = 4, .rule = u"HIDDEN"},
        {.name = u"Allowance", .unit = u"L*UNITY", .value = 5, .id = 0x1005},
        {.name = u"Seam A", .type = fw::LISTING, .choice = 0, .choices = u"Yes|No|", .id = 0x22},
        {.name = u"Seam B", .type = fw::LISTING, .choice = 0, .choices = u"Yes|No|", .id = 0x22},
        {.name = u"Diagram", .type = fw::PRCDIAG},
        {.name = u"Reserved", .value = 1, .id = 20},
        {.name = u"Marking", .type = fw::LISTING, .choices = u"Yes|No|", .rule = u"PAR:0x10 # 1"},
    };
    // Only the second condition has a help context, so rows with and without help can be compared.
    f.conditions = {{.text = u"Diameter > 0"}, {.text = u"Length > Diameter", .help = 12}};
    return f;
}

// The figure's own check: diameter positive, length above the diameter.
int CheckRohr(fw::CalcInput& in) {
    // Diameter 100 and length 254 pass both conditions; a length of 50 fails the second, and a
    // diameter of -1 the first. The flags are set for each condition, while the return value is 1
    // only when both hold.
    in.conditions[0].ok = in.parameters[kDiameter].value > 0;
    in.conditions[1].ok = in.parameters[kLength].value > in.parameters[kDiameter].value;
    return in.conditions[0].ok && in.conditions[1].ok;
}

// The application runs on fake services and a shared calculation state, while message boxes, file
// choice and help go to recorders that belong to the fixture. Tests act through widgets and then
// read the state, the recorded calls or the recorded requests.
class Frame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureQApp(); }
    void SetUp() override {
        // Messages with these captions would otherwise be listed in every test and spoil the
        // checks that no message was shown.
        prompts.ignored = {10101, 10111};  // the test figures have no sketch bitmap
        // The backends are in place before the application exists, so nothing it does can open a
        // real box or file dialog.
        platform::Install<platform::Prompts>(&prompts);
        platform::Install<platform::FileChooser>(&chooser);
        platform::Install<platform::HelpPopup>(&help);
        services.figures["rohr.inf"] = Rohr();
        services.check = CheckRohr;
        app = std::make_unique<CZephPlenixApp>(services, state);
    }
    void TearDown() override {
        // The application goes first, while the tables and backends it uses still exist. The
        // backends are then taken out because they point to members that die with the fixture.
        app.reset();
        host::FreeCalcInput(in);
        platform::Install<platform::Prompts>(nullptr);
        platform::Install<platform::FileChooser>(nullptr);
        platform::Install<platform::HelpPopup>(nullptr);
    }
    // Waits until the window is on the screen, because mouse clicks and cell rectangles need a
    // window that has been laid out. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void Start(const QString& line = "Rohr,rohr.inf") {
        ASSERT_TRUE(app->InitInstance(line));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->frame));
    }
    CSplittedFrameTwo* Two() { return app->frameTwo; }
    // Gives the command a toolbar button currently stands for, or 0 when the view state leaves the
    // button without one.
    int Buttons(int b) { return Two()->ButtonCommand(b); }
    std::vector<int> ButtonCommands() { return {Buttons(0), Buttons(1), Buttons(2), Buttons(3)}; }

    // The row of a record in a list; -1 when it has none.
    static int RowOf(CValueListCtrl* list, int record) {
        // Rows have to be searched, since hidden and linked records get none: a record's position
        // and its row number drift apart after the first gap.
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->RecordOfRow(r) == record) return r;
        return -1;
    }
    static QStringList Names(CValueListCtrl* list) {
        QStringList names;
        for (int r = 0; r < list->topLevelItemCount(); ++r) names << list->topLevelItem(r)->text(0);
        return names;
    }

    // Lets `act` work on the next modal dialog once it is open (null when
    // none opens within two seconds).  Other work may run the event loop
    // before the dialog opens, so this waits for the dialog itself.
    static void WhenModal(std::function<void(QDialog*)> act) {
        // Must be called before the step that opens the dialog, since a modal dialog does not
        // return until it is closed. The timer then fires inside the dialog's own event loop.
        auto* timer = new QTimer;
        // The count is shared because the handler lives on after this function has returned.
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // 400 tries at 5 ms make the two seconds; after that act is called with null instead
            // of leaving the test to hang.
            if (!dialog && ++*tries < 400) return;
            // Stopped before act runs: act may turn the event loop itself, and a further timeout
            // would call it a second time. The timer is deleted later because this code runs
            // inside its own signal.
            timer->stop();
            timer->deleteLater();
            act(dialog);
        });
        timer->start(5);
    }

    // Double-clicks the row of `record` and lets `act` work on the editor
    // that opens (null when none opens).
    void Edit(CValueListCtrl* list, int record, std::function<void(QDialog*)> act) {
        const int row = RowOf(list, record);
        ASSERT_GE(row, 0);
        // The list has to be the visible one, or the click has no cell to land on.
        ShowListOf(list);
        bool ran = false;
        WhenModal([&ran, act](QDialog* d) {
            ran = true;
            act(d);
        });
        // Column 1 is the value column; column 0 holds the name.
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        // Up to 300 waits of 10 ms give three seconds, longer than the two seconds of WhenModal,
        // so its handler has run before the local ran, which it refers to, goes out of scope.
        for (int i = 0; i < 300 && !ran; ++i) QTest::qWait(10);
        EXPECT_TRUE(ran);
    }
    void ShowListOf(CValueListCtrl* list) {
        // Tab 0 holds the parameters and tab 1 the options; a list other than the parameter list
        // is taken for the options.
        app->listHeader->setCurrentIndex(list == app->paramsList ? 0 : 1);
    }
    // Types `text` into the open decimal or integer editor and presses `key`.
    static void Type(QDialog* dlg, const QString& text, Qt::Key key = Qt::Key_Return) {
        // The dialog is null when none opened; the ASSERT then ends the typing instead of using
        // the null pointer.
        ASSERT_NE(dlg, nullptr);
        auto* edit = dlg->findChild<QLineEdit*>("id5001");
        ASSERT_NE(edit, nullptr);
        // The editor opens with the old value in it. Selecting all lets the typed text replace it;
        // an empty text types nothing, so the Delete key has to clear the field.
        edit->selectAll();
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
        else QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
    }

    // The order matters: in and services refer to state and must be constructed after it.
    host::CalcState state;
    fw::CalcInput& in = state.input;
    uitest::FakeServices services{in};
    uitest::RecordingPrompts prompts;
    platform::ScriptedFileChooser chooser;
    platform::RecordingHelpPopup help;
    std::unique_ptr<CZephPlenixApp> app;
};

// ---- start-up and shutdown ------------------------------------------------

TEST_F(Frame, StartsWithTheFigureOfTheCommandLine) {
    Start();
    CZephPlenixFrame* frame = app->frame;
    // frameGeometry counts the title bar and borders, unlike geometry, so the size covers the
    // whole window.
    EXPECT_EQ(frame->frameGeometry(), QRect(400, 250, 1200, 700)) << "the window with its frame";
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(frame->windowTitle(), "Taldrin Plenix Macro");
    // Load, then the second selection stores and reloads the values.
    const std::vector<QString> expected = {"read:rohr.inf", "readLast:rohr.inf", "writeLast:rohr.inf", "read:rohr.inf",
                                           "readLast:rohr.inf"};
    // The whole list is compared, so an extra, lost or reordered call fails the test. The values
    // are written before the second read, which would otherwise replace them with the defaults.
    EXPECT_EQ(services.calls, expected);
    EXPECT_EQ(app->currentDescriptionPath, "rohr.inf");
    ASSERT_EQ(app->listHeader->count(), 3);
    EXPECT_EQ(app->listHeader->tabText(0), "Geometry");
    EXPECT_EQ(app->listHeader->tabText(1), "Technology");
    EXPECT_EQ(app->listHeader->tabText(2), "Error");
    // Image 0 means that no condition fails; 1 is the cross.
    EXPECT_EQ(app->listHeader->ErrorImage(), 0);
    EXPECT_EQ(frame->CurrentViewState(), kStateScheme);
    EXPECT_EQ(Two()->ShownView(), app->schemeView);
    EXPECT_EQ(app->foldedView->Result(), &state.techResult) << "the development view draws the application's state";
    // The fourth button has a command only in the development state and stands at 0 here.
    EXPECT_EQ(ButtonCommands(), (std::vector<int>{2003, 2004, 2005, 0}));
    EXPECT_TRUE(Two()->ButtonChecked(0));
    EXPECT_EQ(Two()->ButtonAction(1)->toolTip(), "Makros als 3D Figur zeigen");
    EXPECT_EQ(frame->CurrentMenu(), 1303);
    EXPECT_EQ(frame->menuBar()->objectName(), "id1303");
    EXPECT_GE(services.checks, 1);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Frame, EveryControlHasItsResourceId) {
    Start();
    // Controls carry their resource number in the object name, as "id4002", which is how the tests
    // find them throughout.
    for (int id : {4002, 4003, 4005, 4006, 4008, 59649, 59650, 59651, 59652, 1201})
        EXPECT_NE(app->frame->findChild<QObject*>(QStringLiteral("id%1").arg(id)), nullptr) << id;
    // Both panes have a tab strip with the same id 4001, so each is searched for below its own
    // pane; a search from the frame could find either.
    EXPECT_NE(app->treePane->findChild<QTabBar*>("id4001"), nullptr);
    EXPECT_NE(app->listPane->findChild<QTabBar*>("id4001"), nullptr);
    EXPECT_EQ(app->treeHeader->tabText(0), "Makrosammlung");
    EXPECT_EQ(app->treeHeader->tabText(1), "Arbeitsblatt");
    EXPECT_EQ(Two()->ToolBar()->windowTitle(), QString::fromUtf8("Menüwerkzeuge"));
    EXPECT_EQ(Two()->ToolBar()->iconSize(), QSize(56, 48));
}

TEST_F(Frame, FigureFieldWithoutFileShowsMessageAndEnds) {
    // The figure field "Rohr" has no comma and file name after it. The start is refused before a
    // window is made or a service is called, with one message.
    EXPECT_FALSE(app->InitInstance("Rohr;1;2"));
    EXPECT_EQ(app->frame, nullptr);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], std::make_pair(10031, 10042));
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(Frame, NoCommandLineOpensAnEmptyWindow) {
    // An empty line is a valid start, unlike a figure without its file: the window opens, with no
    // tabs, no view and no toolbar commands.
    Start("");
    EXPECT_EQ(app->catalogueTree->topLevelItemCount(), 0);
    EXPECT_EQ(app->listHeader->count(), 0);
    EXPECT_EQ(app->frame->CurrentViewState(), kStateNone);
    EXPECT_EQ(ButtonCommands(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(app->frame->CurrentMenu(), 1301);
    EXPECT_TRUE(app->currentDescriptionPath.isEmpty());
}

TEST_F(Frame, InchFlagSetsTheUnitOptionAndTranslationIsRead) {
    // The last field is the inch flag, and "en" picks the translation file
    // PlenixParameter.en.resx.
    Start("Rohr,rohr.inf;1;2;0;0;en;1");
    // -1 is the value that stands for inch in the hidden units option.
    EXPECT_EQ(in.options[kUnits].intValue, -1);
    // The figure is loaded twice at start-up, and each load reads the translation once without and
    // once with the input, hence two of each.
    EXPECT_EQ(services.Count("translate:PlenixParameter.en.resx:0"), 2);
    EXPECT_EQ(services.Count("translate:PlenixParameter.en.resx:1"), 2);
    CParamsListCtrl* list = app->paramsList;
    const int length = RowOf(list, kLength);
    EXPECT_EQ(list->topLevelItem(length)->text(0), "Length, inch");
    // The stored 254 is in millimetres: 254 / 25.4 = 10.000 inch. The input itself keeps
    // millimetres.
    EXPECT_EQ(list->ValueText(length), "10.000");
    // W*UNITY marks an angle, so the name gets degree and the 45 is not converted.
    EXPECT_EQ(list->topLevelItem(RowOf(list, kAngle))->text(0), "Angle, degree");
    EXPECT_EQ(list->ValueText(RowOf(list, kAngle)), "45.000");
    // For an integer record the unit text is shown as it stands, without being replaced by inch.
    EXPECT_EQ(list->topLevelItem(RowOf(list, kCount))->text(0), "Count, L*UNITY");
}

TEST_F(Frame, ShutdownStoresTheEditedValuesForTheNextStart) {
    Start();
    Edit(app->paramsList, kDiameter, [](QDialog* d) { Type(d, "80"); });
    EXPECT_EQ(in.parameters[kDiameter].value, 80);
    EXPECT_EQ(app->ExitInstance(0), 0);
    // The values are stored before the tables are freed; the other way round there would be
    // nothing left to write.
    EXPECT_EQ(services.calls.back(), "writeLast:rohr.inf");
    EXPECT_EQ(in.parameters, nullptr) << "tables freed";

    // The first application has to be gone before the second is made. An assignment alone would
    // build the new one while the old one still uses the same state.
    app.reset();
    app = std::make_unique<CZephPlenixApp>(services, state);
    Start();
    // The description still says 100, so the 80 can only come from the values stored at shutdown.
    EXPECT_EQ(in.parameters[kDiameter].value, 80);
    EXPECT_EQ(app->paramsList->ValueText(RowOf(app->paramsList, kDiameter)), "80.000");
}

TEST_F(Frame, ClosingTheWindowAndExitCommandEndTheMessageLoop) {
    Start();
    // The zero timer runs once exec has started; a window closed before that would have no loop to
    // end.
    QTimer::singleShot(0, [&] { app->frame->close(); });
    // Closing the window ends the loop with 0, while the exit command 2016 below ends it with 1.
    EXPECT_EQ(QApplication::exec(), 0);
    // The window was closed above, so it is shown again before the menu is tried.
    app->frame->show();
    QTimer::singleShot(0, [&] { app->frame->MenuAction(2016)->trigger(); });
    EXPECT_EQ(QApplication::exec(), 1);
}

// ---- view states, toolbar and menus ------------------------------------------

TEST_F(Frame, ToolbarAndMenuFollowTheViewState) {
    Start();
    struct Case {
        int command;
        ViewState state;
        std::vector<int> buttons;
        int checked;  // button index, -1 none
        int menu;
    };
    // The cases run in this order on one window, each starting from the state the one before has
    // left. Only the development state fills the fourth button, and the last two share menu 1301.
    const Case cases[] = {
        {2004, kState3D, {2003, 2004, 2005, 0}, 1, 1304},
        {2005, kStateDevelopment, {2003, 2004, 2005, 2014}, 2, 1305},
        {2003, kStateScheme, {2003, 2004, 2005, 0}, 0, 1303},
        {2002, kStateVariants, {0, 0, 0, 0}, -1, 1301},
        {2001, kStateNone, {0, 0, 0, 0}, -1, 1301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Two()->OnCommand(c.command);
        EXPECT_EQ(app->frame->CurrentViewState(), c.state);
        EXPECT_EQ(ButtonCommands(), c.buttons);
        // Only the three view buttons can be checked; with checked = -1 none of them may be.
        for (int b = 0; b < 3; ++b) EXPECT_EQ(Two()->ButtonChecked(b), b == c.checked) << b;
        // A button without a command has to be disabled, not merely without effect.
        for (int b = 0; b < 4; ++b) EXPECT_EQ(Two()->ButtonAction(b)->isEnabled(), c.buttons[size_t(b)] != 0);
        EXPECT_EQ(app->frame->CurrentMenu(), c.menu);
    }
}

TEST_F(Frame, FailingConditionLeavesOnlyTheScheme) {
    Start();
    // Starting from the 3D view shows that the failing check takes the view away instead of only
    // blocking the way to it.
    Two()->OnCommand(2004);
    ASSERT_EQ(app->frame->CurrentViewState(), kState3D);
    // A length of 50 is below the diameter of 100, so the second condition fails.
    Edit(app->paramsList, kLength, [](QDialog* d) { Type(d, "50"); });
    EXPECT_EQ(app->listHeader->ErrorImage(), 1);
    EXPECT_EQ(app->frame->CurrentViewState(), kStateError);
    EXPECT_TRUE(app->figureView->isHidden());
    EXPECT_FALSE(app->schemeView->isHidden());
    EXPECT_EQ(ButtonCommands(), (std::vector<int>{2003, 0, 0, 0}));
    EXPECT_TRUE(Two()->ButtonChecked(0));
    // In the error state the menu still offers loading a parameter file (2007), one way to mend
    // the values, but not the 3D view (2004).
    EXPECT_EQ(app->frame->CurrentMenu(), 1302);
    EXPECT_FALSE(app->frame->MenuAction(2004)->isEnabled());
    EXPECT_TRUE(app->frame->MenuAction(2007)->isEnabled());
    // Mending the value offers the views again.
    Edit(app->paramsList, kLength, [](QDialog* d) { Type(d, "300"); });
    // The window returns to the scheme, not to the 3D view that was shown before the error.
    EXPECT_EQ(app->frame->CurrentViewState(), kStateScheme);
    EXPECT_EQ(ButtonCommands(), (std::vector<int>{2003, 2004, 2005, 0}));
}

TEST_F(Frame, EveryCommandIsReachableFromItsStateMenu) {
    Start();
    std::map<int, int> ran;
    // Counting handlers take the place of these commands, so triggering them writes no drawing and
    // calls no other program.
    for (int id : {2012, 2013, 2014, int(kHandOverCommand)})
        app->frame->SetCommandHandler(id, [&ran, id] { ++ran[id]; });
    // In the development state every command but the worksheet ones is on.
    Two()->OnCommand(2005);
    ASSERT_EQ(app->frame->CurrentMenu(), 1305);
    for (int id : {2009, 2010, 2011}) EXPECT_FALSE(app->frame->MenuAction(id)->isEnabled()) << id;
    // 2013 has its turn further down, in the 3D state.
    for (int id : {2012, 2014}) {
        QAction* a = app->frame->MenuAction(id);
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
        EXPECT_EQ(ran[id], 1) << id;
    }
    // The drawing settings of the development view.
    QString settingsName;
    // The handler is set up before the trigger because the settings dialog blocks until it is
    // rejected.
    WhenModal([&](QDialog* d) {
        settingsName = d ? d->objectName() : QString();
        if (d) d->reject();
    });
    app->frame->MenuAction(2006)->trigger();
    EXPECT_EQ(settingsName, "id3008");
    // Printer choice and the two print commands ask the print target.
    platform::ImagePrintTarget printer(210, 297);
    // With confirm off each print dialog is answered with no: three dialogs are counted and no
    // document is made.
    printer.confirm = false;
    platform::Install<platform::PrintTarget>(&printer);
    for (int id : {2018, 2019, 2020}) {
        ASSERT_TRUE(app->frame->MenuAction(id)->isEnabled()) << id;
        app->frame->MenuAction(id)->trigger();
    }
    EXPECT_EQ(printer.dialogs, 3);
    EXPECT_TRUE(printer.documents.empty());
    // printer is local to this test, so the pointer to it is taken out again here.
    platform::Install<platform::PrintTarget>(nullptr);
    QString dialogName;
    WhenModal([&](QDialog* d) {
        dialogName = d ? d->objectName() : QString();
        if (d) d->reject();
    });
    app->frame->MenuAction(2017)->trigger();
    EXPECT_EQ(dialogName, "id3011");
    // The chooser has no answers left to give, so both commands end as cancelled. What counts is
    // the kind of request each one made.
    app->frame->MenuAction(2007)->trigger();
    app->frame->MenuAction(2008)->trigger();
    ASSERT_EQ(chooser.requests.size(), 2u) << "both cancelled";
    EXPECT_EQ(chooser.requests[0].kind, platform::FileRequest::Kind::Open);
    EXPECT_EQ(chooser.requests[1].kind, platform::FileRequest::Kind::Save);
    // The toolbar's fourth button hands over; the menu item chose parts.
    Two()->ButtonAction(3)->trigger();
    // In this state the button is bound to 2014, the same number as the menu item, yet it runs the
    // hand-over handler: the count for 2014 stays at the 1 from the menu.
    EXPECT_EQ(ran[kHandOverCommand], 1);
    EXPECT_EQ(ran[2014], 1);
    // 3D state: the DXF item exports the 3D drawing.
    app->frame->MenuAction(2004)->trigger();
    ASSERT_EQ(app->frame->CurrentMenu(), 1304);
    app->frame->MenuAction(2013)->trigger();
    EXPECT_EQ(ran[2013], 1);
    // Choosing parts belongs to the development view and is disabled in the menu of the 3D state.
    EXPECT_FALSE(app->frame->MenuAction(2014)->isEnabled());
    app->frame->MenuAction(2005)->trigger();
    EXPECT_EQ(app->frame->CurrentViewState(), kStateDevelopment);
    app->frame->MenuAction(2003)->trigger();
    EXPECT_EQ(app->frame->CurrentViewState(), kStateScheme);
    // The toolbar item hides and shows the toolbar, with its check mark.
    QAction* toolbarItem = app->frame->MenuAction(2015);
    EXPECT_TRUE(toolbarItem->isChecked());
    // The item is triggered twice, so the bar and the check mark have to change together in both
    // directions.
    toolbarItem->trigger();
    EXPECT_TRUE(Two()->ToolBar()->isHidden());
    EXPECT_FALSE(toolbarItem->isChecked());
    toolbarItem->trigger();
    EXPECT_FALSE(Two()->ToolBar()->isHidden());
    EXPECT_TRUE(toolbarItem->isChecked());
}

TEST_F(Frame, ToolbarButtonsSwitchTheViews) {
    Start();
    Two()->ButtonAction(1)->trigger();
    EXPECT_EQ(Two()->ShownView(), app->figureView);
    EXPECT_TRUE(Two()->ButtonChecked(1));
    EXPECT_FALSE(Two()->ButtonChecked(0));
    // The views carry their control number as a property.
    EXPECT_EQ(app->figureView->property("controlId").toInt(), 59648);
    EXPECT_EQ(app->variantView->property("controlId").toInt(), 59649);
    EXPECT_EQ(app->foldedView->property("controlId").toInt(), 59651);
    Two()->ButtonAction(2)->trigger();
    EXPECT_EQ(Two()->ShownView(), app->foldedView);
    // A view that is brought to the front has to fill its parent, even if it was hidden when the
    // window got its size.
    EXPECT_EQ(app->foldedView->geometry().size(), app->foldedView->parentWidget()->size());
    Two()->ButtonAction(0)->trigger();
    EXPECT_EQ(Two()->ShownView(), app->schemeView);
}

TEST_F(Frame, DxfAngleTextsFollowTheDevelopmentViewsSetting) {
    // Started without the detail flag; the drawing settings then switch the
    // angle labels on and off again, and the DXF output follows.
    Start();
    // DxfSettingsOf is asked again after each change, so it has to read the view's present drawing
    // settings and not a copy from start-up. Mode 3 shows the angle labels and mode 1 leaves them
    // out.
    EXPECT_EQ(DxfSettingsOf(*app).lineDetailMode, 1);
    app->foldedView->Drawing().lineDetailMode = 3;
    EXPECT_EQ(DxfSettingsOf(*app).lineDetailMode, 3);
    app->foldedView->Drawing().lineDetailMode = 1;
    EXPECT_EQ(DxfSettingsOf(*app).lineDetailMode, 1);
}

TEST_F(Frame, AnotherProgramStartsWithoutAShell) {
    QTemporaryDir dir;
    const QString program = dir.filePath("tool.sh");
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // The program file gets the right to run, as a real tool would have.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::RecordingShell shell;
    platform::Install<platform::Shell>(&shell);
    // The scripted chooser hands this path to the dialog when its browse button is clicked.
    chooser.answers = {program.toStdU16String()};
    {
        worksheet::CAnotherProgramDlg dialog;
        dialog.findChild<QPushButton*>("id5091")->click();
        EXPECT_EQ(dialog.findChild<QLabel*>("id5002")->text(), program);
        EXPECT_EQ(chooser.requests.back().filter, platform::StringText(10900));
        // The text holds quotes and a semicolon, which a shell would act on. Here only the quotes
        // have a meaning: they keep "a b" together.
        dialog.findChild<QLineEdit*>("id5003")->setText("-x \"a b\"; rm -rf /");
        dialog.findChild<QPushButton*>("id5991")->click();
    }
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_EQ(shell.starts[0].program, program.toStdString());
    // The closing quote does not end the argument, so the semicolon right behind it joins in as "a
    // b;". The rest is split at blanks and passed on as plain arguments, and rm is never run as a
    // command.
    EXPECT_EQ(shell.starts[0].arguments, (std::vector<std::string>{"-x", "a b;", "rm", "-rf", "/"}));
    {
        // A new dialog must not take over the path and arguments of the last one.
        worksheet::CAnotherProgramDlg dialog;  // both fields start empty; cancel starts nothing
        EXPECT_TRUE(dialog.findChild<QLabel*>("id5002")->text().isEmpty());
        dialog.reject();
    }
    EXPECT_EQ(shell.starts.size(), 1u);
    // shell is a local object, so it is taken out before the test ends.
    platform::Install<platform::Shell>(nullptr);
}

TEST_F(Frame, DatabaseChoiceDialog) {
    // The first figure is not yet saved and starts checked; the second is already saved and starts
    // unchecked.
    host::DatabaseChoice choice{host::kDialogOuterSurface, true,
                                {{u"Figur A-1", host::kIdNotSaved, true}, {u"Figur A-2", host::kIdSaved, false}}};
    CTaldrinPossibilityDlg dialog(choice);
    EXPECT_EQ(dialog.objectName(), "id3009");
    auto* list = dialog.findChild<QTreeWidget*>("id5031");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "schon gespeichert");
    EXPECT_EQ(list->headerItem()->text(0), "Name der Zeichnungskomponente");
    EXPECT_EQ(dialog.CheckedRows(), (std::vector<bool>{true, false}));
    // The saved figure can still be checked by hand, which turns {true, false} into {true, true}
    // below.
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // This box stands for the punch output, which accept then reports as 0, while the untouched
    // powder box gives 1.
    dialog.findChild<QCheckBox*>("id5183")->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.CheckedRows(), (std::vector<bool>{true, true}));
    EXPECT_EQ(dialog.powderOutput, 1);
    EXPECT_EQ(dialog.punchOutput, 0);

    // The dialog for the inner surface has another id and no powder box (id5182).
    CTaldrinPossibilityDlg inner({host::kDialogInnerSurface, false, {}});
    EXPECT_EQ(inner.objectName(), "id3010");
    EXPECT_EQ(inner.findChild<QCheckBox*>("id5182"), nullptr);
    inner.accept();
    EXPECT_EQ(inner.powderOutput, 1) << "a box that does not exist counts as checked";
}

TEST_F(Frame, DatabaseChoiceNeedsTheDatabaseOptions) {
    // The loaded figure has no options of roles 1, 2, 5 and 6: no dialog.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            qobject_cast<QDialog*>(w)->reject();
        }
    });
    Start();
    ChoosePartsForDatabase(state, nullptr);
    QTest::qWait(10);
    EXPECT_FALSE(opened);
}

// A calling program that takes or refuses every message.
class FakeCaller final : public platform::CallerChannel {
public:
    // Being connected and taking a message are set apart, since the program has a note of its own
    // for each way the hand-over can fail.
    FakeCaller(bool connected, bool takes) : connected_(connected), takes_(takes) {}
    bool Connected() const override { return connected_; }
    // Refused messages are counted too, so sent tells whether the program tried at all.
    bool Send(int, long, long) override {
        ++sent;
        return takes_;
    }
    int sent = 0;

private:
    bool connected_, takes_;
};

TEST_F(Frame, HandOverAndDatabaseCommandsSayWhatTheyDid) {
    Start();
    // The real commands are installed here, unlike in the menu test, which puts counters in their
    // place.
    InstallProgramCommands(*app);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const QString folder = tmp.path() + "/";
    const QString file = folder + "PXTmp.dxf";
    // In order: the caller takes the drawing; no caller is connected; the caller refuses it; the
    // folder does not exist; the folder's path is too long. Only the unwritable file also brings a
    // message box, and a caller is told nothing unless the file was written.
    struct Case {
        QString tmpdir;
        bool connected, takes;
        QString note;
        int sent, boxes;
    } cases[] = {
        {folder, true, true, "An das aufrufende Programm \u00fcbergeben.", 1, 0},
        {folder, false, true, "Die Abwicklung steht in " + file + "; kein aufrufendes Programm nimmt sie an.", 0, 0},
        {folder, true, false, "Die Abwicklung steht in " + file + "; das aufrufende Programm hat sie nicht angenommen.", 1, 0},
        {folder + "gone/", true, true, "Nicht \u00fcbergeben: " + folder + "gone/PXTmp.dxf kann man nicht schreiben.", 0, 1},
        {"/" + QString(300, u'x'), true, true, "Nicht \u00fcbergeben: der tempor\u00e4re Ordner /" + QString(300, u'x') + "/ ist zu lang.", 0, 0},
    };
    // The fourth button hands over only while the development view is shown.
    Two()->OnCommand(2005);
    ASSERT_EQ(Buttons(3), 2014);
    for (const Case& c : cases) {
        // TMPDIR changes with each case, so the command has to look it up when it runs and not
        // once at start-up.
        qputenv("TMPDIR", c.tmpdir.toUtf8());
        FakeCaller caller(c.connected, c.takes);
        platform::Install<platform::CallerChannel>(&caller);
        // Both the recorded boxes and the status bar are emptied, so nothing from the case before
        // can pass for this one's outcome.
        prompts.shown.clear();
        app->frame->statusBar()->clearMessage();
        Two()->ButtonAction(3)->trigger();
        EXPECT_EQ(app->frame->statusBar()->currentMessage(), c.note);
        EXPECT_EQ(caller.sent, c.sent) << c.note.toStdString();
        EXPECT_EQ(int(prompts.shown.size()), c.boxes) << c.note.toStdString();
        // caller ends with this pass of the loop, so the channel must not point to it any longer.
        platform::Install<platform::CallerChannel>(nullptr);
    }
    // The variable belongs to the whole process, and later tests need the old folder.
    qputenv("TMPDIR", oldTmp);
    // The figure has no database options: the menu's command says so.
    app->frame->statusBar()->clearMessage();
    app->frame->MenuAction(2014)->trigger();
    EXPECT_EQ(app->frame->statusBar()->currentMessage(),
              "Diese Figur bietet keine Ausgabe in die Taldrin Datenbank an: ihre Beschreibung hat keine Optionen daf\u00fcr.");
}

// ---- parameter-file commands --------------------------------------------------

TEST_F(Frame, LoadAndSaveParameterFiles) {
    Start();
    const int checks = services.checks;
    // Two answers serve the first load and the first save; the third request finds none and counts
    // as cancelled.
    chooser.answers = {u"/tmp/x.QMinf", u"/tmp/x.QMinf"};
    services.readResult = ParameterFileResult::CannotOpen;
    // Cleared so that the 1 expected below can only come from the load command.
    app->figureView->needsRecalculation = 0;
    app->frame->OnCommand(2007);
    EXPECT_EQ(services.Count("readFile:/tmp/x.QMinf"), 1);
    EXPECT_EQ(chooser.requests[0].filter, u"Dateien f\u00fcr Geometrie und Technologie|*.QMinf||");
    EXPECT_EQ(chooser.requests[0].defaultExtension, u"QMinf");
    EXPECT_EQ(chooser.requests[0].folderKey, u"parameters");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], std::make_pair(10081, 10082));
    // Even a load that failed marks the 3D view for recalculation and runs the check once.
    EXPECT_EQ(app->figureView->needsRecalculation, 1);
    EXPECT_EQ(services.checks, checks + 1);

    // A failed save shows the same caption and text as a failed load.
    services.writeResult = false;
    app->frame->OnCommand(2008);
    EXPECT_EQ(services.Count("writeFile:/tmp/x.QMinf"), 1);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1], std::make_pair(10081, 10082));

    // After a cancelled choice no file is written: the count of writeFile calls stays at 1.
    app->frame->OnCommand(2008);  // cancelled
    EXPECT_EQ(services.Count("writeFile:/tmp/x.QMinf"), 1);
    ASSERT_EQ(chooser.requests.size(), 3u);
    EXPECT_EQ(chooser.requests[2].folderKey, u"parameters") << "loading and saving share their folder";
}

// A chosen file that loads nothing says why; the figure keeps its values
// and is checked as after any load.
TEST_F(Frame, ARefusedParameterFileSaysWhy) {
    Start();  // the figure's plug-in is calc001000.so
    // Figures are named by the number in the plug-in's file name: calc022000.so gives 022000. When
    // both names are alike, as with alt/calc001000.so, the numbers would not tell them apart and
    // the message gives the paths instead.
    struct Case {
        ParameterFileResult result;
        const char* filePlugin;
        const char* message;  // empty: none
    } cases[] = {
        {ParameterFileResult::OtherFigure, "Resources - Calculate libraries/calc022000.so",
         "Diese Datei enthält die Werte der Figur 022000, nicht 001000."},
        // The same name in another folder: the paths tell them apart.
        {ParameterFileResult::OtherFigure, "alt/calc001000.so",
         "Diese Datei enthält die Werte der Figur alt/calc001000.so, nicht calc001000.so."},
        {ParameterFileResult::OtherVersion, "calc001000.so",
         "Diese Datei enthält die Werte einer anderen Fassung der Figur 001000."},
        {ParameterFileResult::NotParameterFile, "", "Diese Datei ist keine Parameterdatei dieses Programms."},
        {ParameterFileResult::Damaged, "calc001000.so", "Die Datei mit den Berechnungsparametern ist defekt."},
        {ParameterFileResult::Loaded, "calc001000.so", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompts.shown.clear();
        prompts.texts.clear();
        // The answer is given afresh for each case because the chooser uses it up.
        chooser.answers = {u"/tmp/x.QMinf"};
        services.readResult = c.result;
        services.readPlugin = QString::fromUtf8(c.filePlugin);
        const int checks = services.checks;
        app->frame->OnCommand(2007);
        // The check runs once for each load, whether the file was taken or refused.
        EXPECT_EQ(services.checks, checks + 1);
        // Loaded is the one result without a message.
        if (!*c.message) {
            EXPECT_TRUE(prompts.shown.empty());
            continue;
        }
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].first, 10081);
        EXPECT_EQ(QString::fromStdU16String(prompts.texts[0]), QString::fromUtf8(c.message));
    }
}

// ---- in-place editors -------------------------------------------------------

TEST_F(Frame, DecimalEditorStoresWhatReadsWhole) {
    Start();
    // typed is what goes into the editor, stored the number expected in the input, and row the
    // text in the list.
    struct Case {
        const char* typed;
        double stored;
        const char* row;
    };
    // The cases build on one another. "7,5" shows that a decimal comma is read like a point;
    // "abc", "12,5x" and the empty text leave the 12.25 of the case before, so a number with a
    // tail is refused whole and not cut to 12.5.
    const Case cases[] = {
        {"7,5", 7.5, "7.500"},     {"12.25", 12.25, "12.250"}, {"abc", 12.25, "12.250"},
        {"12,5x", 12.25, "12.250"}, {"", 12.25, "12.250"},     {"-3", -3, "-3.000"},
    };
    CParamsListCtrl* list = app->paramsList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int checks = services.checks;
        // Cleared for each case, since the flag stays set once an edit has changed the geometry.
        app->foldedView->geometryDirty = 0;
        const double before = in.parameters[kDiameter].value;
        Edit(list, kDiameter, [&](QDialog* d) { Type(d, QString::fromUtf8(c.typed)); });
        EXPECT_EQ(in.parameters[kDiameter].value, c.stored);
        EXPECT_EQ(list->ValueText(RowOf(list, kDiameter)), c.row);
        // The label in the scheme shows the same text as the row, also after a refused edit.
        EXPECT_EQ(app->schemeView->LabelText(kDiameter), c.row);
        EXPECT_EQ(services.checks, checks + 1) << "every confirmed edit runs the check";
        // A refused text changed nothing for the views to calculate.
        EXPECT_EQ(app->foldedView->geometryDirty, c.stored != before || *c.typed == '-' ? 1 : 0);
    }
    // A negative diameter fails condition 0: its row shows the cross.
    EXPECT_EQ(app->errorsList->RowImage(0), 1);
    EXPECT_EQ(app->listHeader->ErrorImage(), 1);
}

// A text that is no number keeps the value, and the status bar says so;
// the editor closes as always (the calling program types into it).
TEST_F(Frame, RefusedTextIsNamedInTheStatusBar) {
    // This puts the record at kDivisions. It has to happen before Start, which reads the figure.
    services.figures["rohr.inf"].options.push_back({.name = u"Divisions", .type = fw::INTEGER, .intValue = 8});
    Start();
    // The note quotes the typed text and the value that stays, in the format of its row: 100.000
    // for a decimal, 4 for an integer. "%s %d" has to come back letter for letter, so the typed
    // text must not be used as a format. Only the last case is accepted and leaves no note.
    struct Case {
        CValueListCtrl* list;
        int record;
        const char* typed;
        const char* note;  // empty: the status bar stays as it was
    } cases[] = {
        {app->paramsList, kDiameter, "320 mm", "„320 mm“ ist keine Zahl; der Wert bleibt 100.000."},
        {app->paramsList, kDiameter, "", "„“ ist keine Zahl; der Wert bleibt 100.000."},
        {app->paramsList, kDiameter, "%s %d", "„%s %d“ ist keine Zahl; der Wert bleibt 100.000."},
        {app->paramsList, kCount, "4.5", "„4.5“ ist keine Zahl; der Wert bleibt 4."},
        {app->optionList, kAllowance, "zwei", "„zwei“ ist keine Zahl; der Wert bleibt 5.000."},
        // A count outside its range is refused as a text that is no number.
        {app->paramsList, kCount, "-3", "„-3“ liegt außerhalb von 0 bis 100000; der Wert bleibt 4."},
        {app->paramsList, kCount, "100001", "„100001“ liegt außerhalb von 0 bis 100000; der Wert bleibt 4."},
        {app->optionList, kDivisions, "-3", "„-3“ liegt außerhalb von 0 bis 100000; der Wert bleibt 8."},
        {app->paramsList, kDiameter, "120", ""},
    };
    QStatusBar* bar = app->frame->statusBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bar->clearMessage();
        const double value = in.parameters[kDiameter].value;
        bool closed = false;
        Edit(c.list, c.record, [&](QDialog* d) {
            Type(d, QString::fromUtf8(c.typed));
            // Read inside the handler, right after the key, while the dialog object certainly
            // still exists.
            closed = !d->isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(bar->currentMessage(), QString::fromUtf8(c.note));
        if (*c.note && c.record == kDiameter) EXPECT_EQ(in.parameters[kDiameter].value, value);
    }
    EXPECT_EQ(in.parameters[kDiameter].value, 120);
    EXPECT_EQ(in.parameters[kCount].intValue, 4);
    EXPECT_EQ(in.options[kAllowance].value, 5);
    EXPECT_EQ(in.options[kDivisions].intValue, 8);
    // The refused -3 has changed neither the record nor its row.
    EXPECT_EQ(app->optionList->ValueText(RowOf(app->optionList, kDivisions)), "8");
    // The ends of the range are counts.
    for (const char* typed : {"0", "100000"}) {
        Edit(app->paramsList, kCount, [&](QDialog* d) { Type(d, typed); });
        EXPECT_EQ(in.parameters[kCount].intValue, std::atoi(typed));
    }
}

// A note on a refused text goes with the next accepted edit, view change
// or calculation, and not before.
TEST_F(Frame, ANoteLastsUntilTheNextAcceptedEditViewChangeOrCalculation) {
    Start();
    QStatusBar* bar = app->frame->statusBar();
    int calculations = 0;
    app->figureView->SetRecalculation([&calculations](int& dirty, double& scale) {
        dirty = 0;
        scale = 1;
        ++calculations;
        return true;
    });
    // "inf" is a form that C's number parsing accepts, yet the editor refuses it. The note quotes
    // 100.000, so the diameter has to be 100 whenever this runs.
    const auto refuse = [&] {
        Edit(app->paramsList, kDiameter, [](QDialog* d) { Type(d, "inf"); });
        ASSERT_EQ(bar->currentMessage(), QString::fromUtf8("„inf“ ist keine Zahl; der Wert bleibt 100.000."));
    };
    // The 3D view is shown and has calculated what it shows.
    Two()->OnCommand(2004);
    // The first calculation of the 3D view is waited for here; otherwise it would fall into the
    // first case and remove the note by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calculations > 0; }, 5000));
    QTest::qWait(20);
    struct Case {
        const char* what;
        std::function<void()> next;
    } cases[] = {
        {"an accepted edit",
         [&] {
             Edit(app->paramsList, kDiameter, [](QDialog* d) { Type(d, "350,5"); });
             EXPECT_EQ(app->paramsList->ValueText(RowOf(app->paramsList, kDiameter)), "350.500");
             // The diameter goes back to 100 and the list is filled again, because the note of the
             // next case quotes that value.
             in.parameters[kDiameter].value = 100;
             app->paramsList->FillList();
         }},
        {"an edit of a choice", [&] { Edit(app->optionList, kLinkedA, [](QDialog* d) { d->accept(); }); }},
        {"an accepted edit in a property dialog",
         [&] {
             fw::Point3 p{1, 2, 3};
             worksheet::CSpacePointPropertiesDlg dlg(&p, app->frame);
             dlg.findChild<QPushButton*>("id5991")->click();
         }},
        {"a calculation",
         [&] {
             app->figureView->MarkForRecalculation();
             app->figureView->DrawFigureView();
             // Marking and drawing together run the calculation exactly once.
             EXPECT_EQ(calculations, 1);
         }},
        {"a view change", [&] { Two()->OnCommand(2003); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter starts at 0 for each case, so the check after the refused text must not have
        // added to it.
        calculations = 0;
        refuse();
        // The condition check after the refused edit calculates nothing and
        // leaves the note, also with the 3D view shown.
        QTest::qWait(20);
        EXPECT_EQ(calculations, 0);
        EXPECT_FALSE(bar->currentMessage().isEmpty());
        c.next();
        EXPECT_EQ(bar->currentMessage(), QString());
        // Painting is given time to finish, so a late calculation does not reach into the next
        // case.
        QTest::qWait(20);  // the 3D view paints what an edit changed
    }
}

// A value beyond what the program can calculate is named, with the range,
// in the status bar and first on the Error tab; no condition is marked as
// failing for it, since none can be judged.
TEST_F(Frame, AValueOutOfTheCalculableRangeIsNamedBeforeAnyCondition) {
    Start();
    Edit(app->paramsList, kDiameter, [](QDialog* d) { Type(d, "1e12"); });
    // The number is read and stored like any other; it is the check that finds it out of range.
    ASSERT_EQ(in.parameters[kDiameter].value, 1e12);
    const QString note = QString::fromUtf8(
        "„Diameter“ = 1e+12 liegt außerhalb des Bereichs, den das Programm berechnen kann (-1000000000 bis "
        "1000000000).");
    EXPECT_EQ(app->frame->ConditionState(), note);
    EXPECT_EQ(app->listHeader->ErrorImage(), 1);
    CErrorsListCtrl* list = app->errorsList;
    // The note takes row 0 and moves the two conditions to rows 1 and 2.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), note);
    EXPECT_EQ(list->RowImage(0), 1);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Diameter > 0");
    EXPECT_EQ(list->RowImage(1), -1) << "not judged";
    EXPECT_EQ(list->RowImage(2), -1);
    // The help of a condition is still its own.
    const size_t requests = help.requests.size();
    list->ShowHelpOfRow(0);
    EXPECT_EQ(help.requests.size(), requests) << "the range row has no help";
    // Row 2 is now the second condition, and its help context 12 shows that the shift is allowed
    // for.
    list->ShowHelpOfRow(2);
    ASSERT_EQ(help.requests.size(), requests + 1);
    EXPECT_EQ(help.requests.back().context, 12);

    // Back in range: the rows of the conditions come back as they are.
    Edit(app->paramsList, kDiameter, [](QDialog* d) { Type(d, "300"); });
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->RowImage(0), 0);
    EXPECT_EQ(list->RowImage(1), 3);  // fails, with a help topic
    EXPECT_EQ(app->frame->ConditionState(), QString::fromUtf8("Eine Bedingung ist nicht erfüllt: Length > Diameter"));
    // Inch mode names value and range in inch.
    in.options[kUnits].intValue = -1;
    // -2.54e10 mm / 25.4 gives the -1e+09 of the note, and the limit 1e9 / 25.4 gives 3.93701e+07.
    // The value is compared in millimetres and only shown in inch.
    in.parameters[kDiameter].value = -2.54e10;
    // Values set straight in the input reach the window only when the check is started by hand.
    app->RunConditionCheck();
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(),
              "„Diameter“ = -1e+09 liegt außerhalb des Bereichs, den das Programm berechnen kann (-3.93701e+07 bis "
              "3.93701e+07).");
}

TEST_F(Frame, UnchangedTextKeepsTheStoredValue) {
    Start();
    in.parameters[kDiameter].value = 12.345678;
    // The list is filled again because the value was changed behind its back.
    app->paramsList->FillList();
    QString shown;
    Edit(app->paramsList, kDiameter, [&](QDialog* d) {
        shown = d->findChild<QLineEdit*>("id5001")->text();
        QTest::keyClick(d->findChild<QLineEdit*>("id5001"), Qt::Key_Return);
    });
    // The editor shows six significant digits and the list three decimals, both less than the
    // stored 12.345678. Reading the shown text back would turn it into 12.3457, so Enter on an
    // unchanged text must not store anything.
    EXPECT_EQ(shown, "12.3457");
    EXPECT_EQ(in.parameters[kDiameter].value, 12.345678);
    EXPECT_EQ(app->paramsList->ValueText(RowOf(app->paramsList, kDiameter)), "12.346");
}

TEST_F(Frame, InchValuesAreEditedInInch) {
    Start("Rohr,rohr.inf;1;2;0;0;en;1");
    QString shown;
    Edit(app->paramsList, kLength, [&](QDialog* d) {
        shown = d->findChild<QLineEdit*>("id5001")->text();
        Type(d, "20");
    });
    // The editor opens with 254 / 25.4 = 10 and not with the stored millimetres.
    EXPECT_EQ(shown, "10");
    // The typed 20 is multiplied by the factor before it is stored, and the row divides it again.
    EXPECT_DOUBLE_EQ(in.parameters[kLength].value, 20 * kInchFactor);
    EXPECT_EQ(app->paramsList->ValueText(RowOf(app->paramsList, kLength)), "20.000");
    // Angles and the option allowance keep their own units.
    Edit(app->optionList, kAllowance, [&](QDialog* d) { Type(d, "1"); });
    // The option's unit is L*UNITY as well, so 1 is stored as one whole factor.
    EXPECT_DOUBLE_EQ(in.options[kAllowance].value, kInchFactor);
}

TEST_F(Frame, EditorLiesOverTheValueCellAndFollowsTyping) {
    Start();
    CParamsListCtrl* list = app->paramsList;
    const int checks = services.checks;
    Edit(list, kDiameter, [&](QDialog* d) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), "id3001");
        // The dialog has to cover exactly the value cell, in screen coordinates, so it looks like
        // an edit within the list.
        EXPECT_EQ(d->geometry(), list->ValueCellOnScreen(RowOf(list, kDiameter)));
        // While the editor is open the scheme marks the parameter being edited; afterwards no
        // parameter is marked (-1).
        EXPECT_EQ(app->schemeView->HighlightedParameter(), kDiameter);
        auto* edit = d->findChild<QLineEdit*>("id5001");
        edit->selectAll();
        QTest::keyClicks(edit, "7.5");
        EXPECT_EQ(app->schemeView->LabelText(kDiameter), "7.5") << "the label follows the typing";
        // Escape drops the text that the label was already showing, so the label has to return to
        // the stored 100.000.
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(in.parameters[kDiameter].value, 100);
    EXPECT_EQ(app->schemeView->LabelText(kDiameter), "100.000");
    EXPECT_EQ(app->schemeView->HighlightedParameter(), -1);
    EXPECT_EQ(services.checks, checks) << "a cancelled edit runs nothing";
}

TEST_F(Frame, EditStartedElsewhereUsesTheListsEditor) {
    Start();
    CParamsListCtrl* list = app->paramsList;
    EXPECT_FALSE(list->SelectRecord(kHiddenParam)) << "a hidden record has no row";
    ASSERT_TRUE(list->SelectRecord(kAngle));
    // Set up first, because EditSelected returns only after the editor is closed.
    WhenModal([](QDialog* d) { Type(d, "30"); });
    list->EditSelected();
    EXPECT_EQ(in.parameters[kAngle].value, 30);
    EXPECT_EQ(list->ValueText(RowOf(list, kAngle)), "30.000");
    // A double-click on the scheme's label of a parameter.
    const int checks = services.checks;
    WhenModal([](QDialog* d) { Type(d, "88"); });
    // The view's own signal is sent here in place of a real double-click. It comes back once the
    // editor has closed, so the result can be read at once.
    emit app->schemeView->EditParameterRequested(kDiameter);
    EXPECT_EQ(in.parameters[kDiameter].value, 88);
    EXPECT_EQ(list->ValueText(RowOf(list, kDiameter)), "88.000");
    EXPECT_EQ(services.checks, checks + 1);
}

TEST_F(Frame, SchemeLabelsEditThroughTheParameterList) {
    // Angle is linked with Length: they share Length's row.
    services.figures["rohr.inf"].params[kLength].id = 0x30;
    services.figures["rohr.inf"].params[kAngle].id = 0x30;
    Start();
    CParamsListCtrl* list = app->paramsList;
    ASSERT_EQ(RowOf(list, kAngle), -1);
    // With the option list in front, the label brings the parameter list back.
    app->listHeader->setCurrentIndex(1);
    ASSERT_FALSE(list->isVisible());
    bool opened = false;
    // The handler notes whether an editor opened and then types 300 into it.
    WhenModal([&opened](QDialog* d) {
        opened = d != nullptr;
        Type(d, "300");
    });
    // Angle has no row of its own, so the request has to be led to the row of Length, and the new
    // value goes to both records.
    emit app->schemeView->EditParameterRequested(kAngle);
    EXPECT_TRUE(opened);
    EXPECT_EQ(app->listHeader->currentIndex(), 0);
    EXPECT_EQ(in.parameters[kLength].value, 300);
    EXPECT_EQ(in.parameters[kAngle].value, 300);
    // A listing's label starts no editor.
    const int checks = services.checks;
    // Form is a listing: no dialog may open and no check may run.
    emit app->schemeView->EditParameterRequested(kForm);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(services.checks, checks);
}

TEST_F(Frame, IntegerEditorReadsWholeNumbers) {
    Start();
    CParamsListCtrl* list = app->paramsList;
    Edit(list, kCount, [](QDialog* d) { Type(d, "5"); });
    // An integer record keeps its number in intValue, while decimals use value.
    EXPECT_EQ(in.parameters[kCount].intValue, 5);
    EXPECT_EQ(list->ValueText(RowOf(list, kCount)), "5");
    Edit(list, kCount, [](QDialog* d) { Type(d, "5.5"); });
    EXPECT_EQ(in.parameters[kCount].intValue, 5);
}

TEST_F(Frame, ListingEditRefillsBothListsByTheirRules) {
    Start();
    CParamsListCtrl* params = app->paramsList;
    COptionListCtrl* options = app->optionList;
    // At the start Form is round (choice 0): Side's rule asks for 1, so it has no row, while
    // Marking's rule asks for anything but 1 and it has one.
    EXPECT_EQ(RowOf(params, kSide), -1);
    EXPECT_GE(RowOf(options, kMarking), 0);
    const int checks = services.checks;
    Edit(params, kForm, [](QDialog* d) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), "id3003");
        auto* combo = d->findChild<QComboBox*>("id5061");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(1), "square");
        EXPECT_EQ(combo->currentIndex(), 0);
        // Picking in the drop-down list confirms without Enter.
        combo->showPopup();
        combo->setCurrentIndex(1);
        combo->hidePopup();
        QTest::qWait(10);
    });
    EXPECT_EQ(in.parameters[kForm].choiceIndex, 1);
    EXPECT_GE(RowOf(params, kSide), 0) << "shown while the form is square";
    EXPECT_EQ(RowOf(options, kMarking), -1) << "the option rule's # hides it now";
    EXPECT_EQ(params->ValueText(RowOf(params, kForm)), "square");
    // Filling the list again drops the selection, and Side may have moved rows, so the row is
    // found again by its record.
    EXPECT_EQ(params->SelectedRow(), RowOf(params, kForm)) << "the edited row is selected again";
    EXPECT_EQ(services.checks, checks + 1);
}

TEST_F(Frame, LinkedOptionsShareOneRow) {
    Start();
    COptionListCtrl* options = app->optionList;
    EXPECT_EQ(Names(options), (QStringList{"Allowance, mm", "Seam A", "Marking"}))
        << "hidden, PRCDIAG, id 20 and the second linked option get no row";
    Edit(options, kLinkedA, [](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>("id5061");
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Return);
    });
    // The one visible row writes its choice to both linked records, so the second cannot lag
    // behind unseen.
    EXPECT_EQ(in.options[kLinkedA].choiceIndex, 1);
    EXPECT_EQ(in.options[kLinkedB].choiceIndex, 1);
    EXPECT_EQ(options->ValueText(RowOf(options, kLinkedA)), "No");
    // The tree symbol marks options whose id has bit 0x1000.
    const QImage symbol = options->topLevelItem(RowOf(options, kAllowance))->icon(0).pixmap(16).toImage();
    const QImage blank = options->topLevelItem(RowOf(options, kLinkedA))->icon(0).pixmap(16).toImage();
    EXPECT_NE(symbol, blank);
}

TEST_F(Frame, ListingOutsideItsChoices) {
    // Choice 5 lies beyond the two choices, 0 and 1, of either record.
    services.figures["rohr.inf"].params[kForm].choice = 5;
    services.figures["rohr.inf"].options[kMarking].type = fw::PRCLIST;
    services.figures["rohr.inf"].options[kMarking].choice = 5;
    services.figures["rohr.inf"].options[kMarking].rule = u"ALWAYS";
    Start();
    // A LISTING record shows its last choice and is clamped; PRCLIST keeps it.
    EXPECT_EQ(in.parameters[kForm].choiceIndex, 1);
    EXPECT_EQ(app->paramsList->ValueText(RowOf(app->paramsList, kForm)), "square");
    EXPECT_EQ(in.options[kMarking].choiceIndex, 5);
    EXPECT_EQ(app->optionList->ValueText(RowOf(app->optionList, kMarking)), "");
    Edit(app->optionList, kMarking, [](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>("id5061");
        // No entry of the box matches 5, so none is selected; confirming it like that stores -1.
        EXPECT_EQ(combo->currentIndex(), -1);
        QTest::keyClick(combo, Qt::Key_Return);
    });
    EXPECT_EQ(in.options[kMarking].choiceIndex, -1);
}

TEST_F(Frame, MarkingChoicesNameTheCallersMethods) {
    services.figures["rohr.inf"].options[kMarking].choices = u"Punch Marking|Powder Marking|";
    services.figures["rohr.inf"].options[kMarking].rule = u"ALWAYS";
    // The second field is the caller's punch method and the third its powder method.
    Start("Rohr,rohr.inf;3;9");
    COptionListCtrl* options = app->optionList;
    EXPECT_EQ(options->ValueText(RowOf(options, kMarking)), "Inkjet Marking") << "punch method 3";
    Edit(options, kMarking, [](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>("id5061");
        ASSERT_EQ(combo->count(), 2);
        // Only the shown names follow the caller; the record still stores the index of the choice.
        EXPECT_EQ(combo->itemText(1), "Powder Marking") << "powder method 9 counts as 1";
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Return);
    });
    EXPECT_EQ(in.options[kMarking].choiceIndex, 1);
    EXPECT_EQ(options->ValueText(RowOf(options, kMarking)), "Powder Marking");
}

TEST_F(Frame, EnterEditsOptionsOnly) {
    Start();
    // Starts as true, so the check below passes only if the timer really ran and found no dialog.
    bool opened = true;
    app->listHeader->setCurrentIndex(0);
    app->paramsList->setCurrentItem(app->paramsList->topLevelItem(0));
    QTimer::singleShot(0, [&] { opened = QApplication::activeModalWidget() != nullptr; });
    // In the parameter list Enter opens nothing; in the option list below it starts the editor.
    QTest::keyClick(app->paramsList, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_FALSE(opened);

    app->listHeader->setCurrentIndex(1);
    app->optionList->setCurrentItem(app->optionList->topLevelItem(RowOf(app->optionList, kAllowance)));
    WhenModal([&](QDialog* d) {
        opened = d != nullptr;
        if (d) Type(d, "9");
    });
    // This call returns after the editor has closed, so opened and the new value 9 are already
    // set.
    QTest::keyClick(app->optionList, Qt::Key_Return);
    EXPECT_TRUE(opened);
    EXPECT_EQ(in.options[kAllowance].value, 9);
}

// ---- conditions ---------------------------------------------------------------

TEST_F(Frame, ConditionsShowTheirStateAndHelp) {
    Start();
    CErrorsListCtrl* list = app->errorsList;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Length > Diameter");
    // The image combines two facts: failing adds 1 and having a help topic adds 2. So 0 passes
    // without help, 2 passes with help, and the same condition becomes 3 once it fails.
    EXPECT_EQ(list->RowImage(0), 0);
    EXPECT_EQ(list->RowImage(1), 2);
    Edit(app->paramsList, kLength, [](QDialog* d) { Type(d, "10"); });
    EXPECT_EQ(list->RowImage(0), 0);
    EXPECT_EQ(list->RowImage(1), 3);
    EXPECT_EQ(app->listHeader->ErrorImage(), 1);

    // The condition list has to be in front before its rows can be clicked.
    app->listHeader->setCurrentIndex(2);
    ASSERT_FALSE(list->isHidden());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    // A help context of 0 means there is no topic, so the double-click asks for nothing.
    EXPECT_TRUE(help.requests.empty()) << "a condition without help context";
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(help.requests[0].helpFile).endsWith("/ZephPlenix Conditions Summary.en.HLP"));
    EXPECT_EQ(help.requests[0].context, 12);

    // With the language of the command line and its help file beside the
    // program, the topic comes from that file.
    const QString folder = QString::fromStdString(platform::ProgramFolder());
    // The program looks for its help file in its own folder, so the test writes one there and
    // removes it right after use, before a failing ASSERT could leave it behind for other tests.
    QFile german(folder + "ZephPlenix Conditions Summary.de.HLP");
    ASSERT_TRUE(german.open(QIODevice::WriteOnly));
    // A line holds the context number, a tab and the topic in UTF-8. The literal is split before
    // "er" because the compiler would otherwise take the e as a further digit of the escape \x9f.
    german.write("12\tDie L\xc3\xa4nge muss gr\xc3\xb6\xc3\x9f" "er als der Durchmesser sein.\n");
    german.close();
    // The language is the part between the dots: de leads to the file ending in .de.HLP.
    app->settings.translationFileName = "PlenixParameter.de.resx";
    list->ShowHelpOfRow(1);
    german.remove();
    ASSERT_EQ(help.requests.size(), 2u);
    EXPECT_EQ(QString::fromStdString(help.requests[1].helpFile), german.fileName());
    // With a help file at hand the request carries the topic's text, ready to be shown.
    ASSERT_TRUE(help.requests[1].topic.has_value());
    EXPECT_EQ(QString::fromStdU16String(*help.requests[1].topic),
              QString::fromUtf8("Die L\xc3\xa4nge muss gr\xc3\xb6\xc3\x9f" "er als der Durchmesser sein."));
}

// The status bar names the first failing condition and how many fail.
TEST_F(Frame, StatusBarNamesTheFailingConditions) {
    Start();
    // With -1 and -5 both conditions fail: the text gives the number 2 but names only the first in
    // order. The last case passes again and has to empty the text.
    struct Case {
        double diameter, length;
        const char* state;
    } cases[] = {
        {100, 254, ""},
        {-1, 254, "Eine Bedingung ist nicht erfüllt: Diameter > 0"},
        {300, 254, "Eine Bedingung ist nicht erfüllt: Length > Diameter"},
        {-1, -5, "2 Bedingungen sind nicht erfüllt: Diameter > 0"},
        {10, 20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        in.parameters[kDiameter].value = c.diameter;
        in.parameters[kLength].value = c.length;
        app->RunConditionCheck();
        EXPECT_EQ(app->frame->ConditionState(), QString::fromUtf8(c.state));
        auto* label = app->frame->statusBar()->findChild<QLabel*>("conditionState");
        ASSERT_NE(label, nullptr);
        // The label stays in the status bar even when its text is empty.
        EXPECT_EQ(label->isVisibleTo(app->frame), true);
        EXPECT_EQ(label->toolTip(), label->text());
    }
}

// Long names and conditions are cut by their column; each shows its whole
// text as a tooltip, and a condition's row grows to show it whole.
TEST_F(Frame, ListsShowWholeTextsOfLongEntries) {
    const std::u16string longName = u"Outer diameter of the round end at the far side of the fitting";
    const std::u16string longCondition =
        u"The outer diameter of the round end must be greater than 0 and smaller than the length of the "
        u"rectangular end, or the sheet cannot be developed.";
    // The long texts go into the figure before Start, since the lists are filled from it there.
    services.figures["rohr.inf"].params[kDiameter].name = longName;
    services.figures["rohr.inf"].conditions[1].text = longCondition;
    Start();
    // The shown name is the record's name with its unit, L*UNITY being mm here.
    const QString name = QString::fromStdU16String(longName) + ", mm";
    QTreeWidgetItem* row = app->paramsList->topLevelItem(RowOf(app->paramsList, kDiameter));
    EXPECT_EQ(row->text(0), name);
    EXPECT_EQ(row->toolTip(0), name);
    for (CValueListCtrl* list : {static_cast<CValueListCtrl*>(app->paramsList),
                                 static_cast<CValueListCtrl*>(app->optionList)})
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            EXPECT_EQ(list->topLevelItem(r)->toolTip(0), list->topLevelItem(r)->text(0));

    app->listHeader->setCurrentIndex(2);
    CErrorsListCtrl* conditions = app->errorsList;
    // Rows get their height when the list is laid out, which needs a turn of the event loop after
    // the tab has changed.
    QTest::qWait(50);
    ASSERT_EQ(conditions->topLevelItemCount(), 2);
    EXPECT_EQ(conditions->topLevelItem(1)->toolTip(0), QString::fromStdU16String(longCondition));
    const QModelIndex shortRow = conditions->model()->index(0, 0);
    const QModelIndex longRow = conditions->model()->index(1, 0);
    const int oneLine = conditions->visualRect(shortRow).height();
    // The first condition fits on one line and serves as the measure; the long one has to take
    // more than twice that, without running past the right edge.
    EXPECT_GT(conditions->visualRect(longRow).height(), 2 * oneLine) << "the long condition wraps";
    EXPECT_LE(conditions->visualRect(longRow).right(), conditions->viewport()->width());
}

TEST_F(Frame, CheckThatCannotRunChangesNothing) {
    // -1 tells the window that there was no check, which is not the same as a failed condition
    // (0).
    services.check = [](fw::CalcInput&) { return -1; };
    Start();
    // The error tab keeps the cross it was added with.
    EXPECT_EQ(app->listHeader->ErrorImage(), 1);
    // Without a passed check the window stays in the error state, so the 3D and development views
    // are not offered.
    EXPECT_EQ(app->frame->CurrentViewState(), kStateError);
}

// ---- tab strips and catalogue ----------------------------------------------

TEST_F(Frame, TabStrips) {
    Start();
    app->listHeader->setCurrentIndex(1);
    EXPECT_TRUE(app->paramsList->isHidden());
    EXPECT_FALSE(app->optionList->isHidden());
    app->listHeader->setCurrentIndex(2);
    EXPECT_FALSE(app->errorsList->isHidden());
    // AddTabs with tabs present selects tab 0 and checks nothing again.
    const int checks = services.checks;
    app->listHeader->AddTabs();
    EXPECT_EQ(app->listHeader->currentIndex(), 0);
    EXPECT_EQ(services.checks, checks);
    // Tab 1 of the tree pane shows the worksheet tree.
    app->treeHeader->setCurrentIndex(1);
    EXPECT_FALSE(app->sheetsTree->isHidden());
    EXPECT_TRUE(app->catalogueTree->isHidden());
    app->treeHeader->setCurrentIndex(0);
    EXPECT_TRUE(app->sheetsTree->isHidden());
    EXPECT_FALSE(app->catalogueTree->isHidden());
    // Changing tabs in either pane leaves the view on the right as it was.
    EXPECT_EQ(app->frame->CurrentViewState(), kStateScheme);
    app->listHeader->RemoveTabs();
    // With the tabs removed there is no place for the cross, so the state set here must not show
    // up as an image.
    app->listHeader->SetErrorState(1);
    EXPECT_EQ(app->listHeader->ErrorImage(), 0) << "no tabs, no error image";
}

TEST_F(Frame, BlockOfTheCatalogueShowsItsVariants) {
    Start("");
    Catalogue& c = app->catalogue;
    c.smallIconWidth = c.smallIconHeight = 16;
    // The last field of an entry builds the tree: 1 opens a block, 0 is a figure, and -1 closes
    // the block. So Rohre gets three children and Bogen stands beside it at the top level.
    c.entries = {{"Rohre", "", "IDI_A", 1}, {"Rund", "rohr.inf", "IDI_B", 0}, {"Oval", "oval.inf", "IDI_C", 0},
                 {"Eckig", "eckig.inf", "IDI_D", 0}, {"", "", "", -1}, {"Bogen", "bogen.inf", "IDI_E", 0}};
    app->catalogueTree->Build(c);
    ASSERT_EQ(app->catalogueTree->topLevelItemCount(), 2);
    QTreeWidgetItem* block = app->catalogueTree->topLevelItem(0);
    ASSERT_EQ(block->childCount(), 3);
    EXPECT_EQ(block->child(2)->text(0), "Eckig");
    EXPECT_EQ(app->catalogueTree->topLevelItem(1)->text(0), "Bogen") << "after the block end";
    EXPECT_EQ(app->catalogueTree->currentItem(), block);
    // The calls made so far are dropped, so the list shows only what the selection causes.
    services.calls.clear();
    app->treePane->OnCatalogueSelection();
    EXPECT_TRUE(services.calls.empty()) << "a block loads nothing";
    EXPECT_EQ(app->frame->CurrentViewState(), kStateVariants);
    // A block has no values to edit, so the value tabs are gone while its variants are shown.
    EXPECT_EQ(app->listHeader->count(), 0);
    EXPECT_EQ(ButtonCommands(), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(app->variantView->count(), 3);
    EXPECT_EQ(app->variantView->item(1)->text(), "Oval");
    // 2 selects Oval, the second child at index 1, so the argument does not count the children
    // from 0.
    app->variantView->SelectVariant(2);
    EXPECT_EQ(app->catalogueTree->currentItem(), block->child(1));
    EXPECT_TRUE(services.calls.empty()) << "choosing a variant loads nothing";
}

TEST_F(Frame, EntryIconsComeFromTheIconLibrary) {
    Catalogue c;
    c.iconLibraryPath = PLENIX_ICON_LIBRARY;
    c.entries = {{"Rund", "rohr.inf", "IDI_DEFAULTVARIANT", 0}, {"Oval", "oval.inf", "IDI_MISSING", 0}};
    QList<QIcon> icons = LoadEntryIcons(c, QSize(16, 16));
    ASSERT_EQ(icons.size(), 2);
    EXPECT_FALSE(icons[0].isNull());
    // The icon that is not in the library still takes its place in the list, so icon i always
    // belongs to entry i.
    EXPECT_TRUE(icons[1].isNull()) << "a missing icon shows blank; later entries keep their own";
    c.iconLibraryPath = "/no/such/library.dll";
    // When the library itself cannot be read, the list is empty instead of holding blank icons.
    EXPECT_TRUE(LoadEntryIcons(c, QSize(16, 16)).isEmpty());
    // The one-entry catalogue of the command line shows its icon in the tree.
    Start();
    app->catalogue.iconLibraryPath = PLENIX_ICON_LIBRARY;
    // The tree reads the library path while it is built, so it has to be built again after the
    // path is set.
    app->catalogueTree->Build(app->catalogue);
    EXPECT_FALSE(app->catalogueTree->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(app->catalogueTree->iconSize(), QSize(16, 16));
}

TEST_F(Frame, UnreadableFigureShowsNoView) {
    // The fake services know no such figure, so the read fails although the command line is well
    // formed.
    Start("Rohr,fehlt.inf");
    EXPECT_EQ(app->listHeader->count(), 0);
    EXPECT_EQ(app->frame->CurrentViewState(), kStateNone);
    EXPECT_EQ(Two()->ShownView(), nullptr);
    // The path stays empty when the read fails, so shutdown has no figure to store values for and
    // writes nothing under this name.
    EXPECT_TRUE(app->currentDescriptionPath.isEmpty());
    EXPECT_EQ(app->ExitInstance(0), 0);
    EXPECT_EQ(services.Count("writeLast:fehlt.inf"), 0);
}

}  // namespace
