/*
 * Turns formats, stored settings, folder names and numeric codes into plain values for the rest of
 * setup. The variadic formatters end in FormatStringV, and the two setting readers share
 * ReadValue, which picks the view and the current store. The folder test adds a trailing slash,
 * places the path under the setup root and then looks up names without regard to case. Nothing is
 * kept between calls: backends are looked up each time, so a replaced one takes effect at once.
 * Failure shows as false or an empty string, and output parameters are written only on success.
 */
#include "utilities.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "environment.h"
#include "setup_root.h"
#include "setup_strings.h"
#include "text_file.h"

namespace setup {
namespace sys = platform::sys;
namespace {

// Only 2 selects the 64-bit view; 0, 1 and other values mean the 32-bit one.
sys::View ToView(int view) { return view == 2 ? sys::View::Bits64 : sys::View::Bits32; }

std::optional<sys::SettingValue> ReadValue(sys::Hive root, std::string_view key, std::string_view name, int view) {
    return sys::ReadSetting(sys::Current<sys::SettingsStore>(), root, ToView(view), key, name);
}

}  // namespace

// Formats twice, first to measure and then to write. The first pass uses up args, so the copy for
// the second must be taken before it. An empty result and a formatting error both give an empty
// string.
std::string FormatStringV(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    std::string text(n > 0 ? std::size_t(n) : 0, '\0');
    // The size passed includes the terminating NUL, which lands on the string's own terminator.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    return text;
}

// The format comes from the string table, so the arguments must match the placeholders of that
// string in type and order; the compiler cannot check this.
std::string FormatResourceString(int id, ...) {
    const std::string format = LoadSetupString(id);
    va_list args;
    va_start(args, id);
    std::string text = FormatStringV(format.c_str(), args);
    va_end(args);
    return text;
}

std::string FormatLocalTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when the text and its NUL do not fit into the 64 bytes. The buffer's
    // content is then undefined, so an empty string is returned instead.
    return std::strftime(text, sizeof text, format, &local) ? text : "";
}

std::string WithOneTrailingSlash(std::string_view folder) {
    // An empty name stays empty; otherwise a folder that was never set would become "/". The name
    // "/" itself loses its slash below and gets it back.
    if (folder.empty()) return {};
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    return std::string(folder) + "/";
}

int DecimalValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    // Digits beyond the limit are still passed over but no longer added. The value therefore stays
    // below about 2.2e10 and cannot overflow, however long the number is.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value <= 0x7FFFFFFF) value = value * 10 + (text[i] - '0');
    // The limit applies before the sign, so the smallest result is -2147483647.
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    return int(negative ? -value : value);
}

bool ReadRegDword(sys::Hive root, std::string_view keyPath, std::string_view valueName, std::uint32_t& value,
                  int view) {
    const auto read = ReadValue(root, keyPath, valueName, view);
    // A value of the other type counts as missing, with no conversion between text and number.
    if (!read || read->type != sys::SettingValue::Type::Number) return false;
    value = read->number;
    return true;
}

bool ReadRegString(sys::Hive root, std::string_view keyPath, std::string_view valueName, std::string& value,
                   int view) {
    const auto read = ReadValue(root, keyPath, valueName, view);
    if (!read || read->type != sys::SettingValue::Type::Text) return false;
    // Without a NUL, find returns npos and substr takes the whole text.
    value = read->text.substr(0, read->text.find('\0'));
    return true;
}

bool RegKeyExists(sys::Hive root, std::string_view keyPath, int view) {
    return sys::SettingKeyExists(sys::Current<sys::SettingsStore>(), root, ToView(view), keyPath);
}

// Follows the path name by name and replaces each by its spelling on disk: "DB/Straight" gives
// "DB/STRAIGHT" if that is what exists. Once a name is missing, the rest is appended as given, so
// the result may name something that does not exist.
std::string ResolveIgnoringCase(const std::string& folder, std::string_view relative) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string at = folder;
    bool existing = true;  // below a missing name nothing can be found
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        std::string name(relative.substr(0, slash));
        relative.remove_prefix(slash == std::string_view::npos ? relative.size() : slash + 1);
        // Doubled, leading and trailing slashes give empty names, which are dropped.
        if (name.empty()) continue;
        if (!at.empty() && at.back() != '/') at += '/';
        // The exact spelling wins, and the folder is searched only when it is absent. If several
        // names differ only in case, the first one the search returns is taken.
        if (existing && !fs::exists(at + name, ec)) {
            existing = false;
            // The error-code forms end the loop instead of throwing when the folder cannot be
            // read; the name then counts as missing.
            for (fs::directory_iterator it(at.empty() ? "." : at, ec), end; !ec && it != end; it.increment(ec)) {
                if (sys::EqualsIgnoringCase(it->path().filename().string(), name)) {
                    name = it->path().filename().string();
                    existing = true;
                    break;
                }
            }
        }
        at += name;
    }
    return at;
}

bool ExistsIgnoringCase(const std::string& folder, std::string_view relative) {
    std::error_code ec;
    return std::filesystem::exists(ResolveIgnoringCase(folder, relative), ec);
}

bool IsProcessDataFolder(std::string_view folder) {
    if (folder.empty()) return false;
    static constexpr std::string_view kEntries[] = {
        "DB",           "DB/Bevel",    "DB/Drill", "DB/Straight", "DB/Straight/nest.mdb", "DB/Straight/nesti.mdb",
        "DB/PartLib.mdb", "PP",        "PP/Bevel", "PP/Straight",
    };
    const std::string root = sys::RootedPath(WithOneTrailingSlash(folder));
    for (std::string_view entry : kEntries)
        if (!ExistsIgnoringCase(root, entry)) return false;
    return true;
}

// The codes here are 0, 3010 and those listed in ProcessExitStatus, so a new code belongs in both
// places.
std::string SystemErrorText(int code) {
    switch (code) {
    case 0: return "The operation completed successfully.";
    case 1602: return "The user cancelled the installation.";
    case 1603: return "A fatal error occurred during installation.";
    case 1605: return "This action is only valid for products that are currently installed.";
    case 1610: return "The configuration data for this product is corrupt.";
    case 1612: return "The installation source for this product is not available.";
    case 1613: return "This installation package cannot be installed by the package engine of this system.";
    case 1618: return "Another installation is already in progress.";
    case 1619: return "This installation package could not be opened.";
    case 1621: return "There was an error starting the user interface.";
    case 1632: return "The temporary folder is on a drive that is full or cannot be reached.";
    case 1633: return "This installation package is not supported on this system.";
    case 1641: return "The installer has started a reboot to complete the installation.";
    case 3010: return "A reboot is required to complete the installation.";
    default: return {};
    }
}

bool GetUserLocaleString(LocaleInfo type, std::string& value) {
    if (type != LocaleInfo::CurrencySymbol) return false;
    const std::string symbol = sys::Current<sys::Environment>().Facts().currencySymbol;
    // An unset symbol is reported as a failure, so the caller's value stays.
    if (symbol.empty()) return false;
    value = symbol;
    return true;
}

// A process status has only 8 bits, so 1619 becomes 19. 3010 - 1600 would not fit and gets 30,
// which no listed code uses. The list is used instead of the range because 1600 itself would give
// 0.
int ProcessExitStatus(int code) {
    static constexpr int kSetupCodes[] = {1602, 1603, 1605, 1610, 1612, 1613, 1618, 1619, 1621, 1632, 1633, 1641};
    if (code == 0) return 0;
    if (code == 3010) return 30;
    for (int known : kSetupCodes)
        if (code == known) return code - 1600;
    return 1;
}

// The range includes 1641, whose text reports a started reboot, but not 3010. A caller that
// accepts reboots has to test for 1641 first.
bool IsInstallerFailureCode(int code) { return code >= 1600 && code <= 1699; }

}  // namespace setup
