// Flag bits of the data service step: the plan chooses them, the step
// does the work each bit names.
#pragma once

namespace setup {

enum ServerFlags : int {
    kServerRegister = 0x01,
    kServerAddFirewallRule = 0x02,
    kServerStart = 0x04,
    kServerStop = 0x08,
    kServerRemoveFirewallRule = 0x10,
    kServerDelete = 0x20,
    kServerStopLocal = 0x40,
};

}  // namespace setup
