// apt-get for whole runs on a test root: a script first in PATH that
// records each call in the root's "apt.calls" and marks the packages it is
// given installed in the root's dpkg status, so no real package is ever
// installed.  The status starts empty: every prerequisite needs action.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace setup::testing {

class FakeAptGet {
public:
    // `root` with its trailing "/".
    explicit FakeAptGet(std::string root) : root_(std::move(root)) {
        std::filesystem::create_directories(root_ + "var/lib/dpkg");
        std::filesystem::create_directories(root_ + "fakebin");
        std::ofstream(root_ + "var/lib/dpkg/status", std::ios::trunc);
        const std::string script = root_ + "fakebin/apt-get";
        std::ofstream(script, std::ios::trunc)
            << "#!/bin/sh\n"
               "echo \"$*\" >> '" + root_ + "apt.calls'\n"
               "for p in \"$@\"; do case \"$p\" in -*|install|APT::*) ;; *)\n"
               "printf 'Package: %s\\nStatus: install ok installed\\nVersion: 99\\nArchitecture: all\\n"
               "Maintainer: T <t@example.org>\\nDescription: t\\n\\n' \"$p\" >> '" + root_ + "var/lib/dpkg/status';;\n"
               "esac; done\n";
        ::chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        ::setenv("PATH", (root_ + "fakebin:" + savedPath_).c_str(), 1);
    }
    ~FakeAptGet() { ::setenv("PATH", savedPath_.c_str(), 1); }
    FakeAptGet(const FakeAptGet&) = delete;
    FakeAptGet& operator=(const FakeAptGet&) = delete;

    // The calls so far, one line each ("install -y ... libpq5").
    std::string Calls() const {
        std::ifstream in(root_ + "apt.calls", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string root_;
    std::string savedPath_;
};

}  // namespace setup::testing
