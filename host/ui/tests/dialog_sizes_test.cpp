// Every dialog of Plenix fits a screen of 1366 x 768 pixels at the
// toolkit's default font: opened as the program opens it, it is measured.
#include "another_program_dlg.h"
#include "file_chooser.h"
#include "sys/message_box_qt.h"
#include "possibility_dlg.h"
#include "print_target.h"
#include "prompts.h"
#include "property_dialogs.h"
#include "host/ui/tests/support.h"
#include "wait_dialog_qt.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What a 1366 x 768 screen leaves a dialog: a panel of 40 pixels and a
// title bar of 32 pixels take their part of the height.
constexpr QSize kRoom(1366, 768 - 40 - 32);

// The size of the window a modal run opens, measured once it shows, then
// closed.
QSize SizeOfModal(const std::function<void()>& open) {
    // Starts as the invalid size (-1, -1) and stays so when no modal widget is found, which lets
    // the caller tell "nothing opened" from a real measurement.
    QSize size;
    // Queued before open() because open() blocks in the dialog's own event loop; the zero timer
    // fires once that loop runs.
    QTimer::singleShot(0, [&size] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        size = w->frameGeometry().size();
        // Rejecting the dialog ends its loop, so open() returns and the size can be handed back.
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    open();
    return size;
}

// Measures a dialog without a modal run: events are processed between show() and the reading, so
// that layout and frame are settled, and frameGeometry() counts the title bar.
QSize SizeShown(QWidget& w) {
    w.show();
    QApplication::processEvents();
    const QSize size = w.frameGeometry().size();
    w.hide();
    return size;
}

TEST(DialogSizes, EveryDialogFitsA1366By768Screen) {
    uitest::EnsureQApp();
    fw::Point3 point{1, 2, 3};
    // The dialogs below get the addresses of these objects, so they are declared here and outlive
    // every case that uses them.
    fw::ContourVertex vertex{};
    fw::TechResult tech{};
    fw::SpaceDrawing drawing{};
    views::DevelopmentDrawing plane;
    views::FigureViewSettings space;
    int mode = 0;
    host::DatabaseChoice choice{host::kDialogOuterSurface, true, {}};
    // Thirty rows fill the parts list; the last digit cycles through 1 to 9, so i = 10 gives
    // "A-2".
    for (int i = 0; i < 30; ++i) choice.rows.push_back({u"Figur : ROHR A-" + std::u16string(1, char16_t(u'1' + i % 9)), 10214, true});
    platform::sys::QtMessageBoxes boxes(platform::sys::QtMessageBoxes::Owner::None);
    const platform::ScopedBackend<platform::sys::MessageBoxes> useBoxes(boxes);
    platform::Prompts& prompts = platform::Current<platform::Prompts>();
    const auto chooser = platform::CreateQtFileChooser();
    const auto printer = platform::CreateQtPrintTarget();

    // Holding each measurement as a function delays it: no dialog opens until the loop at the end
    // calls measure(), one after the other.
    struct Case {
        const char* dialog;
        std::function<QSize()> measure;
    } cases[] = {
        {"3004 point of the 3D drawing",
         [&] { worksheet::CSpacePointPropertiesDlg d(&point); return SizeShown(d); }},
        {"3005 settings of the 3D drawing",
         [&] { worksheet::CSpaceSkizzePropertiesDlg d(&drawing, &space, &mode); return SizeShown(d); }},
        {"3006 point of the 2D drawing",
         [&] { worksheet::CPlanePointPropertiesDlg d(&vertex); return SizeShown(d); }},
        {"3008 settings of the 2D drawing",
         [&] { worksheet::CPlaneSkizzePropertiesDlg d(&tech, &plane, &mode); return SizeShown(d); }},
        {"3009 parts for the database",
         [&] { ui::CTaldrinPossibilityDlg d(choice); return SizeShown(d); }},
        {"3011 another program", [&] { worksheet::CAnotherProgramDlg d; return SizeShown(d); }},
        {"3021 wait",
         [&] {
             QWidget owner;
             owner.resize(800, 600);
             views::CWaitDlg wait(&owner);
             wait.Open();
             // The wait window is looked up as a popup, not as a modal widget, and must be read
             // before Close(); without a popup the size stays invalid.
             const QSize size = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->frameGeometry().size()
                                                                 : QSize();
             wait.Close();
             return size;
         }},
        {"message box with the longest message",
         [&] { return SizeOfModal([&] { prompts.Show(10061, 10071); }); }},
        {"file dialog",
         [&] {
             return SizeOfModal([&] {
                 chooser->Choose({platform::FileRequest::Kind::Save, platform::StringText(10091), u"QMinf", u""});
             });
         }},
        {"print dialog", [&] { return SizeOfModal([&] { printer->ChoosePrinter(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const QSize size = c.measure();
        // Without this check a dialog that never appeared would pass, since -1 is below both
        // limits. A failure here ends the whole test, whereas a dialog that is merely too large
        // lets the remaining ones be measured.
        ASSERT_TRUE(size.isValid() && !size.isEmpty());
        EXPECT_LE(size.width(), kRoom.width());
        // The height limit works out as 696 pixels: a dialog of 696 passes, one of 697 fails.
        EXPECT_LE(size.height(), kRoom.height());
    }
}

}  // namespace
