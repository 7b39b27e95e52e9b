// The string table: the program's texts, looked up by id.
//
// Each program brings its own table (Plenix the one in host/resources) and
// installs it at start; until one is installed no id has a text.
#pragma once

#include <cstddef>
#include <string>

#include "backend.h"

namespace platform {

struct StringEntry {
    int id;
    const char16_t* text;
};

// Entries sorted by id, each id once (check a table with SortedById).
class StringTable {
public:
    constexpr StringTable() = default;
    template <std::size_t N>
    constexpr explicit StringTable(const StringEntry (&entries)[N]) : begin_(entries), end_(entries + N) {}

    // The text of `id`, null when it has none.
    const char16_t* Find(int id) const;

    template <std::size_t N>
    static constexpr bool SortedById(const StringEntry (&entries)[N]) {
        for (std::size_t i = 1; i < N; ++i)
            if (entries[i - 1].id >= entries[i].id) return false;
        return true;
    }

private:
    const StringEntry* begin_ = nullptr;
    const StringEntry* end_ = nullptr;
};

// The table in use is the service Current<const StringTable>(); until a
// program installs its own, the real backend, an empty table, serves.
template <>
const StringTable& RealBackend<const StringTable>();

// Fills `text` with the string of `id` and returns true; an id without a
// text returns false and leaves `text` as it was.
bool LoadString(int id, std::u16string& text);
// The string of `id`, empty when it has none.
std::u16string StringText(int id);

}  // namespace platform
