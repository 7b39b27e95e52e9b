// The Debian packages setup's prerequisites use: what this machine has
// installed (read from dpkg's status database, also on a test root, whose
// own packages are none), Debian's version order, and apt-get for
// installing, whose progress comes through APT::Status-Fd.  Programs start
// through posix_spawn with an argument vector, never through a shell.
// apt-get runs only on the machine itself (setup root "/"): a run on a
// test root changes nothing outside it.  Tests install a backend whose
// apt-get is recorded; a real apt-get never runs in a test.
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
    // Whether missing packages may be installed (apt-get run) at all.
    virtual bool MayInstall() = 0;
};

// The real tools.
class SystemDebianPackages : public DebianPackages {
public:
    std::optional<std::string> InstalledVersion(const std::string& package) override;
    int CompareVersions(const std::string& a, const std::string& b) override;
    std::string PackageFileVersion(const std::string& path) override;
    AptRun RunAptGet(const std::vector<std::string>& arguments, const std::string& logFile,
                     const std::function<void(const std::string&)>& status) override;
    // Only on the machine itself, never on a test root.
    bool MayInstall() override;

protected:
    // dpkg's status file: the machine's.
    virtual std::string StatusFile() const { return "/var/lib/dpkg/status"; }
};

// -1, 0 or 1: Debian's order of two version texts (epoch, upstream
// version, revision; "~" before everything, letters before other signs,
// digit runs by value).
int CompareDebianVersions(const std::string& a, const std::string& b);
// The version of an installed package in the text of a dpkg status file;
// nullopt when the file lists no instance of it as "install ok installed".
std::optional<std::string> InstalledVersionInStatus(const std::string& statusText, const std::string& package);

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

namespace platform {
template <>
setup::DebianPackages& RealBackend<setup::DebianPackages>();
}  // namespace platform
