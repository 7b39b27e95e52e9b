#include "records.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace fw {

void* AllocArray(int64_t count, std::size_t size) {
    if (count <= 0 || size == 0) return nullptr;
    // A block whose byte size does not fit in 32 bits is refused, so that no
    // size computation downstream can overflow.
    if (uint64_t(count) > UINT32_MAX / size) return nullptr;
    return std::calloc(size_t(count), size);
}

void ReleaseArray(void* block) { std::free(block); }

}  // namespace fw
