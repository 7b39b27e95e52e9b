/*
 * Loads shared libraries with dlopen and wraps each handle in an object that closes it. The loader
 * resolves the path first, then hands the open handle to the Library it returns.
 */
#include "library.h"

#include <dlfcn.h>

#include "folders.h"

namespace platform {
namespace {

class DlLibrary final : public Library {
public:
    explicit DlLibrary(void* handle) : handle_(handle) {}
    // Addresses got from Find must not be used after this, as the library may be unmapped.
    ~DlLibrary() override { dlclose(handle_); }
    // A copy would close the same handle twice.
    DlLibrary(const DlLibrary&) = delete;
    DlLibrary& operator=(const DlLibrary&) = delete;

    void* Find(const char* name) const override {
        if (!name) return nullptr;
        // Clears an older message, so that a dlerror() call after the lookup tells of this symbol.
        dlerror();
        return dlsym(handle_, name);
    }

private:
    void* handle_;
};

class DlLoader final : public LibraryLoader {
public:
    std::unique_ptr<Library> Load(const std::string& path, std::string* error) override {
        if (error) error->clear();
        if (path.empty()) {
            if (error) *error = "no library path";
            return nullptr;
        }
        const std::string resolved = ResolveProgramPath(path);
        dlerror();
        void* handle = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            if (error) {
                // dlerror() clears the message as it returns it, so it is called once and the
                // result kept.
                const char* e = dlerror();
                *error = e ? e : "cannot load " + resolved;
            }
            return nullptr;
        }
        return std::make_unique<DlLibrary>(handle);
    }
};

}  // namespace

template <>
LibraryLoader& RealBackend<LibraryLoader>() {
    static DlLoader loader;
    return loader;
}

}  // namespace platform
