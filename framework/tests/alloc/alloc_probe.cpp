#include "alloc_probe.h"

namespace fw::testing {
AllocProbe& Probe() {
    static AllocProbe probe;
    return probe;
}
}  // namespace fw::testing

// fw::AllocArray(long, unsigned long), wrapped by the linker.
extern "C" void* __real__ZN2fw10AllocArrayElm(int64_t count, size_t size);
extern "C" void* __wrap__ZN2fw10AllocArrayElm(int64_t count, size_t size) {
    fw::testing::AllocProbe& p = fw::testing::Probe();
    const int64_t call = ++p.calls;
    p.lastCount = count;
    p.lastSize = size;
    if (p.failAt != 0 && call == p.failAt) return nullptr;
    return __real__ZN2fw10AllocArrayElm(count, size);
}
