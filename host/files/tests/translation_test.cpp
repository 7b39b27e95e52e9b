/*
 * Checks how an XML translation file replaces terms in three places: the names and conditions of a
 * figure's input, interface strings fetched by number, and listing terms fetched by their text.
 * The tests write XML into a scratch folder and load it with ReadTranslationFile, or query a
 * TranslationDocument directly. Loaded terms and gMarkingMethods outlive a single test, so the
 * fixture resets them before and after. A file that cannot be parsed must leave the input alone.
 */
#include "translation.h"

#include <string>

#include <gtest/gtest.h>

#include "calc_state.h"
#include "scratch_folder.h"
#include "text.h"

namespace host {
namespace {

using platform::TextView;

// Name and value go in unescaped, so a caller can pass entities or broken bytes on purpose.
std::string Data(const std::string& name, const std::string& value) {
    return "  <data name=\"" + name + "\" xml:space=\"preserve\"><value>" + value + "</value></data>\n";
}

std::string Resx(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n"
           "  <resheader name=\"resmimetype\"><value>text/microsoft-resx</value></resheader>\n" +
           items + "</root>\n";
}

// An entry without a value is passed over, and of several with one the first wins, so "Error"
// becomes "Fehler" and not "Zweiter".
const std::string kGerman = Resx(
    Data("geometry", "falsch") +                       // case matters
    Data(" Geometry\t", "Geometrie") +                 // blanks around the name
    "  <data name=\"Error\"><comment>no value</comment></data>\n" +
    Data("Error", "Fehler") +                          // the later one is used
    Data("Error", "Zweiter") +
    Data("Breite", "Width") + Data("Units", "Einheiten") + Data("B > 0", " B größer 0 ") +
    Data("Yes", "Ja") + Data("Inkjet Marking", "Tintenstrahl") + Data("at 0°", "bei 0°") +
    Data("Nobody", "nie benutzt") + "  <other name=\"No\"><value>Nein</value></other>\n");

class TranslationTest : public ::testing::Test {
protected:
    TranslationTest() {
        // Terms read by an earlier test would otherwise still be in force here.
        ClearTranslatedTerms();
        gMarkingMethods = MarkingMethods{};
        input.parameterCount = 2;
        input.parameters = new fw::ParameterRecord[2]();
        input.parameters[0].name = platform::NewText(kNameChars, u"Breite");
        input.parameters[1].name = platform::NewText(kNameChars, u"");
        input.optionCount = 1;
        input.options = new fw::OptionRecord[1]();
        input.options[0].name = platform::NewText(kNameChars, u"  Units ");
        input.conditionCount = 1;
        input.conditions = new fw::ConditionRecord[1]();
        input.conditions[0].text = platform::NewText(kConditionChars, u"B > 0");
    }
    ~TranslationTest() override {
        FreeCalcInput(input);
        ClearTranslatedTerms();
        gMarkingMethods = MarkingMethods{};
    }
    std::u16string File(const std::string& name, const std::string& bytes) {
        return platform::FromUtf8(scratch.Write(name, bytes));
    }
    static std::u16string Term(int id) {
        // The marker tells a lookup that left the text alone from one that set it.
        std::u16string text = u"(unchanged)";
        LoadInterfaceString(text, id);
        return text;
    }
    static std::u16string Listing(std::u16string text) {
        TranslateListingTerm(text);
        return text;
    }

    platform::testing::ScratchFolder scratch;
    fw::CalcInput input{};
};

TEST_F(TranslationTest, WithoutAFileTheStringTableServes) {
    std::u16string text = u"kept";
    EXPECT_EQ(LoadInterfaceString(text, 1001), 1);
    EXPECT_EQ(text, u"Taldrin Plenix Macro");
    text = u"kept";
    // The result 0 goes with an untouched text, so a caller keeps what it had.
    EXPECT_EQ(LoadInterfaceString(text, 2003), 0);  // toolbar buttons stay without text
    EXPECT_EQ(text, u"kept");
    EXPECT_EQ(Term(10162), u"Geometry");
    EXPECT_EQ(Listing(u"Yes"), u"Yes");
}

TEST_F(TranslationTest, ReplacesNamesInterfaceAndListingTerms) {
    ASSERT_EQ(ReadTranslationFile(File("PlenixParameter.de.resx", kGerman), &input), 1);

    EXPECT_EQ(TextView(input.parameters[0].name), u"Width");
    EXPECT_EQ(TextView(input.parameters[1].name), u"");
    EXPECT_EQ(TextView(input.options[0].name), u"Einheiten");     // the term is trimmed
    EXPECT_EQ(TextView(input.conditions[0].text), u" B größer 0 ");  // the value is not

    EXPECT_EQ(Term(10162), u"Geometrie");
    EXPECT_EQ(Term(10164), u"Fehler");
    EXPECT_EQ(Term(10163), u"Technology");  // English default once a file was read
    // The same number gave no text before a file was read. The file has no entry for it, so this
    // is a built-in default.
    EXPECT_EQ(Term(2003), u"Scheme");
    EXPECT_EQ(Term(10083), u"Diese Datei enthält die Parameter für ein anderes Makro.");

    std::u16string text = u"Yes";
    EXPECT_EQ(TranslateListingTerm(text), 1);
    EXPECT_EQ(text, u"Ja");
    EXPECT_EQ(Listing(u"at 0°"), u"bei 0°");
    EXPECT_EQ(Listing(u"No"), u"No");  // only "data" elements count
    // A figure's own choice term, none of the host's listing terms, is
    // translated by the file as well; a term the file lacks stays.
    text = u"Nobody";
    // The result says whether the text was replaced, which the text alone cannot show when a
    // translation equals its term.
    EXPECT_EQ(TranslateListingTerm(text), 1);
    EXPECT_EQ(text, u"nie benutzt");
    text = u"Niemand";
    EXPECT_EQ(TranslateListingTerm(text), 0);
    EXPECT_EQ(text, u"Niemand");
}

TEST_F(TranslationTest, MarkingMethodsNameTheCommandLineMethods) {
    // A null input is allowed: only the interface and listing terms are loaded then.
    ASSERT_EQ(ReadTranslationFile(File("t.resx", kGerman), nullptr), 1);
    // The two listing terms act as slots for the chosen methods. Method 3 is "Inkjet Marking",
    // which the file translates; method 5 is "Laser Marking", which it lacks, so the English name
    // is used.
    gMarkingMethods.punch = 3;
    gMarkingMethods.powder = 5;
    EXPECT_EQ(Listing(u"Punch Marking"), u"Tintenstrahl");  // method 3, translated
    EXPECT_EQ(Listing(u"Powder Marking"), u"Laser Marking");
    gMarkingMethods.punch = 9;  // outside 1..6: method 1
    gMarkingMethods.powder = 0;
    EXPECT_EQ(Listing(u"Punch Marking"), u"Powder Marking");
    // The correction is written back, and for both fields, although only the punch term was looked
    // up since they were set.
    EXPECT_EQ(gMarkingMethods.punch, 1);
    EXPECT_EQ(gMarkingMethods.powder, 1);
    std::u16string text = u"Punch Marking";
    EXPECT_EQ(MarkingMethodName(text), 1);
    EXPECT_EQ(MarkingMethodTerm(6), u"ZephScript Marking");
}

TEST_F(TranslationTest, MissingOrBrokenFileLeavesTheEnglishTerms) {
    // A good file comes first so that the loop can tell what a failed read resets from what it
    // keeps. The input is not passed, so its names are still the original ones.
    ASSERT_EQ(ReadTranslationFile(File("good.resx", kGerman), nullptr), 1);
    ASSERT_EQ(Term(10162), u"Geometrie");

    const std::string broken[] = {
        Resx(Data("Geometry", "Kaputt")) + "<trailing>",                      // second root
        "<root>" + Data("Geometry", "Kaputt") + Data("Breite", "Kaputt"),     // never closed
        Resx(Data("Geometry", "Kaputt") + "<data name=\"x\"><value>a</data>"),  // mismatched tag
        "",
        "not xml at all",
        Resx("<q:data name=\"Geometry\"><value>Kaputt</value></q:data>"),  // undeclared prefix
        Resx(Data("Geometry", "&nbsp;")),                                     // undeclared entity
        Resx(Data("Geometry", "\xff\xfe")),                                   // not UTF-8
    };
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ReadTranslationFile(File("broken.resx", bytes), &input), 0);
        EXPECT_EQ(Term(10162), u"Geometry");       // back to English
        EXPECT_EQ(Listing(u"Yes"), u"Ja");          // kept from the earlier file
        EXPECT_EQ(Listing(u"Nobody"), u"nie benutzt");
        // The unclosed file holds a well-formed entry for "Breite" ahead of the error, so names
        // may be replaced only after the whole document has parsed.
        EXPECT_EQ(TextView(input.parameters[0].name), u"Breite");
    }
    EXPECT_EQ(ReadTranslationFile(platform::FromUtf8(scratch.Path() + "missing.resx"), &input), 0);
    EXPECT_EQ(Term(1001), u"Taldrin Plenix Macro");
}

TEST_F(TranslationTest, NamesAndValuesAreReadAsXmlText) {
    TranslationDocument doc;
    // Entities and CDATA are resolved before terms are compared. In the last entry &#x2003; is an
    // em space and &#9; a tab: both are trimmed from the name, while the blanks around the value
    // stay.
    ASSERT_TRUE(doc.Load(File("xml.resx", Resx(
        "<data name=\"A &amp; B\"><value>x &lt; y</value></data>"
        "<data name=\"C\"><value><![CDATA[<frei>]]></value></data>"
        "<data name=\"D\"><value>vor<b>fett</b>nach</value><value>zweite</value></data>"
        "<data name=\"E\"><comment><value>tief</value></comment></data>"
        "<p:data xmlns:p=\"urn:x\" name=\"F\"><value>f</value></p:data>"
        "<other><data name=\"G\"><value>g</value></data></other>"
        "<data name=\" &#x2003;H&#9;\"><value> h&#xE4; </value></data>"))));
    const struct {
        const char16_t* term;
        const char16_t* translation;  // null: not translated
    } cases[] = {
        {u"A & B", u"x < y"},
        {u"C", u"<frei>"},
        {u"D", u"vorfettnach"},  // the first value, with the text inside it
        {u"E", nullptr},         // a value only below another child
        {u"F", nullptr},         // a prefixed element is no "data"
        {u"G", nullptr},         // not a child of the document element
        {u"H", u" h\u00e4 "},    // the name trimmed of Unicode blanks too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.term));
        auto [found, text] = doc.LookupTranslation(c.term);
        EXPECT_EQ(found, c.translation != nullptr);
        // A miss gives back the term that was asked for, so callers can use the text without
        // testing the flag.
        EXPECT_EQ(text, c.translation ? c.translation : c.term);
    }
}

TEST_F(TranslationTest, LongTranslationsAreCutToTheirBuffers) {
    const std::string longText(600, 'w');
    ASSERT_EQ(ReadTranslationFile(File("long.resx", Resx(Data("Breite", longText) + Data("Value", longText))),
                                  &input),
              1);
    // The 600 characters are cut to 255 for a name and an interface string, but a direct lookup
    // below returns up to 511.
    EXPECT_EQ(TextView(input.parameters[0].name).size(), 255u);
    EXPECT_EQ(Term(10002).size(), 255u);

    TranslationDocument doc;
    ASSERT_TRUE(doc.Load(File("doc.resx", Resx(Data("Value", longText)))));
    // The term is trimmed for the search only: " Value " finds "Value", while the unknown " Other
    // " comes back with its blanks.
    auto [found, text] = doc.LookupTranslation(u" Value ");
    EXPECT_TRUE(found);
    EXPECT_EQ(text.size(), 511u);
    auto [missing, same] = doc.LookupTranslation(u" Other ");
    EXPECT_FALSE(missing);
    EXPECT_EQ(same, u" Other ");
}

}  // namespace
}  // namespace host
