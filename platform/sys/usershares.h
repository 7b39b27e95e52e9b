// The process data share: a Samba usershare, made and read with
// `net usershare`.  Codes: 0 success, kShareNotFound for a share that does
// not exist, and for any other failure the exit status of `net` (or
// kShareToolMissing when it cannot be started), with its message.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "backend.h"

namespace platform::sys {

constexpr int kShareNotFound = 2310;
constexpr int kShareToolMissing = 2;

struct ShareInfo {
    std::string name;
    std::string path;     // the folder, without a trailing "/"
    std::string comment;
    std::string acl;      // "S-1-1-0:F": Everyone, full control
    bool guestAccess = false;
    bool operator==(const ShareInfo&) const = default;
};

// The ACL that gives everyone full control (S-1-1-0 is Everyone; the SID
// form needs no name lookup by a running smbd).
inline constexpr const char* kEveryoneFullControl = "S-1-1-0:F";

class ShareManager {
public:
    virtual ~ShareManager() = default;
    virtual int GetInfo(const std::string& name, ShareInfo& info, std::string& message) = 0;
    virtual int Delete(const std::string& name, std::string& message) = 0;
    // Adds the share, replacing one of the same name.
    virtual int Add(const ShareInfo& share, std::string& message) = 0;
};

// The real backend: `net usershare`, with `net -s <file>` when a Samba
// configuration file is given (tests use a private one), else under a
// setup root other than "/" with the root's etc/samba/smb.conf.
class NetUsershares final : public ShareManager {
public:
    explicit NetUsershares(std::string configFile = {}) : configFile_(std::move(configFile)) {}
    int GetInfo(const std::string& name, ShareInfo& info, std::string& message) override;
    int Delete(const std::string& name, std::string& message) override;
    int Add(const ShareInfo& share, std::string& message) override;

private:
    int Net(std::vector<std::string> arguments, std::string& output);
    std::string configFile_;
};

// Test backend: shares held in memory; a code in `failures` makes the
// named operation ("info", "delete", "add") fail with it.
class MemoryShares final : public ShareManager {
public:
    int GetInfo(const std::string& name, ShareInfo& info, std::string& message) override;
    int Delete(const std::string& name, std::string& message) override;
    int Add(const ShareInfo& share, std::string& message) override;
    std::map<std::string, ShareInfo> shares;
    std::map<std::string, int> failures;
};

}  // namespace platform::sys

namespace platform {
template <>
sys::ShareManager& RealBackend<sys::ShareManager>();
}  // namespace platform

namespace platform::sys {

// The fields of `net usershare info` output for one share; false when the
// output names no share.
bool ParseUsershareInfo(const std::string& output, ShareInfo& info);

}  // namespace platform::sys
