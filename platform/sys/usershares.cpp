/*
 * Runs `net usershare` and turns its exit status and output into the share codes. GetInfo, Delete
 * and Add of the real manager each build an argument list for Net, which picks the configuration
 * file, starts the program and folds a failed start or a signal into the returned number. When
 * that number is not 0, the last line of output becomes the message. The in-memory manager answers
 * the same calls from a map.
 */
#include "usershares.h"

#include <sys/stat.h>

#include <sstream>
#include <vector>

#include "process_output.h"
#include "setup_root.h"

namespace platform::sys {

bool ParseUsershareInfo(const std::string& output, ShareInfo& info) {
    std::istringstream lines(output);
    std::string line;
    bool found = false;
    while (std::getline(lines, line)) {
        // A bare "[]" is too short to count as a header, so a found share has a name.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            if (found) break;  // only the first share
            info = ShareInfo{};
            info.name = line.substr(1, line.size() - 2);
            found = true;
            continue;
        }
        // Splits at the first "=", so a value may itself contain one; lines before the header are
        // ignored.
        const std::size_t eq = line.find('=');
        if (!found || eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        // Trailing commas of the ACL are dropped so that it compares equal to the form passed to
        // Add: "S-1-1-0:F," becomes "S-1-1-0:F".
        if (key == "path") info.path = value;
        else if (key == "comment") info.comment = value;
        else if (key == "usershare_acl") info.acl = value.substr(0, value.find_last_not_of(',') + 1);
        else if (key == "guest_ok") info.guestAccess = value == "y";
    }
    return found;
}

int NetUsershares::Net(std::vector<std::string> arguments, std::string& output) {
    // Under a setup root other than "/", the root's Samba configuration,
    // so a run on a test root never shares a folder of the computer.
    const std::string config =
        !configFile_.empty() ? configFile_ : SetupRoot() == "/" ? std::string() : RootedPath("/etc/samba/smb.conf");
    // Without that file net would fall back to the machine's own usershare
    // folder: a test root without a Samba configuration shares nothing.
    struct stat st {};
    if (!config.empty() && ::stat(config.c_str(), &st) != 0) {
        output = config + ": no Samba configuration below the setup root";
        return kShareToolMissing;
    }
    if (!config.empty()) arguments.insert(arguments.begin(), {"-s", config});
    std::string error;
    const ProcessExit end = RunForOutput(Current<ProcessLauncher>(), {"net", std::move(arguments)}, output, error);
    if (end.kind == ProcessExit::Kind::NotStarted) {
        output = error;
        return kShareToolMissing;
    }
    // A signal maps above 128 as in a shell (9 gives 137), so it cannot pass for success.
    if (end.kind == ProcessExit::Kind::Signalled) return 128 + end.code;
    return end.code;
}

namespace {
// The last line net wrote, for the message.
std::string LastLine(const std::string& output) {
    // Trailing line feeds go first, or the last line would be empty: "a\nb\n" gives "b".
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
}
}  // namespace

// `info` may be filled with another share's fields when the result is kShareNotFound, so it counts
// only on 0.
int NetUsershares::GetInfo(const std::string& name, ShareInfo& info, std::string& message) {
    std::string output;
    const int code = Net({"usershare", "info", name}, output);
    if (code != 0) {
        message = LastLine(output);
        return code;
    }
    // net lists nothing for a name it does not know.
    if (!ParseUsershareInfo(output, info) || info.name != name) return kShareNotFound;
    return 0;
}

int NetUsershares::Delete(const std::string& name, std::string& message) {
    std::string output;
    const int code = Net({"usershare", "delete", name}, output);
    if (code == 0) return 0;
    message = LastLine(output);
    return message.find("No such file or directory") != std::string::npos ? kShareNotFound : code;
}

int NetUsershares::Add(const ShareInfo& share, std::string& message) {
    std::string output;
    // The arguments are positional: an empty comment must still be passed, or the ACL would take
    // its place.
    const int code = Net({"usershare", "add", share.name, share.path, share.comment, share.acl,
                          share.guestAccess ? "guest_ok=y" : "guest_ok=n"},
                         output);
    if (code != 0) message = LastLine(output);
    return code;
}

// A code set in `failures` wins before the map is looked at; count() comes first because
// operator[] would insert an entry.
int MemoryShares::GetInfo(const std::string& name, ShareInfo& info, std::string&) {
    if (failures.count("info")) return failures["info"];
    const auto found = shares.find(name);
    if (found == shares.end()) return kShareNotFound;
    info = found->second;
    return 0;
}

int MemoryShares::Delete(const std::string& name, std::string&) {
    if (failures.count("delete")) return failures["delete"];
    return shares.erase(name) ? 0 : kShareNotFound;
}

int MemoryShares::Add(const ShareInfo& share, std::string&) {
    if (failures.count("add")) return failures["add"];
    shares[share.name] = share;
    return 0;
}

}  // namespace platform::sys

namespace platform {
template <>
sys::ShareManager& RealBackend<sys::ShareManager>() {
    static sys::NetUsershares shares;
    return shares;
}
}  // namespace platform
