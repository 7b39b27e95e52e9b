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

void* AllocArray(int64_t count, std::size_t size) {
    if (count <= 0 || size == 0) return nullptr;
    // A block whose byte size does not fit in 32 bits is refused, so that no
    // size computation downstream can overflow.
    if (uint64_t(count) > UINT32_MAX / size) return nullptr;
    return std::calloc(size_t(count), size);
}

void* AllocArrayUnset(int64_t count, std::size_t size) {
    if (count <= 0 || size == 0) return nullptr;
    if (uint64_t(count) > UINT32_MAX / size) return nullptr;
    return std::malloc(size_t(count) * size);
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

namespace {

// The system's page size, 0 when it cannot be had.
std::uintptr_t PageBytes() {
    static const long size = ::sysconf(_SC_PAGESIZE);
    return std::uintptr_t(size > 0 ? size : 0);
}

}  // namespace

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
        const std::uintptr_t first = (start + page - 1) / page * page;
        const std::uintptr_t last = (start + n) / page * page;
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
