// Environment facts: the os-release record, architecture, computer name,
// language, nation and currency.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "environment.h"
#include "message_box.h"
#include "test_root.h"

namespace platform::sys {
namespace {

// The last two lines of the first record are a comment and a line without "="; both must be
// skipped without spoiling the fields before them.
TEST(EnvironmentTest, OsReleaseRecords) {
    const OsRelease debian = ParseOsRelease(
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
        "VERSION_CODENAME=bookworm\nID=debian\n# comment\nbroken line\n");
    EXPECT_EQ(debian.id, "debian");
    EXPECT_EQ(debian.name, "Debian GNU/Linux");
    EXPECT_EQ(debian.prettyName, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(debian.codename, "bookworm");
    // VERSION_ID has only a major number here, so the minor and patch numbers read as 0.
    EXPECT_EQ(std::tie(debian.major, debian.minor, debian.patch), std::make_tuple(12, 0, 0));

    // Covers the other ways to write a value: single quotes, no quotes, and backslash escapes
    // inside double quotes. The "04" in 22.04.3 must read as 4.
    const OsRelease quoted = ParseOsRelease("ID=ubuntu\nID_LIKE='debian'\nNAME=\"A \\\"q\\\" \\$x\"\nVERSION_ID=22.04.3\n");
    EXPECT_EQ(quoted.idLike, "debian");
    EXPECT_EQ(quoted.name, "A \"q\" $x");
    EXPECT_EQ(std::tie(quoted.major, quoted.minor, quoted.patch), std::make_tuple(22, 4, 3));

    // The Debian version file refines the record: 12.5 agrees with major 12, so the minor number
    // goes from 0 to 5.
    OsRelease point = debian;
    ApplyDebianVersion(point, "12.5\n");
    EXPECT_EQ(std::tie(point.major, point.minor), std::make_tuple(12, 5));
    // Neither text may change the record: the first has no number, and the second has major 11
    // where the record says 12.
    OsRelease other = debian;
    ApplyDebianVersion(other, "trixie/sid\n");
    ApplyDebianVersion(other, "11.9\n");
    EXPECT_EQ(std::tie(other.major, other.minor), std::make_tuple(12, 0));
}

TEST(EnvironmentTest, MachineAndLocaleFacts) {
    EXPECT_EQ(ArchitectureFromMachine("x86_64"), kArchitectureAmd64);
    EXPECT_EQ(ArchitectureFromMachine("aarch64"), kArchitectureArm64);
    EXPECT_EQ(ArchitectureFromMachine("i686"), kArchitectureX86);
    EXPECT_EQ(ArchitectureFromMachine("riscv64"), kArchitectureUnknown);
    // The name is cut at the first dot, put in capitals and limited to 15 characters:
    // "BUILD-SERVER-" takes 13, which leaves room for "NU".
    EXPECT_EQ(ComputerNameFromHost("build-server-number-seven.example.com"), "BUILD-SERVER-NU");
    EXPECT_EQ(ComputerNameFromHost("ws1"), "WS1");

    // Language and nation are looked up separately: hi_IN falls back to 1033, the language of the
    // C and POSIX rows, yet still has nation 113. The territory can decide the language, as pt_BR
    // and pt_PT show, and an encoding or "@euro" suffix must not disturb either lookup. Nation 0
    // is expected for real territories such as de_DE as well as for C.
    struct Case {
        const char* locale;
        int language;
        int nation;
    } cases[] = {
        {"de_DE.UTF-8", 1031, 0}, {"en_US.UTF-8", 1033, 244}, {"en_GB", 2057, 0},   {"fr_CA.UTF-8@euro", 1036, 39},
        {"es_MX", 1034, 166},     {"pt_BR.UTF-8", 1046, 32},  {"pt_PT", 2070, 0},   {"zh_CN.UTF-8", 2052, 45},
        {"ru_RU", 1049, 0},       {"hi_IN", 1033, 113},       {"C.UTF-8", 1033, 0}, {"POSIX", 1033, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(NationFromLocale(c.locale), c.nation) << c.locale;
    }
}

class SystemEnvironmentTest : public testing::TestRoot {};

TEST_F(SystemEnvironmentTest, FactsComeFromTheRootAndTheLocale) {
    WriteFile("etc/os-release", "ID=debian\nVERSION_ID=\"13\"\n");
    WriteFile("etc/debian_version", "13.1\n");
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the result does not depend
    // on the locale of the machine that runs the test. It is unset before the checks so that it
    // does not reach later tests in this process.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    const EnvironmentFacts facts = SystemEnvironment().Facts();
    unsetenv("LC_ALL");
    EXPECT_EQ(facts.os.id, "debian");
    // Needs both files: os-release alone would give 13.0, and the minor number 1 comes from
    // debian_version.
    EXPECT_EQ(std::tie(facts.os.major, facts.os.minor), std::make_tuple(13, 1));
    EXPECT_EQ(facts.uiLanguage, 1031);
    EXPECT_EQ(facts.currencySymbol, "\xE2\x82\xAC");  // the German locale is installed with the build tools
    EXPECT_FALSE(facts.isDomainMember);
    // The name depends on the host, so only its bounds can be checked.
    EXPECT_FALSE(facts.computerName.empty());
    EXPECT_LE(facts.computerName.size(), 15u);
    EXPECT_EQ(facts.tempFolder.back(), '/');
    // The module path is that of the running test program, so renaming the test binary breaks this
    // check.
    EXPECT_NE(facts.modulePath.find("platform_system_tests"), std::string::npos);
}

// The default-button flag selects by position: the second button of Abort/Retry/Ignore is Retry,
// and the third of Yes/No/Cancel is Cancel. Without the flag the first button counts.
TEST(MessageBoxTest, DefaultAnswersAndButtons) {
    using namespace box;
    struct Case {
        unsigned type;
        int answer;
    } cases[] = {
        {kOk | kIconWarning, answer::kOk},
        {kOkCancel | kIconWarning | kDefaultButton2, answer::kCancel},
        {kYesNo | kIconQuestion, answer::kYes},
        {kYesNoCancel | kIconWarning, answer::kYes},
        {kYesNoCancel | kDefaultButton3, answer::kCancel},
        {kRetryCancel | kIconError, answer::kRetry},
        {kAbortRetryIgnore | kDefaultButton2, answer::kRetry},
        {kYesNo | kDefaultButton3, answer::kYes},  // no third button: the first
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultAnswer(c.type), c.answer) << std::hex << c.type;
    EXPECT_EQ(BoxIcon(0x33), kIconWarning);
    // Unattended, a Retry/Cancel box never answers Retry (it would repeat
    // the failure forever); other boxes keep their default.
    EXPECT_EQ(UnattendedAnswer(kRetryCancel | kIconError), answer::kCancel);
    EXPECT_EQ(UnattendedAnswer(kYesNoCancel | kIconWarning), answer::kYes);

    ScriptedMessageBoxes scripted;
    scripted.answers = {answer::kNo};
    EXPECT_EQ(scripted.Show("a", "c", kYesNo), answer::kNo);
    // The second button of a Yes/No box is No, so the expected answer comes from the flag and not
    // from the script.
    EXPECT_EQ(scripted.Show("b", "c", kYesNo | kDefaultButton2), answer::kNo);  // script used up: default
    // Both boxes are recorded, scripted or not. The check must stop the test on failure because
    // the next line reads element 1.
    ASSERT_EQ(scripted.shown.size(), 2u);
    EXPECT_EQ(scripted.shown[1].text, "b");
}

}  // namespace
}  // namespace platform::sys
