// The whole program on a desktop of 1366 x 768 pixels with a real window
// manager (Openbox): the main window with its frame and status bar lies on
// the screen, and a file dialog, a message box and a property dialog, opened
// from the default and from the maximised main window, stack above it (it
// stays on top), on the screen and centred on it.  Closing the window by the
// window manager ends the program with 0, "Beenden" with 1.
//
// The case "Desktop.UnderOpenbox" starts a virtual X server that runs this
// test program again with the cases "*OnDesktop.*", which start Openbox and
// skip elsewhere.  Everything is read from the X server: the stacking order
// of the window manager's clients, their geometry and frame extents.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <unistd.h>
#include <vector>

#ifndef PLENIX_PROGRAM
#error PLENIX_PROGRAM must name the program
#endif

namespace {

const QRect kScreen(0, 0, 1366, 768);

bool OnVirtualDesktop() { return qEnvironmentVariableIsSet("PLENIX_ON_DESKTOP"); }

TEST(Desktop, UnderOpenbox) {
    if (OnVirtualDesktop()) GTEST_SKIP() << "already on the virtual desktop";
    QProcess x;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PLENIX_ON_DESKTOP", "1");
    x.setProcessEnvironment(env);
    x.setProcessChannelMode(QProcess::ForwardedChannels);
    x.start("xvfb-run", {"-a", "-n", QString::number(100 + getpid() % 5000), "-s", "-screen 0 1366x768x24",
                         QFileInfo("/proc/self/exe").symLinkTarget(), "--gtest_filter=*OnDesktop.*"});
    ASSERT_TRUE(x.waitForStarted());
    ASSERT_TRUE(x.waitForFinished(300000));
    EXPECT_EQ(x.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(x.exitCode(), 0);
}

QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

void Pause(int ms) { QThread::msleep(ms); }

// The window manager's clients, bottom to top.
std::vector<qulonglong> Stacking() {
    std::vector<qulonglong> ids;
    const QString out = Output("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    for (const QRegularExpressionMatch& m : QRegularExpression(R"(0x[0-9a-fA-F]+)").globalMatch(out))
        ids.push_back(m.captured(0).toULongLong(nullptr, 16));
    return ids;
}

int StackIndex(qulonglong id) {
    const std::vector<qulonglong> s = Stacking();
    const auto it = std::find(s.begin(), s.end(), id);
    return it == s.end() ? -1 : int(it - s.begin());
}

// The client area of a window on the screen.
QRect ClientRect(qulonglong id) {
    const QString out = Output("xwininfo", {"-id", QString::number(id)});
    auto number = [&](const char* label) {
        const QRegularExpressionMatch m = QRegularExpression(QString(label) + R"(:\s*(-?\d+))").match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}

// The window with the frame the window manager put round it.
QRect FrameRect(qulonglong id) {
    const QString out = Output("xprop", {"-id", QString::number(id), "_NET_FRAME_EXTENTS"});
    const QRegularExpressionMatch m = QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(out);
    const QRect client = ClientRect(id);
    if (!m.hasMatch()) return client;
    return client.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(),
                           m.captured(4).toInt());
}

// The first client that is not among `before` (ten seconds); 0 for none.
qulonglong AwaitNewWindow(const std::vector<qulonglong>& before) {
    for (int i = 0; i < 100; ++i) {
        for (qulonglong id : Stacking())
            if (std::find(before.begin(), before.end(), id) == before.end() && ClientRect(id).width() > 0) {
                Pause(700);  // placed and drawn
                return id;
            }
        Pause(100);
    }
    return 0;
}

bool AwaitGone(qulonglong id) {
    for (int i = 0; i < 100; ++i) {
        if (StackIndex(id) < 0) return true;
        Pause(100);
    }
    return false;
}

void Xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
    Pause(300);
}

void Keys(const QStringList& keys) {
    for (const QString& k : keys) Xdotool({"key", "--clearmodifiers", k});
}

std::string Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class OnDesktop : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        if (!OnVirtualDesktop()) return;
        // Openbox with its own defaults, not the user's settings.
        config_ = new QTemporaryDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config_->path());
        windowManager_ = new QProcess;
        windowManager_->setProcessEnvironment(env);
        windowManager_->start("openbox", {"--sm-disable"});
        if (!windowManager_->waitForStarted()) return;
        for (int i = 0; i < 100 && !Output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); ++i)
            Pause(100);
    }
    static void TearDownTestSuite() {
        if (windowManager_) {
            windowManager_->terminate();
            if (!windowManager_->waitForFinished(5000)) windowManager_->kill();
            windowManager_->waitForFinished();
        }
        delete windowManager_;
        windowManager_ = nullptr;
        delete config_;
        config_ = nullptr;
    }
    void SetUp() override {
        if (!OnVirtualDesktop()) GTEST_SKIP() << "runs on the virtual desktop only";
        ASSERT_TRUE(windowManager_ && windowManager_->state() == QProcess::Running) << "openbox did not start";
        ASSERT_TRUE(Output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"));
        ASSERT_TRUE(work_.isValid());
        ASSERT_TRUE(QDir(work_.path()).mkpath("tmp"));
        ASSERT_TRUE(QDir(work_.path()).mkpath("config"));
    }
    void TearDown() override {
        if (plenix_.state() != QProcess::NotRunning) {
            plenix_.kill();
            plenix_.waitForFinished();
        }
    }

    // Plenix on the round pipe, started as its calling program starts it;
    // the main window once it has opened and the figure is loaded.
    qulonglong Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", work_.filePath("tmp"));
        env.insert("XDG_CONFIG_HOME", work_.filePath("config"));  // the dialogs' start folders
        plenix_.setProcessEnvironment(env);
        plenix_.setWorkingDirectory(QFileInfo(PLENIX_PROGRAM).absolutePath());
        plenix_.setProcessChannelMode(QProcess::ForwardedChannels);
        const std::vector<qulonglong> before = Stacking();
        plenix_.start(PLENIX_PROGRAM, {"Rohr,Figures/001000.txt"});
        if (!plenix_.waitForStarted()) return 0;
        const qulonglong main = AwaitNewWindow(before);
        Pause(1500);  // the start-up loads the figure after the window opens
        return main;
    }

    // The window opened by `keys`, given to the main window.  When none
    // opens, a keystroke was lost (or the view was not ready for the
    // command): the user closes the menu and types again.
    qulonglong Open(qulonglong main, const QStringList& keys) {
        const std::vector<qulonglong> before = Stacking();
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt) Keys({"Escape", "Escape"});
            Xdotool({"windowactivate", "--sync", QString::number(main)});
            Keys(keys);
            if (const qulonglong opened = AwaitNewWindow(before)) return opened;
        }
        return 0;
    }

    // A dialog stacks above the main window, lies on the screen and is
    // centred on the main window (where the screen leaves room for it).
    static void ExpectInFront(qulonglong dialog, qulonglong main, const char* what) {
        ASSERT_NE(dialog, 0u) << what << " did not open";
        EXPECT_GT(StackIndex(dialog), StackIndex(main)) << what << " is stacked below the main window";
        const QRect d = FrameRect(dialog), m = FrameRect(main);
        EXPECT_TRUE(kScreen.contains(d)) << what << " at " << Describe(d);
        EXPECT_LE(std::abs(d.center().x() - m.center().x()), 40) << what << " at " << Describe(d) << ", main window " << Describe(m);
        EXPECT_LE(std::abs(d.center().y() - m.center().y()), 40) << what << " at " << Describe(d) << ", main window " << Describe(m);
    }

    // A parameter file of random bytes.
    QString RandomFile() {
        std::mt19937 random(62);
        QByteArray bytes(4096, '\0');
        for (char& c : bytes) c = char(random() & 0xFF);
        const QString path = work_.filePath("random.QMinf");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    QTemporaryDir work_;
    QProcess plenix_;
    static inline QProcess* windowManager_ = nullptr;
    static inline QTemporaryDir* config_ = nullptr;
};

TEST_P(OnDesktop, DialogsInFrontOfTheMainWindowOnTheScreen) {
    const bool maximised = GetParam();
    const qulonglong main = Start();
    ASSERT_NE(main, 0u) << "no main window";
    EXPECT_NE(Output("xprop", {"-id", QString::number(main), "_NET_WM_STATE"}).indexOf("_NET_WM_STATE_ABOVE"), -1)
        << "the main window stays on top";
    if (maximised) {
        // A double-click on the title bar maximises it.
        const QRect f = FrameRect(main);
        Xdotool({"mousemove", QString::number(f.center().x()), QString::number(f.top() + 8)});
        Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        for (int i = 0; i < 50 && !Output("xprop", {"-id", QString::number(main), "_NET_WM_STATE"})
                                        .contains("_NET_WM_STATE_MAXIMIZED_VERT"); ++i)
            Pause(100);
        ASSERT_TRUE(Output("xprop", {"-id", QString::number(main), "_NET_WM_STATE"}).contains("_NET_WM_STATE_MAXIMIZED_HORZ"));
        Pause(700);
    } else {
        // 400,250 with 1200 x 700 does not fit: as large, centred.
        EXPECT_EQ(FrameRect(main), QRect(83, 34, 1200, 700)) << Describe(FrameRect(main));
    }
    // The window, its frame and its status bar (the client area's bottom)
    // lie on the screen.
    EXPECT_TRUE(kScreen.contains(FrameRect(main))) << Describe(FrameRect(main));
    EXPECT_TRUE(kScreen.contains(ClientRect(main))) << Describe(ClientRect(main));

    // "Berechnungsparameter laden": the file dialog, then the message on a
    // file of random bytes.
    const qulonglong chooser = Open(main, {"alt+d", "a"});
    ExpectInFront(chooser, main, "the file dialog");
    Xdotool({"type", "--delay", "20", RandomFile()});
    const std::vector<qulonglong> before = Stacking();
    Keys({"Return"});
    const qulonglong box = AwaitNewWindow(before);
    EXPECT_TRUE(AwaitGone(chooser));
    ExpectInFront(box, main, "the message box");
    Keys({"Return"});
    EXPECT_TRUE(AwaitGone(box));

    // The 3D view, then its drawing settings ("Einstellung").
    Xdotool({"windowactivate", "--sync", QString::number(main)});
    Keys({"alt+a", "3"});
    Pause(2500);  // the plug-in computes behind the wait dialog
    const qulonglong settings = Open(main, {"alt+a", "e"});
    ExpectInFront(settings, main, "the property dialog");
    Keys({"Escape"});
    EXPECT_TRUE(AwaitGone(settings));

    // The window manager's close ends with 0, "Beenden" with 1.
    Xdotool({"windowactivate", "--sync", QString::number(main)});
    if (maximised) {
        Keys({"alt+d", "e"});
    } else {
        Keys({"alt+F4"});
    }
    ASSERT_TRUE(plenix_.waitForFinished(20000));
    EXPECT_EQ(plenix_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(plenix_.exitCode(), maximised ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Window, OnDesktop, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Maximised" : "Default");
                         });

}  // namespace
