#include "records.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>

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

}  // namespace fw
