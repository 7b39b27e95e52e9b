#include "alloc_probe.h"

namespace fw::testing {
AllocProbe& Probe() {
    static AllocProbe probe;
    return probe;
}
ReleaseWatch& Releases() {
    static ReleaseWatch watch;
    return watch;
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
    void* block = real(count, size);
    fw::testing::ReleaseWatch& w = fw::testing::Releases();
    if (block && w.watching && size != sizeof(char16_t)) {
        const std::lock_guard<std::mutex> lock(w.mutex);
        w.blocks[block] = size_t(count) * size;
    }
    return block;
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

// fw::ShrinkArray(void*, long, unsigned long): a watched block keeps being
// watched at its new place and size.
extern "C" void* __real__ZN2fw11ShrinkArrayEPvlm(void* block, int64_t count, size_t size);
extern "C" void* __wrap__ZN2fw11ShrinkArrayEPvlm(void* block, int64_t count, size_t size) {
    fw::testing::ReleaseWatch& w = fw::testing::Releases();
    const std::lock_guard<std::mutex> lock(w.mutex);
    const bool watched = w.watching && w.blocks.erase(block) > 0;
    void* smaller = __real__ZN2fw11ShrinkArrayEPvlm(block, count, size);
    if (watched && smaller) w.blocks[smaller] = size_t(count) * size;
    return smaller;
}

// fw::ReleaseArray(void*): a named block is looked at before it goes.
extern "C" void __real__ZN2fw12ReleaseArrayEPv(void* block);
extern "C" void __wrap__ZN2fw12ReleaseArrayEPv(void* block) {
    fw::testing::ReleaseWatch& w = fw::testing::Releases();
    if (w.watching) {
        const std::lock_guard<std::mutex> lock(w.mutex);
        if (const auto named = w.blocks.find(block); named != w.blocks.end()) {
            const auto* bytes = static_cast<const unsigned char*>(block);
            bool zero = true;
            for (size_t i = 0; i < named->second && zero; ++i) zero = bytes[i] == 0;
            ++w.released;
            w.uncleared += !zero;
            w.blocks.erase(named);
        }
    }
    __real__ZN2fw12ReleaseArrayEPv(block);
}
