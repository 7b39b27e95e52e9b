#include "alloc_probe.h"

namespace fw::testing {
AllocProbe& Probe() {
    static AllocProbe probe;
    return probe;
}
}  // namespace fw::testing

namespace {
// Counts the call and fails it when asked; else the real allocator's block.
template <typename Real>
void* Watched(int64_t count, size_t size, Real real) {
    fw::testing::AllocProbe& p = fw::testing::Probe();
    const int64_t call = ++p.calls;
    p.lastCount = count;
    p.lastSize = size;
    if (p.failAt != 0 && call == p.failAt) return nullptr;
    return real(count, size);
}
}  // namespace

// fw::AllocArray(long, unsigned long) and fw::AllocArrayUnset(long, unsigned
// long), wrapped by the linker: both are the array allocator.
extern "C" void* __real__ZN2fw10AllocArrayElm(int64_t count, size_t size);
extern "C" void* __wrap__ZN2fw10AllocArrayElm(int64_t count, size_t size) {
    return Watched(count, size, __real__ZN2fw10AllocArrayElm);
}
extern "C" void* __real__ZN2fw15AllocArrayUnsetElm(int64_t count, size_t size);
extern "C" void* __wrap__ZN2fw15AllocArrayUnsetElm(int64_t count, size_t size) {
    return Watched(count, size, __real__ZN2fw15AllocArrayUnsetElm);
}
