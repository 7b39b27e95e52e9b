/*
 * Collects facts about the computer and the user's locale into one record. Facts reads the files,
 * system calls and environment variables and passes their text to small parsers that depend on
 * their input alone. A source that fails leaves its field at the default or empty, and the rest
 * are still filled in. The Debian point release has to come after os-release, which gives the id
 * and major number it is checked against.
 */
#include "environment.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "setup_root.h"
#include "text_file.h"

namespace platform::sys {
namespace {

// One shell-quoted os-release value.
std::string Unquote(std::string_view value) {
    std::string out;
    // Quoted and plain pieces join into one value, as in a shell: a'b c'"d" gives ab cd.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\'') {
            const std::size_t end = value.find('\'', i + 1);
            // Without a closing quote the rest of the text is taken.
            out += value.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
            if (end == std::string_view::npos) break;
            i = end;
        } else if (c == '"') {
            for (++i; i < value.size() && value[i] != '"'; ++i) {
                // Inside double quotes a backslash escapes just these four characters; before
                // others it stays in the value.
                if (value[i] == '\\' && i + 1 < value.size() && std::string_view("\"\\$`").find(value[i + 1]) != std::string_view::npos)
                    ++i;
                out += value[i];
            }
        } else if (c == '\\' && i + 1 < value.size()) {
            out += value[++i];
        } else {
            out += c;
        }
    }
    return out;
}

// Up to three numbers separated by "."; parts that are missing stay 0.
void ParseVersionNumbers(std::string_view text, int* numbers[3]) {
    std::size_t i = 0;
    for (int part = 0; part < 3 && i < text.size(); ++part) {
        // A part that does not start with a digit ends the parse, so "trixie/sid" sets nothing.
        if (text[i] < '0' || text[i] > '9') return;
        int value = 0;
        // The value stops growing at six digits, so a long run cannot overflow: "1234567" gives
        // 123456. The remaining digits are still stepped over to reach the ".".
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            if (value < 100000) value = value * 10 + (text[i] - '0');
        *numbers[part] = value;
        if (i >= text.size() || text[i] != '.') return;
        ++i;
    }
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The locale name a category follows: LC_ALL, then LC_<category>, then LANG.
std::string LocaleName(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to empty text counts as unset.
        if (value && *value) return value;
    }
    return "C";
}

// The language and territory of "ll_TT.codeset@modifier".
std::string_view LanguagePart(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@")); }
std::string_view TerritoryPart(std::string_view locale) {
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return {};
    const std::string_view rest = locale.substr(underscore + 1);
    return rest.substr(0, rest.find_first_of(".@"));
}

std::string CurrencySymbol(const std::string& localeName) {
    const locale_t loc = newlocale(LC_MONETARY_MASK, localeName.c_str(), locale_t(0));
    if (loc == locale_t(0)) return {};
    // CRNCYSTR begins with "-", "+" or "." (where the symbol stands).
    std::string symbol = nl_langinfo_l(CRNCYSTR, loc);
    // The symbol was copied before this, as the text it came from belongs to the locale.
    freelocale(loc);
    // "-$" gives "$"; a lone sign means the locale has no symbol.
    return symbol.size() > 1 ? symbol.substr(1) : std::string();
}

}  // namespace

OsRelease ParseOsRelease(std::string_view text) {
    OsRelease os;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // Moved on before the line is judged, so the continue below cannot meet the same line
        // again.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string value = Unquote(line.substr(equals + 1));
        if (key == "ID") os.id = value;
        else if (key == "ID_LIKE") os.idLike = value;
        else if (key == "NAME") os.name = value;
        else if (key == "PRETTY_NAME") os.prettyName = value;
        else if (key == "VERSION_ID") os.versionId = value;
        else if (key == "VERSION_CODENAME") os.codename = value;
    }
    // Done after the loop, so VERSION_ID may stand on any line; "22.04" gives 22, 4 and 0.
    int* numbers[3] = {&os.major, &os.minor, &os.patch};
    ParseVersionNumbers(os.versionId, numbers);
    return os;
}

void ApplyDebianVersion(OsRelease& os, std::string_view debianVersion) {
    int major = 0, minor = 0, patch = 0;
    int* numbers[3] = {&major, &minor, &patch};
    ParseVersionNumbers(Trim(debianVersion), numbers);
    // Text such as "trixie/sid" gives major 0, which must not count as a match when the record's
    // own major is 0 too.
    if (major == 0 || major != os.major) return;
    os.minor = minor;
    os.patch = patch;
}

int ArchitectureFromMachine(std::string_view machine) {
    if (machine == "x86_64") return kArchitectureAmd64;
    if (machine == "aarch64" || machine == "arm64") return kArchitectureArm64;
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return kArchitectureX86;
    // Comes after the exact test for "arm64", which this prefix would also match; "armv7l" ends up
    // here.
    if (machine.substr(0, 3) == "arm") return kArchitectureArm;
    return kArchitectureUnknown;
}

std::string ComputerNameFromHost(std::string_view hostName) {
    // "build-server-main-01.local" gives "BUILD-SERVER-MA".
    return ToUpperAscii(hostName.substr(0, hostName.find('.')).substr(0, 15));
}

int LanguageFromLocale(std::string_view localeName) {
    const std::string_view language = LanguagePart(localeName);
    const std::string_view territory = TerritoryPart(localeName);
    struct Entry {
        std::string_view language;
        int id;
    };
    static constexpr Entry kLanguages[] = {
        {"en", 1033}, {"de", 1031}, {"es", 1034}, {"fr", 1036}, {"pt", 1046}, {"ru", 1049}, {"zh", 2052},
    };
    for (const Entry& e : kLanguages) {
        if (e.language != language) continue;
        // Other territories do not change the result: "pt_AO" gives 1046 and "en_AU" 1033.
        if (language == "pt" && territory == "PT") return 2070;
        if (language == "en" && territory == "GB") return 2057;
        return e.id;
    }
    return 1033;
}

int NationFromLocale(std::string_view localeName) {
    struct Entry {
        std::string_view territory;
        int nation;
    };
    static constexpr Entry kNations[] = {
        {"US", 244}, {"CA", 39}, {"MX", 166}, {"BR", 32}, {"CN", 45}, {"IN", 113},
    };
    // A locale such as "C" has no territory and falls through to 0.
    const std::string_view territory = TerritoryPart(localeName);
    for (const Entry& e : kNations)
        if (e.territory == territory) return e.nation;
    return 0;
}

EnvironmentFacts SystemEnvironment::Facts() {
    EnvironmentFacts facts;
    std::string release = ReadWholeFile(RootedPath("/etc/os-release"));
    // Also taken when the first file exists but is empty.
    if (release.empty()) release = ReadWholeFile(RootedPath("/usr/lib/os-release"));
    facts.os = ParseOsRelease(release);
    // Systems with another id, even when ID_LIKE names debian, keep the numbers of VERSION_ID.
    if (facts.os.id == "debian") ApplyDebianVersion(facts.os, ReadWholeFile(RootedPath("/etc/debian_version")));

    utsname system{};
    if (uname(&system) == 0) facts.architecture = ArchitectureFromMachine(system.machine);
    char host[HOST_NAME_MAX + 1] = {};
    // One byte less than the array, so a name that was cut off still ends in a zero.
    if (gethostname(host, sizeof host - 1) == 0) facts.hostName = host;
    facts.computerName = ComputerNameFromHost(facts.hostName);

    facts.uiLanguage = LanguageFromLocale(LocaleName("LC_MESSAGES"));
    facts.nation = NationFromLocale(LocaleName("LC_MONETARY"));
    facts.currencySymbol = CurrencySymbol(LocaleName("LC_MONETARY"));
    facts.tempFolder = TempFolder();

    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink adds no ending zero, so the length it returns bounds the text.
    if (n > 0) facts.modulePath.assign(exe, std::size_t(n));
    return facts;
}

}  // namespace platform::sys

namespace platform {
template <>
sys::Environment& RealBackend<sys::Environment>() {
    static sys::SystemEnvironment environment;
    return environment;
}
}  // namespace platform
