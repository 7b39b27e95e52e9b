// The frame's logic that needs no window: the command line, the one-entry
// catalogue, visibility rules, choices, units and the editors' number texts.
#include "app.h"
#include "catalogue.h"
#include "host/ui/conditions.h"
#include "host/ui/tests/support.h"
#include "value_rules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ui;
using uitest::Rec;

namespace {

// One command line with its complete outcome, defaults included, so a row also pins the settings
// that its line leaves out.
struct CommandLineCase {
    const char* line;
    const char* why;
    bool hasFigure;
    int punch, powder, detail, caller;
    const char* translation;
    int inch;
};

// Semicolons part the fields: figure, punch, powder, detail, caller, language, inch. Empty fields
// are dropped before counting, so in ";;5" the 5 becomes the punch method and powder keeps its
// default 2. A field that is present but unreadable gives 0 instead of the default, as "abc" does
// for powder.
TEST(CommandLine, FieldsGiveTheSettings) {
    const CommandLineCase cases[] = {
        {"", "no command line: defaults", false, 1, 2, 0, 0, "", 0},
        {"Rohr,rohr.inf", "only the figure", true, 1, 2, 0, 0, "", 0},
        {"\"A, B\",a.inf,IDI_X;3;4;1;1234;de;1", "every field", true, 3, 4, 1, 1234, "PlenixParameter.de.resx", 1},
        {"Rohr,rohr.inf;;5", "an empty field does not count", true, 5, 2, 0, 0, "", 0},
        {"Rohr,rohr.inf;  7x;abc", "leading blanks, trailing garbage, garbage", true, 7, 0, 0, 0, "", 0},
        {"Rohr,rohr.inf;1;2;0;0;en;1abc", "only the first character of field 7", true, 1, 2, 0, 0,
         "PlenixParameter.en.resx", 1},
        {"Rohr,rohr.inf;1;2;x1;-5;fr;0", "detail needs a leading 1", true, 1, 2, 0, -5, "PlenixParameter.fr.resx", 0},
        {"Rohr,rohr.inf;1;2;0;0;../x;0", "a language with a path separator gives no translation", true, 1, 2, 0, 0,
         "", 0},
        {"Rohr,rohr.inf;99999999999;2", "an overflowing number saturates", true, 2147483647, 2, 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const CommandLineSettings s = ParseCommandLine(QString::fromUtf8(c.line));
        EXPECT_EQ(s.hasFigureField, c.hasFigure);
        EXPECT_EQ(s.punchMarkingMethod, c.punch);
        EXPECT_EQ(s.powderMarkingMethod, c.powder);
        EXPECT_EQ(s.detailFlag, c.detail);
        EXPECT_EQ(s.callerWindow, c.caller);
        EXPECT_EQ(s.translationFileName, QString::fromUtf8(c.translation));
        EXPECT_EQ(s.inchFlag, c.inch);
    }
}

// The limit applies to the whole file name: "PlenixParameter." has 16 characters and ".resx" 5, so
// 490 letters make 511, which is still accepted, while 500 letters make 521 and give an empty
// name.
TEST(CommandLine, LongLanguageGivesNoTranslation) {
    const QString language(500, u'x');
    EXPECT_TRUE(ParseCommandLine("R,r.inf;1;2;0;0;" + language).translationFileName.isEmpty());
    EXPECT_EQ(ParseCommandLine("R,r.inf;1;2;0;0;" + QString(490, u'x')).translationFileName.size(), 511);
}

// Only 1 to 6 pass unchanged; 0 and 7 test both edges of that range.
TEST(CommandLine, MarkingMethodsOutsideTheRangeCountAsOne) {
    for (int m : {0, 7, 9, -1}) EXPECT_EQ(UsableMarkingMethod(m), 1) << m;
    for (int m = 1; m <= 6; ++m) EXPECT_EQ(UsableMarkingMethod(m), m);
}

// An unquoted figure name with a blank arrives as several arguments; joining them with one blank
// restores the line that ParseCommandLine expects.
TEST(CommandLine, SeveralArgumentsAreOneLine) {
    EXPECT_EQ(JoinArguments({"Rohr", "rund,rohr.inf;3"}), "Rohr rund,rohr.inf;3");
}

TEST(Catalogue, OneEntryFromTheFirstField) {
    uitest::RecordingPrompts prompts;
    // The recorder stands in for the message display, so the test can check that no message was
    // raised. It is a local object and has to be taken out again at the end of the test.
    platform::Install<platform::Prompts>(&prompts);
    Catalogue c;
    ASSERT_TRUE(BuildSingleVariantCatalogue(c, "Rohr,rohr.inf"));
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].displayName, "Rohr");
    EXPECT_EQ(c.entries[0].descriptionPath, "rohr.inf");
    EXPECT_EQ(c.entries[0].iconName, "IDI_DEFAULTVARIANT");
    EXPECT_EQ(c.entries[0].levelMarker, 0);
    EXPECT_EQ(c.iconLibraryPath, "ZephPlenix Icons Summary.dll");
    EXPECT_EQ(QSize(c.smallIconWidth, c.smallIconHeight), QSize(16, 16));
    EXPECT_EQ(QSize(c.largeIconWidth, c.largeIconHeight), QSize(96, 48));

    // The same catalogue is filled again on purpose: the new entry must stand at index 0, not
    // behind the old one. Quotes keep the comma inside the name, and the blank before the path is
    // dropped.
    ASSERT_TRUE(BuildSingleVariantCatalogue(c, "\"Rohr, rund\", rohr.inf,IDI_X"));
    EXPECT_EQ(c.entries[0].displayName, "Rohr, rund");
    EXPECT_EQ(c.entries[0].descriptionPath, "rohr.inf");
    EXPECT_EQ(c.entries[0].iconName, "IDI_X");

    // Overlong pieces are cut without a message: 200 characters become 127 for name and path, 100
    // become 63 for the icon.
    ASSERT_TRUE(BuildSingleVariantCatalogue(c, QString(200, u'n') + "," + QString(200, u'p') + "," + QString(100, u'i')));
    EXPECT_EQ(c.entries[0].displayName.size(), 127);
    EXPECT_EQ(c.entries[0].descriptionPath.size(), 127);
    EXPECT_EQ(c.entries[0].iconName.size(), 63);
    EXPECT_TRUE(prompts.shown.empty());
    platform::Install<platform::Prompts>(nullptr);
}

// When 400,250 does not fit, the window is centred in the available area, whose origin counts:
// below the panel y is 30 + (738 - 700) / 2 = 49, and on the second screen x is 1920 + (1280 -
// 1200) / 2 = 1960. A side that is too short shrinks the window to the area.
TEST(MainWindow, PlacedInsideTheAvailableArea) {
    const struct {
        QRect available, place;
        const char* why;
    } cases[] = {
        {{0, 0, 1920, 1080}, {400, 250, 1200, 700}, "400,250 with 1200 x 700 fits"},
        {{0, 0, 1600, 950}, {400, 250, 1200, 700}, "fits to the pixel"},
        {{0, 0, 1366, 768}, {83, 34, 1200, 700}, "too far right and down: centred"},
        {{0, 30, 1366, 738}, {83, 49, 1200, 700}, "below a panel"},
        {{1920, 0, 1280, 1024}, {1960, 162, 1200, 700}, "a second screen right of the first"},
        {{0, 0, 1024, 600}, {0, 0, 1024, 600}, "smaller than the window: the whole area"},
        {{0, 0, 1280, 650}, {40, 0, 1200, 650}, "too low: as high as the area"},
    };
    for (const auto& c : cases) EXPECT_EQ(MainWindowPlace(c.available), c.place) << c.why;
}

TEST(Catalogue, FirstFieldWithoutDescriptionFileFails) {
    uitest::RecordingPrompts prompts;
    platform::Install<platform::Prompts>(&prompts);
    Catalogue c;
    // Without a comma there is no description path: the build fails, leaves the catalogue empty
    // and raises exactly one message.
    EXPECT_FALSE(BuildSingleVariantCatalogue(c, "Rohr"));
    EXPECT_TRUE(c.entries.empty());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], std::make_pair(10031, 10042));
    platform::Install<platform::Prompts>(nullptr);
}

// ---- visibility rules --------------------------------------------------

class Rules : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameter id 0x10 with choice 1, parameter id 0x1A with choice 2,
        // options id 3 with choice 0 (twice, linked).
        uitest::MakeInput(in, {{.type = fw::LISTING, .choice = 1, .choices = u"a|b|", .id = 0x10},
                               {.type = fw::LISTING, .choice = 2, .choices = u"a|b|c|", .id = 0x1A}},
                          {{.type = fw::LISTING, .choice = 0, .choices = u"x|y|", .id = 3},
                           {.type = fw::LISTING, .choice = 0, .choices = u"x|y|", .id = 3}});
    }
    // MakeInput and FreeCalcInput form a pair around each test, so a test may change the records
    // without affecting the next one.
    void TearDown() override { host::FreeCalcInput(in); }
    fw::CalcInput in{};
};

TEST_F(Rules, Table) {
    struct Case {
        const char* rule;
        // The list the rule itself belongs to, not the one its terms read: a PAR term looks up a
        // parameter even in an option's rule. The owner decides what # means.
        ListKind owner;
        bool shown;
        const char* why;
    };
    // All readable terms must hold together. In "PAR:0x10 = 1 PAR:0x10#0 PAR:0x1A = 0" the first
    // holds, the second is skipped for its missing blanks, and the third compares choice 2 with 0,
    // so the entry is hidden.
    const Case cases[] = {
        {"", ListKind::Parameters, true, "no rule"},
        {"Always visible", ListKind::Parameters, true, "mixed case is no keyword, no term"},
        {"Hidden", ListKind::Parameters, true, "mixed case Hidden shows"},
        {"HIDDEN", ListKind::Parameters, false, "HIDDEN hides"},
        {"hidden", ListKind::Options, false, "hidden hides"},
        {"ALWAYS HIDDEN", ListKind::Parameters, true, "ALWAYS wins"},
        {"always PAR:0x10 = 0", ListKind::Parameters, true, "always wins over a failing term"},
        {"par:0x10 = 0", ListKind::Parameters, true, "lower-case prefix is no term"},
        {"PAR:0x1A = 2 OPT:0x3 = 0", ListKind::Parameters, true, "both terms hold"},
        {"PAR:0x1A = 2 OPT:0x3 = 1", ListKind::Parameters, false, "the option term fails"},
        {"PAR:0x1a = 1", ListKind::Parameters, false, "hex id in lower case, choice differs"},
        {"PAR:0x10 # 1", ListKind::Options, false, "not-equal in an option rule: equal hides"},
        {"PAR:0x10 # 0", ListKind::Options, true, "not-equal in an option rule: different shows"},
        {"PAR:0x10 # 1", ListKind::Parameters, true, "in a parameter rule # is an equality"},
        {"PAR:0x10 # 0", ListKind::Parameters, false, "in a parameter rule # is an equality (fails)"},
        {"OPT:0x3 # 0", ListKind::Options, true, "an option term ignores its operator"},
        {"PAR:0x77 = 5", ListKind::Parameters, true, "an id no record has holds"},
        {"PAR:0x10#0", ListKind::Parameters, true, "unreadable term without blanks is ignored"},
        {"PAR:0x10 =", ListKind::Options, true, "term without value is ignored"},
        {"PAR:0x10 = 1 PAR:0x10#0 PAR:0x1A = 0", ListKind::Parameters, false, "readable terms still count"},
        {"PAR:0x10 = -1", ListKind::Parameters, false, "negative value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(IsRuleVisible(in, QString::fromUtf8(c.rule), c.owner), c.shown) << c.rule;
    }
}

TEST_F(Rules, OneLinkedRecordOffTheValueFailsTheTerm) {
    // The two records of id 3 now hold 1 and 0. A term needs every record of its id to match, so
    // neither value satisfies it.
    in.options[1].choiceIndex = 1;
    EXPECT_FALSE(IsRuleVisible(in, "OPT:0x3 = 0", ListKind::Parameters));
    EXPECT_FALSE(IsRuleVisible(in, "OPT:0x3 = 1", ListKind::Parameters));
}

TEST_F(Rules, LinkedRecordsTakeTheEditedValues) {
    in.options[0].choiceIndex = 1;
    in.options[0].value = 2.5;
    in.options[0].intValue = 7;
    // The record at the given index is the source; others of the same list with the same id
    // receive its choice, decimal and integer value.
    CopyToLinked(in, ListKind::Options, 0);
    EXPECT_EQ(in.options[1].choiceIndex, 1);
    EXPECT_EQ(in.options[1].value, 2.5);
    EXPECT_EQ(in.options[1].intValue, 7);
    // Parameters with other ids stay.
    in.parameters[0].choiceIndex = 0;
    // The ids 0x10 and 0x1A differ, so the second parameter keeps the choice 2 from SetUp.
    CopyToLinked(in, ListKind::Parameters, 0);
    EXPECT_EQ(in.parameters[1].choiceIndex, 2);
}

// Indexes start at 0, and an index outside the text gives an empty string. A last piece without
// its closing bar can still be read. Counting stops at the first empty piece, so "a||c|" has one
// choice.
TEST(Choices, PiecesOfTheChoicesText) {
    EXPECT_EQ(ChoiceText(0, "a|b|c|"), "a");
    EXPECT_EQ(ChoiceText(2, "a|b|c|"), "c");
    EXPECT_EQ(ChoiceText(3, "a|b|c|"), "");
    EXPECT_EQ(ChoiceText(-1, "a|b|c|"), "");
    EXPECT_EQ(ChoiceText(2, "a||c|"), "");
    EXPECT_EQ(ChoiceText(1, "a|b"), "b");
    EXPECT_EQ(CountChoices("a|b|c|"), 3);
    EXPECT_EQ(CountChoices("a||c|"), 1);
    EXPECT_EQ(CountChoices(""), 0);
}

// The factor is 25.4 in single precision widened to double, hence the exact comparison. It needs a
// negative unit system, a decimal type and a text for a length; if one is missing the factor is 1.
TEST(Units, InchFactorOnlyForLengthDecimals) {
    EXPECT_EQ(ConversionFactor(-1, fw::DECIMAL, "L*UNITY"), 25.399999618530273);
    EXPECT_EQ(ConversionFactor(-2, fw::PRCDECM, "L*UNITY"), 25.399999618530273);
    EXPECT_EQ(ConversionFactor(0, fw::DECIMAL, "L*UNITY"), 1.0);
    EXPECT_EQ(ConversionFactor(-1, fw::DECIMAL, "W*UNITY"), 1.0);
    EXPECT_EQ(ConversionFactor(-1, fw::INTEGER, "L*UNITY"), 1.0);
    fw::CalcInput in{};
    uitest::MakeInput(in, {}, {{.type = fw::PRCINTG, .intValue = 5, .role = 1}, {.type = fw::PRCINTG, .intValue = -1, .role = -4},
                              {.type = fw::PRCINTG, .intValue = -2, .role = 4}});
    // The -1 comes from the second option, with role -4; the 5 under role 1 is passed over, and
    // the later -2 under role 4 does not replace it.
    EXPECT_EQ(UnitSystem(in), -1);
    host::FreeCalcInput(in);
    // A freed input has no options left and reads as 0, the system for which the factor is 1.
    EXPECT_EQ(UnitSystem(in), 0);
}

// FormatFixed3 keeps three decimals even when they are zeros, which also hides the inexact inch
// factor: 254 divided by it is slightly above 10. FormatShort keeps six significant digits, drops
// trailing zeros and turns to an exponent for tiny numbers.
TEST(Numbers, TextsOfTheListsAndEditors) {
    EXPECT_EQ(FormatFixed3(12.3456), "12.346");
    EXPECT_EQ(FormatFixed3(254.0 / 25.399999618530273), "10.000");
    EXPECT_EQ(FormatShort(12.345678), "12.3457");
    EXPECT_EQ(FormatShort(10.0), "10");
    EXPECT_EQ(FormatShort(1e-7), "1e-07");
    EXPECT_EQ(FormatInt(-42), "-42");
}

TEST(Numbers, EditorTextsReadWholeOrNotAtAll) {
    struct Case {
        const char* text;
        bool reads;
        double value;
    };
    const Case decimals[] = {{"12.5", true, 12.5}, {"12,5", true, 12.5},  {" -3 ", true, -3},
                             {"+4", true, 4},      {"1e3", true, 1000},   {"12abc", false, 0},
                             {"abc", false, 0},    {"", false, 0},        {"1.2.3", false, 0},
                             {"inf", false, 0},    {"nan", false, 0},     {"12 5", false, 0}};
    for (const Case& c : decimals) {
        // The marker -99 shows that a rejected text leaves the caller's variable untouched.
        double v = -99;
        EXPECT_EQ(ParseDecimal(c.text, &v), c.reads) << c.text;
        EXPECT_EQ(v, c.reads ? c.value : -99) << c.text;
    }
    // In inch mode the converted value must be finite too.
    const Case inches[] = {{"10", true, 10 * kInchFactor}, {"1e306", true, 1e306 * kInchFactor},
                           {"1e308", false, 0}, {"-1.7e308", false, 0}};
    // The third argument multiplies the number read, and the product is checked as well: 1e308 is
    // a valid double by itself but overflows once converted, so it is refused.
    for (const Case& c : inches) {
        double v = -99;
        EXPECT_EQ(ParseDecimal(c.text, &v, kInchFactor), c.reads) << c.text;
        EXPECT_EQ(v, c.reads ? c.value : -99) << c.text;
    }
    // Unlike a number on the command line, one too large for an int is refused here, not
    // saturated.
    const Case integers[] = {{"5", true, 5}, {" -7", true, -7}, {"5.5", false, 0}, {"x", false, 0},
                             {"99999999999", false, 0}};
    for (const Case& c : integers) {
        int v = -99;
        EXPECT_EQ(ParseInteger(c.text, &v), c.reads) << c.text;
        EXPECT_EQ(v, c.reads ? int(c.value) : -99) << c.text;
    }
}

// ---- condition help --------------------------------------------------------

TEST(ConditionHelp, FileOfTheLanguage) {
    QTemporaryDir dir;
    // The trailing slash is needed because the expected paths are the folder and the file name
    // simply put together.
    const QString folder = dir.path() + "/";
    // An empty file is enough, as the lookup is tested only for which file it picks. The files are
    // created step by step, since each new one may change the answer.
    auto touch = [&](const char* name) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch("ZephPlenix Conditions Summary.en.HLP");
    QString path;
    ASSERT_TRUE(GetConditionsHelpPath(folder, "PlenixParameter.de.resx", &path));
    EXPECT_EQ(path, folder + "ZephPlenix Conditions Summary.en.HLP") << "no German file: English";
    touch("ZephPlenix Conditions Summary.de.HLP");
    ASSERT_TRUE(GetConditionsHelpPath(folder, "PlenixParameter.de.resx", &path));
    EXPECT_EQ(path, folder + "ZephPlenix Conditions Summary.de.HLP");
    touch("ZephPlenix Conditions Summary.deu.HLP");
    ASSERT_TRUE(GetConditionsHelpPath(folder, "PlenixParameter.deu.resx", &path));
    EXPECT_EQ(path, folder + "ZephPlenix Conditions Summary.en.HLP") << "three letters: English";
    ASSERT_TRUE(GetConditionsHelpPath(folder, "", &path));
    EXPECT_EQ(path, folder + "ZephPlenix Conditions Summary.en.HLP");
    // Without a folder the lookup fails, even though no language is asked for either.
    EXPECT_FALSE(GetConditionsHelpPath("", "", &path));
}

// The four icons combine two yes/no facts: a first argument of 0 adds 1, and a second argument
// other than 0 adds 2, so (0, 12) gives 3.
TEST(ConditionHelp, IconOfACondition) {
    EXPECT_EQ(ConditionImage(1, 0), 0);
    EXPECT_EQ(ConditionImage(0, 0), 1);
    EXPECT_EQ(ConditionImage(1, 12), 2);
    EXPECT_EQ(ConditionImage(0, 12), 3);
}

}  // namespace
