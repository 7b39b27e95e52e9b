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
#include "prompts.h"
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
        platform::Install<platform::Prompts>(&prompts);
    }
    // The installed objects are members of the fixture and die with it, so the pointers are taken
    // back before that.
    void TearDown() override {
        platform::Install<platform::Prompts>(nullptr);
        platform::Install<platform::Shell>(nullptr);
        platform::Install<platform::FileChooser>(nullptr);
    }
    // An executable script in the scratch folder.
    std::string Script(const std::string& name, const std::string& body) {
        // The script needs its "#!" line and the execute bit set below to be started directly by
        // its path.
        const std::string path = folder.Write(name, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // findChild gives null when no control of class W has that id, and the callers use the result
    // at once, so class and id must both match.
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

    // A new fixture is built for each test, so recorded starts, requests and messages begin empty.
    platform::RecordingShell shell;
    platform::ScriptedFileChooser chooser;
    platform::RecordingPrompts prompts;
    platform::testing::ScratchFolder folder;
};

TEST_F(AnotherProgram, TheDialog) {
    CAnotherProgramDlg dlg;
    EXPECT_EQ(dlg.objectName(), "id3011");
    EXPECT_EQ(dlg.windowTitle(), "Aufruf des anderen Programmes");
    EXPECT_EQ(Control<QLabel>(dlg, 5002)->text(), "");
    EXPECT_EQ(Control<QLineEdit>(dlg, 5003)->text(), "");
    // Browsing lists every file, in the programs' own start folder, and
    // cancelling keeps the field.
    Control<QPushButton>(dlg, 5091)->click();
    // No answer was queued, which the scripted chooser treats as a cancelled choice.
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].kind, platform::FileRequest::Kind::Open);
    EXPECT_EQ(platform::DialogFilters(chooser.requests[0].filter), std::vector<std::u16string>{u"Programmdateien (*)"});
    EXPECT_EQ(chooser.requests[0].folderKey, u"programs");
    EXPECT_EQ(Control<QLabel>(dlg, 5002)->text(), "");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AnotherProgram, AFileThatCannotRunIsRefused) {
    const std::string program = Script("tool", "exit 0\n");
    const std::string document = folder.Write("plan.pdf", "%PDF-1.4\n");
    CAnotherProgramDlg dlg;
    // A program without an extension is taken; then a document, a missing
    // file and a folder are each refused with a message naming them, and
    // the program chosen before stays.
    chooser.answers = {QString::fromStdString(program).toStdU16String(),
                       QString::fromStdString(document).toStdU16String(),
                       QString::fromStdString(folder.Path() + "missing").toStdU16String(),
                       QString::fromStdString(folder.Path()).toStdU16String()};
    // Each click takes the next answer: the script is accepted, the other three are refused.
    for (int i = 0; i < 4; ++i) Control<QPushButton>(dlg, 5091)->click();
    EXPECT_EQ(Control<QLabel>(dlg, 5002)->text().toStdString(), program);
    ASSERT_EQ(prompts.messages.size(), 3u);
    const std::string refused[] = {document, folder.Path() + "missing", folder.Path()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prompts.messages[size_t(i)].captionId, 10901);
        // The closing quote is part of the search because the folder's path is also the beginning
        // of the "missing" path; without it a message about the wrong file could match.
        EXPECT_NE(QString::fromStdU16String(prompts.messages[size_t(i)].text).indexOf(QString::fromStdString(refused[i]) + "“"), -1)
            << QString::fromStdU16String(prompts.messages[size_t(i)].text).toStdString();
    }
    Control<QPushButton>(dlg, 5991)->click();
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_EQ(shell.starts[0].program, program);
}

TEST_F(AnotherProgram, StartsTheProgramWithItsArguments) {
    // The blanks in the file name show that the program path is kept whole while the parameters
    // are split.
    const std::string program = Script("tool with blank", "exit 0\n");
    struct Case {
        QString parameters;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"-a 12 \"x y\"", {"-a", "12", "x y"}},
        {"; rm -rf / | cat", {";", "rm", "-rf", "/", "|", "cat"}},
    };
    // Blanks separate arguments and double quotes join them, so -a 12 "x y" gives three arguments,
    // the last without its quotes. Characters such as ; and | arrive as ordinary arguments.
    for (const Case& c : cases) {
        // The recorder adds up starts, so it is emptied for the count of one to hold in each
        // round.
        shell.starts.clear();
        Start(program, c.parameters);
        ASSERT_EQ(shell.starts.size(), 1u);
        EXPECT_FALSE(shell.starts[0].document);
        EXPECT_EQ(shell.starts[0].program, program);
        EXPECT_EQ(shell.starts[0].arguments, c.arguments);
    }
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
        // Cancel after a program was chosen: the choice alone must not start anything.
        Control<QPushButton>(dlg, 5992)->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    // Both blocks use the same recorder, so one check covers them.
    EXPECT_TRUE(shell.starts.empty());
}

TEST_F(AnotherProgram, RealStartPassesTheArgumentsUnchanged) {
    // The local pointer owns the real shell, which has to live until the start below is done.
    std::unique_ptr<platform::Shell> qtShell = platform::CreateQtShell();
    platform::Install<platform::Shell>(qtShell.get());
    const std::string out = folder.Path() + "argv.txt";
    // The script writes to a .tmp file and then renames it within the folder, so the polling loop
    // never reads a half-written list.
    const std::string program =
        Script("echo args.sh", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + ".tmp'\nmv '" +
                                   out + ".tmp' '" + out + "'\n");
    Start(program, "eins \"zwei drei\" \";touch " + QString::fromStdString(folder.Path()) + "pwned\" $HOME");
    std::string written;
    // The started program runs on its own, so the result is polled for up to 100 times 50 ms,
    // about five seconds, and the loop ends at the first text found.
    for (int i = 0; i < 100 && written.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        written = folder.Read("argv.txt");
    }
    // $HOME stays literal and the quoted ";touch ..." stays one argument; an interpreter would
    // have expanded the first.
    EXPECT_EQ(written, "eins\nzwei drei\n;touch " + folder.Path() + "pwned\n$HOME\n");
    // access returns 0 for an existing file, so any other result means that the touch command was
    // never carried out.
    EXPECT_NE(::access((folder.Path() + "pwned").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace worksheet
