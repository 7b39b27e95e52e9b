// The string table: the program's texts, looked up by id.
#pragma once

#include <string>

namespace platform {

// Fills `text` with the string of `id` and returns true; an id without a
// text returns false and leaves `text` as it was.
bool LoadString(int id, std::u16string& text);
// The string of `id`, empty when it has none.
std::u16string StringText(int id);

}  // namespace platform
