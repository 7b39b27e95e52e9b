// The running process as the system sees it, and how it keeps its memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// When this process started, from /proc (to the second of the boot time or
// earlier, never later); nullopt when the system does not tell.
std::optional<std::chrono::system_clock::time_point> ProcessStartTime();

// Keeps freed memory in the process for the next calculation: a calculation
// at many divisions allocates and frees results of tens of megabytes, and
// handing them back to the system after every call made the next call pay
// for fresh zeroed pages (about half of such a calculation's time).  Up to
// 256 MB of free heap is kept; blocks below 16 MB come from the heap, and
// the heaps grow by 64 MB of address space at a time.  Larger blocks are
// mapped from the system and go back to it when freed: the working copies
// of a long outline (22 MB at 400000 vertices), made on many threads, would
// otherwise stay in the heap of each thread that freed them.  (Mapping
// blocks from 8 MB on, the bend lines' 12.8 MB at 100000 lines among them,
// makes those counts a quarter slower.)
void KeepFreedMemoryForReuse();

// The freed memory of a large step given back: a step that made much memory
// resident (a count at its bound: hundreds of megabytes of orderings, cuts and
// result blocks, most of it freed when the step ends) would otherwise leave
// all of it kept for reuse under the steps after it and the results the
// program holds.  Hands the freed memory kept in the heaps back to the
// system when the process has taken more than kLargeStepBytes from it (its
// page faults) since the last call (or KeepFreedMemoryForReuse); after
// smaller steps the freed memory stays kept for the next calculation.  True
// when the memory was given back.
inline constexpr std::int64_t kLargeStepBytes = std::int64_t(64) << 20;
bool GiveBackAfterLargeStep();

// Makes the whole pages within [p, p + n) of a block this process allocated
// resident and writable before their first write, so that threads making
// ready ranges of a large fresh block side by side take its page faults side
// by side (a first write of each page one after the other costs about as
// much as the rest of writing a large DXF text).  The contents stay as they
// were; where the system cannot, nothing happens.
void MakeResident(void* p, std::size_t n);

}  // namespace platform
