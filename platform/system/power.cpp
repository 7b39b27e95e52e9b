/*
 * Reboots through `systemctl reboot`, only when systemd's runtime folder exists under the setup
 * root; true means the command succeeded, not that the machine has gone down.
 */
#include "power.h"

#include <sys/stat.h>

#include "process.h"
#include "setup_root.h"

namespace platform::sys {

bool SystemPower::Reboot() {
    struct stat st {};
    if (::stat(RootedPath("/run/systemd/system").c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string error;
    return RunProcess(Current<ProcessLauncher>(), {.program = "systemctl", .arguments = {"reboot"}}, error)
        .Succeeded();
}

template <>
Power& RealBackend<Power>() {
    static SystemPower power;
    return power;
}

}  // namespace platform::sys
