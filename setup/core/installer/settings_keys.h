// Key questions of the settings store that the package engine and the
// product packages ask beyond single values.
#pragma once

#include <string_view>

#include "settings_store.h"

namespace setup::installer {

// Whether a key has keys below it.
bool HasSubkeys(const platform::sys::SettingsTree& tree, platform::sys::View view, std::string_view key);

// Removes a key that has neither values nor subkeys, then its parents
// while they are empty in the same way.
void PruneEmptyKeys(platform::sys::SettingsTree& tree, platform::sys::View view, std::string_view key);

}  // namespace setup::installer
