#include "records.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace fw {
namespace {

// The system's page size, 0 when it cannot be had.
std::uintptr_t PageBytes() {
    static const long size = ::sysconf(_SC_PAGESIZE);
    return std::uintptr_t(size > 0 ? size : 0);
}

// The whole units of `unit` bytes (pages, huge pages) in [at, at + n): from
// first to last, none when last <= first.
struct WholeUnits {
    std::uintptr_t first, last;
};
WholeUnits WholeUnitsIn(const void* at, std::size_t n, std::uintptr_t unit) {
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    return {(start + unit - 1) / unit * unit, (start + n) / unit * unit};
}

}  // namespace

void* AllocArray(int64_t count, std::size_t size) {
    if (count <= 0 || size == 0) return nullptr;
    // A block whose byte size does not fit in 32 bits is refused, so that no
    // size computation downstream can overflow.
    if (uint64_t(count) > UINT32_MAX / size) return nullptr;
    return std::calloc(size_t(count), size);
}

namespace {

// The size of a huge page where the system has them (x86-64 and most
// others; where they are larger or missing, the advice does nothing).
constexpr std::uintptr_t kHugePageBytes = std::uintptr_t(2) << 20;

// Blocks from this size on ask for huge pages (Plenix's memory settings map
// them apart from the heaps where the heaps hold no free room for them).
constexpr std::size_t kHugePagesBytes = std::size_t(16) << 20;

// Whether the C library mapped the block apart from its heaps: it places
// such a block two words past the start of a page of its own, and unmaps
// it, advice and all, when it is released.  Advice on a block of a heap
// would stay with that stretch of the heap after it is freed, and the small
// blocks made there later would each fault in a huge page.  A heap block
// that happens to lie two words past a page start (one in 256) is taken
// for a mapped one: that costs only memory, never a result.
bool MappedApart(const void* block) {
    const std::uintptr_t page = PageBytes();
    return page > 0 && reinterpret_cast<std::uintptr_t>(block) % page == 2 * sizeof(std::size_t);
}

// Gives the advice for the huge pages that lie whole in [at, at + n).
void AdviseHugePages(void* at, std::size_t n, int advice) {
    const WholeUnits huge = WholeUnitsIn(at, n, kHugePageBytes);
    if (huge.last > huge.first) ::madvise(reinterpret_cast<void*>(huge.first), huge.last - huge.first, advice);
}

}  // namespace

void* AllocArrayUnset(int64_t count, std::size_t size) {
    if (count <= 0 || size == 0) return nullptr;
    if (uint64_t(count) > UINT32_MAX / size) return nullptr;
    const size_t bytes = size_t(count) * size;
    void* block = std::malloc(bytes);
    if (block && bytes >= kHugePagesBytes && MappedApart(block)) AdviseHugePages(block, bytes, MADV_HUGEPAGE);
    return block;
}

void KeepSmallPages(void* at, std::size_t n) {
    if (at && n >= kHugePagesBytes && MappedApart(at)) AdviseHugePages(at, n, MADV_NOHUGEPAGE);
}

void ReleaseArray(void* block) { std::free(block); }

void* ShrinkArray(void* block, int64_t count, std::size_t size) {
    if (!block) return nullptr;
    if (count <= 0 || size == 0) {
        ReleaseArray(block);
        return nullptr;
    }
    void* smaller = std::realloc(block, size_t(count) * size);
    return smaller ? smaller : block;
}

void* GrowArray(void* block, int64_t count, std::size_t size) {
    if (count <= 0 || size == 0 || uint64_t(count) > UINT32_MAX / size) return nullptr;
    return std::realloc(block, size_t(count) * size);
}

int64_t ArrayCapacity(const void* block, std::size_t size) {
    if (!block || size == 0) return 0;
    // Every block comes from calloc or malloc, so the C library knows its
    // usable size (under the sanitizers and valgrind: exactly the size asked
    // for).  The room beyond 32-bit byte sizes is not used, as AllocArray
    // refuses those.
    const uint64_t bytes = malloc_usable_size(const_cast<void*>(block));
    return int64_t(std::min<uint64_t>(bytes, UINT32_MAX) / size);
}

char* PageStart(char* p) {
    const std::uintptr_t page = PageBytes();
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return page > 0 ? p - at % page : p;
}

void ClearArrayBytes(void* at, std::size_t n, bool ownPages) {
    auto* const from = static_cast<char*>(at);
    const std::uintptr_t page = PageBytes();
    if (ownPages && page > 0) {
        const auto start = reinterpret_cast<std::uintptr_t>(from);
        const auto [first, last] = WholeUnitsIn(from, n, page);
        // A private anonymous page given back reads as zero when next read.
        if (last > first &&
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
            std::memset(from, 0, first - start);
            std::memset(reinterpret_cast<char*>(last), 0, start + n - last);
            return;
        }
    }
    std::memset(from, 0, n);
}

}  // namespace fw
