// The Debian package tools setup's prerequisites use: dpkg-query for what
// is installed (the status database under the setup root), dpkg for
// version order, and apt-get for installing, whose progress comes through
// APT::Status-Fd.  Programs start through posix_spawn with an argument
// vector, never through a shell.  Tests install a backend whose apt-get is
// recorded; a real apt-get never runs in a test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"

namespace setup {

struct AptRun {
    bool started = false;
    int exitCode = -1;        // the exit status; 128 + the signal that ended it
    std::string lastError;    // apt's last "E: " line or dpkg's last error report
    std::string startError;   // why it did not start
};

class DebianPackages {
public:
    virtual ~DebianPackages() = default;
    // The installed version of a package; nullopt when it is not installed.
    virtual std::optional<std::string> InstalledVersion(const std::string& package) = 0;
    // -1, 0 or 1 in Debian's version order.
    virtual int CompareVersions(const std::string& a, const std::string& b) = 0;
    // The version of a package file (a ".deb"); empty when it cannot be read.
    virtual std::string PackageFileVersion(const std::string& path) = 0;
    // apt-get with the arguments; each status line goes to `status` as it
    // comes, apt's output is appended to `logFile`.
    virtual AptRun RunAptGet(const std::vector<std::string>& arguments, const std::string& logFile,
                             const std::function<void(const std::string&)>& status) = 0;
};

// The real tools.
class SystemDebianPackages : public DebianPackages {
public:
    std::optional<std::string> InstalledVersion(const std::string& package) override;
    int CompareVersions(const std::string& a, const std::string& b) override;
    std::string PackageFileVersion(const std::string& path) override;
    AptRun RunAptGet(const std::vector<std::string>& arguments, const std::string& logFile,
                     const std::function<void(const std::string&)>& status) override;
};

// A child program with its standard output (and a status channel on file
// descriptor 3 when `statusChannel`), read line by line until both end.
struct ChildRun {
    bool started = false;
    int exitCode = -1;
    std::string startError;
};
ChildRun RunWithPipes(const std::vector<std::string>& argv, bool statusChannel,
                      const std::function<void(const std::string&)>& outputLine,
                      const std::function<void(const std::string&)>& statusLine);

}  // namespace setup

namespace platform::sys {
template <>
setup::DebianPackages& RealBackend<setup::DebianPackages>();
}
