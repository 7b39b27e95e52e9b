/*
 * Gives the root and temporary folders from environment variables, read afresh at each call, and
 * places machine paths under the root.
 */
#include "setup_root.h"

#include <cstdlib>

namespace platform::sys {
namespace {

// An absolute folder from the environment, with a trailing "/".
std::string FolderFromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    std::string folder = (value && value[0] == '/') ? value : fallback;
    // Not empty here: an accepted value starts with "/", and so do both fallbacks.
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string SetupRoot() { return FolderFromEnvironment("TALDRIN_SETUP_ROOT", "/"); }

std::string SetupRootProblem() {
    const char* value = std::getenv("TALDRIN_SETUP_ROOT");
    if (!value || value[0] == '/') return {};
    return std::string("TALDRIN_SETUP_ROOT is \"") + value +
           "\": a test root must be an absolute folder (unset it to change this computer).";
}

std::string RootedPath(std::string_view machinePath) {
    while (!machinePath.empty() && machinePath.front() == '/') machinePath.remove_prefix(1);
    // The root ends in "/", so the path's own leading ones are dropped first: "/etc/os-release"
    // under "/srv/test" gives "/srv/test/etc/os-release".
    return SetupRoot() + std::string(machinePath);
}

std::string TempFolder() { return FolderFromEnvironment("TMPDIR", "/tmp"); }

}  // namespace platform::sys
