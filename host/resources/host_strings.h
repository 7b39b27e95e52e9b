// The string table of Plenix (strings.inc).
#pragma once

#include "string_table.h"

namespace host {

const platform::StringTable& HostStrings();

// Installs the host's table as the one platform::LoadString reads.
void UseHostStrings();

}  // namespace host
