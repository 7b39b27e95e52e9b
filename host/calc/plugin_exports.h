// One loading of a calculation plug-in and its six exports.
//
// Every program that drives a plug-in (the host, the bench, the figure
// tests, the project tools) loads it through the installed
// platform::LibraryLoader and finds its exports by name here, so a test
// loader sees every loading and a plug-in is looked at the same way
// everywhere.
#pragma once

#include <memory>
#include <string>

#include "calc_input.h"
#include "library.h"
#include "plugin.h"

namespace host {

// The exports of a plug-in, found by name; null where the library lacks one.
struct PluginExports {
    fw::IdentifyFn identify = nullptr;
    fw::ErrorCheckingFn check = nullptr;
    fw::SpaceGeometryFn space = nullptr;
    fw::PlaneGeometryFn plane = nullptr;
    fw::PlaneTechnologyFn tech = nullptr;
    fw::FreeAllocationFn release = nullptr;

    static PluginExports Of(const platform::Library& library);
    // All six are there.
    bool Complete() const;
};

// A plug-in loaded through the current library loader, released when the
// object goes.
class PluginLibrary {
public:
    // `path` as the figure files name it (see platform::ResolveProgramPath);
    // an empty path loads nothing.
    explicit PluginLibrary(const std::string& path);
    // The plug-in the calculation input names.
    explicit PluginLibrary(const fw::CalcInput& input);
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool Loaded() const { return library_ != nullptr; }
    // Why it was not loaded (empty when it was, or when there was no path).
    const std::string& Error() const { return error_; }
    // All null when nothing was loaded.
    const PluginExports& Exports() const { return exports_; }

private:
    std::unique_ptr<platform::Library> library_;
    PluginExports exports_;
    std::string error_;
};

}  // namespace host
