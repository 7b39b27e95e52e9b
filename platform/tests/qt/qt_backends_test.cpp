// The Qt backends of the platform services, driven without a display
// (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "file_chooser.h"
#include "help_popup.h"
#include "sys/message_box_qt.h"
#include "print_target.h"
#include "prompts.h"
#include "scratch_folder.h"
#include "shell.h"
#include "string_table.h"

namespace platform {
namespace {

// One QApplication for the whole program, made before the first case and
// destroyed before the program's static objects are.
class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // The platform plugin is picked while QApplication is constructed, so the variable has to
        // be set before the next line. A value already in the environment wins, which lets the
        // tests run on another platform plugin.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    // QApplication takes argc by reference and uses argc and argv for as long as it lives, so they
    // are members here and not locals of SetUp.
    int argc_ = 1;
    // The 17 characters and the terminating NUL fill the array exactly; a longer name needs a
    // larger bound.
    char name_[18] = "platform_qt_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};
::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Runs `inspect` on the modal dialog once it is shown.
template <typename Dialog, typename F>
void WhenModal(F inspect) {
    // The timer fires only when an event loop runs, so WhenModal has to be called before the code
    // that opens the dialog: the dialog's own loop then runs the lambda. That call blocks until
    // the dialog closes, which keeps the locals `inspect` captured by reference alive. `inspect`
    // must close the dialog, or the call never returns.
    QTimer::singleShot(0, [inspect] {
        // The cast gives null both when no modal widget is active and when the active one is of
        // another type.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspect(dialog);
    });
}

TEST(QtBackendsTest, MessageBoxHasCaptionTextAndExclamationIcon) {
    static constexpr StringEntry kTexts[] = {{10061, u"Error"},
                                             {10077, u"Die gewählte Makro-Datei ist nicht geschlossen."}};
    const StringTable table(kTexts);
    // Locals are destroyed in reverse order, so each backend is uninstalled before the object it
    // refers to goes away.
    ScopedBackend<const StringTable> useTexts(table);
    sys::QtMessageBoxes boxes(sys::QtMessageBoxes::Owner::None);
    ScopedBackend<sys::MessageBoxes> useBoxes(boxes);
    // No prompts are installed here, so this is the default backend, which takes its texts from
    // the table and shows them through the message boxes installed above.
    Prompts& prompts = Current<Prompts>();
    // The host's boxes have no owner, even while one of its windows is active.
    QWidget active;
    active.show();
    QApplication::setActiveWindow(&active);
    // Without an active window the check for a null parent at the end would prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), &active);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // A marker that is never dereferenced: the check for nullptr can pass only if the lambda ran
    // and stored the box's parent.
    QWidget* parent = reinterpret_cast<QWidget*>(1);
    // Copies the properties out while the box is open, since it may be gone once Show returns.
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        parent = box->parentWidget();
        box->accept();
    });
    prompts.Show(10061, 10077);
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_EQ(text, QString::fromUtf8("Die gewählte Makro-Datei ist nicht geschlossen."));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(parent, nullptr);
}

TEST(QtBackendsTest, FileDialogTakesFilterAndDefaultExtension) {
    testing::ScratchFolder scratch;
    auto chooser = CreateQtFileChooser();
    QStringList filters;
    QString suffix;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        filters = d->nameFilters();
        suffix = d->defaultSuffix();
        // The name has no extension, so the result neu.QMinf expected below shows that the default
        // suffix was appended.
        d->selectFile(QString::fromStdString(scratch.Path() + "neu"));
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // override still runs.
        static_cast<QDialog*>(d)->accept();  // QFileDialog::accept checks the name
    });
    const auto chosen = chooser->Choose(
        {FileRequest::Kind::Save, u"Dateien für Geometrie und Technologie|*.QMinf||", u"QMinf", u""});
    EXPECT_EQ(filters, QStringList{QString::fromUtf8("Dateien für Geometrie und Technologie (*.QMinf)")});
    EXPECT_EQ(suffix, QStringLiteral("QMinf"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QString::fromStdU16String(*chosen), QString::fromStdString(scratch.Path() + "neu.QMinf"));

    // Cancelling gives an empty optional, and a request with no filter, suffix or purpose still
    // opens a dialog.
    WhenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(chooser->Choose({FileRequest::Kind::Open, u"", u"", u""}).has_value());
}

// Points the application's settings and the home folder at scratch
// folders for one test.
class StartFolders : public ::testing::Test {
protected:
    void SetUp() override {
        oldHome_ = qgetenv("HOME");
        // On Unix Qt reads HOME each time it is asked for the home folder, so the change works
        // although the application already exists.
        qputenv("HOME", QByteArray::fromStdString(home_.Path()));
        QCoreApplication::setOrganizationName(QStringLiteral("PlenixTests"));
        // setPath does not affect QSettings objects that already exist, so it has to run before a
        // test uses a chooser or print target.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(settings_.Path()));
    }
    void TearDown() override {
        QCoreApplication::setOrganizationName(QString());
        qputenv("HOME", oldHome_);
    }
    // The folder, without its trailing "/".
    static QString Folder(const testing::ScratchFolder& f) { return QString::fromStdString(f.Path()).chopped(1); }
    // In the form that absolutePath returns, without a trailing slash, so that the two can be
    // compared as strings.
    QString Home() const { return Folder(home_); }

private:
    // Googletest builds a new fixture for each test, so a folder remembered in one test is not
    // seen by the next.
    testing::ScratchFolder home_, settings_;
    QByteArray oldHome_;
};

// A dialog with a purpose starts where the last one of that purpose chose
// its file, in this run or an earlier one; else in the home folder, never
// in the current folder.
TEST_F(StartFolders, FileDialogsStartInTheFolderUsedLast) {
    testing::ScratchFolder drawings;
    const QString folder = Folder(drawings);
    auto chooser = CreateQtFileChooser();
    // The last member is the purpose. The two requests differ in it, so a folder stored for one
    // must not show up in the other.
    const FileRequest dxf{FileRequest::Kind::Save, u"AutoCAD DXF-Dateien|*.dxf||", u"dxf", u"", u"dxf"};
    const FileRequest parameters{FileRequest::Kind::Open, u"", u"", u"", u"parameters"};
    // Opens `request`, notes where the dialog starts and cancels it, or
    // saves under `saveAs`.
    auto startOf = [&](const FileRequest& request, const QString& saveAs = {}) {
        QString start;
        WhenModal<QFileDialog>([&](QFileDialog* d) {
            // Read first, because selecting a file by its full path moves the dialog to that
            // file's folder.
            start = d->directory().absolutePath();
            if (saveAs.isEmpty()) return d->reject();
            d->selectFile(saveAs);
            static_cast<QDialog*>(d)->accept();
        });
        chooser->Choose(request);
        return start;
    };
    // If the two were the same folder, the checks below could not tell which of them the dialog
    // had picked.
    ASSERT_NE(QDir::currentPath(), Home());
    // Nothing is remembered yet, so the dialog starts in the home folder. Accepting blech.dxf
    // stores its folder, which the next call must then show.
    EXPECT_EQ(startOf(dxf, folder + "/blech.dxf"), Home());
    EXPECT_EQ(startOf(dxf), folder);
    EXPECT_EQ(startOf(parameters), Home()) << "each purpose keeps its own folder";
    auto later = CreateQtFileChooser();  // the folder is kept in the settings
    QString laterStart;
    // startOf is bound to the first chooser, so its steps are spelled out again for the second
    // one.
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        laterStart = d->directory().absolutePath();
        d->reject();
    });
    later->Choose(dxf);
    EXPECT_EQ(laterStart, folder);
    // Removes the folder but not the setting that names it, so the dialog has to notice that the
    // stored path no longer exists.
    std::filesystem::remove_all(drawings.Path());
    EXPECT_EQ(startOf(dxf), Home()) << "a folder that is gone";
}

// The print dialog's file for printing into a PDF starts in the folder
// printed into last.
TEST_F(StartFolders, PrintingToAFileStartsInTheFolderUsedLast) {
    testing::ScratchFolder prints;
    auto fileNameShown = [](PrintTarget& target, const QString& printTo) {
        QString shown;
        WhenModal<QPrintDialog>([&](QPrintDialog* d) {
            // These object names come from the inner layout of Qt's print dialog and are not
            // public API. If either widget is missing, the dialog is cancelled so that
            // ChoosePrinter returns, and `shown` stays empty.
            auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* fileName = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (!printers || !fileName) return d->reject();
            shown = fileName->text();
            if (printTo.isEmpty()) return d->reject();
            // The last entry is the one that prints into a PDF, as PrintDialogCanPrintIntoAPdfFile
            // checks, and it is the one the file name belongs to.
            printers->setCurrentIndex(printers->count() - 1);
            fileName->setText(printTo);
            d->accept();
        });
        target.ChoosePrinter();
        return shown;
    };
    auto first = CreateQtPrintTarget();
    const QString shown = fileNameShown(*first, Folder(prints) + "/blech.pdf");
    EXPECT_EQ(QFileInfo(shown).absolutePath(), Home());
    // A second target shows that the folder outlives the target that stored it.
    auto second = CreateQtPrintTarget();
    EXPECT_EQ(QFileInfo(fileNameShown(*second, {})).absolutePath(), Folder(prints));
}

TEST(QtBackendsTest, HelpTopicShowsAsPopup) {
    testing::ScratchFolder scratch;
    // A topic is one line: the context number, a tab and the text.
    const std::string file = scratch.Write("help.HLP", "12\tDie Länge muss größer als 0 sein.\n");
    auto help = CreateQtHelpPopup();
    help->ShowContextPopup(file, 12);
    help->ShowContextPopup(file, 13);  // no topic: nothing
    QLabel* popup = nullptr;
    int popups = 0;
    // Finds the popup by its object name and counts the hits, so a second popup opened for context
    // 13 would fail the test.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("conditionHelpPopup") && w->isVisible()) {
            popup = qobject_cast<QLabel*>(w);
            ++popups;
        }
    }
    ASSERT_EQ(popups, 1);
    EXPECT_EQ(popup->text(), QString::fromUtf8("Die Länge muss größer als 0 sein."));
    EXPECT_TRUE(popup->windowFlags() & Qt::Popup);
    // The application is shared by all tests, so an open popup would still be there for the next
    // one.
    popup->close();
}

TEST(QtBackendsTest, ProgramsGetTheirArgumentsVerbatim) {
    testing::ScratchFolder scratch;
    auto shell = CreateQtShell();
    // Words a command interpreter would act on arrive as plain text.
    const std::string name = scratch.Path() + "a b; touch hacked $(id) `id`";
    // The whole string is one argument, so touch creates a single file whose name holds the
    // blanks, the semicolon and the backquotes.
    ASSERT_TRUE(shell->StartProgram("/usr/bin/touch", {name}));
    // The program runs on its own after StartProgram returns, so the file is polled for: at most
    // 100 rounds of 20 ms, about 2 seconds, ending as soon as it exists.
    for (int i = 0; i < 100 && access(name.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(access(name.c_str(), F_OK), 0);
    EXPECT_NE(access((scratch.Path() + "hacked").c_str(), F_OK), 0);
    EXPECT_FALSE(shell->StartProgram(scratch.Path() + "missing-program", {}));
}

TEST(QtBackendsTest, PdfTargetPrintsPagesOfTheGivenSize) {
    testing::ScratchFolder scratch;
    const std::string pdf = scratch.Path() + "out.pdf";
    auto target = CreatePdfPrintTarget(pdf, 210, 297);
    // No WhenModal is needed, since this target answers without opening a dialog.
    ASSERT_TRUE(target->ChoosePrinter());
    EXPECT_EQ(target->Area().widthMm, 210);
    EXPECT_EQ(target->Area().heightMm, 297);
    // The order of a print job: StartDocument, then StartPage and EndPage around the drawing of
    // each page, then EndDocument, which reports success. The file is read only after that.
    auto job = target->StartDocument(u"ZephPlenix");
    ASSERT_NE(job, nullptr);
    for (int page = 0; page < 2; ++page) {
        QPainter* p = job->StartPage();
        ASSERT_NE(p, nullptr);
        p->drawLine(0, 0, 1000, 1000);
        p->drawText(100, 100, QStringLiteral("P.1"));
        job->EndPage();
    }
    EXPECT_TRUE(job->EndDocument());
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The PDF page tree stores its number of pages as /Count, so this shows that both pages
    // arrived.
    EXPECT_TRUE(bytes.contains("/Count 2"));
    // The document name is the title, in UTF-16BE.
    const QByteArray title("\xFE\xFF\0Z\0e\0p\0h\0P\0l\0e\0n\0i\0x", 22);
    // The length is given because the bytes contain NULs: 2 for the byte order mark and 2 for each
    // of the 10 characters make 22.
    EXPECT_TRUE(bytes.contains(title));
}

// The print dialog offers printing into a PDF file: on a machine without a
// printer that is the only way to print at all.
TEST(QtBackendsTest, PrintDialogCanPrintIntoAPdfFile) {
    testing::ScratchFolder scratch;
    const QString pdf = QString::fromStdString(scratch.Path() + "dialog.pdf");
    auto target = CreateQtPrintTarget();
    QStringList choices;
    // Both start as true, so the checks for false pass only if the lambda read the options.
    bool pageRange = true, selection = true;
    WhenModal<QPrintDialog>([&](QPrintDialog* d) {
        pageRange = d->testOption(QAbstractPrintDialog::PrintPageRange);
        selection = d->testOption(QAbstractPrintDialog::PrintSelection);
        auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (printers) {
            for (int i = 0; i < printers->count(); ++i) choices << printers->itemText(i);
            printers->setCurrentIndex(printers->count() - 1);
        }
        if (fileName) fileName->setText(pdf);
        d->accept();
    });
    ASSERT_TRUE(target->ChoosePrinter());
    EXPECT_FALSE(pageRange);
    EXPECT_FALSE(selection);
    ASSERT_FALSE(choices.isEmpty());
    EXPECT_TRUE(choices.last().contains(QStringLiteral("PDF"))) << choices.join(u',').toStdString();
    // Only a lower bound, since the default paper can differ between systems: A4 is 210 mm wide,
    // Letter about 216 mm.
    EXPECT_GT(target->Area().widthMm, 100);
    auto job = target->StartDocument(u"ZephPlenix");
    ASSERT_NE(job, nullptr);
    QPainter* p = job->StartPage();
    ASSERT_NE(p, nullptr);
    p->drawLine(0, 0, 1000, 1000);
    job->EndPage();
    EXPECT_TRUE(job->EndDocument());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
}

TEST(QtBackendsTest, ImageTargetKeepsEveryPage) {
    ImagePrintTarget target(210, 297, 2);
    // `confirm` sets the answer of ChoosePrinter only; StartDocument does not depend on it, so the
    // job below starts all the same.
    target.confirm = false;
    EXPECT_FALSE(target.ChoosePrinter());
    auto job = target.StartDocument(u"ZephPlenix");
    ASSERT_NE(job, nullptr);
    QPainter* p = job->StartPage();
    // 2 dots per mm times 25.4 mm per inch is 50.8, rounded to 51.
    EXPECT_EQ(p->device()->logicalDpiX(), 51);  // 2 dots per mm
    p->fillRect(0, 0, 10, 10, Qt::black);
    job->EndPage();
    // This page stays blank and gets no EndPage, yet EndDocument has to keep it. Its white pixel
    // at (5, 5), black on the first page, shows that each page has an image of its own.
    job->StartPage();
    EXPECT_TRUE(job->EndDocument());
    ASSERT_EQ(target.pages.size(), 2u);
    // 210 mm and 297 mm at 2 dots per mm.
    EXPECT_EQ(target.pages[0].size(), QSize(420, 594));
    EXPECT_EQ(target.pages[0].pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(target.pages[1].pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(target.documents, std::vector<std::u16string>{u"ZephPlenix"});
    EXPECT_EQ(target.finishedDocuments, 1);
    // A target reports that a document cannot be started by returning a null job.
    target.canStart = false;
    EXPECT_EQ(target.StartDocument(u"x"), nullptr);
    EXPECT_FALSE(Current<PrintTarget>().ChoosePrinter());  // the default is always cancelled
}

}  // namespace
}  // namespace platform
