// Loading shared libraries (the calculation plug-ins) by path.
//
// A library is loaded with every symbol bound at once and kept out of the
// global symbol namespace, so two plug-ins never see each other's names.
// The loader is replaceable, so tests can watch when a library is loaded and
// released.
#pragma once

#include <memory>
#include <string>

#include "backend.h"

namespace platform {

// One loaded library; released when the object goes.
class Library {
public:
    virtual ~Library() = default;
    // Address of the symbol of that exact name, or null.
    virtual void* Find(const char* name) const = 0;
};

class LibraryLoader {
public:
    virtual ~LibraryLoader() = default;
    // Loads the library at `path` as the figure files name it (resolved with
    // ResolveProgramPath).  Null when it cannot be loaded; `error`, when
    // given, then receives the reason.
    virtual std::unique_ptr<Library> Load(const std::string& path, std::string* error) = 0;
};

// The real backend: dlopen.  Loaders that wrap it call it directly.
template <>
LibraryLoader& RealBackend<LibraryLoader>();

}  // namespace platform
