// Watches the requests made of fw::AllocArray and fails a chosen one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace fw::testing {

// Counted from several threads where a long result is copied in parallel.
struct AllocProbe {
    std::atomic<int64_t> calls = 0;      // requests seen since Reset
    std::atomic<int64_t> failAt = 0;     // 1-based request to refuse, 0 none
    std::atomic<int64_t> lastCount = 0;  // the last request
    std::atomic<size_t> lastSize = 0;
};

AllocProbe& Probe();
inline void ResetProbe(int64_t failAt = 0) {
    AllocProbe& p = Probe();
    p.calls = 0;
    p.failAt = failAt;
    p.lastCount = 0;
    p.lastSize = 0;
}

}  // namespace fw::testing
