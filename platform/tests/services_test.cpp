// The display-free parts of the file chooser, help popup and shell
// services, with their test backends.
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "file_chooser.h"
#include "help_popup.h"
#include "scratch_folder.h"
#include "shell.h"

namespace platform {
namespace {

// A scratch folder that can also make executable files.
class ScratchDir : public testing::ScratchFolder {
public:
    // Hides the base class's Write, so calls with two arguments land here as well and leave the
    // file's permissions alone.
    std::string Write(const std::string& name, const std::string& bytes, bool executable = false) {
        const std::string file = ScratchFolder::Write(name, bytes);
        if (executable) chmod(file.c_str(), 0755);
        return file;
    }
    // The base class is constructed first, so Path() can already be called here.
    const std::string path = Path();
};

TEST(FileChooserTest, StringTableFiltersBecomeDialogFilters) {
    EXPECT_EQ(DialogFilters(u"Dateien für Geometrie und Technologie|*.QMinf||"),
              std::vector<std::u16string>{u"Dateien für Geometrie und Technologie (*.QMinf)"});
    // Labels and patterns alternate between the bars, and a double bar ends the list. The patterns
    // "*.exe; *.bat" become "*.exe *.bat", separated by blanks as Qt expects, and a label keeps
    // its own parentheses, which is why they appear twice.
    EXPECT_EQ(DialogFilters(u"Programmdateien (*.exe; *.bat)|*.exe; *.bat|Alle|*||"),
              (std::vector<std::u16string>{u"Programmdateien (*.exe; *.bat) (*.exe *.bat)", u"Alle (*)"}));
    EXPECT_TRUE(DialogFilters(u"").empty());
}

TEST(FileChooserTest, DefaultCancelsAndScriptedAnswersInOrder) {
    EXPECT_FALSE(Current<FileChooser>().Choose({}).has_value());
    ScriptedFileChooser scripted;
    // An empty optional is a scripted cancel and uses up one place in the queue.
    scripted.answers = {u"/tmp/a.QMinf", std::nullopt};
    Install<FileChooser>(&scripted);
    FileRequest save{FileRequest::Kind::Save, u"x|*.x||", u"x", u""};
    EXPECT_EQ(Current<FileChooser>().Choose(save), std::optional<std::u16string>(u"/tmp/a.QMinf"));
    EXPECT_FALSE(Current<FileChooser>().Choose(save).has_value());
    EXPECT_FALSE(Current<FileChooser>().Choose(save).has_value());  // queue empty: cancel
    // Cancelled calls are recorded too, including the one that found no answer left.
    ASSERT_EQ(scripted.requests.size(), 3u);
    EXPECT_EQ(scripted.requests[0].kind, FileRequest::Kind::Save);
    // Has to come before `scripted` is destroyed at the end of the test, since Install was given
    // its address.
    Install<FileChooser>(nullptr);
}

TEST(HelpPopupTest, TopicsAreFoundByContextNumber) {
    ScratchDir dir;
    // The literal is split after the byte order mark because a hex escape takes in every hex digit
    // that follows, here the 12.
    const std::string file = dir.Write(
        "ZephPlenix Conditions Summary.de.HLP",
        "\xEF\xBB\xBF" "12\tDie Länge muss größer als 0 sein.\r\n"
        "no tab here\n"
        "x7\tnot a number\n"
        "7 \tcontext with a blank\n"
        "13\t\n"
        "12\tsecond line of 12 is never used\n"
        "99\tlast line without line feed");
    // Context 12 finds the first of its two lines, without the byte order mark and the carriage
    // return. 13 has an empty text, which is not the same as no topic. 7 is not found, because one
    // line has a blank before the tab and the other starts with a letter. 0 must not match lines
    // that lack a number.
    struct Case {
        int context;
        std::optional<std::u16string> topic;
    } cases[] = {
        {12, u"Die Länge muss größer als 0 sein."},
        {13, u""},
        {99, u"last line without line feed"},
        {7, std::nullopt},
        {0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindHelpTopic(file, c.context), c.topic) << c.context;
    EXPECT_FALSE(FindHelpTopic(dir.path + "missing.HLP", 12).has_value());

    RecordingHelpPopup recording;
    Install<HelpPopup>(&recording);
    // The recording backend looks the topic up itself and keeps the text instead of showing it.
    Current<HelpPopup>().ShowContextPopup(file, 12);
    Install<HelpPopup>(nullptr);
    ASSERT_EQ(recording.requests.size(), 1u);
    EXPECT_EQ(recording.requests[0].topic, std::optional<std::u16string>(u"Die Länge muss größer als 0 sein."));
}

TEST(ShellTest, ParameterTextSplitsIntoArgumentsWithoutAShell) {
    // Blanks and tabs separate arguments, and runs of them add none. Quotes group and are dropped,
    // even inside a word, so a"b c"d is the one argument ab cd, while an empty pair gives an empty
    // argument. Backslashes and shell operators are ordinary characters.
    struct Case {
        const char* text;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"C:\\Program Files\\x\" -v", {"C:\\Program Files\\x", "-v"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"; rm -rf / $(id) `id` | x", {";", "rm", "-rf", "/", "$(id)", "`id`", "|", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitArguments(c.text), c.args) << c.text;
}

TEST(ShellTest, OpenStartsProgramsAndOpensDocuments) {
    ScratchDir dir;
    const std::string program = dir.Write("tool.sh", "#!/bin/sh\n", true);
    const std::string document = dir.Write("notes.txt", "x");
    RecordingShell shell;
    EXPECT_TRUE(OpenPath(shell, program, "-a \"b c\""));
    EXPECT_TRUE(OpenPath(shell, document, "ignored"));
    EXPECT_FALSE(OpenPath(shell, "", "x"));
    EXPECT_FALSE(OpenPath(shell, dir.path + "missing", ""));
    EXPECT_FALSE(OpenPath(shell, dir.path, ""));  // a folder
    // The empty path, the missing file and the folder were turned down and left no record.
    ASSERT_EQ(shell.starts.size(), 2u);
    EXPECT_EQ(shell.starts[0].program, program);
    EXPECT_EQ(shell.starts[0].arguments, (std::vector<std::string>{"-a", "b c"}));
    EXPECT_FALSE(shell.starts[0].document);
    EXPECT_EQ(shell.starts[1].program, document);
    EXPECT_TRUE(shell.starts[1].document);
    EXPECT_FALSE(Current<Shell>().StartProgram(program, {}));  // the default starts nothing
}

}  // namespace
}  // namespace platform
