/*
 * Parses an XML translation file with expat into an ordered list of name and value entries, then
 * uses it to replace English text. ReadTranslationFile drives this: it rewrites the figure's
 * records in place and stores the fixed terms in two file-wide slot arrays that run parallel to
 * the term tables. LoadInterfaceString and TranslateListingTerm later answer from those slots, so
 * their results depend on the last reading. An empty slot means "no translation", and each of them
 * then falls back to another source or leaves the text alone.
 */
#include "translation.h"

#include <expat.h>

#include <iterator>
#include <string_view>

#include "calc_state.h"
#include "file.h"
#include "string_table.h"
#include "text.h"

namespace host {
namespace {

constexpr std::size_t kSlotChars = 256;  // at most 255 characters kept
constexpr std::size_t kMaxValueChars = 511;

struct InterfaceTerm {
    int id;
    const char16_t* english;
};
// The English text is both the default and the lookup key, so changing its spelling stops it
// matching the files. Ids 10002 and 10011 share "Value", so one entry translates both.
constexpr InterfaceTerm kInterfaceTerms[] = {
    {2003, u"Scheme"},
    {2004, u"3D-Image"},
    {2005, u"Plenix"},
    {2014, u"Draw"},
    {10001, u"Descriptions"},
    {10002, u"Value"},
    {10003, u"Name of parameter"},
    {10004, u"None"},
    {10011, u"Value"},
    {10012, u"Name of option"},
    {10013, u"unknow"},
    {10014, u"mm"},
    {10015, u"inch"},
    {10017, u"degree"},
    {10021, u"Name of group"},
    {10161, u"Info"},
    {10162, u"Geometry"},
    {10163, u"Technology"},
    {10164, u"Error"},
    {1001, u"Taldrin Plenix Macro"},
};
constexpr std::size_t kInterfaceCount = std::size(kInterfaceTerms);
static_assert(kInterfaceCount == 20);

constexpr const char16_t* kListingTerms[] = {
    u"Yes", u"No", u"Original", u"Cutting", u"with pause", u"with notch", u"with stiches",
    u"long line", u"short lines", u"no output", u"inner", u"outer", u"Wrapping form",
    u"parallel", u"top", u"bottom", u"both sides", u"for cut", u"manual",
    u"Powder Marking", u"Punch Marking", u"Inkjet Marking", u"Plasma Marking",
    u"Laser Marking", u"ZephScript Marking",
    u"at 0°", u"at 45°", u"at 90°", u"at 135°", u"at 180°", u"at 225°", u"at 270°",
    u"at 315°", u"at 0° and 180°", u"at 45° and 225°", u"at 90° and 270°",
    u"at 135° and 315°", u"at four middles", u"at four angles",
};
constexpr std::size_t kListingCount = std::size(kListingTerms);
static_assert(kListingCount == 39);
// The six marking terms must stay together and in method order: method 6 reads index 19 + 5 = 24,
// "ZephScript Marking".
constexpr std::size_t kFirstMarkingTerm = 19;  // "Powder Marking", method 1

std::u16string interfaceSlots[kInterfaceCount];
std::u16string listingSlots[kListingCount];
// The last file read whole: the choices of the figures carry terms of their
// own besides the 39 ("middle", "cut"), which it translates as well.
TranslationDocument choiceTerms;

std::u16string Kept(std::u16string text, std::size_t chars) {
    if (text.size() > chars) text.resize(chars);
    return text;
}

// White space as the translation files have always been trimmed: the ASCII
// blanks and the Unicode separators.
bool IsBlank(char16_t c) {
    if (c == u' ' || (c >= u'\t' && c <= u'\r')) return true;
    if (c < 0x80) return false;
    return c == 0x85 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 ||
           c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

std::u16string Trimmed(std::u16string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return std::u16string(text.substr(begin, end - begin));
}

// Reads the "data" children of a translation file's document element while
// the parser goes through the document.
class ResxReader {
public:
    // hasValue tells a missing "value" child from an empty one; an empty value still counts as a
    // translation.
    struct Entry {
        std::u16string name;
        bool hasValue = false;
        std::u16string value;
    };

    // Parses the whole document; false when it is not well-formed anywhere.
    bool Parse(platform::File& file, std::vector<Entry>& entries) {
        // Namespace-aware, so that an undeclared prefix is an error; names
        // come back as "uri\x01local\x01prefix".
        XML_Parser parser = XML_ParserCreateNS(nullptr, '\x01');
        if (!parser) return false;
        XML_SetReturnNSTriplet(parser, 1);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &ResxReader::Start, &ResxReader::End);
        XML_SetCharacterDataHandler(parser, &ResxReader::Text);
        bool ok = true;
        // Read returns 0 at the end of the file, and that last empty call tells expat the document
        // is complete. Without it a truncated document would pass as well-formed.
        for (;;) {
            char buffer[8192];
            const std::int64_t got = file.Read(buffer, sizeof buffer);
            if (got < 0) {
                ok = false;
                break;
            }
            if (XML_Parse(parser, buffer, int(got), got == 0) == XML_STATUS_ERROR) {
                ok = false;
                break;
            }
            if (got == 0) break;
        }
        XML_ParserFree(parser);
        // Entries are handed over only after a full parse, so a failure leaves the caller's vector
        // as it was.
        if (ok) entries = std::move(entries_);
        return ok;
    }

private:
    // The name as written in the document: prefix:local, or local.
    static std::string QualifiedName(const XML_Char* expanded) {
        const std::string_view name(expanded);
        const std::size_t first = name.find('\x01');
        if (first == std::string_view::npos) return std::string(name);
        const std::string_view rest = name.substr(first + 1);
        const std::size_t second = rest.find('\x01');
        if (second == std::string_view::npos) return std::string(rest);
        return std::string(rest.substr(second + 1)) + ":" + std::string(rest.substr(0, second));
    }

    static void Start(void* user, const XML_Char* name, const XML_Char** attributes) {
        auto& r = *static_cast<ResxReader*>(user);
        ++r.depth_;
        // The root element has depth 1, so only its direct children qualify; a "data" element
        // nested deeper is ignored.
        if (r.depth_ == 2 && QualifiedName(name) == "data") {
            r.inData_ = true;
            r.entry_ = Entry{};
            for (const XML_Char** a = attributes; a[0]; a += 2) {
                if (QualifiedName(a[0]) == "name") {
                    r.entry_.name = Trimmed(platform::FromUtf8(a[1]));
                    break;
                }
            }
        } else if (r.depth_ == 3 && r.inData_ && !r.entry_.hasValue && QualifiedName(name) == "value") {
            // Set at the opening tag, so a second "value" child of the same entry is skipped even
            // when the first is empty.
            r.entry_.hasValue = true;
            r.inValue_ = true;
            r.text_.clear();
        }
    }

    static void End(void* user, const XML_Char*) {
        auto& r = *static_cast<ResxReader*>(user);
        if (r.depth_ == 3 && r.inValue_) {
            r.entry_.value = Kept(platform::FromUtf8(r.text_), kMaxValueChars);
            r.inValue_ = false;
        } else if (r.depth_ == 2 && r.inData_) {
            // Entries keep document order, which lets the lookup prefer the first of several equal
            // names.
            r.entries_.push_back(std::move(r.entry_));
            r.inData_ = false;
        }
        // Lowered last, so the tests above see the same depth that Start saw for this element.
        --r.depth_;
    }

    // The text of a value includes that of the elements inside it.
    static void Text(void* user, const XML_Char* text, int length) {
        auto& r = *static_cast<ResxReader*>(user);
        // Expat may deliver one text in several pieces, so they are collected here and converted
        // once in End.
        if (r.inValue_) r.text_.append(text, std::size_t(length));
    }

    int depth_ = 0;
    bool inData_ = false;
    bool inValue_ = false;
    Entry entry_;
    std::string text_;
    std::vector<Entry> entries_;
};

// Replaces a record's text in its own buffer, when it has one and a text.
void Translate(const TranslationDocument& doc, char16_t* text, std::size_t capacity) {
    if (!text || !text[0]) return;
    auto [found, translation] = doc.LookupTranslation(platform::TextView(text));
    if (found) platform::CopyText(text, capacity, translation);
}

}  // namespace

MarkingMethods gMarkingMethods;

std::u16string MarkingMethodTerm(int number) {
    if (number < 1 || number > 6) number = 1;
    return kListingTerms[kFirstMarkingTerm + std::size_t(number - 1)];
}

bool TranslationDocument::Load(const std::u16string& fileName) {
    // Cleared before the file is opened, so that a failed load leaves no entries of an earlier
    // file.
    entries_.clear();
    platform::File file;
    if (!file.Open(platform::ToUtf8(fileName), platform::File::Mode::Read)) return false;
    // A document that is not well-formed anywhere translates nothing.
    std::vector<ResxReader::Entry> read;
    if (!ResxReader().Parse(file, read)) return false;
    for (ResxReader::Entry& e : read) entries_.push_back({std::move(e.name), e.hasValue, std::move(e.value)});
    return true;
}

std::pair<bool, std::u16string> TranslationDocument::LookupTranslation(
    std::u16string_view term) const {
    // Only the key is trimmed. A match returns the value with its blanks, and a miss returns the
    // term as it was passed. A blank term finds nothing because nameless entries are skipped, and
    // an entry without a value does not stop a later duplicate from matching.
    const std::u16string key = Trimmed(term);
    for (const Entry& e : entries_)
        if (!e.name.empty() && e.name == key && e.hasValue) return {true, e.value};
    return {false, std::u16string(term)};
}

int ReadTranslationFile(const std::u16string& fileName, fw::CalcInput* input) {
    // Resetting first keeps a term that this file lacks from showing the previous file's
    // translation.
    for (std::size_t i = 0; i < kInterfaceCount; ++i) interfaceSlots[i] = kInterfaceTerms[i].english;
    TranslationDocument doc;
    if (!doc.Load(fileName)) return 0;
    choiceTerms = doc;
    if (input) {
        for (int i = 0; input->parameters && i < input->parameterCount; ++i)
            Translate(doc, input->parameters[i].name, kNameChars);
        for (int i = 0; input->options && i < input->optionCount; ++i)
            Translate(doc, input->options[i].name, kNameChars);
        for (int i = 0; input->conditions && i < input->conditionCount; ++i)
            Translate(doc, input->conditions[i].text, kConditionChars);
    }
    for (std::size_t i = 0; i < kInterfaceCount; ++i) {
        auto [found, translation] = doc.LookupTranslation(kInterfaceTerms[i].english);
        if (found) interfaceSlots[i] = Kept(translation, kSlotChars - 1);
    }
    // These slots are not reset first: a term the new file lacks keeps its earlier translation
    // until ClearTranslatedTerms.
    for (std::size_t i = 0; i < kListingCount; ++i) {
        auto [found, translation] = doc.LookupTranslation(kListingTerms[i]);
        if (found) listingSlots[i] = Kept(translation, kSlotChars - 1);
    }
    return 1;
}

int LoadInterfaceString(std::u16string& text, int id) {
    for (std::size_t i = 0; i < kInterfaceCount; ++i) {
        // An empty slot, before any reading or after an empty translation, falls through to the
        // string table.
        if (kInterfaceTerms[i].id == id && !interfaceSlots[i].empty()) {
            text = interfaceSlots[i];
            return 1;
        }
    }
    return platform::LoadString(id, text) ? 1 : 0;
}

int MarkingMethodName(std::u16string& text) {
    MarkingMethods& m = gMarkingMethods;
    // Out-of-range numbers are corrected in the global itself, even when the text is neither of
    // the two names.
    if (m.punch < 1 || m.punch > 6) m.punch = 1;
    if (m.powder < 1 || m.powder > 6) m.powder = 1;
    if (text == u"Punch Marking") {
        text = MarkingMethodTerm(m.punch);
        // Returning here prevents a second replacement. With punch 1 and powder 2, "Punch Marking"
        // becomes "Powder Marking", which the next test would turn back into "Punch Marking".
        return 1;
    }
    if (text == u"Powder Marking") {
        text = MarkingMethodTerm(m.powder);
        return 1;
    }
    return 0;
}

int TranslateListingTerm(std::u16string& text) {
    // This runs first because it yields an English term that the loop can translate: with powder
    // 2, "Powder Marking" becomes "Punch Marking" and then takes the text of slot 20.
    int replaced = MarkingMethodName(text);
    for (std::size_t i = 0; i < kListingCount; ++i) {
        if (text == kListingTerms[i]) {
            if (!listingSlots[i].empty()) {
                text = listingSlots[i];
                replaced = 1;
            }
            // A listing term ends the search here even with an empty slot, so choiceTerms is asked
            // only about other texts.
            return replaced;
        }
    }
    // A figure's own choice term, translated by the file read last.
    if (text.empty()) return replaced;
    auto [found, translation] = choiceTerms.LookupTranslation(text);
    if (!found) return replaced;
    text = Kept(translation, kSlotChars - 1);
    return 1;
}

// The marking method numbers are kept; only translated text is dropped.
void ClearTranslatedTerms() {
    for (auto& s : interfaceSlots) s.clear();
    for (auto& s : listingSlots) s.clear();
    choiceTerms = TranslationDocument{};
}

}  // namespace host
