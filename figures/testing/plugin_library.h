// A plug-in library opened the way the host opens it.
#pragma once

#include <dlfcn.h>

#include <string>

namespace fig::test {

// A plug-in loaded from its file, closed when it goes.
struct Plugin {
    void* handle;
    explicit Plugin(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    ~Plugin() {
        if (handle) dlclose(handle);
    }
    template <typename Fn>
    Fn Get(const char* name) const {
        return handle ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
    }
};

}  // namespace fig::test
