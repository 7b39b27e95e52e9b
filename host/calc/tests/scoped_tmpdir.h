// TMPDIR set to a value for the lifetime of the scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace host::testing {

class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const std::string& value) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~ScopedTmpDir() {
        if (old_) ::setenv("TMPDIR", old_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    ScopedTmpDir(const ScopedTmpDir&) = delete;
    ScopedTmpDir& operator=(const ScopedTmpDir&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace host::testing
