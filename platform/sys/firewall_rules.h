// The firewall rule store: the rules and the authorized-application
// exceptions setup keeps for the product, in /etc/opt/Kelvaran/
// firewall.rules under the setup root.  Rules are found by name; adding a
// rule replaces one of the same name; removing a name that is not there
// succeeds.  No packet filter is changed: Linux filters cannot match a
// program, and the store records what the product expects to be let in.
//
// File form, one record per line:
//   rule "Taldrin Server 2026" "/opt/Kelvaran/Taldrin 2026/bin/tdsrv" "Taldrin 2026" 6 1 2147483647 1
//        (name, application, grouping, protocol, direction, profiles, enabled)
//   application 1 "/media/cdrom/bin/setup" "Taldrin Setup" 1
//        (profile, path, name, enabled)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend.h"
#include "text_file.h"

namespace platform::sys {

// Result codes of the firewall operations (0 is success).
constexpr int kFirewallFileDamaged = 1392;  // the store's file cannot be read
constexpr int kFirewallWriteFailed = 29;    // the store's file cannot be written
// The one firewall profile (there is no domain/standard distinction).
constexpr int kCurrentFirewallProfile = 1;
constexpr int kAllFirewallProfiles = 0x7FFFFFFF;
constexpr int kProtocolTcp = 6;
constexpr int kProtocolUdp = 17;
constexpr int kDirectionIn = 1;
constexpr int kDirectionOut = 2;

struct FirewallRule {
    std::string name, application, grouping;
    int protocol = kProtocolTcp;
    int direction = kDirectionIn;
    int profiles = kAllFirewallProfiles;
    bool enabled = true;
    bool operator==(const FirewallRule&) const = default;
};

struct AuthorizedApplication {
    int profile = kCurrentFirewallProfile;
    std::string path, name;
    bool enabled = true;
    bool operator==(const AuthorizedApplication&) const = default;
};

struct FirewallRules {
    std::vector<FirewallRule> rules;
    std::vector<AuthorizedApplication> applications;

    bool Parse(const std::vector<std::string>& lines, FileError& error);
    std::string Text() const;
};

class FirewallStore {
public:
    virtual ~FirewallStore() = default;
    virtual ReadStatus Read(FirewallRules& rules, FileError& error) = 0;
    virtual bool Write(const FirewallRules& rules, std::string& error) = 0;
    virtual std::string Location() const = 0;
};

// The real backend: the rule file under the setup root.
class FileFirewallStore final : public FirewallStore {
public:
    ReadStatus Read(FirewallRules& rules, FileError& error) override;
    bool Write(const FirewallRules& rules, std::string& error) override;
    std::string Location() const override;
};

// Test backend: rules held in memory; `failWrites` makes every write fail.
class MemoryFirewallStore final : public FirewallStore {
public:
    ReadStatus Read(FirewallRules& rules, FileError& error) override;
    bool Write(const FirewallRules& rules, std::string& error) override;
    std::string Location() const override { return "memory:firewall"; }
    FirewallRules contents;
    bool failWrites = false;
};

}  // namespace platform::sys

namespace platform {
template <>
sys::FirewallStore& RealBackend<sys::FirewallStore>();
}  // namespace platform

namespace platform::sys {

// The operations, each answering 0 or one of the codes above (with `error`).
int AddFirewallRule(FirewallStore& store, const FirewallRule& rule, std::string& error);
int RemoveFirewallRule(FirewallStore& store, std::string_view name, std::string& error);
// `authorized` is set only on success: false when the path is not listed.
int IsAuthorizedApplication(FirewallStore& store, int profile, std::string_view path, bool& authorized,
                            std::string& error);
int AddAuthorizedApplication(FirewallStore& store, int profile, std::string_view path, std::string_view name,
                             std::string& error);
int RemoveAuthorizedApplication(FirewallStore& store, int profile, std::string_view path, std::string& error);

}  // namespace platform::sys
