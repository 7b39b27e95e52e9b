#include "power.h"

#include <sys/stat.h>

#include "process.h"
#include "setup_root.h"

namespace platform::sys {

bool SystemPower::Reboot() {
    // A test root never restarts the machine it runs on.
    if (SetupRoot() != "/") return false;
    struct stat st {};
    if (::stat("/run/systemd/system", &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string error;
    return RunProcess(Current<ProcessLauncher>(), {.program = "systemctl", .arguments = {"reboot"}}, error)
        .Succeeded();
}

}  // namespace platform::sys

namespace platform {
template <>
sys::Power& RealBackend<sys::Power>() {
    static sys::SystemPower power;
    return power;
}
}  // namespace platform
