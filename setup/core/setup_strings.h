// Setup's texts by number.  The language tables are installed by the
// language choice; until then the English texts built in here serve (those
// the options, utilities and install sequence use).
#pragma once

#include <functional>
#include <string>

namespace setup {

// The name texts are formatted with where they name the product family.
inline constexpr const char* kProductFamily = "Taldrin 2026";

// The text of a string number; empty when there is none.
std::string LoadSetupString(int id);

// Installs the source of texts; an empty function restores the built-in
// English texts.
void SetStringSource(std::function<std::string(int)> source);

}  // namespace setup
