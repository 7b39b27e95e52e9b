#include "ui_text.h"

#include "string_table.h"

namespace ui {

QString StringResource(int id) { return QString::fromStdU16String(platform::StringText(id)); }

QString InterfaceText(int id, bool* found) {
    std::u16string text;
    const bool ok = platform::LoadString(id, text);
    if (found) *found = ok;
    return QString::fromStdU16String(text);
}

QString TranslateListing(const QString& piece) { return piece; }

QString FromRecord(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

}  // namespace ui
