// The whole program under a virtual X server: started from a command line,
// its window measured and photographed, edited with the mouse and keyboard,
// ended with SIGTERM and started again.
//
// The case "Program.UnderVirtualDisplay" starts a virtual X server that runs
// this test program again with the cases "UnderX.*", which skip elsewhere.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#ifndef PLENIX_PROGRAM
#error PLENIX_PROGRAM must name the program
#endif

namespace {

bool RunningUnderX() { return qEnvironmentVariableIsSet("PLENIX_UNDER_XVFB"); }

TEST(Program, UnderVirtualDisplay) {
    if (RunningUnderX()) GTEST_SKIP() << "already under the virtual display";
    QProcess x;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PLENIX_UNDER_XVFB", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    x.setProcessEnvironment(env);
    x.setProcessChannelMode(QProcess::ForwardedChannels);
    x.start("xvfb-run", {"-a", "-n", QString::number(100 + getpid() % 5000), "-s", "-screen 0 1920x1080x24", QFileInfo("/proc/self/exe").symLinkTarget(),
                         "--gtest_filter=UnderX.*"});
    ASSERT_TRUE(x.waitForStarted());
    ASSERT_TRUE(x.waitForFinished(180000));
    EXPECT_EQ(x.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(x.exitCode(), 0);
}

class UnderX : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!RunningUnderX() || QApplication::instance()) return;
        static int argc = 1;
        static char name[] = "ui_program_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    void SetUp() override {
        if (!RunningUnderX()) GTEST_SKIP() << "runs under the virtual display only";
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkpath("tmp"));
        WriteFigure();
    }

    // The round pipe of the build as "rohr.inf", its length default made
    // 500.5 (a number that a German decimal comma would misread).
    void WriteFigure() {
        QFile source(PLENIX_FIGURE);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray text = source.readAll();
        const QByteArray length = "DECIMAL,500.0,\"Length\"";
        ASSERT_TRUE(text.contains(length));
        text.replace(length, "DECIMAL,500.5,\"Length\"");
        QFile f(work.filePath("rohr.inf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    void Start(const QString& commandLine) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", work.filePath("tmp"));
        env.insert("LC_ALL", "de_DE.UTF-8");  // numbers must not follow the user's locale
        plenix.setProcessEnvironment(env);
        plenix.setWorkingDirectory(work.path());
        plenix.setProcessChannelMode(QProcess::ForwardedChannels);
        plenix.start(PLENIX_PROGRAM, {commandLine});
        ASSERT_TRUE(plenix.waitForStarted());
    }

    // Geometry of the top-level window with this name, as the X server has it;
    // an empty rectangle when it does not appear in time (ten seconds).
    static QRect WaitForWindow(const QString& name, int tenthsOfSeconds = 100) {
        for (int i = 0; i < tenthsOfSeconds; ++i) {
            QProcess info;
            info.start("xwininfo", {"-name", name});
            info.waitForFinished();
            const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
            auto number = [&](const char* label) {
                const QRegularExpressionMatch m = QRegularExpression(QString(label) + R"(:\s*(-?\d+))").match(out);
                return m.hasMatch() ? m.captured(1).toInt() : -1;
            };
            if (info.exitCode() == 0 && number("Width") > 0) {
                // The window opens before the figure is loaded: let the
                // start-up finish before anything is clicked.
                QThread::msleep(1000);
                return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                             number("Height"));
            }
            QThread::msleep(100);
        }
        return {};
    }

    static void Xdotool(const QStringList& args) {
        QProcess p;
        p.start("xdotool", args);
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
        QThread::msleep(300);
    }

    // The screen as it is now, kept in the build folder.
    static QImage Screenshot(const QString& name) {
        QThread::msleep(500);
        const QImage shot = QApplication::primaryScreen()->grabWindow(0).toImage();
        shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
        return shot;
    }

    int Terminate() {
        kill(pid_t(plenix.processId()), SIGTERM);
        EXPECT_TRUE(plenix.waitForFinished(10000));
        return plenix.exitCode();
    }

    // The value of the first parameter (the length) in the last-used file;
    // -1 without the file.
    double LastUsedLength() {
        QFile f(work.filePath("tmp/Plenix_Last_Used_Parameters_rohr.QMtmp"));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray bytes = f.readAll();
        int32_t counts[2];
        if (bytes.size() < 523 + 16) return -1;
        memcpy(counts, bytes.constData() + 511, 8);
        if (bytes.size() != 523 + 16 * (counts[0] + counts[1])) return -1;
        double v;
        memcpy(&v, bytes.constData() + 523 + 4, 8);
        return v;
    }

    QTemporaryDir work;
    QProcess plenix;
};

TEST_F(UnderX, OpensItsWindowAndStoresEditsForTheNextStart) {
    Start("Rohr,rohr.inf");
    const QRect frame = WaitForWindow("Taldrin Plenix Macro");
    EXPECT_EQ(frame, QRect(400, 250, 1200, 700));
    const QImage shot = Screenshot("plenix_window.png");
    ASSERT_FALSE(shot.isNull());
    // The window is painted: its area is not one flat colour.
    const QColor corner = shot.pixelColor(frame.topLeft() + QPoint(5, 5));
    bool varied = false;
    for (int y = frame.top(); y < frame.bottom() && !varied; y += 7)
        for (int x = frame.left(); x < frame.right() && !varied; x += 7) varied = shot.pixelColor(x, y) != corner;
    EXPECT_TRUE(varied);

    EXPECT_EQ(Terminate(), 0);
    EXPECT_EQ(LastUsedLength(), 500.5) << "SIGTERM stores the last-used values, read in any locale";

    // Double-click the value of "Length" (first row of the parameter list
    // at the top of the left column) and type a new one.
    Start("Rohr,rohr.inf");
    ASSERT_EQ(WaitForWindow("Taldrin Plenix Macro"), frame);
    const QPoint lengthValue = frame.topLeft() + QPoint(260, 80);
    Xdotool({"mousemove", QString::number(lengthValue.x()), QString::number(lengthValue.y())});
    Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    QThread::msleep(700);  // the editor opens (slower on a busy machine)
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "123,5"});
    Screenshot("plenix_editing.png");
    Xdotool({"key", "Return"});
    QThread::msleep(700);  // the edit is stored and checked
    EXPECT_EQ(Terminate(), 0);
    EXPECT_EQ(LastUsedLength(), 123.5);

    // The next start reads them back; ending it from the menu ("Beenden",
    // exit code 1) stores them again.
    Start("Rohr,rohr.inf");
    EXPECT_FALSE(WaitForWindow("Taldrin Plenix Macro").isEmpty());
    Screenshot("plenix_restarted.png");
    QFile::remove(work.filePath("tmp/Plenix_Last_Used_Parameters_rohr.QMtmp"));
    const QPoint fileMenu = frame.topLeft() + QPoint(24, 8);  // "Datei" in the menu bar
    Xdotool({"mousemove", QString::number(fileMenu.x()), QString::number(fileMenu.y())});
    Xdotool({"click", "1"});
    Xdotool({"key", "e"});
    EXPECT_TRUE(plenix.waitForFinished(10000));
    EXPECT_EQ(plenix.exitCode(), 1);
    EXPECT_EQ(LastUsedLength(), 123.5);
}

TEST_F(UnderX, ShowsTheFigureIn3DAndAsDevelopment) {
    Start("Rohr,rohr.inf");
    const QRect frame = WaitForWindow("Taldrin Plenix Macro");
    ASSERT_FALSE(frame.isEmpty());
    // The toolbar's second and third buttons (the conditions hold).
    for (const auto& [offset, name] : {std::pair{QPoint(412, 62), "plenix_3d.png"},
                                       std::pair{QPoint(477, 62), "plenix_development.png"}}) {
        const QPoint button = frame.topLeft() + offset;
        Xdotool({"mousemove", QString::number(button.x()), QString::number(button.y())});
        Xdotool({"click", "1"});
        QThread::msleep(1500);  // the plug-in computes behind the wait dialog
        const QImage shot = Screenshot(name);
        // The view area shows a drawing: not one flat colour.  Every pixel
        // counts: the development's outline is one pixel wide and can lie
        // between the points of a coarser grid.
        const QRect area(frame.left() + 400, frame.top() + 150, 700, 450);
        const QColor first = shot.pixelColor(area.topLeft());
        int other = 0;
        for (int y = area.top(); y < area.bottom(); ++y)
            for (int x = area.left(); x < area.right(); ++x) other += shot.pixelColor(x, y) != first;
        EXPECT_GT(other, 50) << name;
    }
    EXPECT_EQ(Terminate(), 0);
}

TEST_F(UnderX, TerminateWhileAnEditorIsOpen) {
    Start("Rohr,rohr.inf");
    const QRect frame = WaitForWindow("Taldrin Plenix Macro");
    ASSERT_FALSE(frame.isEmpty());
    const QPoint lengthValue = frame.topLeft() + QPoint(260, 80);
    Xdotool({"mousemove", QString::number(lengthValue.x()), QString::number(lengthValue.y())});
    Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    QThread::msleep(700);  // the editor opens (slower on a busy machine)
    Xdotool({"type", "77"});
    // The editor's own loop ends too; the typed text was never confirmed.
    EXPECT_EQ(Terminate(), 0);
    EXPECT_EQ(LastUsedLength(), 500.5);
}

TEST_F(UnderX, SpeaksTheLanguageOfTheCommandLine) {
    ASSERT_TRUE(QFile::copy(PLENIX_TRANSLATION, work.filePath("PlenixParameter.de.resx")));
    Start("Rohr,rohr.inf;1;2;0;0;de;1");
    const QRect frame = WaitForWindow("Taldrin Plenix Makro");
    EXPECT_EQ(frame, QRect(400, 250, 1200, 700)) << "the title is translated";
    Screenshot("plenix_german_inch.png");
    EXPECT_EQ(Terminate(), 0);
    // The inch option was set; lengths stay stored in millimetres.
    EXPECT_EQ(LastUsedLength(), 500.5);
}

TEST_F(UnderX, FigureFieldWithoutFileShowsTheMessageAndEnds) {
    Start("Rohr");
    const QRect box = WaitForWindow("Error");
    EXPECT_FALSE(box.isEmpty()) << "message 10042 under the caption \"Error\"";
    Screenshot("plenix_message_10042.png");
    EXPECT_EQ(WaitForWindow("Taldrin Plenix Macro", 10).isEmpty(), true) << "no main window";
    Xdotool({"key", "Return"});
    EXPECT_TRUE(plenix.waitForFinished(10000));
    EXPECT_EQ(plenix.exitCode(), 1);
}

}  // namespace
