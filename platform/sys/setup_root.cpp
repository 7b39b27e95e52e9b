#include "setup_root.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace platform::sys {
namespace {

// An absolute folder from the environment, with a trailing "/".
std::string FolderFromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    std::string folder = (value && value[0] == '/') ? value : fallback;
    if (folder.back() != '/') folder += '/';
    return folder;
}

// $TALDRIN_SETUP_ROOT with its links, "." and ".." resolved (the folders
// that do not exist yet kept as written), with a trailing "/"; empty when
// it is unset or not absolute.  "//", "/tmp/.." or a link to "/" all
// resolve to "/": the machine itself under another name.
std::string ResolvedRoot() {
    const char* value = std::getenv("TALDRIN_SETUP_ROOT");
    if (!value || value[0] != '/') return {};
    // Resolving costs a few system calls and every path goes through the
    // root: the last answer is kept for the same value.
    static std::mutex mutex;
    static std::string lastValue, lastResolved;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!lastResolved.empty() && lastValue == value) return lastResolved;
    std::error_code ec;
    std::string resolved = std::filesystem::weakly_canonical(value, ec).lexically_normal().string();
    if (ec || resolved.empty() || resolved[0] != '/') resolved = std::filesystem::path(value).lexically_normal().string();
    while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
    if (resolved.back() != '/') resolved += '/';
    lastValue = value;
    lastResolved = resolved;
    return resolved;
}

}  // namespace

std::string SetupRoot() {
    const std::string resolved = ResolvedRoot();
    return resolved.empty() ? "/" : resolved;
}

std::string SetupRootProblem() {
    const char* value = std::getenv("TALDRIN_SETUP_ROOT");
    if (!value) return {};
    if (value[0] != '/')
        return std::string("TALDRIN_SETUP_ROOT is \"") + value +
               "\": a test root must be an absolute folder (unset it to change this computer).";
    if (ResolvedRoot() == "/")
        return std::string("TALDRIN_SETUP_ROOT is \"") + value +
               "\", which is this computer's own root folder: a test root must be a folder of its own "
               "(unset it to change this computer).";
    return {};
}

std::string RootedPath(std::string_view machinePath) {
    while (!machinePath.empty() && machinePath.front() == '/') machinePath.remove_prefix(1);
    return SetupRoot() + std::string(machinePath);
}

std::string TempFolder() { return FolderFromEnvironment("TMPDIR", "/tmp"); }

}  // namespace platform::sys
