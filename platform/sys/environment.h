// Facts about the computer that setup reads once at start: the operating
// system's os-release record, the processor architecture, the computer
// name, and the user's language, nation and currency from the locale.
#pragma once

#include <string>
#include <string_view>

#include "backend.h"

namespace platform::sys {

// The os-release record.  major, minor and patch are the numbers of
// VERSION_ID ("12" gives 12.0.0); on Debian the point release comes from
// /etc/debian_version when it has the same major number ("12.5").
struct OsRelease {
    std::string id;         // "debian"
    std::string idLike;
    std::string name;       // "Debian GNU/Linux"
    std::string prettyName;
    std::string versionId;  // "12"
    std::string codename;   // "bookworm"
    int major = 0, minor = 0, patch = 0;
};

// Parses os-release text: KEY=value lines, values plain or quoted with the
// shell's quoting (single quotes, or double quotes with \" \\ \$ \`).
OsRelease ParseOsRelease(std::string_view text);
// Takes minor and patch from the text of /etc/debian_version ("12.5\n")
// when its major number is the record's.
void ApplyDebianVersion(OsRelease& os, std::string_view debianVersion);

// Processor architectures (the values the Windows system information uses).
constexpr int kArchitectureX86 = 0;
constexpr int kArchitectureArm = 5;
constexpr int kArchitectureAmd64 = 9;
constexpr int kArchitectureArm64 = 12;
constexpr int kArchitectureUnknown = 0xFFFF;
// From uname's machine text: "x86_64" gives 9.
int ArchitectureFromMachine(std::string_view machine);

// The host name up to its first ".", in upper case, at most 15 characters.
std::string ComputerNameFromHost(std::string_view hostName);

// The language identifier of a locale name ("de_DE.UTF-8" gives 1031,
// "zh_CN" 2052, "pt_BR" 1046); 1033 for C, POSIX and unknown languages.
int LanguageFromLocale(std::string_view localeName);
// The geographical nation of a locale's territory: US 244, CA 39, MX 166,
// BR 32, CN 45, IN 113; 0 for any other territory.
int NationFromLocale(std::string_view localeName);

struct EnvironmentFacts {
    OsRelease os;
    int architecture = kArchitectureUnknown;
    std::string hostName;
    std::string computerName;
    bool isDomainMember = false;  // Linux computers join no Windows domain
    int uiLanguage = 1033;
    int nation = 0;
    std::string currencySymbol;   // empty when the locale gives none
    std::string tempFolder;       // with a trailing "/"
    std::string modulePath;       // the running program
};

class Environment {
public:
    virtual ~Environment() = default;
    virtual EnvironmentFacts Facts() = 0;
};

// The real backend: os-release under the setup root (/etc/os-release, else
// /usr/lib/os-release), uname, the host name, the locale from LC_ALL,
// LC_MESSAGES / LC_MONETARY and LANG, the temporary folder and
// /proc/self/exe.
class SystemEnvironment final : public Environment {
public:
    EnvironmentFacts Facts() override;
};

// Test backend: the facts it is given.
class FixedEnvironment final : public Environment {
public:
    EnvironmentFacts Facts() override { return facts; }
    EnvironmentFacts facts;
};

}  // namespace platform::sys

namespace platform {
template <>
sys::Environment& RealBackend<sys::Environment>();
}  // namespace platform
