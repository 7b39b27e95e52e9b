// The setup log: bytes, a shared file for runs of the same second, non-Latin
// text, and lines from several threads.
#include <thread>

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "process.h"

namespace setup {
namespace {

class LogTest : public testing::CoreTest {};

// Whether a text has a pattern's shape: "#" stands for any digit.
bool HasShape(const std::string& text, const std::string& pattern) {
    // With equal lengths one index serves both strings. "20260101_120000" fits "########_######":
    // fourteen digits and the underscore in its own place.
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i]) return false;
    return true;
}

// Joins bytes in pairs, low byte first; an odd last byte is dropped. The casts to unsigned char
// keep a byte such as 0xFF from being sign-extended and spoiling the other half.
std::u16string Utf16Bytes(const std::string& bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += char16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

TEST_F(LogTest, LinesAreUtf16WithOneByteOrderMarkAndCrLf) {
    EXPECT_EQ(app->GetLogFolder(), Root() + "var/log/Kelvaran/Setup Log/" + app->GetRunName());
    EXPECT_TRUE(HasShape(app->GetRunName(), "########_######")) << app->GetRunName();
    ASSERT_TRUE(app->LogLine("=== Started setup ==="));
    ASSERT_TRUE(app->LogFormat("Exit code: %i", 1603));
    const std::string path = app->GetLogFolder() + "/setup.log";
    const std::string bytes = ReadFile(path);
    // An assertion, not an expectation: substr(2) below throws on a shorter text.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::u16string text = Utf16Bytes(bytes.substr(2));
    // Cutting each unit to a char loses nothing here because the expected lines are plain ASCII.
    const std::string narrow(text.begin(), text.end());
    EXPECT_TRUE(HasShape(narrow, "####-##-## ##-##-## === Started setup ===\r\n"
                                 "####-##-## ##-##-## Exit code: 1603\r\n"))
        << narrow;

    // The file type program agrees.
    const std::string out = Root() + "file.out";
    std::string error;
    // With -b the program leaves the file name out of its answer, so the whole output can be
    // compared.
    ASSERT_TRUE(platform::sys::RunProcess(platform::sys::Current<platform::sys::ProcessLauncher>(),
                                          {"file", {"-b", path}, "", out}, error)
                    .Succeeded())
        << error;
    EXPECT_EQ(ReadFile(out), "Unicode text, UTF-16, little-endian text, with CRLF line terminators\n");
}

TEST_F(LogTest, TwoRunsOfOneSecondShareTheFileAndItsByteOrderMark) {
    // Two application objects with the same run name stand for two runs
    // started within the same second.
    CSetupApp second;
    ASSERT_EQ(second.GetRunName().size(), app->GetRunName().size());
    // Each object has its own descriptor on the same path. The first finds the file empty and
    // writes the mark; the second finds text in it and must not.
    SetupLog a, b;
    a.SetFolder(app->GetLogFolder());
    b.SetFolder(app->GetLogFolder());
    ASSERT_TRUE(a.LogLine("first run"));
    ASSERT_TRUE(b.LogLine("second run"));
    a.Close();
    ASSERT_TRUE(a.LogLine("first run again"));  // after CloseLog: opened again, appended
    const std::string bytes = ReadFile(app->GetLogFolder() + "/setup.log");
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // The search starts behind the mark. ASCII text encodes to no 0xFF byte, so a hit could only
    // be a second mark.
    EXPECT_EQ(bytes.find("\xFF\xFE", 2), std::string::npos);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"first run", "second run", "first run again"}));
}

TEST_F(LogTest, RussianAndChineseTextsRoundTrip) {
    const std::string russian = "Установка Taldrin 2026...";
    const std::string chinese = "正在安装 Taldrin 2026... 𠀀";  // one character beyond the basic plane
    ASSERT_TRUE(app->LogLine(russian));
    ASSERT_TRUE(app->LogLine(chinese));
    const std::u16string text = Utf16Bytes(ReadFile(app->GetLogFolder() + "/setup.log").substr(2));
    EXPECT_NE(text.find(u" Установка Taldrin 2026...\r\n"), std::u16string::npos);
    // U+20000 needs a surrogate pair: less 0x10000 it is 0x10000, whose upper ten bits give D840
    // and lower ten DC00. The leading blank is the one LogLine puts after the time.
    EXPECT_NE(text.find(u" 正在安装 Taldrin 2026... \xD840\xDC00\r\n"), std::u16string::npos);
}

TEST_F(LogTest, FourThreadsLeaveFourThousandWholeLines) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 1000; ++i) app->LogFormat("thread %d line %04d of the install worker", t, i);
        });
    for (std::thread& thread : threads) thread.join();
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 4000u);
    // The line number expected next from each thread. Lines of different threads may mix, but
    // within one thread they must run 0, 1, 2 and so on.
    int next[4] = {0, 0, 0, 0};
    for (const std::string& line : lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d of the install worker", &t, &i), 2) << line;
        ASSERT_TRUE(t >= 0 && t < 4);
        // sscanf answers 2 once both numbers are read, even if the rest of the line does not
        // match. Rebuilding the line from the numbers catches a torn or mixed tail.
        EXPECT_EQ(line, FormatString("thread %d line %04d of the install worker", t, i));
        EXPECT_EQ(i, next[t]++);  // each thread's lines in its own order
    }
}

TEST_F(LogTest, ALogThatCannotBeOpenedAnswersFalseAndTriesAgain) {
    // A plain file in the place of a parent folder makes creating the run's folder fail, so the
    // log cannot be opened.
    WriteFile("var/log/Kelvaran/Setup Log", "a file where the folder should be");
    EXPECT_FALSE(app->LogLine("lost"));
    std::filesystem::remove(Root() + "var/log/Kelvaran/Setup Log");
    EXPECT_TRUE(app->LogLine("kept"));
    // The refused line is not kept for later: just the one written after the obstacle is gone
    // appears.
    EXPECT_EQ(LogLines(), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace setup
