// A fresh folder under the build's temporary folder, removed afterwards, and
// a scoped TMPDIR.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace host::testing {

// Gives a test a uniquely named folder that is deleted with the object, and lets it redirect
// TMPDIR for a scope. A ScratchDir made while a ScopedTmpDir is alive lands under the redirected
// folder, because temp_directory_path reads TMPDIR.
class ScratchDir {
public:
    ScratchDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "plenix-calc-XXXXXX").string();
        if (::mkdtemp(templ.data())) path_ = templ;
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::string Folder() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const std::string& value) {
        // Copied at once, since setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~ScopedTmpDir() {
        if (old_) ::setenv("TMPDIR", old_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> old_;
};

}  // namespace host::testing
