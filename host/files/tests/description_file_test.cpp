/*
 * The tests here write description texts to disk, read them through CFileCaseInformation and
 * compare the calculation input, the return values and the recorded messages with what each text
 * should give. GoodFile assembles a complete text from Kw lines, and Replace swaps or deletes one
 * line of it to produce a single fault. The fixture keeps one input across the reads of a test, so
 * a test can check what a later read replaces and what a failed read leaves alone. SplitField is
 * tested directly on strings, and the last test reads into a CalcState instead of the fixture's
 * input.
 */
#include "description_file.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "prompts.h"
#include "scratch_folder.h"
#include "text.h"

namespace host {
namespace {

using platform::TextView;

// A keyword line: the keyword padded with blanks to the value column 32.
std::string Kw(const std::string& keyword, const std::string& value) {
    std::string line = keyword;
    // Cuts as well as pads, so a keyword of more than 32 characters would lose its end. "-NUMBER
    // OF PARAMETERS:" has 22 characters, so ten blanks follow it and the value begins at index 32.
    // Searches further down for that keyword, ten blanks and "3" depend on this spacing.
    line.resize(32, ' ');
    return line + value + "\n";
}

// A well-formed file of 3 parameters, 2 options and 2 conditions.  Texts
// are Windows-1252 ("L\xE4nge" is "Länge").
std::string GoodFile(bool inch = true) {
    // The content line after -END OF INFORMATION is a trap: with the count at 3 it would be a
    // fourth parameter, so a reader that ran past the end would fail. The unit option stands after
    // the parameters it affects, so their lengths cannot be converted while their own lines are
    // being read. `inch` changes that option alone, from -1 to 0.
    return "Figure 001000, written for the tests\n" +
           Kw("-NUMBER OF PARAMETERS:", "99") +  // before the block: ignored
           Kw("-PROGRAM:", "") +
           Kw("-FILE BITMAP:", "Scheme 001000.bmp") +
           Kw("-FILE CALCULATE:", "Resources - Calculate libraries\\calc001000.dll") +
           "-FILE HELP:" + std::string(24, ' ') + "help.hlp\n" +  // value from column 32
           Kw("-COLORS:", "0 0 128, 255 255 192,255 0 0") +
           Kw("-NUMBER OF PARAMETERS:", "3") +
           Kw("-PARAMETER CONTENT:", "1a,\"A>0,B<2\",DECIMAL,2,L\xE4nge,L*UNITY,10,20,45.5,Arial,12") +
           Kw("-PARAMETER CONTENT:", "2, ,PRCDECM 3,1.5,Thickness,L*UNITY") +
           Kw("-PARAMETER CONTENT:", "3,,listing,2.9,Seam,\"at 0\xB0;at 90\xB0\"") +
           Kw("-NUMBER OF OPTIONS:", "2") +
           Kw("-OPTION CONTENT:", "10,,PRCINTG 4," + std::string(inch ? "-1" : "0") + ",Units,") +
           Kw("-OPTION CONTENT:", "11,,prcdiag -1f,3,Dialog,W*UNITY") +
           Kw("-NUMBER OF CONDITIONS:", "2") +
           Kw("-CONDITION CONTENT:", "\"L\xE4nge > 0, B > 0\",12") +
           Kw("-CONDITION CONTENT:", "Winkel < 90") +
           Kw("-END OF INFORMATION:", "") +
           Kw("-PARAMETER CONTENT:", "not read at all") +  // after the block: ignored
           "trailer\n";
}

// GoogleTest builds a new fixture object for each test, so no figure or message carries over
// between tests. Within one test, repeated Read calls share the input and the message list.
class DescriptionFileTest : public ::testing::Test {
protected:
    // The reader holds only a reference to the input, so the figure outlives it and has to be
    // freed here. As a destructor this also runs when a failed ASSERT leaves the test body early.
    ~DescriptionFileTest() override { FreeCalcInput(input); }

    // Each call makes a new reader on the shared input. A 0 can come from opening or from reading;
    // the message number tells which step failed.
    int Read(const std::string& bytes) {
        const std::string path = scratch.Write("figure.inf", bytes);
        CFileCaseInformation file(input);
        if (!file.OpenDescriptionFile(platform::FromUtf8(path))) return 0;
        return file.ReadDescriptionFile();
    }

    // Members are built in this order and destroyed in reverse: `prompts` must exist before
    // `usePrompts` takes it and must still exist when `usePrompts` goes.
    platform::testing::ScratchFolder scratch;
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> usePrompts{prompts};
    fw::CalcInput input{};
};

TEST_F(DescriptionFileTest, WellFormedFileFillsTheCalculationInput) {
    ASSERT_EQ(Read(GoodFile()), 1);
    EXPECT_TRUE(prompts.messages.empty());

    EXPECT_EQ(TextView(input.bitmapPath), u"Scheme 001000.bmp");
    EXPECT_EQ(TextView(input.pluginPath), u"Resources - Calculate libraries\\calc001000.dll");
    // "-FILE HELP:" has 11 characters and 24 blanks follow it, so the name starts at index 35. The
    // value is taken from index 32, which leaves three blanks in front.
    EXPECT_EQ(TextView(input.helpPath), u"   help.hlp");  // blanks kept
    // The first triple is colour 2, the second colour 1.
    EXPECT_EQ(input.colour2.blue, 128);
    EXPECT_EQ(input.colour1.red, 255);
    EXPECT_EQ(input.colour1.blue, 192);
    EXPECT_EQ(input.colour3.red, 255);
    EXPECT_EQ(input.colour3.green, 0);

    ASSERT_EQ(input.parameterCount, 3);
    const fw::ParameterRecord& p0 = input.parameters[0];
    // The id field is hexadecimal: "1a" is 26, not 1.
    EXPECT_EQ(p0.id, 0x1a);
    EXPECT_EQ(TextView(p0.visibility), u"A>0,B<2");  // quoted comma stays in the field
    EXPECT_EQ(p0.fieldType, fw::DECIMAL);
    EXPECT_EQ(p0.roleCode, 0);
    // The inch factor is the float 25.4f widened to double, about 25.3999996. A double 25.4 would
    // give 50.8, which is off by about 7.6e-7 and would fail both this check and the next.
    EXPECT_EQ(p0.value, 2 * double(25.4f));  // inch: 50.79999923706055
    EXPECT_NEAR(p0.value, 50.79999923706055, 1e-13);
    EXPECT_EQ(TextView(p0.name), u"Länge");
    EXPECT_EQ(TextView(p0.unit), u"L*UNITY");
    EXPECT_EQ(p0.choices, nullptr);
    // Fields 7 to 11 of a content line place the label: x, y, angle, font face and font height.
    // They may be missing: the second parameter ends after its unit and gets zero and an empty
    // face.
    EXPECT_EQ(p0.labelX, 10);
    EXPECT_EQ(p0.labelY, 20);
    EXPECT_EQ(p0.labelAngle, 45.5);
    EXPECT_EQ(TextView(p0.labelFontFace), u"Arial");
    EXPECT_EQ(p0.labelFontHeight, 12);

    const fw::ParameterRecord& p1 = input.parameters[1];
    EXPECT_EQ(p1.fieldType, fw::PRCDECM);
    EXPECT_EQ(p1.roleCode, fw::kRoleThickness);
    EXPECT_EQ(TextView(p1.visibility), u"");  // blanks before a field skipped
    EXPECT_EQ(p1.value, 1.5 * double(25.4f));
    EXPECT_EQ(p1.labelX, 0);
    EXPECT_EQ(TextView(p1.labelFontFace), u"");

    const fw::ParameterRecord& p2 = input.parameters[2];
    EXPECT_EQ(p2.fieldType, fw::LISTING);  // lower-case keyword
    EXPECT_EQ(p2.choiceIndex, 2);          // truncated
    // For a LISTING the sixth field holds the choices instead of a unit, so the unit stays empty.
    // The semicolons between the choices are kept in the text.
    EXPECT_EQ(TextView(p2.choices), u"at 0°;at 90°");
    EXPECT_EQ(TextView(p2.unit), u"");

    ASSERT_EQ(input.optionCount, 2);
    EXPECT_EQ(input.options[0].fieldType, fw::PRCINTG);
    // The 4 after PRCINTG is the role that marks the unit option. Its value -1 means inch and is
    // what caused the conversions checked above.
    EXPECT_EQ(input.options[0].roleCode, fw::kRoleUnitSystem);
    EXPECT_EQ(input.options[0].intValue, -1);
    EXPECT_EQ(input.options[1].fieldType, fw::PRCDIAG);
    // The role is hexadecimal and may carry a sign: "-1f" is -31.
    EXPECT_EQ(input.options[1].roleCode, -0x1f);
    EXPECT_EQ(input.options[1].choiceIndex, 3);
    EXPECT_EQ(TextView(input.options[1].choices), u"");  // allocated, left empty
    EXPECT_EQ(TextView(input.options[1].unit), u"W*UNITY");

    ASSERT_EQ(input.conditionCount, 2);
    // The quotes keep the comma inside the condition text, so 12 is still the second field.
    // Without that field the help context is 0, as the second condition shows.
    EXPECT_EQ(TextView(input.conditions[0].text), u"Länge > 0, B > 0");
    EXPECT_EQ(input.conditions[0].helpContext, 12);
    EXPECT_EQ(input.conditions[0].ok, 0);
    EXPECT_EQ(TextView(input.conditions[1].text), u"Winkel < 90");
    EXPECT_EQ(input.conditions[1].helpContext, 0);
}

// Conversion needs three things together: the inch option, a DECIMAL or PRCDECM type and the exact
// unit L*UNITY. The parameters fail on the unit, the type and the letter case in turn, and only
// the first option qualifies. It stands before the unit option, so options too are converted after
// that option is known.
TEST_F(DescriptionFileTest, OnlyLengthsAreConvertedAndOnlyInInchMode) {
    const std::string angles = Kw("-PROGRAM:", "") + Kw("-NUMBER OF PARAMETERS:", "3") +
                               Kw("-PARAMETER CONTENT:", "1,,DECIMAL,2,a,W*UNITY") +
                               Kw("-PARAMETER CONTENT:", "2,,INTEGER,2,b,L*UNITY") +
                               Kw("-PARAMETER CONTENT:", "3,,DECIMAL,2,c,l*unity") +
                               Kw("-NUMBER OF OPTIONS:", "2") +
                               Kw("-OPTION CONTENT:", "1,,DECIMAL,3,d,L*UNITY") +
                               Kw("-OPTION CONTENT:", "2,,PRCINTG 4,-1,Units,") +
                               Kw("-END OF INFORMATION:", "");
    ASSERT_EQ(Read(angles), 1);
    EXPECT_EQ(input.parameters[0].value, 2.0);
    EXPECT_EQ(input.parameters[1].intValue, 2);
    EXPECT_EQ(input.parameters[2].value, 2.0);  // the unit must match exactly
    EXPECT_EQ(input.options[0].value, 3 * double(25.4f));

    // The same first parameter as in the inch file, now with the unit option at 0, so the 2 stays
    // 2.
    ASSERT_EQ(Read(GoodFile(false)), 1);
    EXPECT_EQ(input.parameters[0].value, 2.0);
}

TEST_F(DescriptionFileTest, LineEndingsEmptyLinesAndEmptyTables) {
    // Carriage returns are dropped; an empty line is just an empty line and
    // does not end the file (everything after it would be lost otherwise).
    std::string crlf;
    // Puts a carriage return before every line feed. If the reader kept them, each would end up in
    // the last field of its line, which is why a unit and a path are compared below.
    for (char c : GoodFile()) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    ASSERT_EQ(Read(crlf), 1);
    EXPECT_EQ(TextView(input.parameters[0].unit), u"L*UNITY");
    EXPECT_EQ(TextView(input.pluginPath), u"Resources - Calculate libraries\\calc001000.dll");

    const std::string withGap = Kw("-PROGRAM:", "") + "\n\n" + Kw("-NUMBER OF PARAMETERS:", "0") +
                                Kw("-END OF INFORMATION:", "");
    // The input still holds the figure of the read before, so the null plug-in path also shows
    // that a successful read replaces the whole figure and does not merge into it.
    ASSERT_EQ(Read(withGap), 1);
    EXPECT_EQ(input.parameterCount, 0);
    EXPECT_EQ(input.parameters, nullptr);
    EXPECT_EQ(input.pluginPath, nullptr);

    // The last line may lack its line feed.
    std::string noFinalLf = Kw("-PROGRAM:", "") + "-END OF INFORMATION:";
    // This text has no count lines at all, and that is no error: the three counts are then 0.
    EXPECT_EQ(Read(noFinalLf), 1);
    EXPECT_TRUE(prompts.messages.empty());
}

// A count line starts its table again, and the number of content lines is compared with the latest
// count only. The count of 2 received one line, which would be too few, but the later count of 1
// replaces it before the check at the end. The second -PROGRAM likewise discards "old.bmp" and
// "first".
TEST_F(DescriptionFileTest, RepeatedProgramAndCountLinesStartAgain) {
    const std::string file = Kw("-PROGRAM:", "") + Kw("-FILE BITMAP:", "old.bmp") +
                             Kw("-NUMBER OF PARAMETERS:", "1") +
                             Kw("-PARAMETER CONTENT:", "1,,DECIMAL,1,first,") +
                             Kw("-PROGRAM:", "") +  // frees everything read so far
                             Kw("-NUMBER OF PARAMETERS:", "2") +
                             Kw("-PARAMETER CONTENT:", "1,,DECIMAL,1,dropped,") +
                             Kw("-NUMBER OF PARAMETERS:", "1") +  // a new table
                             Kw("-PARAMETER CONTENT:", "1,,DECIMAL,5,second,") +
                             Kw("-END OF INFORMATION:", "");
    ASSERT_EQ(Read(file), 1);
    EXPECT_EQ(input.bitmapPath, nullptr);
    ASSERT_EQ(input.parameterCount, 1);
    EXPECT_EQ(TextView(input.parameters[0].name), u"second");
    EXPECT_EQ(input.parameters[0].value, 5.0);
}

// Replaces the first line that contains `from` by `to` (no line feed).
std::string Replace(std::string file, const std::string& from, const std::string& to) {
    // `from` must occur in the file, because the line limits are worked out from its position.
    // Only the first match counts: "-NUMBER OF PARAMETERS:" alone would hit the ignored 99 line,
    // so callers add the blanks and the 3.
    const std::size_t at = file.find(from);
    // On the first line rfind finds no line feed and returns npos; adding 1 wraps it to 0, the
    // start of the file.
    const std::size_t begin = file.rfind('\n', at) + 1;
    const std::size_t end = file.find('\n', at) + 1;
    // An empty `to` removes the line together with its line feed, so no empty line stays behind.
    return file.replace(begin, end - begin, to.empty() ? "" : to + "\n");
}

TEST_F(DescriptionFileTest, EachFailureShowsItsMessageAndLoadsNothing) {
    // One character more than the 255 a path may have.
    const std::string longPath(256, 'x');
    struct Case {
        const char* why;
        std::string file;
        int message;  // 0: fails without a message
    } cases[] = {
        {"bitmap path beyond 255", Replace(GoodFile(), "-FILE BITMAP:", Kw("-FILE BITMAP:", longPath)), 10064},
        {"plug-in path beyond 255", Replace(GoodFile(), "-FILE CALC", Kw("-FILE CALCULATE:", longPath)), 10065},
        {"help path beyond 255", Replace(GoodFile(), "-FILE HELP:", Kw("-FILE HELP:", longPath)), 10066},
        {"two colours", Replace(GoodFile(), "-COLORS:", Kw("-COLORS:", "1 2 3, 4 5 6")), 10067},
        {"parameter count no number", Replace(GoodFile(), "-NUMBER OF PARAMETERS:          3", Kw("-NUMBER OF PARAMETERS:", "x")), 10068},
        {"parameter count negative", Replace(GoodFile(), "-NUMBER OF PARAMETERS:          3", Kw("-NUMBER OF PARAMETERS:", "-1")), 10068},
        {"parameter count huge", Replace(GoodFile(), "-NUMBER OF PARAMETERS:          3", Kw("-NUMBER OF PARAMETERS:", "10001")), 10068},
        {"option count no number", Replace(GoodFile(), "-NUMBER OF OPTIONS:", Kw("-NUMBER OF OPTIONS:", "")), 10069},
        {"option count huge", Replace(GoodFile(), "-NUMBER OF OPTIONS:", Kw("-NUMBER OF OPTIONS:", "2147483647")), 10069},
        {"condition count no number", Replace(GoodFile(), "-NUMBER OF CONDITIONS:", Kw("-NUMBER OF CONDITIONS:", "zwei")), 10070},
        {"condition count negative", Replace(GoodFile(), "-NUMBER OF CONDITIONS:", Kw("-NUMBER OF CONDITIONS:", "-5")), 10070},
        {"mixed-case type", Replace(GoodFile(), "PRCDECM 3", Kw("-PARAMETER CONTENT:", "2,,Decimal,1,x,")), 10071},
        {"dialog type in a parameter", Replace(GoodFile(), "PRCDECM 3", Kw("-PARAMETER CONTENT:", "2,,PRCDIAG,1,x,")), 10071},
        {"parameter without rule", Replace(GoodFile(), "PRCDECM 3", Kw("-PARAMETER CONTENT:", "2")), 10071},
        {"parameter without type", Replace(GoodFile(), "PRCDECM 3", Kw("-PARAMETER CONTENT:", "2,rule")), 10071},
        {"surplus parameter", Replace(GoodFile(), "-NUMBER OF PARAMETERS:          3", Kw("-NUMBER OF PARAMETERS:", "2")), 10071},
        {"parameter before its count", Replace(GoodFile(), "-FILE HELP:", Kw("-PARAMETER CONTENT:", "1,,DECIMAL,1,x,")), 10071},
        {"option without type", Replace(GoodFile(), "PRCINTG 4", Kw("-OPTION CONTENT:", "10,,,1,x,")), 10072},
        {"surplus option", Replace(GoodFile(), "-NUMBER OF OPTIONS:", Kw("-NUMBER OF OPTIONS:", "1")), 10072},
        {"surplus condition", Replace(GoodFile(), "-NUMBER OF CONDITIONS:", Kw("-NUMBER OF CONDITIONS:", "1")), 10073},
        {"fewer parameters", Replace(GoodFile(), "PRCDECM 3", ""), 10074},
        {"fewer options", Replace(GoodFile(), "prcdiag", ""), 10075},
        {"fewer conditions", Replace(GoodFile(), "Winkel", ""), 10076},
        {"block not closed", Replace(Replace(GoodFile(), "-END OF INFORMATION:", ""), "not read", ""), 10077},
        {"no end line: a trailing content line is surplus", Replace(GoodFile(), "-END OF INFORMATION:", ""), 10071},
        {"line over 510 bytes", Replace(GoodFile(), "-FILE HELP:", Kw("-FILE HELP:", std::string(479, 'y'))), 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A figure is loaded; a bad file must leave it as it was.
        FreeCalcInput(input);
        // Loaded anew for every case, so that the checks at the end of the loop compare with a
        // known figure even if an earlier case damaged it.
        ASSERT_EQ(Read(GoodFile()), 1);
        prompts.messages.clear();

        EXPECT_EQ(Read(c.file), 0);
        if (c.message) {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].captionId, 10061);
            EXPECT_EQ(prompts.messages[0].textId, c.message);
        } else {
            EXPECT_TRUE(prompts.messages.empty());
        }
        // Several cases fail only after some tables were read, such as the missing condition found
        // at the end. Unchanged counts and texts show that the new figure is built apart from the
        // target.
        ASSERT_EQ(input.parameterCount, 3);
        EXPECT_EQ(TextView(input.parameters[1].name), u"Thickness");
        EXPECT_EQ(input.optionCount, 2);
        EXPECT_EQ(input.conditionCount, 2);
        EXPECT_EQ(TextView(input.helpPath), u"   help.hlp");
    }
}

// The keyword column takes 32 bytes, so 478 more make exactly 510, line feed not counted. The case
// with 479 in the table above makes 511 and fails without a message.
TEST_F(DescriptionFileTest, LineOf510BytesIsStillRead) {
    const std::string file = Replace(GoodFile(), "-FILE HELP:", Kw("-FILE HELP:", std::string(478, 'y')));
    ASSERT_EQ(Read(file), 0);  // 478 characters are too long for a path ...
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].textId, 10066);  // ... but the line itself was read
}

TEST_F(DescriptionFileTest, MissingFileShowsMessage10062) {
    CFileCaseInformation file(input);
    EXPECT_EQ(file.OpenDescriptionFile(platform::FromUtf8(scratch.Path() + "missing.inf")), 0);
    EXPECT_EQ(prompts.TextIds(), std::vector<int>{10062});
    EXPECT_EQ(prompts.messages[0].captionId, 10061);
    // Reading without an open file returns 0 as well, so a caller that ignores the failed open
    // gets no figure.
    EXPECT_EQ(file.ReadDescriptionFile(), 0);
}

// The seven letters of a PRC keyword are followed by one separator of any kind and then the code.
// "PRCDECM:a" therefore gives 10, and "prcintg -4" keeps its sign.
TEST_F(DescriptionFileTest, RoleCodeNeedsItsSeparatorAndHexDigits) {
    struct Case {
        const char* typeField;
        int32_t type;
        int32_t role;
    } cases[] = {
        {"PRCDECM 4", fw::PRCDECM, 4},
        {"PRCDECM", fw::PRCDECM, 0},      // no code: role 0
        {"PRCDECM:a", fw::PRCDECM, 10},   // hexadecimal after any separator
        {"DECIMAL 4", fw::DECIMAL, 0},    // only PRC types carry a role
        {"prcintg -4", fw::PRCINTG, -4},
        {"INTEGER PRCLIST 5", fw::PRCLIST, 0},  // later keyword wins; 9th char is 'R'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeField);
        const std::string file = Kw("-PROGRAM:", "") + Kw("-NUMBER OF PARAMETERS:", "1") +
                                 Kw("-PARAMETER CONTENT:", std::string("1,,") + c.typeField + ",1,n,u") +
                                 Kw("-END OF INFORMATION:", "");
        ASSERT_EQ(Read(file), 1);
        EXPECT_EQ(input.parameters[0].fieldType, c.type);
        EXPECT_EQ(input.parameters[0].roleCode, c.role);
    }
}

// Converting a double outside the int range, or a NaN, to an integer is undefined in C++, so the
// reader has to limit the value first: 1e300 becomes the largest int32 and "nan" becomes 0.
TEST_F(DescriptionFileTest, OutOfRangeIntegerDefaultsAreClamped) {
    const std::string file = Kw("-PROGRAM:", "") + Kw("-NUMBER OF PARAMETERS:", "3") +
                             Kw("-PARAMETER CONTENT:", "1,,INTEGER,1e300,n,") +
                             Kw("-PARAMETER CONTENT:", "2,,INTEGER,-7.9,n,") +
                             Kw("-PARAMETER CONTENT:", "3,,LISTING,nan,n,a;b") +
                             Kw("-END OF INFORMATION:", "");
    ASSERT_EQ(Read(file), 1);
    EXPECT_EQ(input.parameters[0].intValue, 2147483647);
    EXPECT_EQ(input.parameters[1].intValue, -7);  // toward zero
    EXPECT_EQ(input.parameters[2].choiceIndex, 0);
}

// A comma at the end opens one more field: "a,b," has an empty third field and gives 1, while
// "a,b" has no third field and gives 0. Field numbers start at 1, so 0 is refused.
TEST(SplitFieldTest, FieldsBlanksQuotesAndMissingFields) {
    struct Case {
        const char16_t* text;
        int n;
        int result;
        const char16_t* field;
    } cases[] = {
        {u"a,b,c", 1, 1, u"a"},
        {u"a,  b c ,c", 2, 1, u"b c "},           // leading blanks only
        {u"a,\"x, y\",c", 2, 1, u"x, y"},         // quotes group and vanish
        {u"a,\"x, y\",c", 3, 1, u"c"},
        {u"a,b", 3, 0, u""},                      // a field before ends the text
        {u"a,b,", 3, 1, u""},                     // the wanted field may be empty
        {u"", 1, 1, u""},
        {u"a\"b,c\"d,e", 1, 1, u"ab,cd"},
        {u"a,b", 0, 0, u""},
    };
    for (const Case& c : cases) {
        // Starts with old text, so the cases that return 0 also prove that the destination is
        // emptied.
        std::u16string out = u"stale";
        EXPECT_EQ(CFileCaseInformation::SplitField(out, c.text, c.n), c.result)
            << platform::ToUtf8(c.text) << " #" << c.n;
        EXPECT_EQ(out, c.field) << platform::ToUtf8(c.text) << " #" << c.n;
    }
    std::u16string out;
    // The limit of 255 applies to what is copied, not to the scan: field 2 is still found behind
    // all 300 characters of field 1.
    CFileCaseInformation::SplitField(out, std::u16string(300, u'z') + u",b", 1);
    EXPECT_EQ(out.size(), 255u);
    CFileCaseInformation::SplitField(out, std::u16string(300, u'z') + u",b", 2);
    EXPECT_EQ(out, u"b");
}

TEST(CalcStateTest, FreeFigureTablesZeroesTheInput) {
    platform::RecordingPrompts prompts;
    platform::ScopedBackend<platform::Prompts> use(prompts);
    platform::testing::ScratchFolder scratch;
    CalcState state;
    // The reader keeps a reference to state.input, so `state` is declared first and outlives it.
    CFileCaseInformation file(state.input);
    ASSERT_EQ(file.OpenDescriptionFile(platform::FromUtf8(scratch.Write("f.inf", GoodFile()))), 1);
    ASSERT_EQ(file.ReadDescriptionFile(), 1);
    EXPECT_EQ(state.input.parameterCount, 3);
    state.FreeFigureTables();
    EXPECT_EQ(state.input.parameterCount, 0);
    EXPECT_EQ(state.input.parameters, nullptr);
    // The paths are cleared along with the tables and counts; the good file had set this one.
    EXPECT_EQ(state.input.pluginPath, nullptr);
    EXPECT_EQ(state.input.conditions, nullptr);
}

}  // namespace
}  // namespace host
