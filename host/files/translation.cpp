#include "translation.h"

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <iterator>

#include "calc_globals.h"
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
constexpr std::size_t kFirstMarkingTerm = 19;  // "Powder Marking", method 1

std::u16string interfaceSlots[kInterfaceCount];
std::u16string listingSlots[kListingCount];

std::u16string Kept(std::u16string text, std::size_t chars) {
    if (text.size() > chars) text.resize(chars);
    return text;
}

std::u16string Trimmed(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size())).trimmed().toStdU16String();
}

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
    entries_.clear();
    QFile file(QString::fromStdU16String(fileName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader xml(&file);
    std::vector<Entry> entries;
    if (xml.readNextStartElement()) {
        // The "data" children of the document element; everything else is
        // skipped.
        while (xml.readNextStartElement()) {
            if (xml.qualifiedName() != u"data") {
                xml.skipCurrentElement();
                continue;
            }
            Entry e;
            e.name = xml.attributes().value(QStringLiteral("name")).toString().trimmed().toStdU16String();
            while (xml.readNextStartElement()) {
                if (!e.hasValue && xml.qualifiedName() == u"value") {
                    e.hasValue = true;
                    e.value = Kept(xml.readElementText(QXmlStreamReader::IncludeChildElements)
                                       .toStdU16String(),
                                   kMaxValueChars);
                } else {
                    xml.skipCurrentElement();
                }
            }
            entries.push_back(std::move(e));
        }
    }
    // Read to the end: a document that is not well-formed anywhere
    // translates nothing.
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) return false;
    entries_ = std::move(entries);
    return true;
}

std::pair<bool, std::u16string> TranslationDocument::LookupTranslation(
    std::u16string_view term) const {
    const std::u16string key = Trimmed(term);
    for (const Entry& e : entries_)
        if (!e.name.empty() && e.name == key && e.hasValue) return {true, e.value};
    return {false, std::u16string(term)};
}

int ReadTranslationFile(const std::u16string& fileName, fw::CalcInput* input) {
    for (std::size_t i = 0; i < kInterfaceCount; ++i) interfaceSlots[i] = kInterfaceTerms[i].english;
    TranslationDocument doc;
    if (!doc.Load(fileName)) return 0;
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
    for (std::size_t i = 0; i < kListingCount; ++i) {
        auto [found, translation] = doc.LookupTranslation(kListingTerms[i]);
        if (found) listingSlots[i] = Kept(translation, kSlotChars - 1);
    }
    return 1;
}

int LoadInterfaceString(std::u16string& text, int id) {
    for (std::size_t i = 0; i < kInterfaceCount; ++i) {
        if (kInterfaceTerms[i].id == id && !interfaceSlots[i].empty()) {
            text = interfaceSlots[i];
            return 1;
        }
    }
    return platform::LoadString(id, text) ? 1 : 0;
}

int MarkingMethodName(std::u16string& text) {
    MarkingMethods& m = gMarkingMethods;
    if (m.punch < 1 || m.punch > 6) m.punch = 1;
    if (m.powder < 1 || m.powder > 6) m.powder = 1;
    if (text == u"Punch Marking") {
        text = MarkingMethodTerm(m.punch);
        return 1;
    }
    if (text == u"Powder Marking") {
        text = MarkingMethodTerm(m.powder);
        return 1;
    }
    return 0;
}

int TranslateListingTerm(std::u16string& text) {
    int replaced = MarkingMethodName(text);
    for (std::size_t i = 0; i < kListingCount; ++i) {
        if (text == kListingTerms[i]) {
            if (!listingSlots[i].empty()) {
                text = listingSlots[i];
                replaced = 1;
            }
            break;
        }
    }
    return replaced;
}

void ClearTranslatedTerms() {
    for (auto& s : interfaceSlots) s.clear();
    for (auto& s : listingSlots) s.clear();
}

}  // namespace host
