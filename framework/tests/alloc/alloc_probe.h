// Watches the requests made of fw::AllocArray and fails a chosen one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fw::testing {

struct AllocProbe {
    int64_t calls = 0;     // requests seen since Reset
    int64_t failAt = 0;    // 1-based request to refuse, 0 none
    int64_t lastCount = 0; // the last request
    size_t lastSize = 0;
};

AllocProbe& Probe();
inline void ResetProbe(int64_t failAt = 0) { Probe() = AllocProbe{0, failAt, 0, 0}; }

}  // namespace fw::testing
