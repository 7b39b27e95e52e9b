/*
 * Loads a plug-in library and resolves its six entry points by name into typed function pointers,
 * which stay unresolved when loading fails; Complete() then tells whether all six are there.
 */
#include "plugin_exports.h"

#include "text.h"

namespace host {
namespace {

template <typename Fn>
Fn Find(const platform::Library& library, const char* name) {
    // The cast checks nothing: Fn must match the signature the library really exports under this
    // name.
    return reinterpret_cast<Fn>(library.Find(name));
}

std::string PathOf(const fw::CalcInput& input) {
    return input.pluginPath ? platform::ToUtf8(platform::TextView(input.pluginPath)) : std::string();
}

}  // namespace

PluginExports PluginExports::Of(const platform::Library& library) {
    PluginExports ex;
    ex.identify = Find<fw::IdentifyFn>(library, fw::kExportIdentify);
    ex.check = Find<fw::ErrorCheckingFn>(library, fw::kExportErrorChecking);
    ex.space = Find<fw::SpaceGeometryFn>(library, fw::kExportSpaceGeometry);
    ex.plane = Find<fw::PlaneGeometryFn>(library, fw::kExportPlaneGeometry);
    ex.tech = Find<fw::PlaneTechnologyFn>(library, fw::kExportPlaneTechnology);
    ex.release = Find<fw::FreeAllocationFn>(library, fw::kExportFreeAllocation);
    return ex;
}

bool PluginExports::Complete() const { return identify && check && space && plane && tech && release; }

PluginLibrary::PluginLibrary(const std::string& path) {
    // A null pluginPath arrives here as an empty path too; the loader is then not called, so
    // error_ gets no message from it.
    if (path.empty()) return;
    library_ = platform::Current<platform::LibraryLoader>().Load(path, &error_);
    if (library_) exports_ = PluginExports::Of(*library_);
}

PluginLibrary::PluginLibrary(const fw::CalcInput& input) : PluginLibrary(PathOf(input)) {}

}  // namespace host
