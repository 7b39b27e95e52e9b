// The another-program dialog: browsing for the program, and starting it with
// the typed parameters as its arguments, never through a command interpreter.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "another_program_dlg.h"
#include "file_chooser.h"
#include "scratch_folder.h"
#include "shell.h"
#include "host/worksheet/tests/support.h"

namespace worksheet {
namespace {

class AnotherProgram : public ::testing::Test {
protected:
    void SetUp() override {
        testing::App();
        platform::Install<platform::Shell>(&shell);
        platform::Install<platform::FileChooser>(&chooser);
    }
    void TearDown() override {
        platform::Install<platform::Shell>(nullptr);
        platform::Install<platform::FileChooser>(nullptr);
    }
    // An executable script in the scratch folder.
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = folder.Write(name, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }
    template <class W> W* Control(QWidget& dlg, int id) {
        return dlg.findChild<W*>(QStringLiteral("id%1").arg(id));
    }
    // Opens the dialog, browses to `path`, types `parameters` and presses OK.
    void Start(const std::string& path, const QString& parameters) {
        CAnotherProgramDlg dlg;
        chooser.answers.push_back(QString::fromStdString(path).toStdU16String());
        Control<QPushButton>(dlg, 5091)->click();
        EXPECT_EQ(Control<QLabel>(dlg, 5002)->text().toStdString(), path);
        Control<QLineEdit>(dlg, 5003)->setText(parameters);
        Control<QPushButton>(dlg, 5991)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }

    platform::RecordingShell shell;
    platform::ScriptedFileChooser chooser;
    platform::testing::ScratchFolder folder;
};

TEST_F(AnotherProgram, TheDialog) {
    CAnotherProgramDlg dlg;
    EXPECT_EQ(dlg.objectName(), "id3011");
    EXPECT_EQ(dlg.windowTitle(), "Aufruf des anderen Programmes");
    EXPECT_EQ(Control<QLabel>(dlg, 5002)->text(), "");
    EXPECT_EQ(Control<QLineEdit>(dlg, 5003)->text(), "");
    // Browsing offers the program filter, and cancelling keeps the field.
    Control<QPushButton>(dlg, 5091)->click();
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].kind, platform::FileRequest::Kind::Open);
    EXPECT_EQ(QString::fromStdU16String(chooser.requests[0].filter).left(31),
              "Programmdateien (*.exe; *.bat)|");
    EXPECT_EQ(Control<QLabel>(dlg, 5002)->text(), "");
}

TEST_F(AnotherProgram, StartsTheProgramWithItsArguments) {
    const std::string program = Script("tool with blank", "exit 0\n");
    struct Case {
        QString parameters;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"-a 12 \"x y\"", {"-a", "12", "x y"}},
        {"; rm -rf / | cat", {";", "rm", "-rf", "/", "|", "cat"}},
    };
    for (const Case& c : cases) {
        shell.starts.clear();
        Start(program, c.parameters);
        ASSERT_EQ(shell.starts.size(), 1u);
        EXPECT_FALSE(shell.starts[0].document);
        EXPECT_EQ(shell.starts[0].program, program);
        EXPECT_EQ(shell.starts[0].arguments, c.arguments);
    }
}

TEST_F(AnotherProgram, OpensADocumentWithTheDesktopsHandler) {
    const std::string document = folder.Write("plan.pdf", "%PDF-1.4\n");
    Start(document, "ignored");
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_TRUE(shell.starts[0].document);
    EXPECT_EQ(shell.starts[0].program, document);
}

TEST_F(AnotherProgram, NothingToStart) {
    {
        // No program chosen: the dialog closes without a message.
        CAnotherProgramDlg dlg;
        Control<QLineEdit>(dlg, 5003)->setText("-x");
        Control<QPushButton>(dlg, 5991)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    {
        CAnotherProgramDlg dlg;
        chooser.answers.push_back(u"/bin/true");
        Control<QPushButton>(dlg, 5091)->click();
        Control<QPushButton>(dlg, 5992)->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(shell.starts.empty());
    // A missing program starts nothing either, and still closes the dialog.
    Start(folder.Path() + "missing", "");
    EXPECT_TRUE(shell.starts.empty());
}

TEST_F(AnotherProgram, RealStartPassesTheArgumentsUnchanged) {
    std::unique_ptr<platform::Shell> qtShell = platform::CreateQtShell();
    platform::Install<platform::Shell>(qtShell.get());
    const std::string out = folder.Path() + "argv.txt";
    const std::string program =
        Script("echo args.sh", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + ".tmp'\nmv '" +
                                   out + ".tmp' '" + out + "'\n");
    Start(program, "eins \"zwei drei\" \";touch " + QString::fromStdString(folder.Path()) + "pwned\" $HOME");
    std::string written;
    for (int i = 0; i < 100 && written.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        written = folder.Read("argv.txt");
    }
    EXPECT_EQ(written, "eins\nzwei drei\n;touch " + folder.Path() + "pwned\n$HOME\n");
    EXPECT_NE(::access((folder.Path() + "pwned").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace worksheet
