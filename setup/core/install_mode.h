// How the product is installed on this computer: the answer file, the
// command line, the headless request, the registry and the wizard's mode
// page all choose one of these.
#pragma once

#include <optional>

namespace setup {

enum InstallMode : int { kModeNone = 0, kModeSingleWorkspace = 1, kModeNetworkClient = 2, kModeNetworkServer = 3 };

// The mode a number read from an answer, a switch or the registry names:
// 1, 2 or 3; none for any other number.  Every reader converts here, so only
// valid modes travel further.
constexpr std::optional<InstallMode> InstallModeFromNumber(long long number) {
    if (number < kModeSingleWorkspace || number > kModeNetworkServer) return std::nullopt;
    return static_cast<InstallMode>(number);
}

}  // namespace setup
