// What the engine's parts share inside the installer library.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "package_file.h"
#include "property_line.h"

namespace setup::installer {

// A folder with exactly one trailing "/" ("/" stays "/").
std::string WithSlash(std::string folder);

// The target folder of every Directory row: a folder named by a property
// that is set goes there, a root without one to its DefaultDir, any other
// below its parent.  false with `error` for a loop, an unknown parent or a
// root without an absolute target.
bool ResolveDirectories(const PackageTables& tables, const Properties& properties,
                        std::map<std::string, std::string>& targets, std::string& error);

// Compares dotted versions part by part (four parts, missing ones 0):
// -1, 0 or 1.
int CompareVersions(std::string_view a, std::string_view b);

}  // namespace setup::installer
