// The running process as the system sees it, and how it keeps its memory.
#pragma once

#include <chrono>
#include <optional>

namespace platform {

// When this process started, from /proc (to the second of the boot time or
// earlier, never later); nullopt when the system does not tell.
std::optional<std::chrono::system_clock::time_point> ProcessStartTime();

// Keeps freed memory in the process for the next calculation: a calculation
// at many divisions allocates and frees results of tens of megabytes, and
// handing them back to the system after every call made the next call pay
// for fresh zeroed pages (about half of such a calculation's time).  Up to
// 256 MB of free heap is kept; blocks below 32 MB come from the heap.
void KeepFreedMemoryForReuse();

}  // namespace platform
