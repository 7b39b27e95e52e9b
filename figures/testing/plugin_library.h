// A plug-in library opened the way the host opens it: through the current
// library loader, its six exports found by name (host/calc/plugin_exports.h).
#pragma once

#include "plugin_exports.h"

namespace fig::test {

// A plug-in loaded from its file, released when it goes.
using Plugin = host::PluginLibrary;
// The exports the host calls.
using PluginExports = host::PluginExports;

}  // namespace fig::test
