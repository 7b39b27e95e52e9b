// The running process as the system sees it.
#pragma once

#include <chrono>
#include <optional>

namespace platform {

// When this process started, from /proc (to the second of the boot time or
// earlier, never later); nullopt when the system does not tell.
std::optional<std::chrono::system_clock::time_point> ProcessStartTime();

}  // namespace platform
