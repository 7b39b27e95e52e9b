// Answer-file profiles: the profile-string rules, damaged files, and writes
// that keep the rest of the file.
#include <gtest/gtest.h>

#include "profile.h"
#include "test_root.h"

namespace platform::sys {
namespace {

class ProfileTest : public testing::TestRoot {};

TEST_F(ProfileTest, ValuesFollowTheProfileStringRules) {
    // The file mixes CRLF and LF line ends and puts a byte-order mark before its first comment.
    // INSTALLDIR stands once in [other] and twice in [options], so a lookup that ignored the
    // section or took the last match would answer a wrong path.
    const std::string path = WriteFile("config.ini",
                                       "\xEF\xBB\xBF; answer file\r\n"
                                       "[other]\r\n"
                                       "INSTALLDIR=/elsewhere/\r\n"
                                       "[options]\r\n"
                                       "  InstallDir  =  /opt/Kelvaran/Taldrin 2026/  \r\n"
                                       "REGION=\"North America\"\n"
                                       "SERVERURL='srv:5115'\n"
                                       "SERVERNAME=\"half\n"
                                       "LANGUAGE=\n"
                                       "installdir=/second/\n"
                                       "# comment\n"
                                       "[OPTIONS]\n"
                                       "INSTALLMODE=3\n");
    Profile profile;
    FileError error;
    ASSERT_EQ(profile.Load(path, error), ReadStatus::Ok) << error.Message();
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"OPTIONS", "INSTALLDIR", "/opt/Kelvaran/Taldrin 2026/"},  // case, blanks; first of equal keys
        {"OPTIONS", "REGION", "North America"},                      // one pair of quotes stripped
        {"OPTIONS", "SERVERURL", "srv:5115"},
        {"OPTIONS", "SERVERNAME", "\"half"},                         // no pair: kept
        {"OPTIONS", "LANGUAGE", std::nullopt},                       // empty: not present
        {"OPTIONS", "INSTALLMODE", std::nullopt},                    // only the first section of a name counts
        {"other", "installdir", "/elsewhere/"},
        {"missing", "INSTALLDIR", std::nullopt},
    };
    // Get answers an optional, so "not present" and an empty text are different results.
    // "LANGUAGE=" must compare equal to nullopt, not to "".
    for (const Case& c : cases) EXPECT_EQ(profile.Get(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST_F(ProfileTest, ADamagedFileNamesItsLineAndLoadsNothing) {
    const std::string good = WriteFile("good.ini", "[OPTIONS]\nINSTALLMODE=1\n");
    // Lines count from 1, and reason is only a fragment of the expected message. The 2049
    // characters are one over the limit. The byte E9 announces a three-byte UTF-8 sequence, but
    // the line ends right after it.
    struct Case {
        std::string text;
        int line;
        std::string reason;
    } cases[] = {
        {"[OPTIONS]\nINSTALLMODE=2\njust words\n", 3, "neither a section"},
        {"[OPTIONS]\nINSTALLDIR=" + std::string(2049, 'x') + "\n", 2, "longer than 2048"},
        {"[OPTIONS]\nINSTALLMODE=2\nREGION=Europ\xE9\n", 3, "not UTF-8"},
        {"[OPTIONS\nINSTALLMODE=2\n", 1, "closing"},
        {"[OPTIONS]\n=2\n", 2, "no key"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFile("bad.ini", c.text);
        Profile profile;
        FileError error;
        // The same Profile first loads a good file, so that the failed load after it has contents
        // it could spoil.
        ASSERT_EQ(profile.Load(good, error), ReadStatus::Ok);
        EXPECT_EQ(profile.Load(path, error), ReadStatus::Damaged) << c.text.substr(0, 40);
        EXPECT_EQ(error.file, path);
        EXPECT_EQ(error.line, c.line) << error.Message();
        EXPECT_NE(error.Message().find(c.reason), std::string::npos) << error.Message();
        EXPECT_NE(error.Message().find(path + ", line " + std::to_string(c.line)), std::string::npos);
        // The first and third texts set INSTALLMODE=2 before their bad line. A load that stored
        // lines as it went would answer 2 here instead of 1.
        EXPECT_EQ(profile.Get("OPTIONS", "INSTALLMODE"), "1");  // the earlier contents stay
        // A failed load must also leave the damaged file as it was, byte for byte.
        EXPECT_EQ(ReadFile(path), c.text);
    }
    // 2048 characters (not bytes) are allowed.
    std::string longest;
    // Each ä takes two bytes, so the value has 4096 bytes but 2048 characters. A limit counted in
    // bytes would refuse it.
    for (int i = 0; i < 2048; ++i) longest += "\xC3\xA4";  // ä
    Profile profile;
    FileError error;
    EXPECT_EQ(profile.Load(WriteFile("long.ini", "[O]\nK=" + longest + "\n"), error), ReadStatus::Ok);
    EXPECT_EQ(profile.Get("O", "K"), longest);
}

TEST_F(ProfileTest, SetKeepsOtherLinesAndWritesValuesThatReadBackWhole) {
    // The comment, the blank line and the second section are there to show that a save carries
    // over what Set did not touch.
    const std::string path = WriteFile("config.ini", "; keep me\n[OPTIONS]\nlanguage=1031\n\n[OTHER]\nX=1\n");
    Profile profile;
    FileError error;
    std::string failure;
    ASSERT_EQ(profile.Load(path, error), ReadStatus::Ok);
    // The key is found without regard to case, and its line keeps the spelling of the file:
    // "language=1049", not "LANGUAGE=1049".
    ASSERT_TRUE(profile.Set("OPTIONS", "LANGUAGE", "1049", failure));
    // Outer blanks would be trimmed on reading, so this value has to be written inside double
    // quotes.
    ASSERT_TRUE(profile.Set("OPTIONS", "INSTALLDIR", " /opt/x/ ", failure));
    // The reader strips one pair of quotes, single ones too. The value needs a further double pair
    // around it, or it would read back as Asia.
    ASSERT_TRUE(profile.Set("OPTIONS", "REGION", "'Asia'", failure));
    ASSERT_TRUE(profile.Set("NEW", "A", "b", failure));
    // A line break would split the value over two lines of the file. This Set and the next, which
    // is one character too long, must fail without leaving a BAD key behind.
    EXPECT_FALSE(profile.Set("OPTIONS", "BAD", "two\nlines", failure));
    EXPECT_FALSE(profile.Set("OPTIONS", "BAD", std::string(2049, 'x'), failure));
    ASSERT_TRUE(profile.Save(path, failure)) << failure;
    // New keys go below the last filled line of their section, before the blank line that
    // separates it from [OTHER]. A section that does not exist yet is added at the end.
    EXPECT_EQ(ReadFile(path),
              "; keep me\n[OPTIONS]\nlanguage=1049\nINSTALLDIR=\" /opt/x/ \"\nREGION=\"'Asia'\"\n\n"
              "[OTHER]\nX=1\n[NEW]\nA=b\n");
    // A fresh Profile reads the saved file, so the answers come from the disk and not from what
    // Set left in memory.
    Profile again;
    ASSERT_EQ(again.Load(path, error), ReadStatus::Ok);
    EXPECT_EQ(again.Get("OPTIONS", "INSTALLDIR"), " /opt/x/ ");
    EXPECT_EQ(again.Get("OPTIONS", "REGION"), "'Asia'");
    EXPECT_EQ(again.Get("OPTIONS", "BAD"), std::nullopt);
    // Only the file itself is left: the private file was renamed into place.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Root())) ++files;
    EXPECT_EQ(files, 1);
}

// The reader skips one leading byte-order mark; a key that itself begins
// with U+FEFF must survive a save and a load.
TEST_F(ProfileTest, AKeyThatBeginsWithAByteOrderMarkReadsBackAfterASave) {
    const std::string mark = "\xEF\xBB\xBF";
    // The first mark belongs to the file and the second to the key. The two tabs follow the key's
    // mark, so they are not leading blanks and have to stay.
    const std::string path = WriteFile("config.ini", mark + mark + "\t\tKEY =1\n");
    Profile profile;
    FileError error;
    std::string failure;
    ASSERT_EQ(profile.Load(path, error), ReadStatus::Ok) << error.Message();
    ASSERT_TRUE(profile.Save(path, failure)) << failure;
    Profile again;
    ASSERT_EQ(again.Load(path, error), ReadStatus::Ok) << error.Message();
    // Text() must carry both marks. With only one written, the next load would take it for the
    // file's mark and the key would change its name.
    EXPECT_EQ(again.Text(), profile.Text());
    EXPECT_TRUE(again.Text().starts_with(mark + mark + "\t\tKEY"));
}

}  // namespace
}  // namespace platform::sys
