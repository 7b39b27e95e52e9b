// Watches the requests made of fw::AllocArray and fails a chosen one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace fw::testing {

// Counted from several threads where a long result is copied in parallel.
struct AllocProbe {
    std::atomic<int64_t> calls = 0;      // requests seen since Reset
    std::atomic<int64_t> failAt = 0;     // 1-based request to refuse, 0 none
    std::atomic<int64_t> lastCount = 0;  // the last request
    std::atomic<size_t> lastSize = 0;
};

AllocProbe& Probe();

// While `watching`, every block of records the allocator gives (texts of
// char16_t are no records) is kept with its size, and its bytes are looked
// at when it is released through fw::ReleaseArray.
struct ReleaseWatch {
    std::atomic<bool> watching = false;
    std::mutex mutex;
    std::unordered_map<const void*, size_t> blocks;
    int64_t released = 0;   // named blocks released
    int64_t uncleared = 0;  // of those, released with a byte not zero
};
ReleaseWatch& Releases();
inline void WatchReleases(bool on) {
    ReleaseWatch& w = Releases();
    const std::lock_guard<std::mutex> lock(w.mutex);
    if (on) w.blocks.clear(), w.released = 0, w.uncleared = 0;
    w.watching = on;
}
inline void ResetProbe(int64_t failAt = 0) {
    AllocProbe& p = Probe();
    p.calls = 0;
    p.failAt = failAt;
    p.lastCount = 0;
    p.lastSize = 0;
}

}  // namespace fw::testing
