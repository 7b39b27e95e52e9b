/*
 * Each call turns a string-table entry, an interface term, a listing piece or a raw UTF-16 record
 * text into a QString, passing through UTF-16 because the platform and host functions work on it.
 */
#include "ui_text.h"

#include "string_table.h"
#include "translation.h"

namespace ui {

QString StringResource(int id) { return QString::fromStdU16String(platform::StringText(id)); }

QString InterfaceText(int id, bool* found) {
    std::u16string text;
    const bool ok = host::LoadInterfaceString(text, id) != 0;
    if (found) *found = ok;
    return QString::fromStdU16String(text);
}

QString TranslateListing(const QString& piece) {
    std::u16string text = piece.toStdU16String();
    host::TranslateListingTerm(text);
    return QString::fromStdU16String(text);
}

QString FromRecord(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

}  // namespace ui
