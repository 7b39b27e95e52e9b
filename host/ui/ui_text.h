// Texts of the windows: string-table entries and interface terms by id,
// and conversions between the records' UTF-16 texts and Qt strings.
#pragma once

#include <QString>

namespace ui {

// The string-table entry of an id; empty when there is none.
QString StringResource(int id);

// The interface term of an id: its translation when the translation file
// gave one, else the string-table entry.  `found` tells whether any text was
// there (a caller keeps its previous text otherwise).
QString InterfaceText(int id, bool* found = nullptr);

// A choice piece of a listing record passed through the listing-term
// translation (marking methods included).
QString TranslateListing(const QString& piece);

// A record text (null allowed) as a Qt string.
QString FromRecord(const char16_t* text);

}  // namespace ui
