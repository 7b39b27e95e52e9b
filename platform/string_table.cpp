#include "string_table.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

struct Entry {
    int id;
    const char16_t* text;
};

constexpr Entry kStrings[] = {
#include "strings.inc"
};

constexpr bool SortedById() {
    for (std::size_t i = 1; i < std::size(kStrings); ++i)
        if (kStrings[i - 1].id >= kStrings[i].id) return false;
    return true;
}
static_assert(SortedById(), "strings.inc must hold each id once, sorted by id");

}  // namespace

bool LoadString(int id, std::u16string& text) {
    const auto* end = std::end(kStrings);
    const auto* it = std::lower_bound(std::begin(kStrings), end, id,
                                      [](const Entry& e, int v) { return e.id < v; });
    if (it == end || it->id != id) return false;
    text = it->text;
    return true;
}

std::u16string StringText(int id) {
    std::u16string text;
    LoadString(id, text);
    return text;
}

}  // namespace platform
