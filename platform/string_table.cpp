/*
 * Looks texts up by id with a binary search over the table in use; LoadString reports a missing
 * id, StringText turns it into an empty text.
 */
#include "string_table.h"

#include <algorithm>

namespace platform {
const char16_t* StringTable::Find(int id) const {
    const StringEntry* it =
        std::lower_bound(begin_, end_, id, [](const StringEntry& e, int v) { return e.id < v; });
    // The search lands on the first id not below the wanted one: with ids 10 and 20, asking for 15
    // finds 20.
    return it == end_ || it->id != id ? nullptr : it->text;
}

template <>
const StringTable& RealBackend<const StringTable>() {
    static constexpr StringTable empty;
    return empty;
}

bool LoadString(int id, std::u16string& text) {
    const char16_t* found = Current<const StringTable>().Find(id);
    if (!found) return false;
    text = found;
    return true;
}

std::u16string StringText(int id) {
    std::u16string text;
    LoadString(id, text);
    return text;
}

}  // namespace platform
